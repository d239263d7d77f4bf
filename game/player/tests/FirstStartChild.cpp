// One first start of the profile, then exit: prints "begin" just before the profile is built
// and "done" once it is, so a test can kill it anywhere in between.
#include <cstdio>

#include "analytics/TDAMgr.h"
#include "engine/Context.h"
#include "engine/platform/DataFolder.h"
#include "frame/GameManager.h"
#include "player/Role.h"

namespace {
struct Discard : engine::platform::AnalyticsTransport {
    void Deliver(const nlohmann::ordered_json&) override {}
};
}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: first_start_child DATA_DIR\n");
        return 2;
    }
    engine::Context ctx;
    ctx.Get<engine::platform::DataFolder>().SetPath(argv[1]);
    frame::GameManager::Create({});
    TDAMgr::SetTransport(std::make_unique<Discard>());
    std::printf("begin\n");
    std::fflush(stdout);
    Role::Instance();
    std::printf("done\n");
    std::fflush(stdout);
    return 0;
}
