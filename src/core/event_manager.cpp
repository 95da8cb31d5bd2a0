/*
 * Keeps one handler chain per event type and a first-in-first-out queue of announcements, of which
 * a Dispatch call takes at most one. Slot finds the chain for a type, and a null chain stands for
 * no subscribers.
 */
#include "core/event_manager.h"

#include <algorithm>
#include <exception>

namespace Kelu {

EventManager::EventManager() { actions.reserve(kEventTypeCount); }

void EventManager::awake() {
  for (int i = 0; i < kEventTypeCount; ++i) actions.push_back(nullptr);
}

EventManager::Chain& EventManager::Slot(EventType type) {
  const auto index = static_cast<std::size_t>(type);
  // Growing here lets a handler subscribe before awake has run. The returned reference holds only
  // until the list grows again.
  if (index >= actions.size()) actions.resize(index + 1);
  return actions[index];
}

void EventManager::Subscribe(EventType type, const EventHandler& handler) {
  Chain& chain = Slot(type);
  if (!chain) {
    chain = std::make_shared<const std::vector<EventHandler>>(1, handler);
    return;
  }
  // A handler equal to one already in the chain is ignored, so it runs once per event.
  if (std::find(chain->begin(), chain->end(), handler) != chain->end()) return;
  auto next = std::make_shared<std::vector<EventHandler>>(*chain);
  next->push_back(handler);
  chain = std::move(next);
}

void EventManager::Unsubscribe(EventType type, const EventHandler& handler) {
  Chain& chain = Slot(type);
  if (!chain) return;
  auto it = std::find(chain->rbegin(), chain->rend(), handler);
  if (it == chain->rend()) return;
  auto next = std::make_shared<std::vector<EventHandler>>(*chain);
  // Turns the reverse position into a forward index: a match on the last of three handlers gives
  // distance 3, so index 2 is erased.
  next->erase(next->begin() + (std::distance(it, chain->rend()) - 1));
  if (next->empty())
    chain = nullptr;
  else
    chain = std::move(next);
}

// Only the pointer is queued, so what it points to must outlive the wait for delivery.
void EventManager::Annouce(EventType type, void* data) { events.push_back(Event{type, data}); }

void EventManager::Dispatch() {
  if (events.empty()) return;
  const Event event = events.front();
  // Removed before delivery, so an event whose handler throws is not delivered again.
  events.pop_front();
  const Chain chain = Slot(event.type);  // the chain read now is the one delivered to
  if (!chain) return;
  try {
    for (const EventHandler& handler : *chain) handler(event.data);
  } catch (const std::exception& e) {
    // A failing handler ends this event's delivery only; the bus carries on next frame.
    eng::log::error(std::string("Event handler failed: ") + e.what());
  } catch (...) {
    eng::log::error("Event handler failed");
  }
}

}  // namespace Kelu
