#pragma once
// Named openers: how a lower folder opens a screen that lives in a higher one. The lower folder
// names the opener (common/Openers.h) and calls Open; the folder that owns the screen installs
// it once at game entry:
//     common::opener::BattlePanel.Install<BattlePanel>();
// Until it is installed, Open logs an error naming the screen and opens nothing. Installed
// openers live in the Context, so each test starts with none.
#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/Context.h"
#include "engine/Log.h"
#include "ui/UIMgr.h"

namespace common {

namespace detail {
// Screen name → its typed open function.
struct OpenerTable {
    std::map<std::string, std::any> openers;
};
inline OpenerTable& Openers() { return engine::Context::Current().Get<OpenerTable>(); }
}  // namespace detail

template <class P>
class ScreenOpener {
public:
    using Params = P;
    using OpenFn = std::function<ui::UIPanel*(std::shared_ptr<P>)>;

    explicit constexpr ScreenOpener(const char* screen) : screen_(screen) {}

    const char* Screen() const { return screen_; }

    void Install(OpenFn open) const {
        if (open) detail::Openers().openers[screen_] = std::move(open);
        else detail::Openers().openers.erase(screen_);
    }
    // Installs the plain form: UIMgr::CreatePanel<Panel>(param).
    template <class Panel>
    void Install() const {
        Install([](std::shared_ptr<P> param) -> ui::UIPanel* { return ui::UIMgr::CreatePanel<Panel>(std::move(param)); });
    }
    bool Installed() const { return detail::Openers().openers.count(screen_) != 0; }

    // The opened panel, or null (already open, layout missing, or no opener installed).
    ui::UIPanel* Open(std::shared_ptr<P> param = nullptr) const {
        auto& table = detail::Openers().openers;
        auto it = table.find(screen_);
        if (it == table.end()) {
            engine::Log::Error(std::string("没有安装界面打开方式: ") + screen_);
            return nullptr;
        }
        // Copied first: the open may install another opener and move the table's entry.
        OpenFn open = std::any_cast<const OpenFn&>(it->second);
        return open(std::move(param));
    }

private:
    const char* screen_;
};

}  // namespace common
