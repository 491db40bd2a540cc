/*
 * Content names for AnimParameter; the numbers must match the enum.
 */
#include "game/battle/enemies/AnimParameter.h"

namespace App {

std::vector<Engine::EnumName> EnumNames(AnimParameter) {
    return {{"WaitASecond", 0}, {"SetBool", 1}, {"SetTrigger", 2}};
}

}  // namespace App
