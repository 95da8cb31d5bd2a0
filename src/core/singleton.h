#pragma once
// Base of every long-lived service component: one instance per class, found in the loaded scenes
// or created on first use on an object that survives scene loads.
#include <cstdint>
#include <mutex>
#include <string>

#include "platform/base/log.h"
#include "platform/base/type_name.h"
#include "platform/scene/find.h"
#include "platform/scene/object.h"
#include "platform/scene/runtime.h"

namespace Kelu {

template <class T>
class Singleton : public eng::Component {
 public:
  // The service, or null once it is shutting down (its component was destroyed or the app quits).
  static T* Instance() {
    eng::Runtime* rt = eng::Runtime::currentOrNull();
    if (!rt) return nullptr;
    ResetIfNewRun(*rt);
    if (m_ShuttingDown || rt->quitRequested() || (m_Found && !m_Instance)) {
      m_ShuttingDown = true;
      eng::log::warning("[Singleton] Instance '" + eng::typeName<T>() + "' already destroyed. Returning null.");
      return nullptr;
    }
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    if (!m_Instance) m_Instance = eng::findObjectOfType<T>();
    if (!m_Instance) {
      eng::Object* object = eng::Object::create(eng::typeName<T>() + " (Singleton)");
      object->dontDestroyOnLoad();
      // Set before the component's own creation code runs, so that code may reach Instance.
      T* created = object->addComponent<T>();
      m_Instance = created;
    }
    m_Found = true;
    return m_Instance.get();
  }

  // Whether the service exists right now, without creating it (subscribers check this while the
  // app shuts down).
  static bool Exists() {
    eng::Runtime* rt = eng::Runtime::currentOrNull();
    if (!rt) return false;
    ResetIfNewRun(*rt);
    return !m_ShuttingDown && m_Instance;
  }

  void onApplicationQuit() override { m_ShuttingDown = true; }
  void onDestroy() override {
    if (m_Instance.get() == this || !m_Instance) m_ShuttingDown = true;
  }

 protected:
  Singleton() = default;

 private:
  // Class-wide state belongs to one run of the engine; a new runtime (a new test) starts afresh.
  static void ResetIfNewRun(eng::Runtime& rt) {
    if (m_RunSerial == rt.serial()) return;
    m_RunSerial = rt.serial();
    m_ShuttingDown = false;
    m_Found = false;
    m_Instance.reset();
  }

  static inline bool m_ShuttingDown = false;
  static inline std::recursive_mutex m_Lock;
  static inline eng::Ref<T> m_Instance;
  static inline bool m_Found = false;
  static inline uint64_t m_RunSerial = 0;
};

}  // namespace Kelu
