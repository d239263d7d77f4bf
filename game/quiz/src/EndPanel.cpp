/*
 * Shows how a level ended and pays what it earned. A win runs through BoxStage, CardStage,
 * PickCard, Claim and Summary, each step started by a tap or by the end of the animation before
 * it; a loss goes straight to Summary. Payments go through PendingLevelReward, which BattlePanel
 * filled in when the level was won. Input is locked during the main animations, while
 * claimedMult_, claimed_ and leaving_ make the pick, the claim and the way out happen once. Next
 * pays for another level, and Home returns to the main screen.
 */
#include "quiz/EndPanel.h"

#include <algorithm>
#include <cmath>

#include "analytics/LogMgr.h"
#include "audio/SoundMgr.h"
#include "common/AppUtil.h"
#include "common/CurrencyBarSubC.h"
#include "common/Lan.h"
#include "common/Openers.h"
#include "engine/Log.h"
#include "frame/BaseUtil.h"
#include "player/Bag.h"
#include "player/Role.h"
#include "quiz/BattlePanel.h"
#include "quiz/LevelRow.h"
#include "quiz/PendingLevelReward.h"
#include "quiz/QuizOpeners.h"
#include "ui/BindingCheck.h"
#include "ui/UIMgr.h"
#include "ui/UIUtil.h"

namespace quiz {
namespace {

using AppUtil = common::AppUtil;
using engine::tween::Ease;

// Finds a child by its path under the given parent and wraps it. A missing parent or child is
// logged and gives null, so the result is tested before use.
template <class W>
std::unique_ptr<W> Wrap(const ui::UIComponent* parent, const std::string& path) {
    engine::GameObject* go = parent && parent->gameObject() ? parent->gameObject()->Find(path) : nullptr;
    if (!go) {
        engine::Log::Error("不存在这个UI控件！EndPanel:" + path);
        return nullptr;
    }
    return std::make_unique<W>(*go);
}

}  // namespace

// A return of 0 means the table can't be drawn from: it is empty, the two lists differ in length,
// or no weight is above zero. A negative weight counts as 0, so {50, -5, 30} gives 80.
int EndPanel::TotalWeight(const std::vector<int>& multi, const std::vector<int>& rate) {
    if (multi.empty() || multi.size() != rate.size()) return 0;
    int total = 0;
    for (int w : rate) total += std::max(0, w);
    return total;
}

// Walks the weights, taking each from the roll until it falls below zero. With multipliers {2, 3,
// 5}, weights {50, 30, 20} and roll 60: 60 - 50 = 10, then 10 - 30 = -20, so the result is 3. The
// roll is passed in, which makes the draw repeatable for a given number.
int EndPanel::DrawMultiplier(const std::vector<int>& multi, const std::vector<int>& rate, int roll) {
    const int total = TotalWeight(multi, rate);
    if (total <= 0) {
        engine::Log::Error("卡牌倍数表无效，按1倍");
        return 1;
    }
    // Keeps a roll from outside the range on the first or last weighted entry.
    roll = std::clamp(roll, 0, total - 1);
    for (size_t j = 0; j < multi.size(); ++j) {
        roll -= std::max(0, rate[j]);
        // At least 1, so a zero in the table can't wipe out the reward. PickCard relies on this
        // too: it takes a claimedMult_ other than 0 as the sign that a card was picked.
        if (roll < 0) return std::max(1, multi[j]);
    }
    return 1;
}

// Qualities start at 1 and the list at 0. A quality outside the list is pulled to its nearest end,
// and missing parameters count as quality 1.
int EndPanel::BoxGold() const {
    auto* p = param<Params>();
    const int q = std::clamp(p ? p->boxImgIdx : 1, 1, static_cast<int>(AppUtil::LvBoxGoldNumList.size()));
    return AppUtil::LvBoxGoldNumList[q - 1];
}

// A tap beside the cards brings the hint hand at once instead of after the 3 second wait. It acts
// only while that timer is pending, so before the cards have landed or after a pick it does
// nothing.
std::function<void()> EndPanel::OnMaskClick() {
    return [this] {
        if (showCCHandTimer && imgHand && handCard_ > 0) {
            showCCHandTimer->Stop();
            showCCHandTimer.reset();
            imgHand->Show();
        }
    };
}

void EndPanel::GetUIAndRes() {
    UIPanel::GetUIAndRes();
    btnBack = GetUI<ui::UIButton>("btnBack");
    nodeGoldBar = GetUI<ui::UINode>("nodeGoldBar");
    nodeDiamondBar = GetUI<ui::UINode>("nodeDiamondBar");
    nodeTitleSuccess = GetUI<ui::UINode>("nodeTitleSuccess");
    nodeTitleFail = GetUI<ui::UINode>("nodeTitleFail");
    nodeOpenBox = GetUI<ui::UINode>("nodeOpenBox");
    nodeBox = GetUI<ui::UINode>("nodeBox");
    btnCollect = GetUI<ui::UIButton>("btnCollect");
    nodeChooseCard = GetUI<ui::UINode>("nodeChooseCard");
    txtGold = GetUI<ui::UIText>("txtGold");
    imgGold = GetUI<ui::UIImage>("imgGold");
    txtFaithCard = GetUI<ui::UIText>("txtFaith");
    nodeCards = GetUI<ui::UINode>("nodeCards");
    txtCardTip = GetUI<ui::UINode>("txtCardTip");
    imgHand = GetUI<ui::UINode>("imgHand");
    nodeEnd = GetUI<ui::UINode>("nodeEnd");
    nodeFaith = GetUI<ui::UINode>("nodeFaith");
    nodeFaithFly = GetUI<ui::UINode>("nodeFaithFly");
    nodeFaithFlyItem = GetUI<ui::UINode>("nodeFaithFlyItem");
    nodePgs = GetUI<ui::UINode>("nodePgs");
    imgFailth = GetUI<ui::UINode>("imgFailth");
    imgPgs = GetUI<ui::UIImage>("imgPgs");
    txtPgs = GetUI<ui::UIText>("txtPgs");
    imgBox = GetUI<ui::UINode>("imgBox");
    nodeBtnSuccess = GetUI<ui::UINode>("nodeBtnSuccess");
    nodeBtnFail = GetUI<ui::UINode>("nodeBtnFail");
    nodeTheWay = GetUI<ui::UINode>("nodeTheWay");
    for (int i = 1; i <= 4; ++i) cards_[i].node.reset();
}

void EndPanel::OnCreate() {
    auto* p = param<Params>();
    const bool won = p && p->isSuccess;
    const int lv = p ? p->lv : Role::Instance().CurLv();
    // Both thresholds hang on StartShowAdLv: if that were 8, the tag for the next level would be
    // set from level 5 and the second card would appear from level 7.
    showInterLv = AppUtil::StartShowAdLv - 3;
    showMult5CardLv = AppUtil::StartShowAdLv - 1;
    lvData = LevelRow(lv);

    // The summary's widgets share names between its win and loss rows: wrapped by their paths.
    txtFaith = Wrap<ui::UIText>(nodeFaith, "txtFaith");
    btnAd = Wrap<ui::UIButton>(nodeBtnSuccess, "btnAd");
    txtGoldNum = Wrap<ui::UIText>(nodeBtnSuccess, "btnAd/txtGoldNum");
    btnNextWin = Wrap<ui::UIButton>(nodeBtnSuccess, "btnNext");
    txtQuizPriceWin = Wrap<ui::UIText>(nodeBtnSuccess, "btnNext/txtQuizPrice");
    nodeNextAnim = Wrap<ui::UINode>(nodeBtnSuccess, "nodeNextAnim");
    btnNextFail = Wrap<ui::UIButton>(nodeBtnFail, "btnNext");
    txtQuizPriceFail = Wrap<ui::UIText>(nodeBtnFail, "btnNext/txtQuizPrice");
    btnEnd = Wrap<ui::UIButton>(nodeBtnFail, "btnEnd");
    // Cards are numbered 1 to 4, as in the prefab, so index 0 of cards_ stays empty and 0 can
    // stand for "no card" in PickCard.
    for (int i = 1; i <= 4; ++i) {
        const std::string name = "nodeCard" + std::to_string(i);
        Card& c = cards_[i];
        c.node = Wrap<ui::UINode>(nodeCards, name);
        c.btnCard = Wrap<ui::UIButton>(nodeCards, name + "/btnCard");
        c.imgMult = Wrap<ui::UIImage>(nodeCards, name + "/imgMult");
        c.imgClaim = Wrap<ui::UINode>(nodeCards, name + "/imgClaim");
        c.imgAd = Wrap<ui::UINode>(nodeCards, name + "/imgAd");
    }

    if (btnBack) {
        btnBack->SetOnClick([this] { Home(true); });
        // Comes back near the end of SummaryWin. After a loss it stays hidden, and btnEnd is the
        // way home.
        btnBack->Hide();
    }
    if (nodeGoldBar) goldBar = AddSubC<common::GoldBarSubC>(*nodeGoldBar);
    if (nodeDiamondBar) diamondBar = AddSubC<common::DiamondBarSubC>(*nodeDiamondBar);
    if (nodeTitleSuccess) nodeTitleSuccess->SetActive(won);
    if (nodeTitleFail) nodeTitleFail->SetActive(!won);
    // Each stage shows its own node when its turn comes, so all three start hidden whatever the
    // prefab has saved.
    for (ui::UINode* n : {nodeOpenBox, nodeChooseCard, nodeEnd})
        if (n) n->Hide();

    if (won) {
        SoundMgr::PlaySound("levelsuccess");
        BoxStage();
    } else {
        SoundMgr::PlaySound("levelfailed");
        Summary(0);
    }
    LogMgr::LevelEnd(p ? p->faithNum : 0, won ? "success" : "fail");
}

// The timer's callback uses this panel, so a timer still waiting has to stop with it.
void EndPanel::OnDestroy() {
    if (showCCHandTimer) showCCHandTimer->Stop();
    showCCHandTimer.reset();
}

void EndPanel::BoxStage() {
    LogMgr::PopShow(LogTypes::kPopOpenBox);
    if (nodeOpenBox) nodeOpenBox->Show();
    // The level screen's box comes over, keeping its place on screen, and settles in the middle.
    auto* battle = ui::UIMgr::GetPanel<BattlePanel>();
    ui::UINode* box = battle ? battle->BoxCtrl() : nullptr;
    if (box && box->gameObject() && nodeBox) {
        box->SetParent(*nodeBox, true);
        // A wrapper of this screen's own is needed: the level screen closes right after opening
        // this one, while the box itself now hangs under nodeBox.
        boxCtrl_ = std::make_unique<ui::UINode>(*box->gameObject());
        LockInput("BoxMoving");
        auto seq = Sequence();
        seq->Append(TwnMove(*boxCtrl_, {0, 0}, 0.5f));
        seq->Join(TwnScale(*boxCtrl_, 1.f, 0.5f));
        seq->AppendCallback([this] { UnlockInput("BoxMoving"); });
    } else if (nodeBox) {
        // Opened without the level screen (a test, a debug path): a box picture of its own.
        auto* p = param<Params>();
        auto pic = std::make_unique<ui::UINode>(*nodeBox, "imgBoxAlone");
        pic->Size({300, 260});
        auto& image = pic->gameObject()->AddComponent<engine::Image>();
        image.SetRaycastTarget(false);
        // The clamp keeps the picture's number within 1 to 3, also when the parameters are
        // missing.
        ui::UIImage(*pic->gameObject()).SetSprite("Battle/box" + std::to_string(std::clamp(p ? p->boxImgIdx : 1, 1, 3)));
        boxCtrl_ = std::move(pic);
    }
    if (!btnCollect) return;
    btnCollect->SetOnClick([this] {
        LogMgr::PopClick(LogTypes::kClickCollectBox);
        // Hidden at the first tap, so the box can't be opened twice.
        btnCollect->Hide();
        LockInput("BoxOpening");
        if (boxCtrl_ && boxCtrl_->gameObject()) {
            engine::GameObject* root = boxCtrl_->gameObject();
            // Ends the "ready" loop the level screen started, then swaps the lid's sparkle for the
            // opening animation. The plain box picture has none of these children, so for it just
            // the shake plays.
            if (auto* pd = root->Find("nodePd"))
                if (auto* tl = pd->GetComponent<engine::TimelinePlayer>()) tl->Stop();
            if (auto* down = root->Find("spBoxDown")) {
                down->SetActive(true);
                ui::UISpine(*down).SetAnimation("opening", 0, false);
            }
            if (auto* up = root->Find("spBoxUp")) up->SetActive(false);
            // The lid strains before it gives.
            auto shake = TwnRotateZ(*boxCtrl_, 6.f, 0.12f);
            // Six swings of 0.12 seconds take 0.72 seconds, which ends before the sound at 1
            // second and the cards at 1.4.
            shake->SetLoops(6, engine::tween::LoopType::Yoyo);
        }
        After(1.f, [] { SoundMgr::PlaySound("box"); });
        After(1.4f, [this] {
            UnlockInput("BoxOpening");
            CardStage();
            // The box stays half a second longer, so the cards fly out over it and don't appear
            // from an empty screen.
            After(0.5f, [this] {
                if (nodeOpenBox) nodeOpenBox->Hide();
            });
        });
    });
}

// Deals the four cards from one point into a row and shows the unmultiplied gold and faith. Input
// stays locked until they have landed, so a card can't be picked in flight.
void EndPanel::CardStage() {
    LogMgr::PopShow(LogTypes::kPopDrawCard);
    auto* p = param<Params>();
    if (nodeChooseCard) nodeChooseCard->Show();
    if (txtGold) txtGold->SetText("+ " + std::to_string(BoxGold())).Hide();
    if (txtFaithCard) txtFaithCard->SetText("+ " + std::to_string(p ? p->faithNum : 0)).Hide();
    LockInput("ChooseCardAnim1");
    auto seq = Sequence();
    for (int i = 1; i <= 4; ++i) {
        Card& c = cards_[i];
        if (!c.node) continue;
        c.node->Pos({0, 100}).Scale(engine::Vec2{0.5f, 0.5f}).Show();
        if (c.btnCard) c.btnCard->SetOnClick([this, i] { PickCard(i); });
        // Places the row evenly around the centre: i from 1 to 4 gives x = -360, -120, 120 and
        // 360.
        auto move = TwnMove(*c.node, {i * 240.f - 600.f, -196.f}, 0.6f);
        move->SetEase(Ease::OutQuad);
        seq->Join(move);
        auto grow = Sequence();
        // Growing past the final size and back takes 0.45 + 0.15 = 0.6 seconds, the same as the
        // move. FlipCard starts from the 0.75 reached here.
        grow->Append(TwnScale(*c.node, 0.8f, 0.45f));
        grow->Append(TwnScale(*c.node, 0.75f, 0.15f));
        seq->Join(grow);
    }
    After(0.5f, [this] {
        if (txtGold) txtGold->Show();
        if (txtFaithCard) txtFaithCard->Show();
    });
    seq->AppendCallback([this] {
        UnlockInput("ChooseCardAnim1");
        // Picks card 1 to 4 for the hint hand. From here handCard_ is above 0, which is what
        // OnMaskClick waits for.
        handCard_ = 1 + static_cast<int>(frame::BaseUtil::Random()() % 4);
        if (imgHand && cards_[handCard_].node)
            imgHand->WorldPos(cards_[handCard_].node->GetWorldPos()).PosY(imgHand->GetPos().y - 120);
        showCCHandTimer = After(3.f, [this] {
            showCCHandTimer.reset();
            if (imgHand) imgHand->Show();
        });
    });
}

// Turns a card by squeezing its width to nothing and back, 0.25 seconds each way. atEdge runs
// while the width is 0, so the change of face can't be seen. With join the flip plays beside the
// sequence's last step, otherwise after it. A card without a node is skipped, and its atEdge
// doesn't run.
void EndPanel::FlipCard(int i, const std::function<void()>& atEdge, engine::tween::Sequence& seq, bool join) {
    Card& c = cards_[i];
    if (!c.node) return;
    auto flip = Sequence();
    auto toEdge = TwnScale(*c.node, engine::Vec3{0.f, 0.75f, 1.f}, 0.25f);
    toEdge->SetEase(Ease::Linear);
    flip->Append(toEdge);
    flip->AppendCallback(atEdge);
    auto back = TwnScale(*c.node, engine::Vec3{0.75f, 0.75f, 1.f}, 0.25f);
    back->SetEase(Ease::Linear);
    flip->Append(back);
    if (join) seq.Join(flip);
    else seq.Append(flip);
}

// Draws the multiplier at the moment of the tap, so the card chosen has no effect on the odds.
// Then it turns the card over, may turn a second one that offers 8 times, and clears the rest
// away.
void EndPanel::PickCard(int k) {
    if (claimedMult_ != 0 || claimed_) return;  // one pick
    if (txtCardTip) txtCardTip->Hide();
    if (showCCHandTimer) showCCHandTimer->Stop();
    showCCHandTimer.reset();
    if (imgHand) imgHand->Hide();
    LogMgr::PopClick(LogTypes::kClickCard);
    LogMgr::PopShow(LogTypes::kPopClaimMulti);
    auto* p = param<Params>();
    // Without a level row both lists are empty, the total is 0, and DrawMultiplier logs it and
    // gives 1, so the reward is still paid once.
    const std::vector<int> multi = lvData ? lvData->CardMulti : std::vector<int>{};
    const std::vector<int> rate = lvData ? lvData->CardRate : std::vector<int>{};
    const int total = TotalWeight(multi, rate);
    // The remainder gives 0 to total - 1, each a valid roll; testing the total first avoids
    // dividing by zero.
    const int roll = total > 0 ? static_cast<int>(frame::BaseUtil::Random()() % static_cast<unsigned>(total)) : 0;
    const int m = DrawMultiplier(multi, rate, roll);
    claimedMult_ = m;

    LockInput("ChooseCardAnim2");
    auto seq = Sequence();
    FlipCard(k, [this, k, m] {
        SoundMgr::PlaySound("opencard");
        Card& c = cards_[k];
        // The card's click changes from picking to claiming here, so the next tap on the same card
        // takes the reward.
        if (c.btnCard) c.btnCard->SetSprite("Battle/imgCardBg2").SetOnClick([this, m] { Claim(m); });
        if (c.imgMult) c.imgMult->SetSprite("Battle/imgMult" + std::to_string(m)).Show();
        if (c.imgClaim) c.imgClaim->Show();
    }, *seq, true);
    int r = 0;
    const int lv = p ? p->lv : 0;
    // The second card is pointless when the draw already gave 8, and it is held back until the
    // level reaches showMult5CardLv.
    if (m != 8 && lv >= showMult5CardLv) {
        std::vector<int> others;
        for (int i = 1; i <= 4; ++i)
            if (i != k) others.push_back(i);
        // One of the three cards not picked, so it can't be the same as k. r stays 0 when no
        // second card is offered.
        r = others[frame::BaseUtil::Random()() % others.size()];
        FlipCard(r, [this, r] {
            Card& c = cards_[r];
            if (c.btnCard) c.btnCard->SetSprite("Battle/imgCardBg2").SetOnClick([this, r] { OfferEight(r); });
            if (c.imgMult) c.imgMult->SetSprite("Battle/imgMult8").Show();
            if (c.imgAd) c.imgAd->Show();
            if (c.imgClaim) c.imgClaim->Show();
        }, *seq, true);
    }
    eightCard_ = r;
    for (int i = 1; i <= 4; ++i) {
        if (i == k || i == r || !cards_[i].node) continue;
        seq->Join(TwnFade(*cards_[i].node, 0.f, 0.3f));
    }
    seq->AppendCallback([this, k, r] {
        // Fading leaves the cards there at alpha 0, so they are hidden as well and can't be
        // tapped.
        for (int i = 1; i <= 4; ++i)
            if (i != k && i != r && cards_[i].node) cards_[i].node->Hide();
        auto settle = Sequence();
        if (r) {
            // The two cards settle 180 either side of the centre and keep their order: with k = 3
            // and r = 1, e is 180, so card 1 goes to -180 and card 3 to 180. Without a second card
            // the picked one goes to the centre.
            const float e = r < k ? 180.f : -180.f;
            settle->Join(TwnMoveX(*cards_[r].node, -e, 0.3f));
            settle->Join(TwnMoveX(*cards_[k].node, e, 0.3f));
            settle->Join(TwnScale(*cards_[r].node, 1.f, 0.3f));
        } else {
            settle->Join(TwnMoveX(*cards_[k].node, 0.f, 0.3f));
        }
        settle->Join(TwnScale(*cards_[k].node, 1.f, 0.3f));
        settle->AppendCallback([this] { UnlockInput("ChooseCardAnim2"); });
    });
}

// Claims 8 times once the ad has been watched. The button is off meanwhile, so a second tap can't
// ask for another ad, and the failure callback turns it on again. Both callbacks may arrive after
// this screen has closed, so they test the token first.
void EndPanel::OfferEight(int r) {
    if (claimed_) return;
    Card& c = cards_[r];
    if (c.btnCard) c.btnCard->SetInteractable(false);
    AppUtil::ShowRewardAd(
        [this, alive = AliveToken()] {
            if (!alive.expired() && IsOpen()) Claim(8);
        },
        "卡牌8倍领取",
        [this, r, alive = AliveToken()] {
            // The "no ad" tip comes from the ad front; both cards stay claimable.
            if (alive.expired() || !IsOpen()) return;
            if (auto& btn = cards_[r].btnCard) btn->SetInteractable(true);
        });
}

// Multiplies gold and faith by m, counts both numbers up and moves on to Summary. A box of 50 gold
// with m = 3 counts from 50 to 150. The gold is credited when the first flying coin arrives; the
// faith is paid in Summary.
void EndPanel::Claim(int m) {
    if (claimed_) return;  // a second tap, or a late ad, pays nothing more
    claimed_ = true;
    // With the second card m is 8 and replaces the multiplier drawn in PickCard.
    claimedMult_ = m;
    // From here a closed game still pays the card's multiple.
    PendingLevelReward::Claim(m);
    LogMgr::PopClick(LogTypes::kClickClaim);
    if (nodeCards) nodeCards->Hide();
    auto* p = param<Params>();
    const int c = BoxGold();
    const int faith = p ? p->faithNum : 0;
    auto seq = Sequence();
    // Runs only inside this method, so holding seq by reference is fine. It adds a short swell and
    // a half-second count, both joined, so gold and faith move together.
    auto pulse = [this, &seq](ui::UIText* t, int from, int to) {
        if (!t) return;
        auto beat = Sequence();
        beat->Append(TwnScale(*t, 1.3f, 0.15f));
        auto down = TwnScale(*t, 1.f, 0.15f);
        down->SetEase(Ease::InQuad);
        beat->Append(down);
        seq->Join(beat);
        seq->Join(TwnValue(from, to, 0.5f, [t](int v) { t->SetText("+ " + std::to_string(v)); }));
    };
    pulse(txtGold, c, c * m);
    pulse(txtFaithCard, faith, faith * m);
    if (nodeChooseCard) seq->Join(TwnMoveY(*nodeChooseCard, 158.f, 0.3f));
    // Summary waits for the numbers to finish counting, since it brings up the next stage.
    seq->AppendCallback([this, faith, m] { Summary(faith * m); });

    const int coins = c * m;
    if (nodeGoldBar) nodeGoldBar->Show();
    common::FlyItemParams fly;
    fly.id = 1;
    fly.count = coins;
    fly.fromUI = txtGold;
    if (goldBar && goldBar->imgIcon) {
        fly.toUI = goldBar->imgIcon;
        fly.startSize = goldBar->imgIcon->GetSize();
    }
    // The coins are credited on the first arrival whatever happens to this screen meanwhile.
    auto bar = goldBar ? goldBar->Ref() : common::BarRef();
    // Holds the bar's reference and the amount but not this panel, so the payment doesn't depend
    // on the screen. The bar stops listening while the balance changes, so that ShowAddAnim is
    // what shows the gain; if the bar is gone, the gold is paid without it.
    fly.firstArriveCb = [bar, coins] {
        auto* b = bar.Get();
        if (b) b->PauseListen();
        PendingLevelReward::PayGold(coins);
        if (b) {
            b->ResumeListen();
            b->ShowAddAnim(coins, false);
        }
    };
    AppUtil::ShowFlyItem(fly);
}

void EndPanel::SetProgress(int done) {
    if (imgPgs) imgPgs->Fill(done / 10.f);
    if (txtPgs) txtPgs->SetText(std::to_string(done) + "/10");
}

// Centres flame and number as one group. With a 400 wide node, a 60 wide flame and a 150 wide
// number, the group is 226 wide and starts at 87, so the flame's centre is at 117 and the number's
// at 238.
void EndPanel::LayOutFaithCounter(int last) {
    engine::Text* text = txtFaith ? txtFaith->txt() : nullptr;
    if (!nodeFaith || !imgFailth || !text) return;
    // Measured on the last count, at least 150 wide and left-aligned: counting up to it never
    // moves the number, and it ends centred with the flame.
    const std::string shown = txtFaith->GetText();
    // The last count is put in only to be measured; the text shown before is restored below.
    txtFaith->SetText(last);
    const float width = std::max(150.f, std::ceil(text->PreferredWidth()));
    txtFaith->SetText(shown);
    constexpr float kGap = 16;
    const float icon = imgFailth->GetSize().x;
    // A group wider than its node starts at the left edge instead of at a negative place.
    const float left = std::max(0.f, (nodeFaith->GetSize().x - (icon + kGap + width)) / 2);
    imgFailth->PosX(left + icon / 2);
    txtFaith->Size({width, txtFaith->GetSize().y}).PosX(left + icon + kGap + width / 2);
}

// Last stage for both results. After a loss it sets up the two ways on, paying for another try or
// going home, and stops; after a win it pays the faith and leaves the animation to SummaryWin.
void EndPanel::Summary(int faith) {
    auto* p = param<Params>();
    const bool won = p && p->isSuccess;
    const int lv = p ? p->lv : 1;
    if (nodeEnd) nodeEnd->Show();
    if (nodeFaithFlyItem) nodeFaithFlyItem->Hide();
    // Read before PayFaith, so the counter can start from the old balance and count up to the new
    // one.
    const int before = Bag::Instance().Get(static_cast<int>(AppUtil::ItemId::Faith));
    if (txtFaith) txtFaith->SetText(before);
    LayOutFaithCounter(before + (won ? faith : 0));
    // Paid before the animation starts, so closing the game while the icons fly loses nothing.
    if (won) PendingLevelReward::PayFaith(faith);
    // Levels finished in the current group of ten, leaving this one out: level 1 gives 0, level 10
    // gives 9 and level 23 gives 2. Adding 10 keeps the result from going negative for a level
    // below 1.
    const int p10 = ((lv - 1) % 10 + 10) % 10;
    if (!won) {
        if (nodeGoldBar) nodeGoldBar->Show();
        if (nodeBtnFail) nodeBtnFail->Show();
        SetProgress(p10);
        if (btnNextFail) btnNextFail->SetOnClick([this] { Next(btnNextFail.get()); });
        if (txtQuizPriceFail) txtQuizPriceFail->SetText(AppUtil::QuizPrice);
        if (btnEnd) btnEnd->SetOnClick([this] { Home(false); });
        return;
    }
    SummaryWin(faith, before);
}

// Plays two sequences side by side: the faith icons flying into the counter, and the progress
// frame, counter and buttons appearing. Input is locked until the longer one has ended. The faith
// is already paid, so nothing here changes the balance.
void EndPanel::SummaryWin(int faith, int before) {
    auto* p = param<Params>();
    const int lv = p ? p->lv : 1;
    LogMgr::PopShow(LogTypes::kPopLevelDone);
    // Starts without this level, so that the fill below can be seen to grow: at level 23 it goes
    // from 2/10 to 3/10.
    SetProgress(((lv - 1) % 10 + 10) % 10);
    if (nodeTheWay) nodeTheWay->Hide();
    if (nodeBtnSuccess) nodeBtnSuccess->Show();
    if (txtGoldNum) txtGoldNum->SetText("+" + std::to_string(AppUtil::SuccessAdGold));
    if (btnAd) btnAd->Hide();
    if (btnNextWin) {
        btnNextWin->PosY(-580);
        btnNextWin->SetOnClick([this] { Next(btnNextWin.get()); });
        // Invisible as well as hidden, because it is shown first and then faded in from 0.
        if (auto* g = btnNextWin->GetComponent<engine::CanvasGroup>()) g->alpha = 0;
        btnNextWin->Hide();
    }
    if (txtQuizPriceWin) txtQuizPriceWin->SetText(AppUtil::QuizPrice);
    // The flight aims at the flame where it will stand, so before the counter shrinks to grow in.
    engine::Vec2 target{0, 0};
    if (imgFailth && nodeFaithFly) target = ui::UIUtil::GetUIRefLocalPos(*imgFailth, *nodeFaithFly);
    if (nodeFaith) nodeFaith->Scale(engine::Vec2{0, 0});
    if (nodePgs) nodePgs->Scale(engine::Vec2{0, 0});
    LockInput("NodeEndAnim");

    auto whole = Sequence();
    // Ten faith icons burst out and curve into the counter; the first drives the count.
    auto flight = Sequence();
    auto& rnd = frame::BaseUtil::Random();
    // Both ends are included: uniform(-150, 149) has 300 possible values.
    auto uniform = [&rnd](int lo, int hi) { return lo + static_cast<int>(rnd() % static_cast<unsigned>(hi - lo + 1)); };
    for (int i = 0; i < 10 && nodeFaithFlyItem && nodeFaithFly; ++i) {
        auto icon = ui::UIUtil::Clone<ui::UINode>(*nodeFaithFlyItem, *nodeFaithFly);
        if (!icon) continue;
        const engine::Vec2 from{static_cast<float>(uniform(-150, 149)), static_cast<float>(uniform(50, 249))};
        const engine::Vec2 burst{static_cast<float>(uniform(-350, 349)), static_cast<float>(uniform(-750, -451))};
        icon->Pos(from).Show();
        if (auto* g = icon->GetComponent<engine::CanvasGroup>()) g->alpha = 0;
        auto one = Sequence();
        auto out = TwnMove(*icon, burst, 0.5f);
        out->SetEase(Ease::InQuad);
        one->Append(out);
        one->Join(TwnFade(*icon, 1.f, 0.15f));
        one->AppendInterval(0.75f);
        // Finds the middle point of the curve: half the way from burst to target, turned by 45
        // degrees around burst, so the icon flies in an arc. From (0, 0) to (200, 0) the half is
        // (100, 0), and turned by -45 degrees it gives about (70.7, -70.7). The sign of the turn
        // depends on which side the target lies.
        const engine::Vec2 half{(target.x - burst.x) / 2, (target.y - burst.y) / 2};
        const float angle = (target.x > burst.x ? -45.f : 45.f) * 3.14159265f / 180.f;
        const engine::Vec2 bend{burst.x + half.x * std::cos(angle) - half.y * std::sin(angle),
                                burst.y + half.x * std::sin(angle) + half.y * std::cos(angle)};
        const float dist = std::hypot(target.x - burst.x, target.y - burst.y);
        // The time follows the distance, so icons fly at about 1200 units a second: 900 units take
        // 0.75 seconds. Very short ways still take 0.2.
        auto path = Tween(engine::Tweens::Current().Path(*icon->gameObject(), {burst, bend, target}, std::max(0.2f, dist / 1200.f)));
        path->SetEase(Ease::InQuad);
        one->Append(path);
        // Placed after the path, so the count starts when the first icon lands. Ten icons each
        // starting it would restart the number again and again.
        if (i == 0 && txtFaith) {
            ui::UIText* counter = txtFaith.get();
            one->AppendCallback([this, counter, before, faith] {
                TwnValue(before, before + faith, 0.5f, [counter](int v) { counter->SetText(v); });
            });
        }
        ui::UINode* raw = icon.get();
        if (auto* iconImg = icon->gameObject()->Find("imgIcon")) {
            auto pic = std::make_unique<ui::UINode>(*iconImg);
            one->Append(TwnScale(*pic, 1.5f, 0.1f));
            one->Join(TwnFade(*raw, 0.f, 0.1f));
            flyIcons_.push_back(std::move(pic));
        }
        flight->Join(one);
        // flyIcons_ takes over the clones and their pictures: they are local to this loop, while
        // their tweens play on after the method has returned.
        flyIcons_.push_back(std::move(icon));
    }
    whole->Join(flight);

    auto progress = Sequence();
    progress->AppendInterval(1.f);
    if (nodePgs) {
        auto in = TwnScale(*nodePgs, 1.f, 0.3f);
        in->SetEase(Ease::OutBack);
        progress->Append(in);
    }
    // A full group shows as 10 and not 0: level 20 gives 10, level 23 gives 3.
    const int v = lv % 10 == 0 ? 10 : lv % 10;
    if (imgPgs) progress->Append(TwnFill(*imgPgs, v / 10.f, 0.15f));
    progress->AppendCallback([this, v] {
        if (txtPgs) txtPgs->SetText(std::to_string(v) + "/10");
    });
    if (nodeFaith) {
        auto in = TwnScale(*nodeFaith, 1.f, 0.3f);
        in->SetEase(Ease::OutBack);
        progress->Append(in);
    }
    // The ways out appear only after the progress and the counter; the 0.3 second pause that
    // follows covers the button's fade. The extra hint on the next button is for levels 1 and 2.
    progress->AppendCallback([this, lv] {
        if (btnBack) btnBack->Show();
        if (btnAd) btnAd->Hide();
        if (btnNextWin) {
            btnNextWin->Show();
            TwnFade(*btnNextWin, 1.f, 0.3f);
        }
        if (nodeNextAnim) nodeNextAnim->SetActive(lv < 3);
    });
    progress->AppendInterval(0.3f);
    whole->Join(progress);

    // Runs after both sequences. A level can't be 4 and a multiple of ten at once, so at most one
    // of the two dialogs opens.
    whole->AppendCallback([this, lv] {
        UnlockInput("NodeEndAnim");
        if (lv == 4) common::opener::RatePanel.Open();
        if (lv % 10 == 0) OpenTenLevelGift();
    });
}

// Offers the gift for every tenth level and empties the progress bar for the next ten. The reward
// is read once, so the amount the dialog shows and the amount paid come from the same result.
void EndPanel::OpenTenLevelGift() {
    if (imgBox) imgBox->Hide();
    LogMgr::PopShow(LogTypes::kPopGiftOpen);
    const auto r = AppUtil::GetBoxReward();
    auto gp = std::make_shared<common::DRReceivePanelParams>();
    gp->GoldNum = r.lev10Count;
    gp->rewardType = r.lev10Id;
    gp->showBoxFlyAnim = true;
    gp->boxStartPos = {305, -358};
    gp->boxStartScale = 0.58f;
    gp->tdaName = "累计过关礼盒多倍";
    // Holds copies of the reward and not this panel, so paying works whether or not this screen is
    // still there.
    gp->payCb = [id = r.lev10Id, count = r.lev10Count] { PendingLevelReward::PayGift(id, count); };
    gp->closeCb = [this, alive = AliveToken()](ui::UIPanel*) {
        // Comes before the token test, so the gift is marked as settled even when this screen has
        // gone; only the visual reset needs the screen.
        PendingLevelReward::GiftPaid();
        if (alive.expired() || !IsOpen()) return;
        SetProgress(0);
        if (imgBox) imgBox->Show();
        FadeProgressFrame(1);
    };
    if (common::opener::DRReceivePanel.Open(gp)) {
        // The dialog lifts the box out of the progress frame. Behind the dialog's dimming the
        // frame's gold still read as part of the gift, so it steps back while the gift is up and
        // returns, emptied, when the dialog closes.
        FadeProgressFrame(0);
        return;
    }
    // No gift dialog in this build: the gift is paid at once, so it is never lost.
    PendingLevelReward::PayGift(r.lev10Id, r.lev10Count);
    SetProgress(0);
    if (imgBox) imgBox->Show();
}

void EndPanel::FadeProgressFrame(float alpha) {
    if (!nodePgs || !nodePgs->gameObject()) return;
    nodePgs->gameObject()->GetOrAddComponent<engine::CanvasGroup>();  // the frame and all it holds
    TwnFade(*nodePgs, alpha, 0.3f)->SetEase(engine::tween::Ease::Linear);
}

// Pays for the next level and enters it once the flying coins have arrived. With too little gold
// it opens the offer and leaves leaving_ unset, so the button works again afterwards.
void EndPanel::Next(ui::UIButton* pressed) {
    if (leaving_) return;
    Bag& bag = Bag::Instance();
    if (!bag.IsEnough(static_cast<int>(AppUtil::ItemId::Gold), AppUtil::QuizPrice)) {
        auto offer = std::make_shared<common::AdFreeMoneyPanelParams>();
        offer->type = static_cast<int>(AppUtil::MoneyType::Gold);
        if (goldBar) offer->itemBar = goldBar->Ref();
        AppUtil::NoMoneyPop(offer);
        return;
    }
    leaving_ = true;
    // The mark that the next level is paid comes before the coins (see MainPanel::OnPlay).
    Role::Instance().SetAutoEnterBattle(true);
    bag.Change(static_cast<int>(AppUtil::ItemId::Gold), -AppUtil::QuizPrice);
    auto* p = param<Params>();
    // Sets the tag only after a win, from level showInterLv on, and when the end reward count is
    // still 0. The level screen reads it in OnSceneReady, waits its short moment and clears it.
    if (p && p->isSuccess && AppUtil::LvEndAdRewardTimes() == 0 && p->lv >= showInterLv)
        AppUtil::SetShowIntInEnterBattleTag("过关");
    common::FlyItemParams fly;
    fly.id = 1;
    fly.count = AppUtil::QuizPrice;
    if (goldBar && goldBar->imgIcon) {
        fly.fromUI = goldBar->imgIcon;
        fly.startSize = goldBar->imgIcon->GetSize();
    }
    fly.toUI = pressed;
    SoundMgr::PlaySound("CurrencyConsume");
    // The gold is already taken by now. If this screen closes before the coins arrive, nothing
    // opens from here, and the mark set above remains to show that the level is paid.
    fly.endCb = [this, alive = AliveToken()] {
        if (alive.expired() || !IsOpen()) return;
        Close();
        AppUtil::EnterBattle();
    };
    AppUtil::ShowFlyItem(fly);
}

// Shares leaving_ with Next, so whichever button is pressed first decides where the player goes.
// The back button passes true and may set the tag for the next level; the button shown after a
// loss passes false.
void EndPanel::Home(bool applyTag) {
    if (leaving_) return;
    leaving_ = true;
    auto* p = param<Params>();
    if (applyTag && p && AppUtil::LvEndAdRewardTimes() == 0 && p->lv >= showInterLv)
        AppUtil::SetShowIntInEnterBattleTag("过关");
    Close();
    common::opener::MainPanel.Open();
}

LAMPLIGHT_CHECK_BINDINGS(EndPanel);

}  // namespace quiz
