#pragma once
// Where the analytics fronts deliver their calls. Each call is one JSON object; the desktop
// transport appends it as one line to a file in the data folder, a test keeps them in memory.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine::platform {

class AnalyticsTransport {
  public:
    virtual ~AnalyticsTransport() = default;
    virtual void Deliver(const nlohmann::ordered_json& call) = 0;
};

class FileAnalyticsTransport final : public AnalyticsTransport {
  public:
    explicit FileAnalyticsTransport(std::string path) : path_(std::move(path)) {}
    void Deliver(const nlohmann::ordered_json& call) override;
    const std::string& Path() const { return path_; }

  private:
    std::string path_;
    bool failed_ = false;
};

class RecordingAnalyticsTransport final : public AnalyticsTransport {
  public:
    void Deliver(const nlohmann::ordered_json& call) override { calls.push_back(call); }
    std::vector<nlohmann::ordered_json> calls;
};

}  // namespace engine::platform
