#pragma once

#include <string>
#include <string_view>

namespace Halvorin::Extension::CmdReceiver {

// A command from the device channel: on the wire {"cmd": name, "data": argument}.
struct Message {
    std::string Cmd;
    std::string Data;

    // Throws std::runtime_error naming what is wrong: text that is not JSON, not an object, a
    // missing or non-text "cmd", a non-text "data". An absent or null "data" reads as "".
    static Message FromJson(std::string_view text);
    std::string ToJson() const;
};

}  // namespace Halvorin::Extension::CmdReceiver
