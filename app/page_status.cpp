/*
 * Sums up the running game as one line of JSON and passes it on when the text differs from the
 * last one. Describe reads the level controller, the profile and the scene manager afresh on each
 * call and puts a fallback in place of one that is absent.
 */
#include "page_status.h"

#include <cstdio>
#include <cstring>

#include "data/profile.h"
#include "gameplay/gameplay.h"
#include "screens/scene_manager.h"

namespace zandor {
namespace {

// "ready" covers a controller that is in none of the four tested states.
const char* stateName(const Kelu::Gameplay* g) {
  if (!g) return "none";
  if (g->InPlayState()) return "play";
  if (g->InPauseState()) return "pause";
  if (g->InWinState()) return "win";
  if (g->InLoseState()) return "lose";
  return "ready";
}

// A loaded scene does not count by itself: its object and its parents must be active too.
bool shown(Kelu::SceneID id) {
  const Kelu::SceneManager* m = Kelu::SceneManager::Exists() ? Kelu::SceneManager::Instance() : nullptr;
  const Kelu::SceneBase* s = m ? m->GetLoadedScene(id) : nullptr;
  return s && s->gameObject().activeInHierarchy();
}

// No screen request is under way or waiting: every popup has flown in or out.
bool settled() {
  const Kelu::SceneManager* m = Kelu::SceneManager::Exists() ? Kelu::SceneManager::Instance() : nullptr;
  return m && !m->CurrentAction() && m->QueuedCount() == 0;
}

}  // namespace

// Returns snprintf's count, the length the full text needs, even if `size` cut it short. The only
// strings inserted are fixed words, so nothing needs escaping.
int PageStatusApp::Describe(char* out, int size) {
  const Kelu::Gameplay* g = Kelu::Gameplay::Instance();
  const Kelu::Profile* p = Kelu::Profile::Exists() ? Kelu::Profile::Instance() : nullptr;
  return std::snprintf(out, static_cast<std::size_t>(size),
                       "{\"state\":\"%s\",\"home\":%s,\"exit\":%s,\"settings\":%s,\"settled\":%s,\"level\":%d,"
                       "\"score\":%d,\"best\":%d}",
                       stateName(g), shown(Kelu::SceneID::Home) ? "true" : "false",
                       shown(Kelu::SceneID::Exit) ? "true" : "false", shown(Kelu::SceneID::Settings) ? "true" : "false",
                       settled() ? "true" : "false", p ? p->Level() : 0, g ? g->Score() : 0, p ? p->BestScore() : 0);
}

void PageStatusApp::afterFrame(eng::Runtime& runtime) {
  game_.afterFrame(runtime);
  Describe(now_.data(), static_cast<int>(now_.size()));
  // last_ starts out empty, so the first frame's status is published.
  if (std::strcmp(now_.data(), last_.data()) == 0) return;
  last_ = now_;
  // The pointer leads into now_, which the next frame overwrites.
  if (publish_) publish_(now_.data());
}

}  // namespace zandor
