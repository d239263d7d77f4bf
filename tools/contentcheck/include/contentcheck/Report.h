#pragma once
// What a content check found: failures (the content is wrong) and notices (a check that could
// not run here, e.g. a folder that does not exist yet).
#include <ostream>
#include <string>
#include <vector>

namespace contentcheck {

struct Failure {
    std::string where;  // "tbquestionconfig Id 12", "content/questions/nt.csv:14"
    std::string what;
};

class Report {
public:
    void Fail(std::string where, std::string what) { failures_.push_back({std::move(where), std::move(what)}); }
    void Notice(std::string text) { notices_.push_back(std::move(text)); }

    bool Ok() const { return failures_.empty(); }
    const std::vector<Failure>& Failures() const { return failures_; }
    const std::vector<std::string>& Notices() const { return notices_; }

    // One line per failure ("where: what") and per notice ("notice: ...").
    void Print(std::ostream& out) const;

private:
    std::vector<Failure> failures_;
    std::vector<std::string> notices_;
};

}  // namespace contentcheck
