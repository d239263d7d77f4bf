/*
 * Runs one question from display to result, for both level questions and prayer pieces.
 * ShowQuestion loads the row, shuffles the options and fades them in; Answer then judges a press.
 * A right answer closes the panel and calls successCb, while a wrong one goes through OfferRevive,
 * which either removes that option and lets play go on or ends in failCb. Hints and revivals both
 * remove options and then share CloseOptionGaps. Each animated step holds a named input lock,
 * which must be released under the same name on every path.
 */
#include "quiz/QuizPanel.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "analytics/LogMgr.h"
#include "audio/SoundMgr.h"
#include "common/AppUtil.h"
#include "common/CommonGuidePanel.h"
#include "common/CurrencyBarSubC.h"
#include "content/CfgMgr.h"
#include "content/ResMgr.h"
#include "engine/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Material.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Files.h"
#include "frame/BaseUtil.h"
#include "player/Bag.h"
#include "player/Role.h"
#include "quiz/HeratSubC.h"
#include "quiz/InsightPanel.h"
#include "quiz/QuizDebug.h"
#include "quiz/RebirthDiamondPanel.h"
#include "quiz/RebirthHeartPanel.h"
#include "engine/platform/SettingsStore.h"
#include "ui/BindingCheck.h"
#include "ui/UIMgr.h"
#include "ui/UIUtil.h"

namespace quiz {
namespace {

using AppUtil = common::AppUtil;
constexpr const char* kLossType = LogTypes::kQuestionWrong;

// Lowercases as well as trims, so " Noah " and "noah" compare equal. The casts to unsigned char
// are needed because isspace and tolower are undefined for negative char values.
std::string Trimmed(const std::string& s) {
    size_t a = 0, b = s.size();
    while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
    std::string out = s.substr(a, b - a);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

// Returns a position counted from 1, leaving 0 to mean that nothing matched. With "Adam", "Noah",
// "Moses" shown and "noah" as the answer it gives 2; if two options match, the first wins.
int QuizPanel::FindRightOption(const std::vector<std::string>& shown, const std::string& right) {
    const std::string want = Trimmed(right);
    for (size_t i = 0; i < shown.size(); ++i)
        if (Trimmed(shown[i]) == want) return static_cast<int>(i) + 1;
    return 0;
}

int QuizPanel::QuestionId() const {
    auto* p = param<Params>();
    return p ? p->id : 0;
}

QuizPanel::QuizType QuizPanel::QuestionType() const {
    auto* p = param<Params>();
    return p ? p->type : QuizType::Normal;
}

std::string QuizPanel::OptionText(int i) const {
    if (i < 1 || i > 4 || !txtOption[i] || !OptionVisible(i)) return {};
    return txtOption[i]->GetText();
}

// The range check comes before the array access, so callers may pass any number. Option arrays are
// used from index 1 to 4.
bool QuizPanel::OptionVisible(int i) const { return i >= 1 && i <= 4 && btnOption[i] && btnOption[i]->GetActive(); }

void QuizPanel::GetUIAndRes() {
    UIPanel::GetUIAndRes();
    nodeGoldBar = GetUI<ui::UINode>("nodeGoldBar");
    nodeHeart = GetUI<ui::UINode>("nodeHeart");
    nodeDiamondBar = GetUI<ui::UINode>("nodeDiamondBar");
    imgPrayBannerBg = GetUI<ui::UINode>("imgPrayBannerBg");
    imgBanner = GetUI<ui::UIImage>("imgBanner");
    imgQueBgGold = GetUI<ui::UIImage>("imgQueBgGold");
    txtQuqestion = GetUI<ui::UIText>("txtQuqestion");
    FX_LoopLight_rectangle = GetUI<ui::UINode>("FX_LoopLight_rectangle");
    imgBox = GetUI<ui::UIImage>("imgBox");
    btnHint = GetUI<ui::UIButton>("btnHint");
    imgHintIcon = GetUI<ui::UINode>("imgHintIcon");
    txtHintCost = GetUI<ui::UIText>("txtHintCost");
    lgOptions = GetUI<ui::UILayoutGroup>("lgOptions");
    for (int i = 1; i <= 4; ++i) {
        btnOption[i] = GetUI<ui::UIButton>("btnOption" + std::to_string(i));
        txtOption[i] = GetUI<ui::UIText>("txtOption" + std::to_string(i));
    }
    nodeDebugRT = GetUI<ui::UINode>("nodeDebugRT");
    nodeGuideHand = GetUI<ui::UINode>("nodeGuideHand");
    FX_Lihua_slow = GetUI<ui::UINode>("FX_Lihua_slow");
    nodePrayAnim = GetUI<ui::UINode>("nodePrayAnim");
    btnInsight = GetUI<ui::UIButton>("btnInsight");
}

void QuizPanel::OnCreate() {
    frame::BaseUtil::StartCoroutine(content::ResMgr::Cleanup(true));
    if (nodeGoldBar) AddSubC<common::GoldBarSubC>(*nodeGoldBar);
    if (nodeDiamondBar) diamondBar = AddSubC<common::DiamondBarSubC>(*nodeDiamondBar);
    if (nodeHeart) AddSubC<HeratSubC>(*nodeHeart);

    // Decided once when the panel opens: hints cost nothing on normal questions below level 4.
    isFreeHint = Role::Instance().CurLv() < 4 && IsNormal();
    if (btnHint) btnHint->SetOnClick([this] { OnHint(); });
    if (txtHintCost) {
        if (isFreeHint) {
            txtHintCost->SetText("FREE");
            txtHintCost->PosX(112).SizeX(215);
            if (imgHintIcon) imgHintIcon->Hide();
        } else {
            txtHintCost->SetText(AppUtil::HintPrice);
        }
    }
    for (int i = 1; i <= 4; ++i)
        if (btnOption[i]) btnOption[i]->SetOnClick([this, i] { Answer(i); });
    if (btnInsight) btnInsight->Hide();
    if (FX_Lihua_slow) FX_Lihua_slow->Hide();
    if (nodePrayAnim) nodePrayAnim->Hide();
    if (nodeGuideHand) nodeGuideHand->Hide();
    ShowQuestion();
}

void QuizPanel::OnDestroy() {
    // The banner made from a downloaded file is this screen's alone.
    if (imgBanner && _dynamicBannerSprite) imgBanner->SetSprite(std::shared_ptr<engine::Sprite>());
    // Released after the image has let go of the sprite above.
    _dynamicBannerSprite.reset();
}

// Fills q from the table that fits the question type and leaves it untouched on failure. Prayer
// questions get an empty description, which is one reason the insight button is kept for level
// questions.
bool QuizPanel::LoadQuestion(Question& q) const {
    const int id = QuestionId();
    if (!IsNormal()) {
        const cfg::PrayQuestion* row = content::CfgMgr::Tables().TbPrayQuestion().GetOrDefault(id);
        if (!row) {
            engine::Log::Error("祈祷题目不存在 id=" + std::to_string(id));
            return false;
        }
        q = {row->Question, row->Pool, row->Right, {}};
        return true;
    }
    const cfg::QuestionConfig* row = AppUtil::GetQuestionConfig(id);
    if (!row) return false;
    q = {row->Question, row->Pool, row->Right, row->Describe};
    return true;
}

void QuizPanel::ShowQuestion() {
    auto* p = param<Params>();
    // A missing row becomes an empty question: the pool is empty, so all option buttons end up
    // hidden.
    if (!LoadQuestion(question_)) question_ = {};
    Show();
    // Held until the fade-in sequence reaches its callback, so no option can be pressed while it
    // is still appearing.
    LockInput("ShowQuestion");
    if (imgPrayBannerBg) imgPrayBannerBg->Hide();
    if (txtQuqestion) txtQuqestion->SetText(question_.text);

    // Must follow the SetText above, because the banner layout depends on the measured height of
    // the question text.
    ShowBanner(QuestionId());

    const int box = p ? p->boxImgIdx : 0;
    const bool last = box != 0;
    if (imgQueBgGold) imgQueBgGold->SetActive(last || !IsNormal());
    if (imgBox) {
        imgBox->SetActive(last);
        if (last) imgBox->SetSprite("Battle/box" + std::to_string(box));
    }
    if (FX_LoopLight_rectangle) FX_LoopLight_rectangle->SetActive(last);
    if (txtQuqestion) {
        if (auto mat = GetRes<engine::Material>(last ? "matQuesLast" : "matQuesNormal")) txtQuqestion->SetMaterial(*mat);
        txtQuqestion->SetColor(last ? "#5b1e00" : "#185494");
    }
    if (btnHint) btnHint->Show();

    // Options in a random order; buttons beyond the pool are hidden.
    const int count = std::min<int>(4, static_cast<int>(question_.pool.size()));
    // Holds pool indices in shuffled order: {2, 0, 1} puts pool entry 2 on the first button. An
    // empty pool skips the call, whose range would otherwise run from 0 to -1.
    std::vector<int> order = count > 0 ? frame::BaseUtil::GetRandomNumbers(0, count - 1, count) : std::vector<int>{};
    std::vector<std::string> shown;
    for (int j = 1; j <= 4; ++j) {
        if (!btnOption[j]) continue;
        if (j <= count) {
            const std::string& text = question_.pool[order[j - 1]];
            shown.push_back(text);
            btnOption[j]->Show();
            btnOption[j]->SetSprite("Battle/option1");
            if (auto mat = GetRes<engine::Material>("matOptionBlue")) {
                btnOption[j]->SetMaterial(*mat);
                if (txtOption[j]) txtOption[j]->SetMaterial(*mat);
            }
            if (txtOption[j]) txtOption[j]->SetText(text).SetColor("#185494");
        } else {
            btnOption[j]->Hide();
        }
    }
    // The answer is found by its text after shuffling, since the pool order no longer tells where
    // it landed.
    rightIdx = FindRightOption(shown, question_.right);
    if (rightIdx == 0)
        engine::Log::Error("题目没有与答案相同的选项 id=" + std::to_string(QuestionId()) + "，任何选项都算答对");
    if (lgOptions) {
        lgOptions->SetSpacing(OptionSpacing(count));
        ui::UIUtil::RefreshLayoutImmediately(*lgOptions);
        // Once the buttons are placed the layout group is switched off, so that hiding one doesn't
        // make the rest jump. CloseOptionGaps turns it on again briefly to measure new places.
        if (auto* lg = lgOptions->lg()) lg->SetEnabled(false);
    }

    SoundMgr::PlaySound("answershow");
    auto seq = Sequence();
    if (imgBanner) {
        imgBanner->SetAlpha(0.f);
        seq->Join(TwnFade(*imgBanner, 1.f, 0.4f));
    }
    if (txtQuqestion) {
        txtQuqestion->SetAlpha(0.f);
        auto fadeText = TwnFade(*txtQuqestion, 1.f, 0.4f);
        // On the first normal question the resource cleanup waits until the text has finished
        // fading in.
        if (IsNormal() && p && p->queIdx == 1)
            fadeText->OnComplete([] { frame::BaseUtil::StartCoroutine(content::ResMgr::Cleanup(true)); });
        seq->Join(fadeText);
    }
    if (btnHint) {
        btnHint->SetAlpha(0.f);
        auto fadeHint = TwnFade(*btnHint, 1.f, 0.3f);
        fadeHint->SetDelay(2.f);
        seq->Join(fadeHint);
    }
    for (int j = 1; j <= count; ++j) {
        if (!btnOption[j]) continue;
        btnOption[j]->SetAlpha(0.f);
        auto fade = TwnFade(*btnOption[j], 1.f, 0.3f);
        fade->SetDelay(0.2f);
        seq->Join(fade);
    }
    seq->AppendCallback([this] {
        UnlockInput("ShowQuestion");
        LogMgr::QuestionStart();
        // Level 1 teaches by question id: on question 1 a hand points at the right option, and on
        // question 3 a guide panel points at the hint button.
        if (IsNormal() && Role::Instance().CurLv() == 1) {
            if (QuestionId() == 1 && rightIdx > 0 && nodeGuideHand && btnOption[rightIdx]) {
                nodeGuideHand->WorldPos(btnOption[rightIdx]->GetWorldPos());
                // The hand is first put on the option in world space, then its local position is
                // read back so the offset of 200 left and 25 down applies in its own parent's
                // coordinates.
                engine::Vec2 at = nodeGuideHand->GetPos();
                nodeGuideHand->Pos({at.x - 200, at.y - 25}).Show();
                TwnFade(*nodeGuideHand, 1.f, 0.3f);
            } else if (QuestionId() == 3 && btnHint) {
                auto guide = std::make_shared<common::CommonGuidePanel::Params>();
                guide->targetBtn = btnHint;
                ui::UIMgr::CreatePanel<common::CommonGuidePanel>(guide);
            }
        }
    });

    if (nodeDebugRT) {
        const bool on = QuizDebug::ShowAnswer() && rightIdx > 0 && btnOption[rightIdx];
        // At the option's left end: the right end carries the answer's own tick once it is given.
        if (on) nodeDebugRT->SetParent(*btnOption[rightIdx], false).Pos({-440, 0});
        nodeDebugRT->SetActive(on);
    }
}

// Picks the picture by type and id: prayer questions and level ids up to 200 use named sprites,
// and higher ids are read from a file in the persistent data folder. When the text is too tall, or
// the file is absent or can't be decoded, the picture is hidden and the text gets its room.
void QuizPanel::ShowBanner(int id) {
    if (!imgBanner || !txtQuqestion) return;
    if (!IsNormal()) {
        _dynamicBannerSprite.reset();
        imgBanner->Show();
        imgBanner->SetSprite("PrayQuesBg/" + std::to_string(id), true);
        return;
    }
    auto textOnly = [this] {
        txtQuqestion->PosY(0).SizeY(500);
        imgBanner->Hide();
    };
    if (txtQuqestion->txt() && txtQuqestion->txt()->PreferredHeight() > 250) {
        textOnly();
        return;
    }
    txtQuqestion->PosY(-145).SizeY(200);
    imgBanner->Show().Size({964, 340});
    if (id <= 200) {
        imgBanner->SetSprite("QuesBg/" + std::to_string(id));
        return;
    }
    // Files are grouped by hundreds, rounding up: ids 201 to 300 are in folder 3, as (201 + 99) /
    // 100 and (300 + 99) / 100 both give 3, and 301 is in folder 4.
    const std::string path = engine::platform::PersistentDataPath() + "/QueBanner/" +
                             std::to_string((id + 99) / 100) + "/" + std::to_string(id) + ".png";
    std::string bytes, error;
    if (!engine::platform::FileExists(path) ||
        engine::platform::ReadWholeFile(path, bytes, error) != engine::platform::ReadStatus::Ok) {
        engine::Log::Info("题目banner图不存在,path=" + path);
        textOnly();
        return;
    }
    _dynamicBannerSprite.reset();
    auto sprite = engine::Sprite::Decode("BannerTex_" + std::to_string(id), engine::Bytes(bytes.begin(), bytes.end()), error);
    if (!sprite) {
        engine::Log::Error("题目banner图无法读取,path=" + path + " " + error);
        textOnly();
        return;
    }
    // The panel keeps its own reference so that OnDestroy knows there is a decoded sprite to
    // release.
    _dynamicBannerSprite = sprite;
    imgBanner->SetSprite(sprite);
    imgBanner->Size({964, 340});
}

// Colours the pressed option at once, then waits 1.5 seconds after a right answer or 1 second
// after a wrong one before acting on it. A wrong answer leaves answered_ false, because the player
// may revive and choose again.
void QuizPanel::Answer(int i) {
    if (answered_ || !btnOption[i]) return;
    // If no option matched the answer text, any press counts as right, so a bad row can't block
    // the player.
    const bool right = rightIdx == 0 || i == rightIdx;
    btnOption[i]->SetSprite(right ? "Battle/option2" : "Battle/option3");
    if (auto mat = GetRes<engine::Material>(right ? "matOptionGreen" : "matOptionRed")) {
        btnOption[i]->SetMaterial(*mat);
        if (txtOption[i]) txtOption[i]->SetMaterial(*mat);
    }
    if (txtOption[i]) txtOption[i]->SetColor("#ffffff");
    if (right) {
        LogMgr::QuestionWin();
        SoundMgr::PlaySound("quizright");
        if (FX_Lihua_slow) FX_Lihua_slow->Show();
        if (btnHint) btnHint->Hide();
        if (nodeGuideHand) nodeGuideHand->Hide();
        for (int j = 1; j <= 4; ++j)
            if (j != i && OptionVisible(j)) TwnFade(*btnOption[j], 0.f, 0.3f);
    } else {
        LogMgr::QuestionLose();
        SoundMgr::PlaySound("quizwrong");
        // Reports the mistake immediately, before any revival is offered.
        if (auto* p = param<Params>(); p && p->wrongOptionCb) p->wrongOptionCb();
    }
    LockInput("WaitNextQuestion");
    After(right ? 1.5f : 1.0f, [this, right, i] {
        UnlockInput("WaitNextQuestion");
        if (!right) {
            OfferRevive(i);
            return;
        }
        auto* p = param<Params>();
        if (IsNormal()) {
            answered_ = true;
            // Copied before Close, so that nothing is read from the panel or its parameters once
            // it has been closed.
            auto cb = p ? p->successCb : nullptr;
            Close();
            if (cb) cb(0);
            return;
        }
        // A prayer piece pays ten gems into the bar before it reports back.
        if (FX_Lihua_slow) FX_Lihua_slow->Hide();
        if (nodePrayAnim) nodePrayAnim->Show();
        LockInput("PrayReward");
        After(1.6f, [this] {
            common::FlyItemParams fly;
            fly.id = 2;
            fly.count = 10;
            if (diamondBar && diamondBar->imgIcon) {
                fly.startSize = diamondBar->imgIcon->GetSize();
                fly.toUI = diamondBar->imgIcon;
            }
            fly.fromPos = {0, 0};
            auto bar = diamondBar ? diamondBar->Ref() : common::BarRef();
            auto* own = param<Params>();
            // Doesn't capture this, so the gems are still paid if the panel closes while they are
            // flying. With a payCb the caller does the paying; without one the bar's animation is
            // told to add the 10 gems, or the Bag is changed directly when there is no bar.
            fly.firstArriveCb = [bar, pay = own ? own->payCb : nullptr] {
                auto* b = bar.Get();
                if (pay) {
                    // The bar stops listening during pay(), so the change doesn't reach it through
                    // its listener before the add animation shows it.
                    if (b) b->PauseListen();
                    pay();
                    if (b) b->ResumeListen();
                }
                if (b) b->ShowAddAnim(10, !pay);
                else if (!pay) Bag::Instance().Change(2, 10);
            };
            fly.endCb = [this, alive = AliveToken()] {
                // The token must be tested before IsOpen, since this may already be gone by the
                // time the flight ends.
                if (alive.expired() || !IsOpen()) return;
                UnlockInput("PrayReward");
                answered_ = true;
                auto* pp = param<Params>();
                auto cb = pp ? pp->successCb : nullptr;
                Close();
                if (cb) cb(0);
            };
            AppUtil::ShowFlyItem(fly);
        });
    });
}

// With a heart left, the heart panel is offered; without one, the diamond panel, whose closing
// ends the question with failCb. Only the diamond revival goes on to show the insight button, and
// only when a level question has a description.
void QuizPanel::OfferRevive(int wrongIdx) {
    if (Role::Instance().HaveHeart()) {
        auto rp = std::make_shared<RebirthHeartPanel::Params>();
        rp->rebirthCallback = [this, wrongIdx, alive = AliveToken()] {
            if (!alive.expired() && IsOpen()) RemoveOption(wrongIdx);
        };
        // If the revival panel can't be opened, the wrong option is removed anyway, so the
        // question can go on.
        if (!ui::UIMgr::CreatePanel<RebirthHeartPanel>(rp)) RemoveOption(wrongIdx);
        return;
    }
    auto* p = param<Params>();
    auto rp = std::make_shared<RebirthDiamondPanel::Params>();
    rp->curIdx = p ? p->queIdx : 1;
    rp->rebirthCallback = [this, wrongIdx, alive = AliveToken()] {
        if (alive.expired() || !IsOpen()) return;
        RemoveOption(wrongIdx);
        if (IsNormal() && !question_.describe.empty()) ShowInsightButton();
    };
    rp->btnCloseCb = [this, alive = AliveToken()] {
        // Testing answered_ here keeps a question that already has its result from reporting a
        // second one.
        if (alive.expired() || !IsOpen() || answered_) return;
        answered_ = true;
        auto* pp = param<Params>();
        auto cb = pp ? pp->failCb : nullptr;
        Close();
        if (cb) cb(kLossType);
    };
    ui::UIMgr::CreatePanel<RebirthDiamondPanel>(rp);
}

void QuizPanel::ShowInsightButton() {
    if (!btnInsight) return;
    btnInsight->Show();
    btnInsight->Scale(engine::Vec3{1, 1, 1});
    TwnScale(*btnInsight, 1.1f, 1.f)->SetLoops(-1, engine::tween::LoopType::Yoyo);
    btnInsight->SetOnClick([] {
        LogMgr::InsightClick();
        ui::UIMgr::CreatePanel<InsightPanel>();
    });
    // The stored flag makes the guide appear only the first time; on later occasions the button is
    // shown without it.
    if (engine::SettingsStore::GetInt("Insight", 0) != 0) return;
    engine::SettingsStore::SetInt("Insight", 1);
    LogMgr::InsightGuide();
    auto guide = std::make_shared<common::CommonGuidePanel::Params>();
    guide->targetBtn = btnInsight;
    ui::UIMgr::CreatePanel<common::CommonGuidePanel>(guide);
}

// Takes the wrongly chosen option away after a revival. The caller's rebirthCb runs first, even if
// the button turns out to be missing, in which case the lock is released at once.
void QuizPanel::RemoveOption(int i) {
    if (auto* p = param<Params>(); p && p->rebirthCb) p->rebirthCb();
    SoundMgr::PlaySound("fuhuo");
    LockInput("RemoveWrongOption");
    if (!btnOption[i]) {
        UnlockInput("RemoveWrongOption");
        return;
    }
    auto seq = Sequence();
    seq->Append(TwnFade(*btnOption[i], 0.f, 0.3f));
    int othersVisible = 0;
    for (int j = 1; j <= 4; ++j)
        if (j != i && OptionVisible(j)) ++othersVisible;
    // The removed option is still visible during its fade, so it is left out of the count.
    // Removing option 2 while 1, 2 and 4 are shown leaves two, and the hint stays; if only one
    // other remains, a hint would have nothing to remove and the button fades too.
    const bool hideHint = othersVisible == 1 && btnHint && btnHint->GetActive();
    if (hideHint) seq->Join(TwnFade(*btnHint, 0.f, 0.3f));
    seq->AppendCallback([this, i, hideHint] {
        if (btnOption[i]) btnOption[i]->Hide();
        if (hideHint && btnHint) btnHint->Hide();
        CloseOptionGaps([this] { UnlockInput("RemoveWrongOption"); });
    });
}

// A free hint works at once. A paid one takes the gems first, flies them from the bar to the
// button, and applies the hint when the last one arrives. A player who can't afford it gets the
// offer for more diamonds.
void QuizPanel::OnHint() {
    if (isFreeHint) {
        UseHint();
        return;
    }
    if (Bag::Instance().IsEnough(2, AppUtil::HintPrice)) {
        Bag::Instance().Change(2, -AppUtil::HintPrice);
        SoundMgr::PlaySound("CurrencyConsume");
        // Input stays locked during the flight, so the price can't be charged twice by a second
        // press.
        LockInput("HintPay");
        common::FlyItemParams fly;
        fly.id = 2;
        fly.count = AppUtil::HintPrice;
        if (diamondBar && diamondBar->imgIcon) {
            fly.startSize = diamondBar->imgIcon->GetSize();
            fly.fromUI = diamondBar->imgIcon;
        }
        fly.toUI = btnHint;
        fly.lastArriveCb = [this, alive = AliveToken()] {
            if (alive.expired() || !IsOpen()) return;
            UnlockInput("HintPay");
            UseHint();
        };
        AppUtil::ShowFlyItem(fly);
        return;
    }
    auto offer = std::make_shared<common::AdFreeMoneyPanelParams>();
    offer->type = static_cast<int>(AppUtil::MoneyType::Diamond);
    if (diamondBar) offer->itemBar = diamondBar->Ref();
    offer->closeCb = [](ui::UIPanel*) {};
    AppUtil::NoMoneyPop(offer);
}

// With rightIdx at 0 this would list every visible option, which is why UseHint doesn't call it in
// that case.
std::vector<int> QuizPanel::VisibleWrongOptions() const {
    std::vector<int> out;
    for (int j = 1; j <= 4; ++j)
        if (j != rightIdx && OptionVisible(j)) out.push_back(j);
    return out;
}

int QuizPanel::VisibleOptionCount() const {
    int n = 0;
    for (int j = 1; j <= 4; ++j) n += OptionVisible(j) ? 1 : 0;
    return n;
}

void QuizPanel::UseHint() {
    // A hidden button means the hint is already used or no longer useful, so the call does
    // nothing.
    if (!btnHint || !btnHint->GetActive()) return;
    LockInput("UseHint");
    SoundMgr::PlaySound("hint");
    btnHint->Hide();
    // Without a known right option nothing may be removed, so the list stays empty and the hint
    // only uses up its button.
    std::vector<int> wrong = rightIdx == 0 ? std::vector<int>{} : VisibleWrongOptions();
    frame::BaseUtil::RandomList(wrong);
    const size_t remove = wrong.empty() ? 0 : (wrong.size() > 3 ? 2 : 1);
    auto seq = Sequence();
    for (size_t k = 0; k < remove; ++k) seq->Join(TwnFade(*btnOption[wrong[k]], 0.f, 0.3f));
    // The list is captured by copy because the callback runs after UseHint has returned.
    seq->AppendCallback([this, wrong, remove] {
        for (size_t k = 0; k < remove; ++k)
            if (btnOption[wrong[k]]) btnOption[wrong[k]]->Hide();
        CloseOptionGaps([this] { UnlockInput("UseHint"); });
    });
}

// Slides the remaining options into the places they would have on their own. It must call done on
// every path, whether there is no layout group, nothing moves or the slide ends, because the
// callers release their input lock there.
void QuizPanel::CloseOptionGaps(std::function<void()> done) {
    auto* lg = lgOptions ? lgOptions->lg() : nullptr;
    if (!lg) {
        done();
        return;
    }
    // Where the options shown would stand if the question had started with just them: the
    // layout group lays them out once more, then the buttons go back and slide there.
    float from[5] = {}, to[5] = {};
    // The present heights must be read before the layout group runs, as it overwrites them.
    for (int j = 1; j <= 4; ++j)
        if (OptionVisible(j)) from[j] = btnOption[j]->GetPos().y;
    lgOptions->SetSpacing(OptionSpacing(VisibleOptionCount()));
    lg->SetEnabled(true);
    ui::UIUtil::RefreshLayoutImmediately(*lgOptions);
    // Switched off again before the buttons are moved by hand, otherwise the group could pull them
    // back during the slide.
    lg->SetEnabled(false);
    auto seq = Sequence();
    bool moved = false;
    for (int j = 1; j <= 4; ++j) {
        if (!OptionVisible(j)) continue;
        to[j] = btnOption[j]->GetPos().y;
        // The button returns to its old height straight after measuring, so it starts the slide
        // from where the player last saw it.
        btnOption[j]->PosY(from[j]);
        if (to[j] == from[j]) continue;
        moved = true;
        auto slide = TwnMoveY(*btnOption[j], to[j], kOptionSlideSeconds);
        slide->SetEase(engine::tween::Ease::OutQuad);
        seq->Join(slide);
    }
    // The level-one hand points at the right option and goes with it.
    if (rightIdx > 0 && nodeGuideHand && nodeGuideHand->GetActive() && OptionVisible(rightIdx) && to[rightIdx] != from[rightIdx]) {
        // The hand moves by the same distance as the option, keeping its offset: if the option
        // goes from -300 to -200, the hand rises by 100.
        auto follow = TwnMoveY(*nodeGuideHand, nodeGuideHand->GetPos().y + to[rightIdx] - from[rightIdx], kOptionSlideSeconds);
        follow->SetEase(engine::tween::Ease::OutQuad);
        seq->Join(follow);
    }
    if (!moved) {
        done();
        return;
    }
    seq->AppendCallback(std::move(done));
}

LAMPLIGHT_CHECK_BINDINGS(QuizPanel);

}  // namespace quiz
