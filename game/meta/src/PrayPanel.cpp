/*
 * Shows a picture collection that is filled piece by piece through quizzes, and plays the
 * animation when a piece is passed. The state lives in Role's PrayId, the piece to play next, and
 * ProgressOf turns it into a group, a position and a count of finished pictures. OnPlay hides the
 * panel and opens the quiz; the quiz's callbacks bring it back. A pass pays the reward, advances
 * PrayId, and then PlayPass moves the view from the old piece to the new one. Because PrayId moves
 * first, refreshes made during the animation already draw the new state.
 */
#include "meta/PrayPanel.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "analytics/LogMgr.h"
#include "common/AppUtil.h"
#include "common/Lan.h"
#include "common/screens/QuizPanelParams.h"
#include "content/CfgMgr.h"
#include "engine/Log.h"
#include "player/Bag.h"
#include "player/Role.h"
#include "quiz/QuizPanel.h"
#include "ui/BindingCheck.h"
#include "ui/UIMgr.h"

namespace meta {
namespace {

using AppUtil = common::AppUtil;
using engine::tween::Ease;

// LockInput and UnlockInput must be given this same name, or the lock taken for the animation is
// not the one released.
constexpr const char* kPassLock = "PrayPassAnim";
constexpr float kArrowY = 75;
// The height txtAdd is put back to after it has flown up to y 0, ready for the next group.
constexpr float kAddRestY = -88;

// The row of piece `id`, or null when the table is shorter.
const cfg::PrayQuestion* Row(int id) { return content::CfgMgr::Tables().TbPrayQuestion().GetOrDefault(id); }
int RowCount() { return static_cast<int>(content::CfgMgr::Tables().TbPrayQuestion().DataList().size()); }

// Fills the first {0} only; a text without the mark comes back unchanged and the number is not
// shown.
std::string WithNumber(const std::string& text, int n) {
    std::string out = text;
    if (auto at = out.find("{0}"); at != std::string::npos) out.replace(at, 3, std::to_string(n));
    return out;
}

}  // namespace

// Splits a piece id into its place in the collection. Ids start at 1, and anything lower counts as
// 1. Id kGroup is the last position of the first group with no picture finished; kGroup + 1 is
// position 1 of the next group with one picture finished.
PrayPanel::Progress PrayPanel::ProgressOf(int prayId) {
    const int p = std::max(1, prayId);
    Progress out;
    out.groupStart = p - (p - 1) % kGroup;
    // A remainder of 0 means the last piece of a group, so it becomes kGroup and positions run
    // from 1 to kGroup.
    out.posInGroup = p % kGroup == 0 ? kGroup : p % kGroup;
    // Capped so that ids past the end of the collection do not count more pictures than exist.
    out.pictures = std::min(kPictures, (p - 1) / kGroup);
    return out;
}

// The result is the second number of the tile's sprite name: 3 is passed, 2 is the current piece
// and playable, 1 is locked. Tiles after the current one are 1 whatever the player's level, since
// pieces are played in order.
int PrayPanel::ItemState(int i, int prayId, int curLv) {
    const Progress g = ProgressOf(prayId);
    if (i < g.posInGroup) return 3;
    if (i > g.posInGroup) return 1;
    // A piece the table does not hold stays locked.
    const cfg::PrayQuestion* row = Row(g.groupStart + i - 1);
    return row && curLv >= row->UnlockLv ? 2 : 1;
}

void PrayPanel::GetUIAndRes() {
    UIPanel::GetUIAndRes();
    btnBack = GetUI<ui::UIButton>("btnBack");
    imgTitle = GetUI<ui::UINode>("imgTitle");
    nodeCollect = GetUI<ui::UINode>("nodeCollect");
    nodePicture = GetUI<ui::UINode>("nodePicture");
    // The numbered nodes are stored under their own number, so these arrays are used from index 1.
    for (int p = 1; p <= kPictures; ++p) {
        imgP[p] = GetUI<ui::UIImage>("imgP" + std::to_string(p));
        imgHL[p] = GetUI<ui::UINode>("imgHL" + std::to_string(p));
    }
    nodeReward = GetUI<ui::UINode>("nodeReward");
    txtAdd = GetUI<ui::UIText>("txtAdd");
    nodePgs = GetUI<ui::UINode>("nodePgs");
    for (int i = 1; i <= kGroup; ++i) {
        Item& it = item[i];
        it.node = GetUI<ui::UINode>("item" + std::to_string(i));
        if (!it.node) continue;
        it.imgBg = it.node->GetUI<ui::UIImage>("imgBg");
        it.txtLvNum = it.node->GetUI<ui::UIText>("txtLvNum");
        it.txtLvName = it.node->GetUI<ui::UIText>("txtLvName");
        it.imgPass = it.node->GetUI<ui::UIImage>("imgPass");
    }
    imgPic = GetUI<ui::UIImage>("imgPic");
    txtTLv = GetUI<ui::UIText>("txtTLv");
    imgArrow = GetUI<ui::UINode>("imgArrow");
    btnPlay = GetUI<ui::UIButton>("btnPlay");
    txtPlay = GetUI<ui::UIText>("txtPlay");
    imgFull = GetUI<ui::UIImage>("imgFull");
}

void PrayPanel::OnCreate() {
    BuildView();
    LogMgr::PopShow(LogTypes::kPopPray);
}

void PrayPanel::BuildView() {
    if (btnBack) btnBack->SetOnClick([this] { Close(); }).SetCloseSound();
    // Past the last piece there is nothing left to play, so the finished view is set up and the
    // play button gets no handler. PlayPass ends in this same view after the last picture; a
    // change to one needs the other to match.
    if (Role::Instance().PrayId() > kPieces) {
        if (nodeCollect) nodeCollect->Hide();
        if (imgTitle) imgTitle->PosY(kFinishedTitleY);
        if (imgFull) imgFull->Show();
        return;
    }
    if (imgFull) imgFull->Hide();
    if (btnPlay) btnPlay->SetOnClick([this] { OnPlay(); });
    RefreshPictures();
    RefreshItems();
    RefreshPlayText();
}

// With c pictures finished, pictures 1 to c are shown and frame c + 1 is highlighted and holds the
// reward. When c is kPictures no frame is highlighted and the reward stays where it is.
void PrayPanel::RefreshPictures() {
    const int c = ProgressOf(Role::Instance().PrayId()).pictures;
    for (int p = 1; p <= kPictures; ++p) {
        if (imgHL[p]) {
            imgHL[p]->SetActive(p == c + 1);
            if (p == c + 1 && nodeReward) nodeReward->SetParent(*imgHL[p], false).Pos({0, 0});
        }
        if (imgP[p]) imgP[p]->SetActive(p <= c);
    }
}

void PrayPanel::RefreshItems() {
    for (int i = 1; i <= kGroup; ++i) RefreshItem(i);
}

void PrayPanel::RefreshItem(int i) {
    Item& it = item[i];
    if (!it.node) return;
    const Role& role = Role::Instance();
    const Progress g = ProgressOf(role.PrayId());
    const int state = ItemState(i, role.PrayId(), role.CurLv());
    // The first and last tiles have their own background art and those between share one: a passed
    // first tile uses pgs1_3, a locked middle one pgs2_1.
    const int kind = i == 1 ? 1 : i == kGroup ? 3 : 2;
    if (it.imgBg) it.imgBg->SetSprite("Pray/pgs" + std::to_string(kind) + "_" + std::to_string(state));
    if (state == 3) {
        // The tick takes the tile; its "LEVEL" caption goes with the number.
        if (it.txtLvNum) it.txtLvNum->Hide();
        if (it.txtLvName) it.txtLvName->Hide();
        if (it.imgPass) it.imgPass->Show();
    } else {
        const cfg::PrayQuestion* row = Row(g.groupStart + i - 1);
        const char* colour = state == 2 ? "#ffffff" : "#8FA2FF";
        if (it.txtLvNum) {
            it.txtLvNum->Show();
            it.txtLvNum->SetText(row ? std::to_string(row->UnlockLv) : std::string("-")).SetColor(colour);
        }
        if (it.txtLvName) {
            it.txtLvName->Show();
            it.txtLvName->SetColor(colour);
        }
        if (it.imgPass) it.imgPass->Hide();
        // The arrow belongs to the piece to play next, whether it is playable or still locked. Its
        // x follows the tile's tick, the same point PlayPass slides it to, so a refresh after the
        // slide does not make it jump.
        if (i == g.posInGroup && imgArrow) {
            imgArrow->Show();
            imgArrow->SetParent(*it.node, false);
            imgArrow->Pos({it.imgPass ? it.imgPass->GetPos().x : 0.f, kArrowY});
        }
    }
    // The last tile previews the picture this group completes, which is the one after those
    // finished.
    if (i == kGroup && imgPic) imgPic->SetSprite("Pray/p" + std::to_string(std::min(kPictures, g.pictures + 1)));
}

void PrayPanel::RefreshPlayText() {
    const int p = Role::Instance().PrayId();
    const cfg::PrayQuestion* row = Row(p);
    if (RowCount() < p || !row) {
        if (txtPlay) txtPlay->SetText(common::Lan("pray_keepGoing"));
        return;
    }
    const int lv = Role::Instance().CurLv();
    const bool locked = lv < row->UnlockLv;
    if (txtPlay) txtPlay->SetText(common::Lan(locked ? "pray_keepGoing" : "pray_play"));
    if (!txtTLv) return;
    // The line tells when a piece still shut opens: this one, or once it can be played the one
    // after it. It never names a level the player has already reached.
    const cfg::PrayQuestion* waiting = locked ? row : Row(p + 1);
    // At level 12, with this piece open from 10 and the next from 15, the line names 15. If the
    // next opens at 12 or lower, or has no row, the line is hidden.
    const bool show = waiting && lv < waiting->UnlockLv;
    txtTLv->SetActive(show);
    if (show) txtTLv->SetText(WithNumber(common::Lan("pray_nextUnlock"), waiting->UnlockLv));
}

void PrayPanel::OnPlay() {
    const int p = Role::Instance().PrayId();
    if (p > kPieces) return;
    const cfg::PrayQuestion* row = Row(p);
    if (!row) {
        // The table ends before the collection does: nothing to play yet.
        engine::Log::Error("祈祷题目不存在 id=" + std::to_string(p));
        return;
    }
    const bool locked = Role::Instance().CurLv() < row->UnlockLv;
    LogMgr::PopClick(locked ? LogTypes::kClickHome : LogTypes::kClickPlay);
    // A locked piece still reacts to the button: the player is told the level needed and the panel
    // closes.
    if (locked) {
        AppUtil::ShowTip("Unlocks at level " + std::to_string(row->UnlockLv));
        Close();
        return;
    }
    const Progress g = ProgressOf(p);
    auto qp = std::make_shared<common::QuizPanelParams>();
    qp->type = common::QuizPanelParams::QuizType::Pray;
    qp->id = p;
    qp->queIdx = g.posInGroup;
    qp->boxImgIdx = g.posInGroup == kGroup ? 3 : 0;
    // Captures the id by value and calls a static method, so payment needs no living panel and
    // stays tied to the piece this quiz was opened for.
    qp->payCb = [p] { PayPiece(p); };
    // The quiz may call back after this panel is gone. The token is tested before IsOpen so that
    // no member is touched on a destroyed panel.
    qp->successCb = [this, alive = AliveToken()](int) {
        if (!alive.expired() && IsOpen()) OnPiecePassed();
    };
    qp->failCb = [this, alive = AliveToken()](const std::string&) {
        if (!alive.expired() && IsOpen()) OnPieceFailed();
    };
    // The panel stays hidden while the quiz runs, and both result handlers show it again. If the
    // quiz cannot be created no callback will come, so it is shown at once.
    Hide();
    if (!ui::UIMgr::CreatePanel<quiz::QuizPanel>(qp)) Show();
}

// Pays a piece once, though both the quiz's payCb and OnPiecePassed call it. The bag entry
// kPrayPaidBagId holds the id of the last paid piece, and a second call for that id returns early.
void PrayPanel::PayPiece(int id) {
    Bag& bag = Bag::Instance();
    const int paid = bag.Get(Role::kPrayPaidBagId);
    if (paid == id) return;
    // Change adds to a count, so the difference turns the stored id into the new one: with 4
    // stored and piece 5 paid, 1 is added. Reward and mark go in one list, which the bag saves
    // once, so neither is stored without the other.
    std::vector<Bag::ItemData> change{{static_cast<int>(AppUtil::ItemId::Diamond), 10}, {Role::kPrayPaidBagId, id - paid}};
    if (ProgressOf(id).posInGroup == kGroup) change.push_back({static_cast<int>(AppUtil::ItemId::Faith), kGroupFaith});
    bag.Change(change);
}

// PrayId is left alone, so the same piece is offered again.
void PrayPanel::OnPieceFailed() {
    Show();
    LogMgr::PrayFail();
}

void PrayPanel::OnPiecePassed() {
    Role& role = Role::Instance();
    const int passed = role.PrayId();
    LogMgr::PrayPass(passed);
    Show();
    // Paid (when the gems' flight has not paid it) and saved before the animation: a game closed
    // now keeps the piece and its reward.
    PayPiece(passed);
    role.SetPrayId(passed + 1);
    // Released by the last callback of PlayPass; a path through the animation that skipped it
    // would leave input locked.
    LockInput(kPassLock);
    PlayPass(passed);
}

// Builds the whole sequence up front. PrayId is already the next piece here, so the passed one
// comes in as an argument. Inside a group the arrow slides to the next tile; on a group's last
// piece the picture flies to its frame and the next group or the finished view follows.
void PrayPanel::PlayPass(int passedId) {
    const Progress g0 = ProgressOf(passedId);
    const int k = g0.posInGroup;
    Item& it = item[k];
    auto seq = Sequence();
    // The tick starts invisible at double size and shrinks onto the tile while it fades in.
    if (it.imgPass) {
        it.imgPass->SetAlpha(0.f);
        it.imgPass->Scale(engine::Vec2{2, 2});
        it.imgPass->Show();
        auto grow = TwnScale(*it.imgPass, 1.f, 0.3f);
        grow->SetEase(Ease::InQuad);
        seq->Append(grow);
        seq->Join(TwnFade(*it.imgPass, 1.f, 0.1f));
    }
    if (k < kGroup) {
        seq->AppendCallback([this, k] {
            RefreshItem(k);
            // The marker keeps its place on screen and slides over to the next piece.
            if (imgArrow && item[k + 1].node) imgArrow->Show().SetParent(*item[k + 1].node, true);
        });
        if (imgArrow && item[k + 1].node) {
            const float x = item[k + 1].imgPass ? item[k + 1].imgPass->GetPos().x : 0.f;
            seq->Append(TwnMoveX(*imgArrow, x, 0.5f));
        }
        seq->AppendCallback([this, k] {
            if (imgArrow) imgArrow->PosY(kArrowY);
            RefreshItem(k + 1);
        });
    } else {
        const int g = g0.pictures + 1;  // the picture this group completes
        ui::UINode* hl = imgHL[g];
        Item& last = item[kGroup];
        // Read before imgPic is moved to another parent below, so that it can be put back on the
        // last tile for the next group.
        const engine::Vec2 picPos = imgPic ? imgPic->GetPos() : engine::Vec2{};
        // The passed look is set by hand: PrayId already points into the next group, so
        // RefreshItem would draw that group's last tile instead.
        seq->AppendCallback([this, &last] {
            if (imgArrow) imgArrow->Hide();
            if (last.imgBg) last.imgBg->SetSprite("Pray/pgs3_3");
            if (last.txtLvNum) last.txtLvNum->Hide();
            if (last.txtLvName) last.txtLvName->Hide();
        });
        // The steps below are placed at absolute times from here. With the 0.3 s tick, the picture
        // flies from 0.3 to 1.3 and has faded at 1.5, the frame's cross-fade ends at 2.0, and the
        // next view starts then.
        const float flyAt = seq->Duration();
        float flyEnd = flyAt;
        if (imgPic && hl) {
            // The picture on the last piece flies into its frame.
            imgPic->SetParent(*hl, true);
            seq->Insert(flyAt, TwnMove(*imgPic, {0, 0}, 1.f));
            seq->Insert(flyAt + 1.f, TwnFade(*imgPic, 0.f, 0.2f));
            flyEnd = flyAt + 1.2f;
        }
        // The text swells and shrinks in the first 0.3 s, then rises for 0.5 s. Its fade waits 0.3
        // s of that rise and takes the last 0.2 s, so both end 0.8 s after the start.
        if (txtAdd) {
            auto up = TwnScale(*txtAdd, 1.3f, 0.15f);
            auto down = TwnScale(*txtAdd, 1.f, 0.15f);
            down->SetEase(Ease::InQuad);
            auto fade = TwnFade(*txtAdd, 0.f, 0.2f);
            fade->SetDelay(0.3f);
            seq->Insert(flyAt, up);
            seq->Insert(flyAt + 0.15f, down);
            seq->Insert(flyAt + 0.3f, TwnMoveY(*txtAdd, 0.f, 0.5f));
            seq->Insert(flyAt + 0.3f, fade);
            flyEnd = std::max(flyEnd, flyAt + 0.8f);
        }
        seq->InsertCallback(flyEnd, [this, g] {
            if (imgP[g]) imgP[g]->SetAlpha(0.f).Show();
        });
        if (hl) seq->Insert(flyEnd, TwnFade(*hl, 0.f, 0.5f));
        if (imgP[g]) seq->Insert(flyEnd, TwnFade(*imgP[g], 1.f, 0.5f));
        const float next = flyEnd + 0.5f;
        if (g < kPictures) {
            ui::UINode* nextHl = imgHL[g + 1];
            // Moves the screen on to the new group: the reward goes to the next frame, the flown
            // text and picture return to their resting state, and RefreshItems redraws the tiles
            // from the advanced PrayId.
            seq->InsertCallback(next, [this, nextHl, picPos, &last] {
                if (nextHl) {
                    nextHl->SetAlpha(0.f).Show();
                    if (nodeReward) nodeReward->SetParent(*nextHl, false).Pos({0, 0});
                }
                if (txtAdd) txtAdd->SetAlpha(1.f).PosY(kAddRestY);
                if (imgPic && last.node) imgPic->SetAlpha(1.f).SetParent(*last.node, false).Pos(picPos);
                RefreshItems();
            });
            if (nextHl) seq->Insert(next, TwnFade(*nextHl, 1.f, 0.5f));
        } else {
            // The last picture: the collection gives way to the finished view.
            if (nodeCollect) seq->Insert(next, TwnFade(*nodeCollect, 0.f, 0.5f));
            if (imgFull) {
                seq->InsertCallback(next, [this] {
                    imgFull->SetAlpha(0.f).Show();
                    imgFull->Scale(engine::Vec2{0.72f, 0.72f});
                    imgFull->PosY(211);
                });
                seq->Insert(next, TwnFade(*imgFull, 1.f, 0.5f));
                seq->Insert(next + 0.5f, TwnScale(*imgFull, 1.f, 0.3f));
                seq->Insert(next + 0.5f, TwnMoveY(*imgFull, -10.f, 0.3f));
            }
            if (imgTitle) seq->Insert(next + 0.5f, TwnMoveY(*imgTitle, kFinishedTitleY, 0.3f));
        }
    }
    // Appended last so input returns after the inserted tweens have run, together with a play text
    // for the new piece.
    seq->AppendCallback([this] {
        UnlockInput(kPassLock);
        RefreshPlayText();
    });
}

LAMPLIGHT_CHECK_BINDINGS(PrayPanel);

}  // namespace meta
