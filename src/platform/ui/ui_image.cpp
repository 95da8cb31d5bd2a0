/*
 * Turns a sprite and a node rectangle into textured quads and triangles. populate() picks the
 * path: a sliced sprite with a border uses the full rectangle, while filled and simple images
 * first pass through drawRect() to keep the aspect. Without a sprite the white texture and full
 * texture coordinates give a plain colour.
 */
#include "platform/ui/ui_image.h"

#include <algorithm>
#include <array>

namespace eng {
namespace {
constexpr glm::vec4 kFullUv{0.f, 0.f, 1.f, 1.f};

// Texture coordinates of a normalized image point, for uv = (u0, vTop, u1, vBottom).
glm::vec2 uvAt(const glm::vec4& uv, glm::vec2 n) { return {uv.x + (uv.z - uv.x) * n.x, uv.w + (uv.y - uv.w) * n.y}; }
}  // namespace

void UiImage::setFillAmount(float amount) {
  amount = std::clamp(amount, 0.f, 1.f);
  // Compared after clamping, so pushing a full bar from 1 to 1.5 causes no redraw.
  if (amount != fillAmount_) changedLook();
  fillAmount_ = amount;
}

void UiImage::setNativeSize() {
  if (sprite_) rectNode().setSizeDelta(sprite_->size());
}

UiRect UiImage::drawRect(const UiRect& rect) const {
  // These guards also keep the divisions below away from zero.
  if (!preserveAspect_ || !sprite_ || sprite_->height() <= 0 || rect.size.x <= 0.f || rect.size.y <= 0.f) return rect;
  const float spriteRatio = sprite_->size().x / sprite_->size().y;
  const float rectRatio = rect.size.x / rect.size.y;
  // The local origin is the pivot, so min is -pivot * size and the pivot can be read back from the
  // rectangle.
  const glm::vec2 pivot = -rect.min / rect.size;
  UiRect out = rect;
  if (spriteRatio > rectRatio) {
    out.size.y = rect.size.x / spriteRatio;
    out.min.y += (rect.size.y - out.size.y) * pivot.y;
  } else {
    // A square sprite in a 200 x 100 rectangle with min.x -100 (pivot 0.5) becomes 100 wide, and
    // min.x moves by 100 * 0.5 to -50.
    out.size.x = rect.size.y * spriteRatio;
    out.min.x += (rect.size.x - out.size.x) * pivot.x;
  }
  return out;
}

void UiImage::populate(UiMesh& mesh, const UiRect& rect) {
  const TextureId texture = mesh.texture(sprite_ ? &sprite_->texture() : nullptr);
  if (type_ == ImageType::Sliced && sprite_ && sprite_->hasBorder()) {
    populateSliced(mesh, rect, texture);
    return;
  }
  const UiRect r = drawRect(rect);
  if (type_ == ImageType::Filled) {
    populateFilled(mesh, r, texture);
    return;
  }
  mesh.quad(r.min, r.max(), sprite_ ? sprite_->uv() : kFullUv, color(), texture);
}

void UiImage::populateFilled(UiMesh& mesh, const UiRect& r, TextureId texture) {
  const glm::vec4 uv = sprite_ ? sprite_->uv() : kFullUv;
  if (fillMethod_ != FillMethod::Radial360) {
    const UiRect part = linearFillRect(fillMethod_, fillOrigin_, fillAmount_);
    if (part.size.x <= 0.f || part.size.y <= 0.f) return;
    const glm::vec2 t0 = uvAt(uv, part.min), t1 = uvAt(uv, part.max());
    // v grows downwards while the rectangle's y grows upwards, so the top v comes from t1 and the
    // bottom v from t0.
    mesh.quad(r.at(part.min), r.at(part.max()), {t0.x, t1.y, t1.x, t0.y}, color(), texture);
    return;
  }
  std::array<glm::vec2, 7> fan;
  const int n = radialFillFan(fillAmount_, fillOrigin_, fillClockwise_, fan);
  if (n < 3) return;
  std::array<uint32_t, 7> ids;
  for (int i = 0; i < n; ++i) {
    const auto k = static_cast<std::size_t>(i);
    ids[k] = mesh.vertex(r.at(fan[k]), uvAt(uv, fan[k]), color());
  }
  // All triangles share the fan's first point: 5 points give 3 triangles.
  for (std::size_t i = 1; i + 1 < static_cast<std::size_t>(n); ++i) mesh.triangle(ids[0], ids[i], ids[i + 1], texture);
}

void UiImage::populateSliced(UiMesh& mesh, const UiRect& r, TextureId texture) {
  const Sprite& s = *sprite_;
  const glm::vec4 uv = s.uv();
  const glm::vec4 px = s.border();  // left, bottom, right, top
  glm::vec4 b = px / borderScale_;
  // Borders wider than the rectangle shrink together so the corners meet.
  if (b.x + b.z > r.size.x && b.x + b.z > 0.f) {
    // Borders of 30 + 30 in a width of 40 get k = 2/3 and become 20 each. The texture coordinates
    // below still use the unshrunk px, so the corners are squeezed and not cropped.
    const float k = r.size.x / (b.x + b.z);
    b.x *= k;
    b.z *= k;
  }
  if (b.y + b.w > r.size.y && b.y + b.w > 0.f) {
    const float k = r.size.y / (b.y + b.w);
    b.y *= k;
    b.w *= k;
  }
  // Border pixels are divided by the whole texture's size, since uv is measured across the texture
  // and the sprite may cover just a part of it.
  const float tw = static_cast<float>(s.texture().width()), th = static_cast<float>(s.texture().height());
  const glm::vec2 lo = r.min, hi = r.max();
  const std::array<float, 4> xs{lo.x, lo.x + b.x, hi.x - b.z, hi.x};
  const std::array<float, 4> ys{lo.y, lo.y + b.y, hi.y - b.w, hi.y};
  const std::array<float, 4> us{uv.x, uv.x + px.x / tw, uv.z - px.z / tw, uv.z};
  // v runs downwards: the bottom row of the rectangle samples the sprite's bottom edge.
  const std::array<float, 4> vs{uv.w, uv.w - px.y / th, uv.y + px.w / th, uv.y};
  for (std::size_t j = 0; j < 3; ++j) {
    // Skips rows with no height, such as a missing border or a middle squeezed out by its borders.
    if (ys[j + 1] - ys[j] <= 0.f) continue;
    for (std::size_t i = 0; i < 3; ++i) {
      if (xs[i + 1] - xs[i] <= 0.f) continue;
      mesh.quad({xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j + 1], us[i + 1], vs[j]}, color(), texture);
    }
  }
}

}  // namespace eng
