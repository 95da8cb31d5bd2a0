#pragma once
// Base of every screen. The scene manager opens a screen with Init(data) then AnimateIn(), and
// closes it with AnimateOut(); the screen reports the end of each animation back to the manager
// (OnSceneAnimatedIn / OnSceneAnimatedOut), which starts no other request until then. The
// defaults report at once, so a screen that overrides nothing opens and closes instantly.
//
// `data` is the optional argument of the request that opened the screen: empty, or whatever the
// caller passed (the game passes nothing or a bool). The manager never looks into it.
#include <any>

#include "core/scene_id.h"
#include "platform/scene/component.h"

namespace Kelu {

class SceneManager;

class SceneBase : public eng::Component {
 public:
  // Editor-set, by the screen's scene builder: when closed, the screen is parked (inactive, state kept) instead of
  // destroyed.
  bool aliveAfterClose = true;

  bool AliveAfterClose() const { return aliveAfterClose; }
  // The id the manager last opened this screen under; set before Init.
  SceneID id() const { return id_; }
  void setId(SceneID id) { id_ = id; }

  virtual void Init(const std::any& data);
  virtual void OnBackButtonPressed();
  virtual void AnimateIn();
  virtual void AnimateOut();

 protected:
  SceneBase() = default;

 private:
  friend class SceneManager;
  SceneID id_ = SceneID::END;
  // The sort order the screen's canvas was authored with, kept when the manager took it in; the
  // manager draws screens by it first and by stack position second.
  int authoredSortOrder_ = 0;
};

}  // namespace Kelu
