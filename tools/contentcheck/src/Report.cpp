/*
 * Prints the notices before the failures, each list in the order it is stored.
 */
#include "contentcheck/Report.h"

namespace contentcheck {

void Report::Print(std::ostream& out) const {
    for (const std::string& n : notices_) out << "notice: " << n << "\n";
    for (const Failure& f : failures_) out << f.where << ": " << f.what << "\n";
}

}  // namespace contentcheck
