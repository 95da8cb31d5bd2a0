/*
 * Runs the event bus through real runtime frames and checks which handlers are called, in what
 * order and in which frame. Handlers append their listener's name to one shared list, so comparing
 * that list with the expected names checks order and count at once. Announcing only puts an event
 * in the queue; nothing is received until frame() runs, and one frame handles one event.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/event_manager.h"

namespace {
using Kelu::EventHandler;
using Kelu::EventManager;
using Kelu::EventType;

// Outlives the single test, so the fixture's constructor has to empty it; otherwise names from the
// test before would show up in the comparison.
std::vector<std::string> received;

struct Listener {
  std::string name;
  void OnEvent(void*) { received.push_back(name); }
  void OnOther(void*) { received.push_back(name + ".other"); }
  void Throw(void*) { throw std::runtime_error("boom"); }
};

// Members are built in the order they are declared: rt has to come before bus, so that a runtime
// exists when Instance() is called.
struct BusTest : ::testing::Test {
  BusTest() { received.clear(); }
  eng::Runtime rt;
  EventManager* bus = EventManager::Instance();
  void frame() { rt.frame(1.f / 60.f); }
};

TEST_F(BusTest, DeliversOneEventPerFrameOldestFirst) {
  Listener a{"a"};
  bus->Subscribe(EventType::CoinAmountChanged, EventHandler::Bind(&a, &Listener::OnEvent));
  bus->Subscribe(EventType::VipChanged, EventHandler::Bind(&a, &Listener::OnOther));
  // The queue holds coin, vip, coin and is worked off in that order, not grouped by type, so three
  // frames give a, a.other, a.
  bus->Annouce(EventType::CoinAmountChanged, nullptr);
  bus->Annouce(EventType::VipChanged, nullptr);
  bus->Annouce(EventType::CoinAmountChanged, nullptr);
  EXPECT_TRUE(received.empty());
  frame();
  EXPECT_EQ(received, (std::vector<std::string>{"a"}));
  frame();
  frame();
  EXPECT_EQ(received, (std::vector<std::string>{"a", "a.other", "a"}));
}

TEST_F(BusTest, SubscribingTwiceDeliversOnceAndRebuiltHandlerUnsubscribes) {
  Listener a{"a"}, b{"b"};
  bus->Subscribe(EventType::ProfileReloaded, EventHandler::Bind(&a, &Listener::OnEvent));
  bus->Subscribe(EventType::ProfileReloaded, EventHandler::Bind(&a, &Listener::OnEvent));
  bus->Subscribe(EventType::ProfileReloaded, EventHandler::Bind(&b, &Listener::OnEvent));
  bus->Annouce(EventType::ProfileReloaded, nullptr);
  frame();
  EXPECT_EQ(received, (std::vector<std::string>{"a", "b"}));

  // The handler is built anew here instead of being kept from the subscription, so removal has to
  // match on target and method, not on one particular handler object.
  bus->Unsubscribe(EventType::ProfileReloaded, EventHandler::Bind(&a, &Listener::OnEvent));
  bus->Unsubscribe(EventType::ProfileReloaded, EventHandler::Bind(&a, &Listener::OnOther));  // never subscribed
  bus->Unsubscribe(EventType::IapPurchased, EventHandler::Bind(&a, &Listener::OnEvent));     // empty slot
  received.clear();
  bus->Annouce(EventType::ProfileReloaded, nullptr);
  frame();
  EXPECT_EQ(received, (std::vector<std::string>{"b"}));
}

TEST_F(BusTest, EventWithoutSubscribersUsesUpItsFrame) {
  Listener a{"a"};
  bus->Subscribe(EventType::CoinAmountChanged, EventHandler::Bind(&a, &Listener::OnEvent));
  bus->Annouce(EventType::ConfigsLoaded, nullptr);
  bus->Annouce(EventType::CoinAmountChanged, nullptr);
  frame();
  EXPECT_TRUE(received.empty());
  // The first frame went to ConfigsLoaded, which has no subscriber, so the coin event is the one
  // still waiting.
  EXPECT_EQ(bus->PendingCount(), 1u);
  frame();
  EXPECT_EQ(received.size(), 1u);
}

TEST_F(BusTest, AnnouncingOrSubscribingDuringDeliveryWaitsForLaterFrames) {
  struct Chain {
    EventManager* bus;
    Listener* late;
    void OnEvent(void*) {
      received.push_back("chain");
      // This goes to the queue behind the event being delivered and waits for the next frame. The
      // subscription made right after it is in place by then, but does not join the delivery now
      // running.
      bus->Annouce(EventType::CoinAmountChanged, nullptr);
      bus->Subscribe(EventType::CoinAmountChanged, EventHandler::Bind(late, &Listener::OnEvent));
    }
  };
  Listener late{"late"};
  Chain chain{bus, &late};
  bus->Subscribe(EventType::CoinAmountChanged, EventHandler::Bind(&chain, &Chain::OnEvent));
  bus->Annouce(EventType::CoinAmountChanged, nullptr);
  frame();
  EXPECT_EQ(received, (std::vector<std::string>{"chain"}));
  frame();
  // The second frame delivers the event that chain announced itself, now to late as well. Chain
  // subscribes late once more during this delivery, yet late is received only once.
  EXPECT_EQ(received, (std::vector<std::string>{"chain", "chain", "late"}));
}

TEST_F(BusTest, FailingHandlerStopsOnlyThatDelivery) {
  Listener a{"a"}, thrower{"t"};
  bus->Subscribe(EventType::VipChanged, EventHandler::Bind(&thrower, &Listener::Throw));
  bus->Subscribe(EventType::VipChanged, EventHandler::Bind(&a, &Listener::OnEvent));
  bus->Annouce(EventType::VipChanged, nullptr);
  bus->Annouce(EventType::VipChanged, nullptr);
  frame();
  // The thrower subscribed first, so its exception ends the delivery before a is reached. The
  // event is used up all the same: of the two announced, one is left for the next frame.
  EXPECT_TRUE(received.empty());
  EXPECT_EQ(bus->PendingCount(), 1u);
  bus->Unsubscribe(EventType::VipChanged, EventHandler::Bind(&thrower, &Listener::Throw));
  frame();
  EXPECT_EQ(received, (std::vector<std::string>{"a"}));
}

}  // namespace
