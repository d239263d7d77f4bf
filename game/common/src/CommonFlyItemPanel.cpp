/*
 * Flies copies of item icons across the panel and runs the caller's callbacks as they arrive.
 * FlyItem builds a master sequence with one staggered child per icon, files it in flights_ under a
 * new id and locks input. EndFlight is the one way out for a flight that holds the lock: it stops
 * the sequence, pools the icons and unlocks. When nothing can fly, ArriveAtOnce runs callbacks in
 * the same order, so a payment tied to the first or last arrival still happens.
 */
#include "common/CommonFlyItemPanel.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "common/ItemIcon.h"
#include "engine/Log.h"
#include "engine/scene/Tweens.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "frame/BaseUtil.h"
#include "ui/UIMgr.h"
#include "ui/UIUtil.h"
#include "ui/BindingCheck.h"

namespace common {

// The result picks both the template to clone and the pool to reuse from. Ids outside 1 to 3 share
// one template and get their picture in TakeIcon.
CommonFlyItemPanel::ItemType CommonFlyItemPanel::TypeOf(int id) {
    switch (id) {
        case 1: return ItemType::Gold;
        case 2: return ItemType::Diamond;
        case 3: return ItemType::Faith;
        default: return ItemType::Other;
    }
}

// A non-zero forceNum replaces count and is not capped by kMaxIcons: count 500 with forceNum 12
// gives 12 icons. A negative number from either source becomes 0, which means no flight.
int CommonFlyItemPanel::IconCount(const FlyItemParams& p) {
    return std::max(0, p.forceNum != 0 ? p.forceNum : std::min(p.count, kMaxIcons));
}

void CommonFlyItemPanel::ArriveAtOnce(const FlyItemParams& p) {
    const int n = IconCount(p);
    // With no icons the first and last callbacks still run once each, but everyArriveCb does not.
    if (n == 0) {
        if (p.firstArriveCb) p.firstArriveCb();
        if (p.lastArriveCb) p.lastArriveCb();
    }
    for (int i = 0; i < n; ++i) {
        // The order within one arrival matches FlyItem: first, last, every. A single icon is both
        // first and last, so n = 1 runs first, last, every and then end.
        if (i == 0 && p.firstArriveCb) p.firstArriveCb();
        if (i == n - 1 && p.lastArriveCb) p.lastArriveCb();
        if (p.everyArriveCb) p.everyArriveCb();
    }
    if (p.endCb) p.endCb();
}

std::string CommonFlyItemPanel::PrefabPath() const {
    return std::string(ui::UIMgr::kPanelFolder) + "Common/CommonFlyItemPanel.prefab";
}

void CommonFlyItemPanel::GetUIAndRes() {
    UIPanel::GetUIAndRes();
    imgIcon = GetUI<ui::UIImage>("imgIcon");
    iconGold = GetUI<ui::UINode>("iconGold");
    iconDiamond = GetUI<ui::UINode>("iconDiamond");
    iconFaith = GetUI<ui::UINode>("iconFaith");
    FX_Arrive = GetUI<ui::UINode>("FX_Arrive");
}

void CommonFlyItemPanel::OnCreate() {
    // These are only templates for TakeIcon to clone, so they stay hidden themselves.
    for (ui::UIComponent* t : std::initializer_list<ui::UIComponent*>{imgIcon, iconGold, iconDiamond, iconFaith, FX_Arrive})
        if (t) t->Hide();
}

void CommonFlyItemPanel::OnDestroy() {
    // Flights still running give back their input locks; their callbacks do not run.
    std::vector<int> ids;
    // EndFlight erases from flights_, so the ids are copied out first; ending flights inside this
    // loop would break its iterator.
    for (auto& [id, flight] : flights_) ids.push_back(id);
    for (int id : ids) EndFlight(id);
    UIPanel::OnDestroy();
}

std::vector<engine::GameObject*> CommonFlyItemPanel::FlyingIcons() const {
    std::vector<engine::GameObject*> out;
    for (const auto& [id, flight] : flights_)
        for (const auto& [type, h] : flight.icons)
            if (auto* o = h.Get()) out.push_back(o);
    return out;
}

engine::GameObject* CommonFlyItemPanel::TakeIcon(ItemType type, int id) {
    auto& pool = pools_[static_cast<int>(type)];
    engine::GameObject* icon = nullptr;
    // A pooled handle may outlive its object. Dead ones are dropped until a live icon turns up or
    // the pool is empty, and then a template is cloned.
    while (!pool.empty() && !icon) {
        icon = pool.back().Get();
        pool.pop_back();
    }
    if (!icon) {
        const ui::UIComponent* tmpl = type == ItemType::Gold      ? static_cast<const ui::UIComponent*>(iconGold)
                                      : type == ItemType::Diamond ? static_cast<const ui::UIComponent*>(iconDiamond)
                                      : type == ItemType::Faith   ? static_cast<const ui::UIComponent*>(iconFaith)
                                                                  : static_cast<const ui::UIComponent*>(imgIcon);
        // A null return makes FlyItem skip this icon; if it happens for all of them, the flight is
        // given up and the reward arrives at once.
        if (!tmpl || !tmpl->gameObject()) return nullptr;
        icon = ui::UIUtil::CloneObject(*tmpl, gameObject());
        if (!icon) return nullptr;
        icon->Rect().SetSizeDelta(tmpl->gameObject()->Rect().SizeDelta());
    }
    if (type == ItemType::Other) {
        // The item's own picture, at its own size.
        if (auto sprite = LoadItemIcon(id)) {
            if (auto* image = icon->GetComponent<engine::Image>()) {
                image->SetSprite(std::move(sprite));
                image->SetNativeSize();
            }
        }
    }
    // A pooled icon comes back with the enlarged scale of its last arrival, so the scale is reset.
    // Alpha starts at 0 for the fade-in, on the CanvasGroup if there is one and else on the
    // Graphic; FlyItem must fade the same one.
    icon->Rect().SetLocalScale({1, 1, 1});
    if (auto* group = icon->GetComponent<engine::CanvasGroup>()) group->alpha = 0;
    else if (auto* g = icon->GetComponent<engine::Graphic>()) g->SetAlpha(0);
    icon->SetAsLastSibling();
    icon->SetActive(true);
    return icon;
}

void CommonFlyItemPanel::PoolIcons(Flight& flight) {
    for (auto& [type, h] : flight.icons) {
        engine::GameObject* icon = h.Get();
        // Icons that are gone or being destroyed must not enter the pool.
        if (!icon || icon->IsDestroying()) continue;
        // Tweens still aimed at the icon are stopped first, or they could go on moving it after
        // another flight has taken it.
        engine::Tweens::Current().Kill(*icon);
        icon->SetActive(false);
        pools_[static_cast<int>(type)].push_back(h);
    }
    flight.icons.clear();
}

void CommonFlyItemPanel::EndFlight(int flightId) {
    auto it = flights_.find(flightId);
    // An id that has already ended is ignored, so completion, the returned stop function and
    // OnDestroy may all call this and the lock is still given back once per flight.
    if (it == flights_.end()) return;
    // Taken out of the map before the sequence is killed, so a repeated call for this id finds
    // nothing. No caller callback is run from here.
    Flight flight = std::move(it->second);
    flights_.erase(it);
    if (flight.master) flight.master->Kill();
    PoolIcons(flight);
    UnlockInput(kLockKey);
}

void CommonFlyItemPanel::Sparkle(engine::Vec2 at) {
    if (!FX_Arrive) return;
    // Shown again, the burst plays again.
    FX_Arrive->Hide();
    FX_Arrive->Pos(at);
    FX_Arrive->SetAsLastSibling();
    FX_Arrive->Show();
}

engine::Vec2 CommonFlyItemPanel::PanelPos(const ui::UIComponent* widget, engine::Vec2 fallback) const {
    // A widget with a live object wins over the fixed position, which is used as it stands, in
    // panel coordinates.
    if (!widget || !widget->gameObject()) return fallback;
    return ui::UIUtil::GetUIRefLocalPos(*widget, *this);
}

std::function<void()> CommonFlyItemPanel::FlyItem(const FlyItemParams& p) {
    const int n = IconCount(p);
    if (n == 0 || !gameObject()) {
        ArriveAtOnce(p);
        return [] {};
    }
    const ItemType type = TypeOf(p.id);
    const engine::Vec2 start = PanelPos(p.fromUI, p.fromPos);
    const engine::Vec2 end = PanelPos(p.toUI, p.toPos);
    const engine::Vec2 delta = end - start;
    const float distance = std::sqrt(delta.x * delta.x + delta.y * delta.y);
    // A distance of 900 at speed 1800 takes 0.5 s. Zero or negative speed gives duration 0 and
    // avoids the division.
    const float duration = p.speed > 0 ? distance / p.speed : 0;
    const bool resize = p.endSize.x != 0 || p.endSize.y != 0;
    // The fade-in takes a fifth of the flight at most: 0.1 s of a 0.5 s flight, or kFadeIn if that
    // is shorter.
    const float fadeIn = std::min(duration * 0.2f, kFadeIn);

    const int flightId = nextFlight_++;
    Flight& flight = flights_[flightId];
    auto& tweens = engine::Tweens::Current();
    flight.master = Sequence();
    auto& random = frame::BaseUtil::Random();
    std::uniform_int_distribution<int> angleOf(0, 359), radiusOf(0, 99), bendOf(-25, 25);

    for (int i = 0; i < n; ++i) {
        engine::GameObject* icon = TakeIcon(type, p.id);
        if (!icon) continue;
        flight.icons.emplace_back(type, engine::ObjectHandle(icon));
        // Icons start scattered up to 99 units around the start point: angle 90 with radius 50
        // puts one 50 units along y from it.
        const float angle = static_cast<float>(angleOf(random)) * 3.14159265f / 180.f;
        const float radius = static_cast<float>(radiusOf(random));
        const engine::Vec2 from{start.x + radius * std::cos(angle), start.y + radius * std::sin(angle)};
        icon->Rect().SetAnchoredPosition(from);
        if (p.startSize.x != 0 || p.startSize.y != 0) icon->Rect().SetSizeDelta(p.startSize);

        // Each icon bows to one side of the straight line, so a burst spreads like a thrown
        // handful instead of a queue.
        const engine::Vec2 line = end - from;
        // The line turned by a quarter and equally long, which makes bend a share of the distance.
        // For a line of (400, 0) the normal is (0, 400), and a bend of 0.25 moves the middle point
        // 100 units sideways.
        const engine::Vec2 normal{-line.y, line.x};
        const float bend = static_cast<float>(bendOf(random)) / 100.f;
        const engine::Vec2 mid = engine::Vec2::Lerp(from, end, 0.5f) + normal * bend;

        auto seq = tweens.NewSequence();
        // All child sequences are inserted at time 0 of the master, so this wait is what makes the
        // icons leave one after another.
        seq->AppendInterval(static_cast<float>(i) * kIconStagger);
        auto move = tweens.Path(*icon, {mid, end}, duration);
        move->SetEase(engine::tween::Ease::InQuad);
        seq->Append(move);
        if (resize) {
            auto size = tweens.Size(*icon, p.endSize, duration);
            size->SetEase(engine::tween::Ease::InQuad);
            seq->Join(size);
        }
        auto* group = icon->GetComponent<engine::CanvasGroup>();
        auto* graphic = icon->GetComponent<engine::Graphic>();
        if (group) seq->Join(tweens.Fade(*group, 1, fadeIn));
        else if (graphic) seq->Join(tweens.Fade(*graphic, 1, fadeIn));
        const bool first = i == 0, last = i == n - 1;
        // The callbacks are copied because p is only a reference to the caller's record, which may
        // be gone when the icon lands.
        seq->AppendCallback([this, end, first, last, cbFirst = p.firstArriveCb, cbLast = p.lastArriveCb,
                             cbEvery = p.everyArriveCb] {
            if (first) Sparkle(end);
            if (first && cbFirst) cbFirst();
            if (last && cbLast) cbLast();
            if (cbEvery) cbEvery();
        });
        // Comes after the callbacks, so the caller's reaction starts on touching the target while
        // the icon is still growing and fading out.
        seq->Append(tweens.Scale(*icon, 1.5f, kArrivalPop));
        if (group) seq->Join(tweens.Fade(*group, 0, kArrivalPop));
        else if (graphic) seq->Join(tweens.Fade(*graphic, 0, kArrivalPop));
        flight.master->Insert(0, seq);
    }
    if (flight.icons.empty()) {
        // No icon could be made (a template is missing from the layout): the reward still arrives.
        flight.master->Kill();
        // Erased directly and not through EndFlight, because input is not locked yet and EndFlight
        // would give back a lock this flight never took.
        flights_.erase(flightId);
        ArriveAtOnce(p);
        return [] {};
    }
    LockInput(kLockKey);
    flight.master->OnComplete([this, flightId, endCb = p.endCb] {
        // The flight ends first, so endCb runs with this flight's lock released and its icons back
        // in the pool.
        EndFlight(flightId);
        if (endCb) endCb();
    });
    // The caller may keep this function longer than the panel lives; the token then no longer
    // locks and the call does nothing. Stopping early skips the remaining callbacks, endCb
    // included.
    return [this, flightId, alive = AliveToken()] {
        if (alive.lock()) EndFlight(flightId);
    };
}

LAMPLIGHT_CHECK_BINDINGS(CommonFlyItemPanel);

}  // namespace common
