#include "framework/CmdReceiver/Message.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

namespace Halvorin::Extension::CmdReceiver {

namespace {

std::string Quoted(std::string_view text) {
    return nlohmann::json(std::string(text))
        .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

[[noreturn]] void Fail(std::string_view text, const std::string& reason) {
    throw std::runtime_error("Cannot read the command " + Quoted(text) + ": " + reason);
}

}  // namespace

Message Message::FromJson(std::string_view text) {
    nlohmann::json json;
    try {
        json = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        Fail(text, e.what());
    }
    if (!json.is_object()) Fail(text, "it is not a JSON object");
    const auto cmd = json.find("cmd");
    if (cmd == json.end() || !cmd->is_string()) Fail(text, "\"cmd\" is missing or not a string");
    Message message{cmd->get<std::string>(), ""};
    if (const auto data = json.find("data"); data != json.end() && !data->is_null()) {
        if (!data->is_string()) Fail(text, "\"data\" is not a string");
        message.Data = data->get<std::string>();
    }
    return message;
}

std::string Message::ToJson() const {
    return nlohmann::json{{"cmd", Cmd}, {"data", Data}}.dump(
        -1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace Halvorin::Extension::CmdReceiver
