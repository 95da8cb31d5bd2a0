#pragma once
// The game-wide publish/subscribe bus. Announcing only queues; the bus delivers one queued event
// per frame from its own update, so subscribers never run inside the announcer's call.
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "core/event_handler.h"
#include "core/singleton.h"

namespace Kelu {

enum class EventType : int32_t {
  IapPurchased = 0,
  ProfileReloaded = 1,
  CharacterSkinChanged = 2,
  CoinAmountChanged = 3,
  VipChanged = 4,
  ConfigsLoaded = 5,
};
constexpr int kEventTypeCount = 6;

class EventManager : public Singleton<EventManager> {
 public:
  struct Event {
    EventType type;
    void* data;
  };
  // Chains are immutable: subscribing builds a new one, so a delivery in progress is unaffected.
  using Chain = std::shared_ptr<const std::vector<EventHandler>>;

  EventManager();

  void Subscribe(EventType type, const EventHandler& handler);
  void Unsubscribe(EventType type, const EventHandler& handler);
  void Annouce(EventType type, void* data);
  void Dispatch();

  std::size_t PendingCount() const { return events.size(); }

  void awake() override;
  void update() override { Dispatch(); }

 private:
  Chain& Slot(EventType type);

  std::vector<Chain> actions;
  std::deque<Event> events;
};

}  // namespace Kelu
