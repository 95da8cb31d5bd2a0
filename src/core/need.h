#pragma once
// What a caller cannot do its work without. Null here is a wiring fault, not a state of the game:
// a debug build stops on the spot, naming what is missing and where it was needed; a release
// build logs one error and hands back null, so the caller still guards.
//
//   if (SceneManager* scenes = KELU_NEED(SceneManager)) scenes->CloseScene(id());
//   if (Text* label = KELU_REQUIRE(coinText, "UIGlobal.coinText")) label->text = "0";
//
// Keep the plain `if (T* t = KELU_NEED(T))` where absence is a real state: a service asked for
// while the app shuts down (Instance is null then by design), or one that is not ready yet.
#include <string_view>

namespace Kelu {

// Called with the missing type or field and the call site.
using MissingWireHandler = void (*)(std::string_view what, const char* file, int line);

// Tests put their own handler in place of the default; nullptr restores it.
void SetMissingWireHandler(MissingWireHandler handler);
void ReportMissingWire(std::string_view what, const char* file, int line);

template <class T>
T* Require(T* found, std::string_view what, const char* file, int line) {
  if (!found) ReportMissingWire(what, file, line);
  return found;
}

}  // namespace Kelu

#define KELU_NEED(T) ::Kelu::Require(T::Instance(), #T, __FILE__, __LINE__)
#define KELU_REQUIRE(ptr, what) ::Kelu::Require((ptr), (what), __FILE__, __LINE__)
