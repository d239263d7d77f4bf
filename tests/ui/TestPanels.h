/*
 * Gives the UI tests small panels whose methods write a line into the shared call log when they
 * run. A test opens a panel through UIMgr, acts on it, and then compares the lines in order.
 * Widgets are looked up in GetUIAndRes, which runs before OnCreate, so OnCreate can use the
 * pointers at once. The log is shared by the panels, so a test that checks part of a panel's life
 * clears it first.
 */
#pragma once
// Small panels and a sub-component over the layouts of this folder. Each writes its operations
// into the call log so tests can check their order.
#include "UiTestSupport.h"
#include "ui/UIMask.h"
#include "ui/UISubC.h"

namespace uitest {

inline void Note(const std::string& line) { Calls().lines.push_back(line); }

class MainPanel : public ui::UIPanel {
public:
    UITEST_PANEL_PATH(MainPanel)
    ui::UIButton* btnPlay = nullptr;
    ui::UIText* txtTitle = nullptr;
    UIPanel* foundInOnCreate = nullptr;
    void GetUIAndRes() override {
        UIPanel::GetUIAndRes();
        // Uses ClassName() and not fixed text, so MainPanelChild logs under its own name.
        Note(ClassName() + ".GetUIAndRes");
        btnPlay = GetUI<ui::UIButton>("btnPlay");
        txtTitle = GetUI<ui::UIText>("txtTitle");
    }
    void OnCreate() override {
        Note(ClassName() + ".OnCreate");
        // Looked up during OnCreate, so a test can tell whether the panel was already registered
        // by then.
        foundInOnCreate = ui::UIMgr::GetPanelByName(ClassName());
        btnPlay->SetOnClick([this] { Note(ClassName() + ".play"); });
    }
    void OnDestroy() override { Note(ClassName() + ".OnDestroy"); }
};

// Same layout, another class: GetPanel matches classes exactly.
class MainPanelChild : public MainPanel {};

class PopupA : public ui::UIPanel {
public:
    struct Params : BaseParams {
        bool maskClose = false;
        std::function<void()> onMaskClick;
    };
    UITEST_PANEL_PATH(PopupA)
    ui::UIButton* btnClose = nullptr;
    bool MaskClose() const override {
        auto* p = param<Params>();
        // Opened without params, or with params of another type, the popup does not close on a
        // mask tap.
        return p && p->maskClose;
    }
    std::function<void()> OnMaskClick() override {
        auto* p = param<Params>();
        // An empty function means that there is no handler.
        return p ? p->onMaskClick : nullptr;
    }
    void GetUIAndRes() override {
        Note("PopupA.GetUIAndRes");
        btnClose = GetUI<ui::UIButton>("btnClose");
    }
    void OnCreate() override {
        Note("PopupA.OnCreate");
        btnClose->SetOnClick([this] { Close(); });
    }
    void OnDestroy() override { Note("PopupA.OnDestroy"); }
};

class PopupB : public ui::UIPanel {
public:
    UITEST_PANEL_PATH(PopupB)
    void OnCreate() override { Note("PopupB.OnCreate"); }
    void OnDestroy() override { Note("PopupB.OnDestroy"); }
};

// A popup with an open sound of its own.
class ChimePopup : public PopupB {
public:
    // Set in the constructor, so it is in place before the panel opens.
    ChimePopup() { SetOpenSound("Chime"); }
};

class InfoTip : public ui::UIPanel {
public:
    UITEST_PANEL_PATH(InfoTip)
    void OnCreate() override { Note("InfoTip.OnCreate"); }
    void OnDestroy() override { Note("InfoTip.OnDestroy"); }
};

class KeepPanel : public ui::UIPanel {
public:
    UITEST_PANEL_PATH(KeepPanel)
    bool dontDestroyOnLoad() const override { return true; }
    void OnCreate() override {}
    void OnDestroy() override { Note("KeepPanel.OnDestroy"); }
};

class BadBindPanel : public ui::UIPanel {
public:
    UITEST_PANEL_PATH(BadBindPanel)
    void OnCreate() override {}
};

class MissingPanel : public ui::UIPanel {
public:
    UITEST_PANEL_PATH(MissingPanel)
    void OnCreate() override { Note("MissingPanel.OnCreate"); }
};

class CoinBarSubC : public ui::UISubC {
public:
    struct Params : BaseParams {
        int coins = 0;
    };
    std::string PrefabPath() const override { return std::string(ui::UIMgr::kPanelFolder) + "Common/CoinBarSubC.prefab"; }
    ui::UIText* txtCount = nullptr;
    void GetUIAndRes() override {
        Note("CoinBarSubC.GetUIAndRes");
        txtCount = GetUI<ui::UIText>("txtCount");
    }
    void OnCreate() override {
        Note("CoinBarSubC.OnCreate");
        // Without params the label keeps the text from the layout.
        if (auto* p = param<Params>()) txtCount->SetText(p->coins);
    }
    void OnDestroy() override { Note("CoinBarSubC.OnDestroy"); }
};

}  // namespace uitest
