#pragma once

#include <cstddef>
#include <string>

namespace Engine {

// Short messages the device shows over whatever runs, as a phone shows a notification that
// arrives: the window draws the oldest one for `Seconds` of its running time, then the next.
// Without a window they only wait in the queue (a headless run has no screen to show them on).
class SystemBanner {
public:
    struct Banner {
        std::string title;
        std::string text;
    };
    static constexpr float Seconds = 4;

    static void Show(std::string title, std::string text);
    // The banner to show now, or null.
    static const Banner* Current();
    // Done with the current one.
    static void Pop();
    static std::size_t Count();
    static void Clear();
};

}  // namespace Engine
