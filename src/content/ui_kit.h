#pragma once
// Small builders for the game's screens: canvases, labels, pictures and buttons laid out in the
// 1080 x 1920 reference space, in the game's colours and type.
#include <functional>
#include <memory>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/ui/text.h"

namespace eng {
class Button;
class Canvas;
class Object;
class Sprite;
class UiImage;
}  // namespace eng

namespace Kelu::ui {

// Anchor points of the parent's rectangle.
inline constexpr glm::vec2 kTop{0.5f, 1.f}, kBottom{0.5f, 0.f}, kCenter{0.5f, 0.5f};
inline constexpr glm::vec2 kTopLeft{0.f, 1.f}, kTopRight{1.f, 1.f}, kBottomLeft{0.f, 0.f}, kBottomRight{1.f, 0.f};

// The game's palette.
inline constexpr glm::vec4 kWhite{1.f, 1.f, 1.f, 1.f};
inline constexpr glm::vec4 kInk{0.16f, 0.12f, 0.22f, 1.f};
inline constexpr glm::vec4 kShadow{0.f, 0.f, 0.f, 0.35f};
inline constexpr glm::vec4 kGold{1.f, 0.8f, 0.2f, 1.f};
inline constexpr glm::vec4 kGreen{0.3f, 0.82f, 0.42f, 1.f};
inline constexpr glm::vec4 kPink{1.f, 0.38f, 0.55f, 1.f};
inline constexpr glm::vec4 kBlue{0.25f, 0.6f, 1.f, 1.f};

eng::Canvas* MakeCanvas(eng::Object* parent, const std::string& name, int sortOrder);
// An empty node spanning its parent, for grouping.
eng::Object* MakeFullNode(eng::Object* parent, const std::string& name);
eng::Object* MakeNode(eng::Object* parent, const std::string& name, glm::vec2 anchor, glm::vec2 position,
                      glm::vec2 size);
eng::Text* MakeText(eng::Object* parent, const std::string& name, const std::string& text, float fontSize,
                    glm::vec4 color, glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
                    eng::TextAlign align = eng::TextAlign::Center, bool shadow = true);
eng::UiImage* MakeImage(eng::Object* parent, const std::string& name, std::shared_ptr<eng::Sprite> sprite,
                        glm::vec4 color, glm::vec2 anchor, glm::vec2 position, glm::vec2 size);
// A rounded, coloured button with a label (empty label: picture only).
eng::Button* MakeButton(eng::Object* parent, const std::string& name, const std::string& label, glm::vec4 color,
                        glm::vec2 anchor, glm::vec2 position, glm::vec2 size, std::function<void()> onClick);

// Shared pictures, made once per run.
std::shared_ptr<eng::Sprite> RoundedPanel();
std::shared_ptr<eng::Sprite> Disc();
std::shared_ptr<eng::Sprite> White();

}  // namespace Kelu::ui
