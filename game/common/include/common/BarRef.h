#pragma once
// A checked reference to a coin or gem bar that another panel owns: it answers null once the
// bar (or its panel) is gone, so a record that carries a bar across panels never dangles.
#include <memory>

namespace common {

class CurrencyBarSubC;

class BarRef {
public:
    BarRef() = default;
    explicit BarRef(std::weak_ptr<CurrencyBarSubC*> anchor) : anchor_(std::move(anchor)) {}
    CurrencyBarSubC* Get() const {
        auto held = anchor_.lock();
        return held ? *held : nullptr;
    }
    explicit operator bool() const { return Get() != nullptr; }
    CurrencyBarSubC* operator->() const { return Get(); }

private:
    std::weak_ptr<CurrencyBarSubC*> anchor_;
};

}  // namespace common
