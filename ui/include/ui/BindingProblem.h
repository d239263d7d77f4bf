#pragma once
// A lookup of a layout's widget or resource that failed, as the binding check (ui/BindingCheck.h)
// collects them. Outside a check a report goes nowhere; the lookup's own log line stays.
#include <string>

namespace ui {

struct BindingProblem {
    enum class Kind { MissingWidget, WrongKind, MissingResource, MissingCurve } kind;
    std::string name;   // widget or resource name
    std::string asked;  // the class asked for
    std::string found;  // the wrapper class bound under that name (WrongKind)
};

void ReportBindingProblem(BindingProblem problem);

}  // namespace ui
