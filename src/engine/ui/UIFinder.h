#pragma once

#include <optional>
#include <string>

#include "engine/core/Math.h"

namespace Engine {

class World;

// What a scripted press aims at (the --input line {"press": ...}).
struct PressQuery {
    // "UIConfirm.OnClickYes" (a button or toggle bound to that handler), else an object's name or
    // its path ("popupConfirm/Panel/BtnYes", or the end of one: "Panel/BtnYes").
    std::string target;
    std::optional<std::string> arg;  // among bound buttons: the one bound with this argument
    std::optional<int> index;        // the n-th match, from 0 (default: the first)
};

// The centre, in screen pixels, of what the query picks among the active UI: active, enabled
// buttons or toggles bound to the handler, or, when none is, active UI objects of that name or
// path.
// Candidates come in the screens' order: canvases from the top one down, and within a canvas
// in hierarchy order (parents first, children in sibling order). None, with `why` set, when
// nothing matches. Whatever covers that point gets the press: this finds, it does not press.
std::optional<Vec2> FindPressPoint(World& world, const PressQuery& query, std::string& why);

}  // namespace Engine
