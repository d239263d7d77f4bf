#pragma once
// The plain class name of a type ("MainPanel" for game::MainPanel): what the panel manager logs
// and what scripts address panels by.
#include <string>
#include <typeinfo>

namespace ui {

std::string ClassNameOf(const std::type_info& type);

template <class T>
std::string ClassName() {
    return ClassNameOf(typeid(T));
}

}  // namespace ui
