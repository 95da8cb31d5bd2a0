/*
 * Steps pooled tweens once a frame and carries them from creation to reuse. A step runs down the
 * delay, lets startup read the start value once, has valueAt turn loop and position into a vec4,
 * writes it with apply, and ends in finish after the last loop. User code may kill the tween at
 * several points, so release raises the slot's generation and the steps compare it before going
 * on. While busy_ is above zero freed slots wait in pendingFree_, and leave recycles them when the
 * outermost scope ends.
 */
#include "platform/tween/tweens.h"

#include <atomic>
#include <cassert>
#include <cmath>
#include <exception>
#include <string>

#include "platform/base/log.h"
#include "platform/scene/object.h"
#include "platform/scene/transform.h"
#include "platform/tween/punch.h"
#include "platform/tween/tween_id.h"

namespace eng {

using detail::IdKind;
using detail::TweenMode;
using detail::TweenState;

Tweens* Tweens::current_ = nullptr;

namespace {

// Starts at 1 because a default-made handle has owner 0. Each system takes its own serial, so
// handles from an earlier system do not resolve in a later one.
std::atomic<uint32_t> nextSerial{1};

// Runs user code; an exception is logged and reported so that the tween can be dropped instead of
// tearing down the frame.
template <class F>
bool guarded(const char* what, F&& f) {
  try {
    f();
    return true;
  } catch (const std::exception& e) {
    log::error(std::string("Tween ") + what + " failed: " + e.what());
  } catch (...) {
    log::error(std::string("Tween ") + what + " failed");
  }
  return false;
}

bool isPunch(TweenMode m) { return m == TweenMode::PunchPosition || m == TweenMode::PunchScale; }

}  // namespace

Tweens::Tweens()
    : runtime_(&Runtime::current()), runtimeSerial_(runtime_->serial()), serial_(nextSerial++), slots_(kReservedSlots) {
  assert(current_ == nullptr && "only one tween system may exist at a time");
  current_ = this;
  reserveLists();
  runtime_->addSystem(this);
}

Tweens::~Tweens() {
  // The serial is compared as well as the address, because a later runtime could sit at the same
  // address as the one joined here.
  if (Runtime* rt = Runtime::currentOrNull(); rt == runtime_ && rt->serial() == runtimeSerial_) rt->removeSystem(this);
  if (current_ == this) current_ = nullptr;
}

Tweens& Tweens::current() {
  assert(current_ && "no tween system is running");
  return *current_;
}

Tweens* Tweens::currentOrNull() { return current_; }

Tweens* Tweens::instanceFor(const char* what) {
  if (!current_) log::error(std::string("No tween system: ") + what + " ignored");
  return current_;
}

// ---- Pool -----------------------------------------------------------------------------------

Tween Tweens::allocate(TweenMode mode, float duration) {
  uint32_t index;
  if (!free_.empty()) {
    // A reused slot was already reset by recycle, so only the fields that differ from the defaults
    // are set below.
    index = free_.back();
    free_.pop_back();
  } else {
    const uint32_t capacity = slots_.capacity();
    index = slots_.add();
    if (slots_.capacity() != capacity) reserveLists();
  }
  Slot& s = slots_[index];
  s.state = TweenState::Active;
  s.mode = mode;
  s.duration = duration > 0.f ? duration : 0.f;  // also NaN
  s.birth = nextBirth_++;
  ++active_;
  return handleOf(index);
}

Tweens::Slot* Tweens::resolve(const Tween& h) {
  // The owner is tested first, since an index and generation from another system could match a
  // slot here by chance.
  if (h.owner_ != serial_ || h.index_ >= slots_.size()) return nullptr;
  Slot& s = slots_[h.index_];
  return s.state == TweenState::Active && s.generation == h.generation_ ? &s : nullptr;
}

void Tweens::release(uint32_t index) {
  Slot& s = slots_[index];
  if (s.state != TweenState::Active) return;
  s.state = TweenState::Killed;
  // The number wraps from 4294967295 to 1, skipping 0, which marks a handle that never pointed at
  // a tween.
  if (++s.generation == 0) s.generation = 1;  // handles die now
  --active_;
  // A callback stored in this slot may be on the call stack, and recycling now would destroy its
  // captures while it runs.
  if (busy_ > 0)
    pendingFree_.push_back(index);
  else
    recycle(index);
}

// Every slot fits in the free lists, so that freeing many tweens at once does not allocate.
void Tweens::reserveLists() {
  free_.reserve(slots_.capacity());
  pendingFree_.reserve(slots_.capacity());
  flushing_.reserve(slots_.capacity());
}

void Tweens::recycle(uint32_t index) {
  Slot& s = slots_[index];
  // The generation must outlive the reset: Slot{} would set it back to 1 and old handles could
  // match again. The assignment also destroys the callbacks and drops the target.
  const uint32_t generation = s.generation;
  s = Slot{};
  s.generation = generation;
  free_.push_back(index);
}

void Tweens::leave() {
  if (--busy_ > 0) return;
  // Destroying captures may run user code that kills more; it lands in pendingFree_ again.
  while (!pendingFree_.empty()) {
    // The swap leaves pendingFree_ empty for slots released during this round, while flushing_ is
    // walked undisturbed.
    flushing_.swap(pendingFree_);
    // Raised again so that a kill from a capture's destructor queues its slot, and a nested
    // scope's leave returns early instead of starting a second flush.
    ++busy_;
    // By index: a tween made meanwhile may grow the lists.
    for (std::size_t k = 0; k < flushing_.size(); ++k) recycle(flushing_[k]);
    flushing_.clear();
    --busy_;
  }
}

// ---- Stepping -------------------------------------------------------------------------------

void Tweens::tick() {
  const Time& time = runtime_->time();
  const float scaled = time.deltaTime();
  const float unscaled = time.unscaledDeltaTime();
  // If nextBirth_ is 41 here, a tween made by a callback gets birth 41 and is skipped until the
  // next tick. The slot count alone would not do, since a new tween may reuse a free slot further
  // on in this pass.
  const uint64_t bornBefore = nextBirth_;
  BusyScope busy(*this);
  const uint32_t n = slots_.size();
  for (uint32_t i = 0; i < n; ++i) {
    Slot& s = slots_[i];
    if (s.state != TweenState::Active || s.birth >= bornBefore) continue;
    // Checked before any step, because the raw transform pointer must not be used once its object
    // is gone.
    if (s.hasTarget && !s.target) {
      release(i);
      continue;
    }
    if (s.playing) advance(i, s.unscaled ? unscaled : scaled);
  }
}

void Tweens::advance(uint32_t index, float dt) {
  // This reference stays in use across callbacks that may create tweens, so the store has to keep
  // existing slots in place when it grows.
  Slot& s = slots_[index];
  if (s.delayLeft > 0.f) {
    // With 0.010 left and a step of 0.016, delayLeft becomes -0.006 and the tween itself advances
    // by 0.006.
    s.delayLeft -= dt;
    if (s.delayLeft > 0.f) return;
    dt = -s.delayLeft;  // the rest of the frame goes into the tween
    s.delayLeft = 0.f;
  }
  // Startup comes after the delay, so the start value is the one in force when the delay ends.
  if (!s.started && !startup(index)) return;

  bool done = false;
  if (s.duration <= 0.f) {
    // Nothing to interpolate: completes at its first step, loops or not.
    s.loop = s.loops < 0 ? s.loop : s.loops - 1;
    done = true;
  } else {
    s.position += dt;
    if (s.position >= s.duration) {
      // For a duration of 1 and position 2.3 in loop 0, wraps is 2. With 2 loops the tween is
      // done; with 5 it goes on in loop 2 at about 0.3.
      const double wraps = std::floor(static_cast<double>(s.position) / s.duration);
      if (s.loops >= 0 && wraps >= static_cast<double>(s.loops - s.loop)) {
        s.loop = s.loops - 1;
        // Stays at the full duration rather than wrapping to 0, so that valueAt gives the exact
        // end of the last loop.
        s.position = s.duration;
        done = true;
      } else {
        s.loop += static_cast<int>(wraps);
        s.position = std::fmod(s.position, s.duration);
      }
    }
  }
  // Apply and runUpdate return false when the tween died during the call, and the slot must then
  // be left alone.
  if (!apply(index, valueAt(s, s.loop, s.position))) return;
  if (!runUpdate(index)) return;
  if (done) finish(index);
}

bool Tweens::startup(uint32_t index) {
  Slot& s = slots_[index];
  const uint32_t generation = s.generation;
  // Set before the getter runs, so that completing the tween from inside the getter does not call
  // startup again.
  s.started = true;
  Transform* t = s.transform;
  switch (s.mode) {
    case TweenMode::Call: break;
    case TweenMode::Value:
      if (!s.fixedStart) {
        glm::vec4 v{0.f};
        if (!guarded("getter", [&] { v = s.getter(); })) {
          release(index);
          return false;
        }
        // The getter may have killed this tween; its result is then dropped.
        if (s.generation != generation) return false;
        s.start = v;
      }
      break;
    case TweenMode::LocalMove:
    case TweenMode::PunchPosition: s.start = glm::vec4(t->localPosition(), 0.f); break;
    case TweenMode::LocalMoveAxis: s.start = glm::vec4(t->localPosition()[s.axis], 0.f, 0.f, 0.f); break;
    case TweenMode::Move: s.start = glm::vec4(t->position(), 0.f); break;
    case TweenMode::LocalScale:
    case TweenMode::PunchScale: s.start = glm::vec4(t->localScale(), 0.f); break;
    case TweenMode::LocalEuler: s.start = glm::vec4(t->localEulerAngles(), 0.f); break;
    case TweenMode::Euler: s.start = glm::vec4(t->eulerAngles(), 0.f); break;
    case TweenMode::RotateAdd:
      // This mode interpolates the angle turned so far, from zero to the requested turn, and never
      // reads the rotation.
      s.start = glm::vec4(0.f);
      s.applied = glm::vec4(0.f);
      break;
  }
  // A punch's end holds its strength; it always comes back to the start.
  s.change = isPunch(s.mode) ? s.end : s.end - s.start;
  return true;
}

glm::vec4 Tweens::valueAt(const Slot& s, int loop, float position) const {
  // A zero duration counts as fully played, which also avoids dividing by zero.
  const float t = s.duration > 0.f ? std::clamp(position / s.duration, 0.f, 1.f) : 1.f;
  // Odd loops mirror the time before easing: in loop 1 at t = 0.25 the curve is read at 0.75.
  const bool backwards = s.loopType == LoopType::Yoyo && (loop & 1) != 0;
  const float p = ease(s.ease, backwards ? 1.f - t : t);
  // Returns before the incremental offset, so a punch swings about the same start in later loops.
  if (isPunch(s.mode)) return s.start + s.change * punchOffset(p, s.swings, s.elasticity);
  glm::vec4 v = s.start + s.change * p;
  // With start 0 and change 10, loop 2 at p = 0.5 gives 5 + 20 = 25.
  if (s.loopType == LoopType::Incremental) v += s.change * static_cast<float>(loop);
  return v;
}

bool Tweens::apply(uint32_t index, glm::vec4 v) {
  Slot& s = slots_[index];
  // Remembered because a setter may kill the tween; the comparison at the end reports that to the
  // caller.
  const uint32_t generation = s.generation;
  Transform* t = s.transform;
  const glm::vec3 v3(v);
  switch (s.mode) {
    case TweenMode::Call: break;
    case TweenMode::Value:
      if (!guarded("setter", [&] { s.setter(v); })) {
        // Does nothing if the setter killed the tween before it threw, as release ignores a slot
        // that is not active.
        release(index);
        return false;
      }
      break;
    case TweenMode::LocalMove:
    case TweenMode::PunchPosition: t->setLocalPosition(v3); break;
    case TweenMode::LocalMoveAxis: {
      // The position is read afresh at each step, so changes made elsewhere to the other two axes
      // are kept.
      glm::vec3 p = t->localPosition();
      p[s.axis] = v.x;
      t->setLocalPosition(p);
      break;
    }
    case TweenMode::Move: t->setPosition(v3); break;
    case TweenMode::LocalScale:
    case TweenMode::PunchScale: t->setLocalScale(v3); break;
    case TweenMode::LocalEuler: t->setLocalEulerAngles(v3); break;
    case TweenMode::Euler: t->setEulerAngles(v3); break;
    case TweenMode::RotateAdd:
      // Only the difference is turned: with 30 degrees applied and 45 due, this step adds 15. When
      // a loop restarts or plays backwards the difference is negative and turns the object back.
      t->rotate(glm::vec3(v - s.applied), Space::Self);
      s.applied = v;
      break;
  }
  return s.generation == generation;
}

bool Tweens::runUpdate(uint32_t index) {
  Slot& s = slots_[index];
  if (!s.onUpdate) return true;
  const uint32_t generation = s.generation;
  // Called from a local so that the callback may replace itself or kill its tween.
  TweenCallback fn = std::move(s.onUpdate);
  // The slot's onUpdate is empty during this call, so completing the tween from inside does not
  // re-enter the same callback.
  const bool ok = guarded("update callback", fn);
  if (s.generation != generation) return false;
  // Put back only if the callback did not install another one meanwhile.
  if (!s.onUpdate) s.onUpdate = std::move(fn);
  if (!ok) {
    release(index);
    return false;
  }
  return true;
}

void Tweens::finish(uint32_t index) {
  // The callback is taken out and the slot released before the call, so the handle is already dead
  // when user code runs. An exception is just logged, as nothing is left to drop.
  TweenCallback fn = std::move(slots_[index].onComplete);
  release(index);
  if (fn) guarded("completion callback", fn);
}

void Tweens::complete(uint32_t index) {
  Slot& s = slots_[index];
  if (s.hasTarget && !s.target) {
    release(index);
    return;
  }
  // A tween completed during its delay has no start or change yet, and valueAt needs both.
  if (!s.started && !startup(index)) return;
  s.delayLeft = 0.f;
  // A Yoyo tween with 4 loops goes to loop 3, which plays backwards, and so ends on its start
  // value. An endless tween keeps its current loop.
  if (s.loops >= 0) s.loop = s.loops - 1;
  s.position = s.duration;
  if (!apply(index, valueAt(s, s.loop, s.position))) return;
  if (!runUpdate(index)) return;
  finish(index);
}

void Tweens::restart(uint32_t index, bool includeDelay) {
  Slot& s = slots_[index];
  if (s.hasTarget && !s.target) {
    release(index);
    return;
  }
  s.loop = 0;
  s.position = 0.f;
  s.delayLeft = includeDelay ? s.delay : 0.f;
  s.playing = true;
  // The start value read earlier is used again, since started stays set. A tween that has not
  // begun writes nothing here and reads its start later as usual.
  if (s.started) apply(index, valueAt(s, 0, 0.f));
}

// ---- Creation -------------------------------------------------------------------------------

Tween Tweens::makeValue(detail::ValueGetter getter, detail::ValueSetter setter, glm::vec4 end, float duration) {
  Tweens* self = instanceFor("tween");
  // The caller gets a dead handle, so chained setters do nothing.
  if (!self) return {};
  Tween h = self->allocate(TweenMode::Value, duration);
  Slot& s = self->slots_[h.index_];
  s.getter = std::move(getter);
  s.setter = std::move(setter);
  s.end = end;
  return h;
}

Tween Tweens::makeFixed(detail::ValueSetter setter, glm::vec4 from, glm::vec4 to, float duration) {
  Tweens* self = instanceFor("tween");
  if (!self) return {};
  Tween h = self->allocate(TweenMode::Value, duration);
  Slot& s = self->slots_[h.index_];
  s.setter = std::move(setter);
  // Keeps startup from calling the getter, which is empty for these tweens.
  s.fixedStart = true;
  s.start = from;
  s.end = to;
  return h;
}

Tween Tweens::makeTransform(TweenMode mode, Transform& t, glm::vec4 end, float duration) {
  Tweens* self = instanceFor("transform tween");
  if (!self) return {};
  Tween h = self->allocate(mode, duration);
  Slot& s = self->slots_[h.index_];
  s.transform = &t;
  // The raw transform pointer is usable only while this object lives, so tick, complete and
  // restart test the target before using it.
  s.target = Ref<Entity>(&t.gameObject());
  s.hasTarget = true;
  s.end = end;
  return h;
}

Tween Tweens::delayedCall(float seconds, TweenCallback fn, bool ignoreTimeScale) {
  Tweens* self = instanceFor("delayed call");
  if (!self) return {};
  // The wait is the tween's duration, not its delay, so elapsed counts it and completion makes the
  // call. Zero or negative seconds fire at the first step.
  Tween h = self->allocate(TweenMode::Call, seconds);
  Slot& s = self->slots_[h.index_];
  s.onComplete = std::move(fn);
  s.unscaled = ignoreTimeScale;
  s.ease = Ease::Linear;
  return h;
}

// ---- Control --------------------------------------------------------------------------------

template <class Match>
int Tweens::killWhere(Match match, bool complete) {
  BusyScope busy(*this);
  // Tweens made by completion callbacks during this pass are not part of it.
  const uint64_t bornBefore = nextBirth_;
  int count = 0;
  // Slots added while callbacks run lie beyond n, and the birth test rules out new tweens placed
  // in reused slots.
  const uint32_t n = slots_.size();
  for (uint32_t i = 0; i < n; ++i) {
    const Slot& s = slots_[i];
    // A match already killed by an earlier completion callback is no longer active here, so it is
    // neither completed nor counted.
    if (s.state != TweenState::Active || s.birth >= bornBefore || !match(s)) continue;
    ++count;
    if (complete)
      this->complete(i);
    else
      release(i);
  }
  return count;
}

template <class Match>
int Tweens::setPlayingWhere(Match match, bool playing) {
  int count = 0;
  // No user code runs in this loop, so it needs neither a BusyScope nor a birth limit.
  for (uint32_t i = 0; i < slots_.size(); ++i) {
    Slot& s = slots_[i];
    if (s.state != TweenState::Active || !match(s)) continue;
    s.playing = playing;
    ++count;
  }
  return count;
}

namespace {
auto byNumber(int64_t id) {
  // The kind is compared too, because a number could equal the hash of some name.
  return [id](const detail::TweenSlot& s) { return s.idKind == IdKind::Number && s.id == id; };
}
auto byName(std::string_view name) {
  // The name is hashed once, when the filter is made, so the filter keeps no view of the caller's
  // string.
  return [id = tweenNameId(name)](const detail::TweenSlot& s) { return s.idKind == IdKind::Name && s.id == id; };
}
}  // namespace

int Tweens::kill(int64_t id, bool complete) {
  Tweens* self = current_;
  return self ? self->killWhere(byNumber(id), complete) : 0;
}

int Tweens::kill(std::string_view name, bool complete) {
  Tweens* self = current_;
  return self ? self->killWhere(byName(name), complete) : 0;
}

int Tweens::killTarget(const Entity* target, bool complete) {
  Tweens* self = current_;
  if (!self || !target) return 0;
  return self->killWhere([target](const Slot& s) { return s.hasTarget && s.target.get() == target; }, complete);
}

int Tweens::killAll(bool complete) {
  Tweens* self = current_;
  return self ? self->killWhere([](const Slot&) { return true; }, complete) : 0;
}

// The count includes matching tweens that were already paused.
int Tweens::pause(int64_t id) { return current_ ? current_->setPlayingWhere(byNumber(id), false) : 0; }
int Tweens::pause(std::string_view name) { return current_ ? current_->setPlayingWhere(byName(name), false) : 0; }
int Tweens::play(int64_t id) { return current_ ? current_->setPlayingWhere(byNumber(id), true) : 0; }
int Tweens::play(std::string_view name) { return current_ ? current_->setPlayingWhere(byName(name), true) : 0; }

template <class Match>
bool Tweens::anyActive(Match match, bool alsoPlaying) const {
  for (uint32_t i = 0; i < slots_.size(); ++i) {
    const Slot& s = slots_[i];
    if (s.state == TweenState::Active && match(s) && (!alsoPlaying || s.playing)) return true;
  }
  return false;
}

bool Tweens::isTweening(int64_t id, bool alsoPlaying) {
  return current_ && current_->anyActive(byNumber(id), alsoPlaying);
}

bool Tweens::isTweening(std::string_view name, bool alsoPlaying) {
  return current_ && current_->anyActive(byName(name), alsoPlaying);
}

// Falls as soon as a tween is released, so slots still waiting to be recycled are not counted.
int Tweens::activeCount() { return current_ ? current_->active_ : 0; }

}  // namespace eng
