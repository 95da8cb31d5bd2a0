#pragma once
// The tuning panel as the developer tools show it: a panel at the bottom of the screen with one
// slider row per option and save and load buttons, shown and hidden by `toggleHide`.
namespace eng {
class Object;
class Toggle;
}  // namespace eng

namespace Kelu {

class UITuning;

// The row template: an option's name, a slider and its value.
void BuildTuningRow(eng::Object& root);
// The panel under `parent`; its creation adds the options and loads their stored values.
UITuning* BuildTuningPanel(eng::Object* parent, eng::Toggle* toggleHide);

}  // namespace Kelu
