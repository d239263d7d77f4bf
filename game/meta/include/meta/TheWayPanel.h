#pragma once
// The Way: a path of stations, one opened by every ten levels completed. The map shows the walked
// path and the current station; the list shows one card per station (its view, its place, what
// is left to open it) and an open card offers the station's verse to share. Progress is derived
// from the level each time; nothing of it is stored.
#include <string>

#include "common/screens/TheWayPanelParams.h"
#include "ui/UIControls.h"
#include "ui/UIPanel.h"
#include "ui/UIWidgets.h"

namespace meta {

class TheWayPanel : public ui::UIPanel {
public:
    using Params = common::TheWayPanelParams;
    static constexpr float kAllOpenPathWidth = 2048;
    static constexpr float kAllOpenMapX = -56;

    // Stations of the table, and those opened at level curLv.
    static int WayTotal();
    static int WayGot(int curLv);
    // The list's Y that brings the card at cardY to the middle of a viewport of height h over a
    // list of height l, kept within 0 .. l - h (0 when the list is shorter than the viewport).
    static float ScrollY(float cardY, float h, float l);
    // The map's X that brings the point at x (from the map's east edge) to the middle of the view.
    static float MapX(float pointX);
    // "Complete\nLevel 20" for a station still closed.
    static std::string LockedCardText(int id);

    std::string PrefabPath() const override { return "Assets/App/Res/Panel/TheWayPanel.prefab"; }
    void GetUIAndRes() override;
    void OnCreate() override;

    // For tests: the cards as built, and the list's position.
    const ui::UILayoutGroup* List() const { return lg; }
    float ListY() const;

private:
    void RefreshMap();
    void FillList();
    void ScrollToCurrent();
    void OnCard(int id);

    int wayTotal = 0;
    int wayGot = 0;

    ui::UIButton* btnBack = nullptr;
    ui::UIText* txtPgs = nullptr;
    ui::UINode* nodeMap = nullptr;
    ui::UINode* nodePathMask = nullptr;
    ui::UINode* nodeCur = nullptr;
    ui::UIScrollRect* sr = nullptr;
    ui::UILayoutGroup* lg = nullptr;
    ui::UINode* item = nullptr;
};

// The card of one open station: its view, place, verse and source, and Share.
class TheWaySharePanel : public ui::UIPanel {
public:
    struct Params : BaseParams {
        int id = 0;
    };
    // The text handed to the share sheet for a station.
    static std::string ShareTextOf(int id);

    std::string PrefabPath() const override { return "Assets/App/Res/Panel/TheWaySharePanel.prefab"; }
    void GetUIAndRes() override;
    void OnCreate() override;

private:
    void OnShare();

    int id_ = 0;
    ui::UINode* nodeBg = nullptr;
    ui::UIButton* btnClose = nullptr;
    ui::UIText* txtPos = nullptr;
    ui::UIImage* imgBg = nullptr;
    ui::UIText* txtDes = nullptr;
    ui::UIText* txtName = nullptr;
    ui::UIButton* btnShare = nullptr;
    ui::UIButton* btnGet = nullptr;
    ui::UIText* txtFaithNum = nullptr;
    ui::UINode* Anim_GiftBox = nullptr;
};

}  // namespace meta
