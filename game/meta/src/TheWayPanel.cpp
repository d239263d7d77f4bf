/*
 * Shows a route of stations that open one per ten levels, as a map and a scrolling list, and a
 * card for sharing an opened station. OnCreate fixes the station counts first, because the map,
 * the list and the scroll position all depend on them. The station after the last opened one is
 * the current one: the map marks it, its card shows progress, and the list scrolls to it. Tapping
 * an opened card passes its id to the share panel, which looks the station up again and builds the
 * text.
 */
#include "meta/TheWayPanel.h"

#include <algorithm>
#include <memory>

#include "analytics/LogMgr.h"
#include "common/AppUtil.h"
#include "common/Lan.h"
#include "content/CfgMgr.h"
#include "engine/Log.h"
#include "engine/scene/GameObject.h"
#include "frame/BaseUtil.h"
#include "frame/BuildSettings.h"
#include "player/Role.h"
#include "ui/BindingCheck.h"
#include "ui/UIMgr.h"
#include "ui/UIUtil.h"

namespace meta {
namespace {

using AppUtil = common::AppUtil;

// Null when the table has no such station; callers must check.
const cfg::TheWay* Station(int id) { return content::CfgMgr::Tables().TbTheWay().GetOrDefault(id); }

// The text with {0} filled in; a text without the mark gets the number after a space.
std::string WithNumber(const std::string& text, int n) {
    std::string out = text;
    if (auto at = out.find("{0}"); at != std::string::npos) out.replace(at, 3, std::to_string(n));
    else out += " " + std::to_string(n);
    return out;
}

}  // namespace

int TheWayPanel::WayTotal() { return static_cast<int>(content::CfgMgr::Tables().TbTheWay().DataList().size()); }

// A station opens once its ten levels are finished: level 10 gives 0, level 11 gives 1, level 21
// gives 2. The clamp keeps high levels from counting more stations than the table holds.
int TheWayPanel::WayGot(int curLv) { return std::clamp((curLv - 1) / 10, 0, WayTotal()); }

// Centres a card in the viewport. Card positions go negative down the list, so with a viewport of
// 800 and a list of 2000, a card at -900 gives 500. One at -100 would give -300 and becomes 0; one
// at -1900 would give 1500 and becomes 1200.
float TheWayPanel::ScrollY(float cardY, float h, float l) {
    // Never above the top, never past the end; a list shorter than its viewport stays at the top.
    return std::max(0.f, std::min(-0.5f * h - cardY, l - h));
}

// Shifts the map to follow the current point within its two limits. A point at -300 would give
// -1264 and is held at -1024; one at -1200 gives -364, unless kAllOpenMapX is lower.
float TheWayPanel::MapX(float pointX) { return std::min(std::max(-1024.f - pointX - 540.f, -1024.f), kAllOpenMapX); }

// Names the levels to complete, not the level to reach: station 3 says 30 and opens at level 31,
// in step with WayGot.
std::string TheWayPanel::LockedCardText(int id) { return WithNumber(common::Lan("theway_complete"), id * 10); }

void TheWayPanel::GetUIAndRes() {
    UIPanel::GetUIAndRes();
    btnBack = GetUI<ui::UIButton>("btnBack");
    txtPgs = GetUI<ui::UIText>("txtPgs");
    nodeMap = GetUI<ui::UINode>("nodeMap");
    nodePathMask = GetUI<ui::UINode>("nodePathMask");
    nodeCur = GetUI<ui::UINode>("nodeCur");
    sr = GetUI<ui::UIScrollRect>("sr");
    lg = GetUI<ui::UILayoutGroup>("lg");
    item = GetUI<ui::UINode>("item");
}

void TheWayPanel::OnCreate() {
    wayTotal = WayTotal();
    wayGot = WayGot(Role::Instance().CurLv());
    if (btnBack) btnBack->SetOnClick([this] { Close(); }).SetCloseSound();
    RefreshMap();
    FillList();
    // Has to follow FillList, since it measures the cards made there.
    ScrollToCurrent();
    LogMgr::PopShow(LogTypes::kPopTheWay);
}

float TheWayPanel::ListY() const { return lg ? lg->GetPos().y : 0.f; }

void TheWayPanel::RefreshMap() {
    if (txtPgs) txtPgs->SetText(std::to_string(wayGot) + "/" + std::to_string(wayTotal));
    if (!nodeMap || !nodeMap->gameObject()) return;
    engine::GameObject& map = *nodeMap->gameObject();
    auto point = [&map](int i) { return map.Find("point" + std::to_string(i)); };
    // Points past the table's stations (content shorter than the map) are never shown.
    for (int i = wayTotal + 1; auto* p = point(i); ++i) p->SetActive(false);
    // With no station left to reach there is no current point, so the path gets its fixed full
    // width and the points and marker are hidden. An empty table also ends up here.
    if (wayGot >= wayTotal) {
        if (nodePathMask) nodePathMask->SizeX(kAllOpenPathWidth);
        for (int i = 1; i <= wayTotal; ++i)
            if (auto* p = point(i)) p->SetActive(false);
        if (nodeCur) nodeCur->Hide();
        nodeMap->PosX(kAllOpenMapX);
        return;
    }
    engine::GameObject* cur = point(wayGot + 1);
    if (!cur) {
        // The map has fewer points than the table has stations.
        engine::Log::Error("朝圣之路地图点不存在 point" + std::to_string(wayGot + 1));
        return;
    }
    const engine::Vec2 at = ui::UINode(*cur).GetPos();
    // Points lie at negative x, so the negated value is a width: a point at -300 uncovers 300 of
    // the path.
    if (nodePathMask) nodePathMask->SizeX(-at.x);
    for (int i = 1; i <= wayTotal; ++i)
        if (auto* p = point(i)) p->SetActive(i == wayGot + 1);
    if (nodeCur) nodeCur->Show().Pos({at.x, at.y + 30});
    nodeMap->PosX(MapX(at.x));
}

void TheWayPanel::FillList() {
    if (!lg || !item) return;
    std::vector<int> ids;
    for (const auto& row : content::CfgMgr::Tables().TbTheWay().DataList()) ids.push_back(row.Id);
    lg->SetItem(*item);
    // Set before the data list so it is in place when the cards are filled. The any_cast must
    // match the element type of ids; another type would throw.
    lg->SetCallback([this](ui::UINode& card, const std::any& data) {
        const int id = std::any_cast<int>(data);
        const bool open = id <= wayGot;
        const bool current = id == wayGot + 1;
        if (auto* img = card.GetUI<ui::UIImage>("imgBg")) {
            img->SetSprite("TheWayBg/" + std::to_string(id));
            img->SetColor(open ? engine::Color{1, 1, 1, 1} : engine::Color{0.4f, 0.4f, 0.4f, 1});
        }
        if (auto* t = card.GetUI<ui::UIText>("txtTLv")) {
            t->SetActive(!open);
            if (!open) t->SetText(LockedCardText(id));
        }
        // The progress bar belongs to the current card alone. At level 27 two stations are open,
        // station 3 is current, and its bar is filled to 26 % 10 = 6 tenths.
        if (auto* pgs = card.GetUI<ui::UINode>("nodePgs")) pgs->SetActive(current);
        if (auto* fill = card.GetUI<ui::UIImage>("imgPgs"); fill && current)
            fill->Fill(static_cast<float>((Role::Instance().CurLv() - 1) % 10) / 10.f);
        const cfg::TheWay* row = Station(id);
        if (auto* name = card.GetUI<ui::UIText>("txtName")) name->SetText(row ? row->Name2 : std::string());
        if (auto* btn = card.GetUI<ui::UIButton>("btn")) btn->SetOnClick([this, id] { OnCard(id); });
    });
    lg->SetDataList(ids).RefreshItems();
    // ScrollToCurrent reads card positions and the list's height right after this, so the layout
    // has to be up to date now.
    ui::UIUtil::RefreshLayoutImmediately(*lg);
}

void TheWayPanel::ScrollToCurrent() {
    if (!lg || !sr) return;
    if (wayTotal == 0) {
        engine::Log::Error("朝圣之路表为空");
        return;
    }
    // Turns the current station into a zero-based index. With 2 of 12 opened it is 2, the third
    // card; with all 12 opened the min keeps it on the last card, 11.
    const int index = std::min(wayTotal, wayGot + 1) - 1;
    const auto& cards = lg->itemList();
    if (index < 0 || index >= static_cast<int>(cards.size()) || !cards[index]) return;
    const float y = ScrollY(cards[index]->GetPos().y, sr->GetSize().y, lg->GetSize().y);
    lg->PosY(y);
}

void TheWayPanel::OnCard(int id) {
    // The current station is still locked too, so its card also answers with the level tip.
    if (id > wayGot) {
        AppUtil::ShowTip(WithNumber(common::Lan("theway_lockedTip"), id * 10));
        return;
    }
    auto sp = std::make_shared<TheWaySharePanel::Params>();
    sp->id = id;
    ui::UIMgr::CreatePanel<TheWaySharePanel>(sp);
}

// Builds the quoted verse, its source line, the place and the build's share link. An unknown
// station gives an empty string, which OnShare takes as nothing to share.
std::string TheWaySharePanel::ShareTextOf(int id) {
    const cfg::TheWay* row = Station(id);
    if (!row) return {};
    return "\"" + row->Verse + "\"\n\u2014 " + row->Name1 + "\nSending peace from " + row->Name2 +
           " \U0001F33F\n\U0001F64F " + frame::BuildSettings::GetString("theWayShareUrl");
}

void TheWaySharePanel::GetUIAndRes() {
    UIPanel::GetUIAndRes();
    nodeBg = GetUI<ui::UINode>("nodeBg");
    btnClose = GetUI<ui::UIButton>("btnClose");
    txtPos = GetUI<ui::UIText>("txtPos");
    imgBg = GetUI<ui::UIImage>("imgBg");
    txtDes = GetUI<ui::UIText>("txtDes");
    txtName = GetUI<ui::UIText>("txtName");
    btnShare = GetUI<ui::UIButton>("btnShare");
    btnGet = GetUI<ui::UIButton>("btnGet");
    txtFaithNum = GetUI<ui::UIText>("txtFaithNum");
    Anim_GiftBox = GetUI<ui::UINode>("Anim_GiftBox");
}

void TheWaySharePanel::OnCreate() {
    auto* p = param<Params>();
    // Without parameters the id is 0. When the lookup finds no row, the error is logged and the
    // card still opens, so the player can close it.
    id_ = p ? p->id : 0;
    if (btnClose) {
        btnClose->Show();
        btnClose->SetOnClick([this] { Close(); }).SetCloseSound();
    }
    if (const cfg::TheWay* row = Station(id_)) {
        if (imgBg) imgBg->SetSprite("TheWayBg/" + std::to_string(row->Id));
        if (txtPos) txtPos->SetText(row->Name2);
        if (txtDes) txtDes->SetText(row->Verse);
        if (txtName) txtName->SetText(row->Name1);
    } else {
        engine::Log::Error("朝圣之路站点不存在 id=" + std::to_string(id_));
    }
    if (txtFaithNum) txtFaithNum->SetText(AppUtil::TheWayFaithNum);
    if (btnShare) {
        btnShare->Show();
        btnShare->SetOnClick([this] { OnShare(); });
    }
    if (btnGet) btnGet->Hide();

    LogMgr::PopShow(LogTypes::kPopTheWayShare);
    if (Anim_GiftBox) Anim_GiftBox->Hide();
    if (nodeBg) {
        // Starts at half size so the card springs open; OutBack overshoots slightly before
        // settling at 1.
        nodeBg->Pos({0, 0}).Scale(engine::Vec2{0.5f, 0.5f});
        auto grow = TwnScale(*nodeBg, 1.f, 0.3f);
        grow->SetEase(engine::tween::Ease::OutBack);
    }
}

void TheWaySharePanel::OnShare() {
    const std::string text = ShareTextOf(id_);
    if (text.empty()) return;
    frame::BaseUtil::ShareText(text);
    // Logged after the share call, so a station without text leaves no click in the statistics.
    LogMgr::PopClick(LogTypes::kClickTheWayShare);
}

LAMPLIGHT_CHECK_BINDINGS(TheWayPanel);
LAMPLIGHT_CHECK_BINDINGS(TheWaySharePanel);

}  // namespace meta
