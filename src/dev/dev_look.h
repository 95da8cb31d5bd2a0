#pragma once
// The developer tools' look: dark panels with white type over them,
// small buttons, tab toggles and sliders, laid out in the canvas's 1080 x 1920 reference space.
#include <functional>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/ui/text.h"

namespace eng {
class Button;
class Object;
class Slider;
class Toggle;
class UiImage;
}  // namespace eng

namespace Kelu::devui {

inline constexpr glm::vec4 kPanel{0.06f, 0.05f, 0.11f, 0.95f};
inline constexpr glm::vec4 kRow{1.f, 1.f, 1.f, 0.08f};
inline constexpr glm::vec4 kButton{0.3f, 0.36f, 0.62f, 1.f};
inline constexpr glm::vec4 kAccent{1.f, 0.8f, 0.2f, 1.f};

// A panel: it takes the touches inside its rectangle and only those.
eng::UiImage* Panel(eng::Object* parent, const std::string& name, glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
                    glm::vec2 pivot = {0.5f, 0.5f});
// A swatch or a highlight: drawn, never touched.
eng::UiImage* Plate(eng::Object* parent, const std::string& name, glm::vec4 color, glm::vec2 anchor, glm::vec2 position,
                    glm::vec2 size);
eng::Text* Label(eng::Object* parent, const std::string& name, const std::string& text, float fontSize,
                 glm::vec2 anchor, glm::vec2 position, glm::vec2 size, eng::TextAlign align = eng::TextAlign::Left);
eng::Button* SmallButton(eng::Object* parent, const std::string& name, const std::string& label, glm::vec2 anchor,
                         glm::vec2 position, glm::vec2 size, std::function<void()> onClick, glm::vec4 color = kButton);
// A toggle drawn as a button with a gold rim while on; it starts off.
eng::Toggle* TabToggle(eng::Object* parent, const std::string& name, const std::string& label, glm::vec2 anchor,
                       glm::vec2 position, glm::vec2 size);
// A horizontal slider over [0, 1]: a track, a gold fill and a round handle.
eng::Slider* Slider(eng::Object* parent, const std::string& name, glm::vec2 anchor, glm::vec2 position, glm::vec2 size);

}  // namespace Kelu::devui
