#pragma once
// Where the analytics fronts deliver their calls. Each call is one JSON object; the desktop
// transport appends it as one line to the service's journal in the data folder (from which the
// uploader sends it when a collector is set), a test keeps them in memory.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine::platform {

class AnalyticsTransport {
  public:
    virtual ~AnalyticsTransport() = default;
    virtual void Deliver(const nlohmann::ordered_json& call) = 0;
};

class AnalyticsJournal;

class FileAnalyticsTransport final : public AnalyticsTransport {
  public:
    // The journal of that path in the current context.
    explicit FileAnalyticsTransport(std::string path);
    void Deliver(const nlohmann::ordered_json& call) override;
    const std::string& Path() const { return path_; }

  private:
    std::string path_;
    std::shared_ptr<AnalyticsJournal> journal_;
};

class RecordingAnalyticsTransport final : public AnalyticsTransport {
  public:
    void Deliver(const nlohmann::ordered_json& call) override { calls.push_back(call); }
    std::vector<nlohmann::ordered_json> calls;
};

}  // namespace engine::platform
