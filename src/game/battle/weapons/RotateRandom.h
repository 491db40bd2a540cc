#pragma once

#include "game/battle/weapons/RotateBase.h"

namespace App {

// A spinner authored on its own (usually with a random speed).
class RotateRandom : public RotateBase {};

}  // namespace App
