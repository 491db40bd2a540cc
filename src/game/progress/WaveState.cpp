/*
 * Gives a wave state's name as text, with "Unknown" for a value outside the enumeration.
 */
#include "game/progress/WaveState.h"

namespace App {

std::string_view WaveStateName(WaveState state) {
    switch (state) {
        case WaveState::Waiting:
            return "Waiting";
        case WaveState::Playing:
            return "Playing";
    }
    return "Unknown";
}

}  // namespace App
