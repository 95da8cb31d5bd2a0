/*
 * Paints the backdrop by writing two colours into the vertices of a single quad. Setters and fades
 * only change color0 and color1, then go through CreateOrGetBackgroundObject, which builds the
 * object on first use, refills the mesh and fits it to the camera.
 */
#include "gameplay/gradient_background.h"

#include "core/layers.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh_builders.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/object.h"
#include "platform/tween/tweens.h"

namespace Kelu {

void GradientBackground::SetGradient(const eng::Gradient& g) {
  gradient = g;
  color0 = g.evaluate(0.f);
  color1 = g.evaluate(1.f);
  CreateOrGetBackgroundObject();
}

// Leaves the stored gradient as it is, so the next onEnable brings that gradient's colours back.
void GradientBackground::SetGradientColor(eng::Color c0, eng::Color c1) {
  color0 = c0;
  color1 = c1;
  CreateOrGetBackgroundObject();
}

void GradientBackground::FadeTo(const eng::Gradient& g) {
  // Starts from the colours on show now, so a fade begun halfway through another does not jump. At
  // t = 0.25 the result is a quarter end colour and three quarters start colour.
  const eng::Color start0 = color0, start1 = color1;
  const eng::Color end0 = g.evaluate(0.f), end1 = g.evaluate(1.f);
  eng::Ref<GradientBackground> self(this);
  eng::Tweens::value(0.f, 1.f, 1.f, [self, start0, start1, end0, end1](float t) {
    if (!self) return;
    self->color0 = end0 * t + start0 * (1.f - t);
    self->color1 = end1 * t + start1 * (1.f - t);
    self->CreateOrGetBackgroundObject();
  }).setTarget(eng::Ref<eng::Entity>(this));
}

eng::Object* GradientBackground::CreateGradientObject(float distance) {
  eng::Object* o = eng::Object::create("GradientBackgroundObject", &gameObject());
  o->transform().setLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
  o->transform().setLocalPosition({0.f, 0.f, distance});
  o->setLayer(Layers::Background);
  renderer = o->addComponent<eng::MeshRenderer>();
  CreateMeshRenderer(o);
  return o;
}

// A null argument means the component's own object. An existing renderer is reused, as happens
// when CreateGradientObject has just added one.
void GradientBackground::CreateMeshRenderer(eng::Object* t) {
  eng::Object* target = t ? t : &gameObject();
  auto* r = target->getComponent<eng::MeshRenderer>();
  if (!r) r = target->addComponent<eng::MeshRenderer>();
  auto material = eng::Material::create(eng::ShaderKind::Unlit, eng::colors::white);
  material->setCull(eng::CullMode::Off);
  material->setRenderQueue(eng::render_queue::kBackground);
  r->setSharedMaterial(std::move(material));
  renderer = r;
}

void GradientBackground::CreateOrGetBackgroundObject() {
  if (!bgObj) bgObj = CreateGradientObject(100.f);
  eng::MeshData quad;
  const glm::vec3 n(0.f, 0.f, -1.f);
  // The lower two corners take color0 and the upper two color1, so the blend runs from bottom to
  // top.
  quad.addVertex({-0.5f, -0.5f, 0.f}, n, color0);
  quad.addVertex({0.5f, -0.5f, 0.f}, n, color0);
  quad.addVertex({0.5f, 0.5f, 0.f}, n, color1);
  quad.addVertex({-0.5f, 0.5f, 0.f}, n, color1);
  quad.addTriangle(0, 2, 1);
  quad.addTriangle(0, 3, 2);
  // The mesh is refilled in place after the first call, so a fade does not create a new one at
  // each step.
  if (!mesh)
    mesh = quad.toMesh("GradientBackground");
  else
    quad.applyTo(*mesh);
  if (renderer) renderer->setSharedMesh(mesh);
  if (camera) {
    camera->resetAspect();
    // orthographicSize is half the view's height: size 5 with aspect 0.5 scales the unit quad to 5
    // wide and 10 high.
    const float size = camera->orthographicSize;
    bgObj->transform().setLocalScale({2.f * size * camera->aspect(), 2.f * size, 0.f});
  }
}

}  // namespace Kelu
