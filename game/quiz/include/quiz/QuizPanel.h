#pragma once
// One multiple-choice question: shown, answered, judged, hinted, revived, and reported back to
// the screen that opened it (the level screen, or the prayer screen in prayer mode).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/screens/QuizPanelParams.h"
#include "engine/assets/AssetStore.h"
#include "ui/UIControls.h"
#include "ui/UIPanel.h"

namespace common {
class DiamondBarSubC;
}

namespace quiz {

class QuizPanel : public ui::UIPanel {
public:
    using Params = common::QuizPanelParams;
    using QuizType = Params::QuizType;

    std::string PrefabPath() const override { return "Assets/App/Res/Panel/QuizPanel.prefab"; }
    void GetUIAndRes() override;
    void OnCreate() override;
    void OnDestroy() override;

    // What the insight panel reads.
    int QuestionId() const;
    QuizType QuestionType() const;
    ui::UIButton* InsightButton() const { return btnInsight; }

    // For scripts and tests: the option button (1..4) showing the right answer, 0 when the
    // question has no option matching its answer (every option then counts as right).
    int RightIdx() const { return rightIdx; }
    // The option texts as shown, 1..4 ("" for a hidden button).
    std::string OptionText(int i) const;
    bool OptionVisible(int i) const;

    // The gap between two options for `count` options shown.
    static float OptionSpacing(int count) { return count == 2 ? 50.f : count == 3 ? 30.f : 20.f; }
    // The option whose text is the answer, ignoring case and surrounding spaces; 0 when none.
    static int FindRightOption(const std::vector<std::string>& shown, const std::string& right);

private:
    struct Question {
        std::string text;
        std::vector<std::string> pool;
        std::string right;
        std::string describe;
    };
    bool LoadQuestion(Question& q) const;
    void ShowQuestion();
    void ShowBanner(int id);
    void Answer(int i);
    void OfferRevive(int wrongIdx);
    void RemoveOption(int i);
    void OnHint();
    void UseHint();
    void ShowInsightButton();
    int VisibleOptionCount() const;
    // Slides the options still shown together (a removed one leaves no hole), then runs `done`.
    void CloseOptionGaps(std::function<void()> done);
    static constexpr float kOptionSlideSeconds = 0.3f;
    std::vector<int> VisibleWrongOptions() const;
    bool IsNormal() const { return QuestionType() == QuizType::Normal; }

    ui::UINode* nodeGoldBar = nullptr;
    ui::UINode* nodeHeart = nullptr;
    ui::UINode* nodeDiamondBar = nullptr;
    ui::UINode* imgPrayBannerBg = nullptr;
    ui::UIImage* imgBanner = nullptr;
    ui::UIImage* imgQueBgGold = nullptr;
    ui::UIText* txtQuqestion = nullptr;
    ui::UINode* FX_LoopLight_rectangle = nullptr;
    ui::UIImage* imgBox = nullptr;
    ui::UIButton* btnHint = nullptr;
    ui::UINode* imgHintIcon = nullptr;
    ui::UIText* txtHintCost = nullptr;
    ui::UILayoutGroup* lgOptions = nullptr;
    ui::UIButton* btnOption[5] = {};
    ui::UIText* txtOption[5] = {};
    ui::UINode* nodeDebugRT = nullptr;
    ui::UINode* nodeGuideHand = nullptr;
    ui::UINode* FX_Lihua_slow = nullptr;
    ui::UINode* nodePrayAnim = nullptr;
    ui::UIButton* btnInsight = nullptr;

    Question question_;
    int rightIdx = 0;
    bool isFreeHint = false;
    bool answered_ = false;  // success or failure reported
    common::DiamondBarSubC* diamondBar = nullptr;
    std::shared_ptr<engine::Sprite> _dynamicBannerSprite;
};

}  // namespace quiz
