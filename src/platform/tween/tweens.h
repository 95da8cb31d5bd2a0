#pragma once
// The tween system: one per runtime, advanced once a frame after the routines. Tweens are pooled
// slots; creating one reuses a finished slot and keeps small callbacks inline, so steady play does
// not allocate. Callbacks run inside tick() and may create or kill tweens: tweens created there
// start advancing in the next frame, killed ones are skipped at once.
//
// Values are written through setter callables, so any float, vec2, vec3 or colour property can be
// tweened, e.g. an image's alpha:
//   Tweens::to([img] { return img->color().a; }, [img](float a) { img->setAlpha(a); }, 0.f, 0.5f)
//       .setTarget(img);
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/scene/runtime.h"
#include "platform/tween/tween.h"
#include "platform/tween/slot_store.h"
#include "platform/tween/tween_slot.h"

namespace eng {

class Graphic;
class Group;
class RectNode;
class Transform;
class UiImage;

template <class T>
inline constexpr bool kTweenable = std::is_same_v<T, float> || std::is_same_v<T, glm::vec2> ||
                                   std::is_same_v<T, glm::vec3> || std::is_same_v<T, glm::vec4>;

namespace detail {
inline glm::vec4 pack(float v) { return {v, 0.f, 0.f, 0.f}; }
inline glm::vec4 pack(glm::vec2 v) { return {v, 0.f, 0.f}; }
inline glm::vec4 pack(glm::vec3 v) { return {v, 0.f}; }
inline glm::vec4 pack(glm::vec4 v) { return v; }
template <class T>
T unpack(glm::vec4 v) {
  if constexpr (std::is_same_v<T, float>)
    return v.x;
  else
    return T(v);
}
}  // namespace detail

class Tweens final : public System {
 public:
  // Joins the current runtime's frame loop.
  Tweens();
  ~Tweens() override;
  Tweens(const Tweens&) = delete;
  Tweens& operator=(const Tweens&) = delete;

  static Tweens& current();
  static Tweens* currentOrNull();

  // ---- Values -------------------------------------------------------------------------------
  // From the getter's value when the tween starts (after its delay) to endValue. T is float,
  // glm::vec2, glm::vec3 or glm::vec4 (colours).
  template <class T, class Get, class Set>
  static Tween to(Get getter, Set setter, T endValue, float duration) {
    static_assert(kTweenable<T>, "tween a float, glm::vec2, glm::vec3 or glm::vec4 (write 1.f, not 1)");
    return makeValue(detail::ValueGetter([g = std::move(getter)]() mutable { return detail::pack(T(g())); }),
                     detail::ValueSetter([s = std::move(setter)](glm::vec4 v) mutable { s(detail::unpack<T>(v)); }),
                     detail::pack(endValue), duration);
  }
  // A value that lives only in the tween (a counter): every step hands it to onValue.
  template <class T, class Set>
  static Tween value(T from, T to, float duration, Set onValue) {
    static_assert(kTweenable<T>, "tween a float, glm::vec2, glm::vec3 or glm::vec4 (write 1.f, not 1)");
    return makeFixed(detail::ValueSetter([s = std::move(onValue)](glm::vec4 v) mutable { s(detail::unpack<T>(v)); }),
                     detail::pack(from), detail::pack(to), duration);
  }

  // Calls fn once after `seconds` of game time, or of real time with ignoreTimeScale.
  static Tween delayedCall(float seconds, TweenCallback fn, bool ignoreTimeScale = false);

  // ---- Transforms (each targets the transform's object) ----------------------------------------
  static Tween localMove(Transform& t, glm::vec3 to, float duration);
  static Tween localMoveX(Transform& t, float to, float duration);
  static Tween localMoveY(Transform& t, float to, float duration);
  static Tween localMoveZ(Transform& t, float to, float duration);
  static Tween move(Transform& t, glm::vec3 worldTo, float duration);
  static Tween scale(Transform& t, glm::vec3 to, float duration);
  static Tween scale(Transform& t, float to, float duration) { return scale(t, glm::vec3(to), duration); }
  // Interpolates Euler angles (degrees) from the current read-back to `to`, so a target of
  // (0, 720, 0) from rest spins twice. Local or world rotation.
  static Tween localRotateEuler(Transform& t, glm::vec3 to, float duration);
  static Tween rotateEuler(Transform& t, glm::vec3 worldTo, float duration);
  // Turns by `by` degrees about the local axes; each step applies only its own delta, so other
  // changes to the rotation meanwhile are kept. A restart loop turns back to the start.
  static Tween rotateAdd(Transform& t, glm::vec3 by, float duration);
  // Damped oscillation of the local position / scale about its start, ending exactly there.
  // vibrato: swings per second; elasticity 0..1: how far the swings overshoot to the opposite
  // side (0: only between start and start + strength, 1: as far on both sides). See punch.h.
  static Tween punchPosition(Transform& t, glm::vec3 strength, float duration, int vibrato = 10,
                             float elasticity = 1.f);
  static Tween punchScale(Transform& t, glm::vec3 strength, float duration, int vibrato = 10, float elasticity = 1.f);

  // ---- User interface (each targets its component) -------------------------------------------
  // The opacity of an image or a text (its colour's alpha), or of a whole group.
  static Tween fade(Graphic& graphic, float to, float duration);
  static Tween fade(Group& group, float to, float duration);
  // The filled share of an image of the filled type.
  static Tween fillAmount(UiImage& image, float to, float duration);
  // The anchored position of a rectangle node; the one-axis forms leave the other axis free.
  static Tween anchorMove(RectNode& node, glm::vec2 to, float duration);
  static Tween anchorMoveX(RectNode& node, float to, float duration);
  static Tween anchorMoveY(RectNode& node, float to, float duration);

  // ---- Control by id or target (return how many tweens were affected) -----------------------
  static int kill(int64_t id, bool complete = false);
  static int kill(std::string_view name, bool complete = false);
  static int killTarget(const Entity* target, bool complete = false);
  static int killAll(bool complete = false);
  static int pause(int64_t id);
  static int pause(std::string_view name);
  static int play(int64_t id);
  static int play(std::string_view name);
  // Whether a tween with this id is alive (and, if asked, not paused).
  static bool isTweening(int64_t id, bool alsoPlaying = false);
  static bool isTweening(std::string_view name, bool alsoPlaying = false);
  static int activeCount();

  // Slots made up front: a little more than the most tweens the game runs at once.
  static constexpr uint32_t kReservedSlots = 256;

  void tick() override;

 private:
  friend class Tween;
  using Slot = detail::TweenSlot;

  static Tween makeValue(detail::ValueGetter getter, detail::ValueSetter setter, glm::vec4 end, float duration);
  static Tween makeFixed(detail::ValueSetter setter, glm::vec4 from, glm::vec4 to, float duration);
  static Tween makeTransform(detail::TweenMode mode, Transform& t, glm::vec4 end, float duration);

  // Keeps freed slots from being reused while user code (a callback) may still be running.
  struct BusyScope {
    explicit BusyScope(Tweens& t) : tweens(t) { ++tweens.busy_; }
    ~BusyScope() { tweens.leave(); }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;
    Tweens& tweens;
  };

  static Tweens* instanceFor(const char* what);
  Slot* resolve(const Tween& h);
  Tween allocate(detail::TweenMode mode, float duration);
  Tween handleOf(uint32_t index) const { return Tween(index, slots_[index].generation, serial_); }

  void advance(uint32_t index, float dt);
  void finish(uint32_t index);
  bool startup(uint32_t index);
  glm::vec4 valueAt(const Slot& s, int loop, float position) const;
  bool apply(uint32_t index, glm::vec4 value);
  bool runUpdate(uint32_t index);
  void complete(uint32_t index);
  void restart(uint32_t index, bool includeDelay);
  void release(uint32_t index);
  void recycle(uint32_t index);
  void leave();

  template <class Match>
  int killWhere(Match match, bool complete);
  template <class Match>
  int setPlayingWhere(Match match, bool playing);
  template <class Match>
  bool anyActive(Match match, bool alsoPlaying) const;
  void reserveLists();

  Runtime* runtime_;
  uint64_t runtimeSerial_;
  uint32_t serial_;
  detail::SlotStore slots_;
  std::vector<uint32_t> free_;
  std::vector<uint32_t> pendingFree_;
  std::vector<uint32_t> flushing_;
  uint64_t nextBirth_ = 1;
  int busy_ = 0;  // > 0 while callbacks may be running: freed slots wait
  int active_ = 0;

  static Tweens* current_;
};

}  // namespace eng
