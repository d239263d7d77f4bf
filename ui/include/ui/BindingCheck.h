#pragma once
// The binding check: a panel (or sub-component) class is made, its layout loaded and bound, and
// its GetUIAndRes run, and every lookup that finds nothing or a widget of another kind is
// reported with the class, the widget and the layout path. The test suite runs it over every
// registered screen, so a misspelt widget name fails the build's tests instead of crashing a
// player's game.
//
// A screen registers itself with one line beside its class, in its .cpp:
//
//   LAMPLIGHT_CHECK_BINDINGS(RankPanel);
//
// GetUIAndRes must only bind (GetUI, GetRes, GetResCurve): it runs here without a parameter
// record, without OnCreate and without the panel manager.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/BindingProblem.h"
#include "ui/ClassName.h"
#include "ui/UIComponent.h"

namespace ui {

class BindingCheck {
public:
    struct Entry {
        std::string className;
        std::function<std::unique_ptr<UIComponent>()> make;
        std::function<std::string(UIComponent&)> prefabPath;
        std::function<void(UIComponent&)> getUIAndRes;
    };

    template <class T>
    static Entry EntryFor() {
        return Entry{ClassName<T>(), [] { return std::unique_ptr<UIComponent>(std::make_unique<T>()); },
                     [](UIComponent& c) { return static_cast<T&>(c).PrefabPath(); },
                     [](UIComponent& c) { static_cast<T&>(c).GetUIAndRes(); }};
    }
    template <class T>
    static bool Register() {
        Add(EntryFor<T>());
        return true;
    }
    // Every registered class, in name order.
    static std::vector<Entry> Registered();

    // One line per problem, empty when the class binds cleanly. Lines read like
    //   "RankPanel: widget btnClose (UIButton) is not in Assets/App/Res/Panel/RankPanel.prefab"
    static std::vector<std::string> Check(const Entry& entry);
    template <class T>
    static std::vector<std::string> Check() {
        return Check(EntryFor<T>());
    }

private:
    static void Add(Entry entry);
};

}  // namespace ui

#define LAMPLIGHT_BINDING_CAT2(a, b) a##b
#define LAMPLIGHT_BINDING_CAT(a, b) LAMPLIGHT_BINDING_CAT2(a, b)
// Registers a panel or sub-component class for the binding check (namespace scope, in a .cpp).
#define LAMPLIGHT_CHECK_BINDINGS(Class)                                                    \
    [[maybe_unused]] static const bool LAMPLIGHT_BINDING_CAT(lamplightBindingCheck_, __LINE__) = \
        ::ui::BindingCheck::Register<Class>()
