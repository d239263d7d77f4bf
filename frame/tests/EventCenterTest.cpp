#include "frame/EventCenter.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

struct Ping : frame::EventData {
    int n = 0;
};
struct Pong : frame::EventData {};

struct Listener {
    std::string* trace;
    char tag;
    frame::EventCenter* center = nullptr;
    Listener* victim = nullptr;
    Listener* recruit = nullptr;
    void OnPing(const Ping& p) { *trace += tag + std::to_string(p.n); }
    void OnPingRemovingVictim(const Ping& p) {
        OnPing(p);
        center->RemoveListener<Ping>({victim, &Listener::OnPing});
    }
    void OnPingAddingRecruit(const Ping& p) {
        OnPing(p);
        center->AddListener<Ping>({recruit, &Listener::OnPing});
    }
    void OnPingNested(const Ping& p) {
        OnPing(p);
        if (p.n == 1) {
            Ping inner;
            inner.n = 2;
            center->Broadcast(inner);
        }
    }
    void OnPingThrows(const Ping&) { throw std::runtime_error("listener failed"); }
};

TEST(EventCenterTest, SameCallbackTwiceRunsTwiceAndOneRemovalLeavesOne) {
    frame::EventCenter c;
    std::string trace;
    Listener a{&trace, 'a'};
    c.AddListener<Ping>({&a, &Listener::OnPing});
    c.AddListener<Ping>({&a, &Listener::OnPing});
    c.Broadcast(Ping{});
    EXPECT_EQ(trace, "a0a0");
    c.RemoveListener<Ping>({&a, &Listener::OnPing});  // a freshly made, equal callback
    trace.clear();
    c.Broadcast(Ping{});
    EXPECT_EQ(trace, "a0");
}

TEST(EventCenterTest, EqualityIsTargetAndMethod) {
    frame::EventCenter c;
    std::string trace;
    Listener a{&trace, 'a'}, b{&trace, 'b'};
    c.AddListener<Ping>({&a, &Listener::OnPing});
    c.RemoveListener<Ping>({&b, &Listener::OnPing});           // other target
    c.RemoveListener<Ping>({&a, &Listener::OnPingNested});     // other method
    c.RemoveListener<Pong>(frame::EventCallback<Pong>::Keyed(&a, nullptr));  // type without a chain
    EXPECT_EQ(c.ListenerCount<Ping>(), 1u);
    auto keyed = [&](int tag) { return frame::EventCallback<Ping>::Keyed(&b, [&](const Ping&) { trace += "k"; }, tag); };
    c.AddListener<Ping>(keyed(1));
    c.RemoveListener<Ping>(keyed(2));
    EXPECT_EQ(c.ListenerCount<Ping>(), 2u);
    c.RemoveListener<Ping>(keyed(1));
    EXPECT_EQ(c.ListenerCount<Ping>(), 1u);
}

TEST(EventCenterTest, ChangesDuringBroadcastApplyFromTheNextOne) {
    frame::EventCenter c;
    std::string trace;
    Listener later{&trace, 'v'}, recruit{&trace, 'r'};
    Listener remover{&trace, 'x', &c, &later};
    Listener adder{&trace, 'y', &c, nullptr, &recruit};
    c.AddListener<Ping>({&remover, &Listener::OnPingRemovingVictim});
    c.AddListener<Ping>({&adder, &Listener::OnPingAddingRecruit});
    c.AddListener<Ping>({&later, &Listener::OnPing});
    c.Broadcast(Ping{});
    EXPECT_EQ(trace, "x0y0v0");  // the removed one still runs, the added one not yet
    trace.clear();
    c.Broadcast(Ping{});
    EXPECT_EQ(trace, "x0y0r0");  // the recruit added again now waits for the third
}

TEST(EventCenterTest, NestedBroadcastRunsToItsEndFirst) {
    frame::EventCenter c;
    std::string trace;
    Listener n{&trace, 'n', &c}, m{&trace, 'm'};
    c.AddListener<Ping>({&n, &Listener::OnPingNested});
    c.AddListener<Ping>({&m, &Listener::OnPing});
    Ping p;
    p.n = 1;
    c.Broadcast(p);
    EXPECT_EQ(trace, "n1n2m2m1");
}

TEST(EventCenterTest, LastRemovalDropsTheEntryAndCentersAreSeparate) {
    frame::EventCenter one, two;
    std::string trace;
    Listener a{&trace, 'a'};
    one.AddListener<Ping>({&a, &Listener::OnPing});
    two.Broadcast(Ping{});
    EXPECT_EQ(trace, "");
    one.RemoveListener<Ping>({&a, &Listener::OnPing});
    EXPECT_FALSE(one.HasListeners<Ping>());
    one.Broadcast(Ping{});
    EXPECT_EQ(trace, "");
}

TEST(EventCenterTest, ListenerExceptionStopsTheRestOfThatBroadcast) {
    frame::EventCenter c;
    std::string trace;
    Listener t{&trace, 't'}, a{&trace, 'a'};
    c.AddListener<Ping>({&t, &Listener::OnPingThrows});
    c.AddListener<Ping>({&a, &Listener::OnPing});
    EXPECT_THROW(c.Broadcast(Ping{}), std::runtime_error);
    EXPECT_EQ(trace, "");
}

TEST(EventCenterTest, KeyIsTheNamedType) {
    frame::EventCenter c;
    struct Derived : Ping {};
    std::string trace;
    Listener a{&trace, 'a'};
    c.AddListener<Ping>({&a, &Listener::OnPing});
    c.Broadcast(Derived{});             // named type Derived: no chain
    c.Broadcast<Ping>(Derived{});       // named type Ping
    EXPECT_EQ(trace, "a0");
}

}  // namespace
