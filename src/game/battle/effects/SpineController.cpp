/*
 * Starts a skeleton animation when an animator enters a state, and teaches the state behaviour
 * registry to build this behaviour from JSON. Register stores a factory under the type name; the
 * factory checks every field, then hands over a filled object, or null with the reason in `error`.
 */
#include "game/battle/effects/SpineController.h"

#include <memory>
#include <nlohmann/json.hpp>

#include "engine/anim/SkeletonPlayer.h"
#include "engine/core/GameObject.h"

namespace App {

void SpineController::OnStateEnter(Engine::Animator& animator,
                                   const Engine::AnimatorStateInfo& /*state*/) {
    // An object without a skeleton player is passed over silently.
    if (auto* skeleton = animator.gameObject().GetComponent<Engine::SkeletonPlayer>())
        skeleton->SetAnimation(0, _animationName, _loop);
}

void SpineController::Register() {
    if (Engine::StateBehaviour::IsRegistered("SpineController")) return;
    Engine::StateBehaviour::Register(
        "SpineController",
        [](const nlohmann::json& fields, std::string& error) -> std::unique_ptr<StateBehaviour> {
            auto behaviour = std::make_unique<SpineController>();
            for (const auto& [name, value] : fields.items()) {
                // "type" selects the behaviour and is not one of its fields.
                if (name == "type") continue;
                if (name == "_animationName" && value.is_string()) {
                    behaviour->_animationName = value.get<std::string>();
                } else if (name == "_loop" && value.is_boolean()) {
                    behaviour->_loop = value.get<bool>();
                } else {
                    // One bad field rejects the whole behaviour, so a misspelt name or a "_loop"
                    // given as 1 is reported instead of leaving the default in place.
                    error =
                        "SpineController: field \"" + name +
                        "\" is unknown or not of its type (_animationName: string, _loop: bool)";
                    return nullptr;
                }
            }
            // An empty string counts as missing too. "_loop" may be left out and then stays true.
            if (behaviour->_animationName.empty()) {
                error = "SpineController: \"_animationName\" is missing";
                return nullptr;
            }
            return behaviour;
        });
}

}  // namespace App
