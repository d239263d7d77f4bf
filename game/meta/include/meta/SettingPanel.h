#pragma once
// Settings: music and sound switches over the sound manager's stored volumes, quit, and the terms
// and privacy pages.
#include <string>

#include "ui/UIControls.h"
#include "ui/UIPanel.h"

namespace meta {

class SettingPanel : public ui::UIPanel {
public:
    // Where the two web links go (settings; these are the defaults).
    static constexpr const char* kTermsUrlKey = "TermsUrl";
    static constexpr const char* kPrivacyUrlKey = "PrivacyUrl";
    static constexpr const char* kDefaultTermsUrl = "https://lamplight.example/terms";
    static constexpr const char* kDefaultPrivacyUrl = "https://lamplight.example/privacy";

    std::string PrefabPath() const override { return "Assets/App/Res/Panel/SettingPanel.prefab"; }
    void GetUIAndRes() override;
    void OnCreate() override;

private:
    void Refresh();

    ui::UIButton* btnClose = nullptr;
    ui::UIButton* btnMusic = nullptr;
    ui::UINode* nodeMMute = nullptr;
    ui::UIButton* btnSound = nullptr;
    ui::UINode* nodeSMute = nullptr;
    ui::UIButton* btnQuit = nullptr;
    ui::UIButton* btnTS = nullptr;
    ui::UIButton* btnPP = nullptr;
};

// The rank from faith: 999 at none, falling with faith, never below 1.
int RankOfFaith(int faith);

class RankPanel : public ui::UIPanel {
public:
    std::string PrefabPath() const override { return "Assets/App/Res/Panel/RankPanel.prefab"; }
    void GetUIAndRes() override;
    void OnCreate() override;

private:
    ui::UIButton* btnClose = nullptr;
    ui::UIText* txtRank = nullptr;
    ui::UIText* txtFaith = nullptr;
};

// Five stars: five go to the store review, fewer to the feedback mail.
class RatePanel : public ui::UIPanel {
public:
    static constexpr const char* kFeedbackMailKey = "FeedbackMail";
    static constexpr const char* kDefaultFeedbackMail = "feedback@lamplight.example";

    std::string PrefabPath() const override { return "Assets/App/Res/Panel/RatePanel.prefab"; }
    void GetUIAndRes() override;
    void OnCreate() override;

    void SetStars(int k);
    int StarCount() const { return starCount; }

private:
    void OnOK();

    int starCount = 5;
    ui::UIButton* btnClose = nullptr;
    ui::UIButton* btnStar[6] = {};
    ui::UINode* imgStar[6] = {};
    ui::UIButton* btnOK = nullptr;
};

}  // namespace meta
