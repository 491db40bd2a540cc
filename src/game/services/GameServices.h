#pragma once

namespace App {

// The services the start-up sequence builds and registers, for runs that do not begin with it
// (the program, until the splash scene is there to do it, and tests): the game's event tracking
// over the Firebase analytics manager, the game's remote configuration over the defaults text
// "Json/remote_config_defaults", and the advertising policy over the local ad network. Each is
// built, registered and started only when the shared service locator has none yet.
class GameServices {
public:
    static constexpr const char* kRemoteConfigDefaults = "Json/remote_config_defaults";

    static void ProvideMissing();
};

}  // namespace App
