/*
 * Converts commands between their JSON text and the Message struct. FromJson checks step by step
 * and throws at the first thing that does not fit, so a caller gets either a complete Message or
 * an exception.
 */
#include "framework/CmdReceiver/Message.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/core/Json.h"

namespace Halvorin::Extension::CmdReceiver {

namespace {

[[noreturn]] void Fail(std::string_view text, const std::string& reason) {
    throw std::runtime_error("Cannot read the command " + Engine::QuoteText(text) + ": " + reason);
}

}  // namespace

Message Message::FromJson(std::string_view text) {
    std::string error;
    auto parsed = Engine::ParseJson(text, "command", &error);
    if (!parsed) throw std::runtime_error("Cannot read the " + error);
    const nlohmann::json& json = *parsed;
    if (!json.is_object()) Fail(text, "it is not a JSON object");
    const auto cmd = json.find("cmd");
    if (cmd == json.end() || !cmd->is_string()) Fail(text, "\"cmd\" is missing or not a string");
    Message message{cmd->get<std::string>(), ""};
    // An absent or null "data" keeps the "" set above. A number is refused, not converted:
    // "data":"500" passes, "data":500 fails.
    if (const auto data = json.find("data"); data != json.end() && !data->is_null()) {
        if (!data->is_string()) Fail(text, "\"data\" is not a string");
        message.Data = data->get<std::string>();
    }
    return message;
}

std::string Message::ToJson() const {
    // Indent -1 keeps the text on one line, and the replace handler puts U+FFFD for invalid UTF-8
    // where dump would otherwise throw.
    return nlohmann::json{{"cmd", Cmd}, {"data", Data}}.dump(
        -1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace Halvorin::Extension::CmdReceiver
