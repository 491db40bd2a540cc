#pragma once

#include "Options.h"

// Runs the game as the options say (help and version are handled before) and answers the exit
// code: 0 clean, 1 content problems, 2 a bad flag value, an unreadable file or no display.
int Run(const Options& options);
