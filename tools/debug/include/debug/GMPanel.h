#pragma once
// The debug panel of Develop and Beta builds: two switches in the top-left corner (the debug
// aids of the level and quiz screens, and the cheat area) and the cheats themselves: the daily
// gift, coins and gems, the heart, the level, the prayer piece, the A/B value, the question-table
// check, a main-thread stall and the memory read-out. Opened at game entry, kept across scene
// loads.
#include <optional>
#include <string>

#include "frame/UpdateMgr.h"
#include "ui/UIControls.h"
#include "ui/UIPanel.h"

namespace debug {

class GMPanel : public ui::UIPanel {
public:
    static constexpr int kStallMs = 15000;
    static constexpr const char* kABTestKey = "tda_abTest";

    GMPanel() { dontDestroyOnLoad_ = true; }
    std::string PrefabPath() const override { return "Assets/App/Res/Panel/Common/GMPanel.prefab"; }
    void GetUIAndRes() override;
    void OnCreate() override;
    void OnDestroy() override;

    // A whole number, the whole text (spaces around it allowed), or none.
    static std::optional<int> ParseWholeNumber(const std::string& text);
    // Walks the quiz questions, then the prayer pieces; logs the first faulty one of each walk
    // and tips "have error" or "no problem". True when nothing was faulty.
    static bool CheckQuestions();
    // "Total: … MB\nTexture: … MB\nGC: … MB".
    static std::string MemoryText();

private:
    void OnShowGM(bool on);
    void OnAddItem();
    void OnRestoreHeart();
    void OnSetLv();
    void OnSetPrayId();
    void OnSetABTestValue();
    void Done(bool closeCheats);
    void RefreshMemory();
    void OnUpdate(const frame::UpdateMgr::UpdateData&);

    ui::UIToggle* tglShowGM = nullptr;
    ui::UIToggle* tglGM = nullptr;
    ui::UINode* nodeMain = nullptr;
    ui::UIButton* btnDailyReward = nullptr;
    ui::UIDropdown* dpItem = nullptr;
    ui::UIInputField* iptItemNum = nullptr;
    ui::UIButton* btnAddItem = nullptr;
    ui::UIButton* btnRestoreHeart = nullptr;
    ui::UIInputField* iptLv = nullptr;
    ui::UIButton* btnSetLv = nullptr;
    ui::UIInputField* iptPrayId = nullptr;
    ui::UIButton* btnSetPrayId = nullptr;
    ui::UIButton* btnCheckQuestion = nullptr;
    ui::UIButton* btnSleepTest = nullptr;
    ui::UIButton* btnCrashTest = nullptr;
    ui::UIInputField* iptABTestValue = nullptr;
    ui::UIButton* btnSetABTestValue = nullptr;
    ui::UIText* txtMemory = nullptr;
    bool listening_ = false;
};

}  // namespace debug
