#pragma once
// Size of the surface the game is drawn to, in pixels. The host (or the renderer, when its
// target changes) keeps it current; headless runs keep the portrait default.
namespace eng {

class Screen {
 public:
  static constexpr int kDefaultWidth = 540;
  static constexpr int kDefaultHeight = 960;

  static int width() { return width_; }
  static int height() { return height_; }
  static float aspect() { return height_ > 0 ? static_cast<float>(width_) / static_cast<float>(height_) : 1.f; }
  static void setSize(int width, int height) {
    width_ = width > 0 ? width : 1;
    height_ = height > 0 ? height : 1;
  }

 private:
  static inline int width_ = kDefaultWidth;
  static inline int height_ = kDefaultHeight;
};

}  // namespace eng
