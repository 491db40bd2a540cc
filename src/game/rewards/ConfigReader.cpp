/*
 * Joins the problems found in one settings text into a single logged error; an empty list logs
 * nothing.
 */
#include "game/rewards/ConfigReader.h"

namespace App {

void ConfigReader::Report(const std::vector<std::string>& problems) {
    if (problems.empty()) return;
    std::string message = problems.front();
    for (std::size_t i = 1; i < problems.size(); ++i)
        message += "; " + problems[i];
    Engine::Log::Error(message + " (those members are left out)");
}

}  // namespace App
