// Changes the bag in a loop until it is killed: prints "ready N" with the count it found, then
// after every change that has returned (and so is on disk) the new count, one per line.
#include <cstdio>

#include "analytics/TDAMgr.h"
#include "engine/Context.h"
#include "engine/platform/DataFolder.h"
#include "player/Bag.h"

namespace {
struct Discard : engine::platform::AnalyticsTransport {
    void Deliver(const nlohmann::ordered_json&) override {}
};
}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: bag_crash_child DATA_DIR\n");
        return 2;
    }
    engine::Context ctx;
    ctx.Get<engine::platform::DataFolder>().SetPath(argv[1]);
    TDAMgr::SetTransport(std::make_unique<Discard>());
    Bag& bag = Bag::Instance();
    std::printf("ready %d\n", bag.Get(1));
    std::fflush(stdout);
    for (;;) {
        bag.Change(1, 1);
        std::printf("%d\n", bag.Get(1));
        std::fflush(stdout);
    }
}
