#pragma once

#include <memory>
#include <string>

#include "Options.h"
#include "engine/platform/Window.h"

// The game's window as the options ask for it (frame cap, screenshot), or null with `error` set
// to one line: "no display" when there is none to open a window on.
std::unique_ptr<Engine::Window> OpenGameWindow(const Options& options, const std::string& dataDir,
                                               std::string& error);
