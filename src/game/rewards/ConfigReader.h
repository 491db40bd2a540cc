#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/content/Fields.h"
#include "engine/content/Resources.h"
#include "engine/core/Log.h"

namespace App {

// Reads reward settings in the engine's JSON form (members named as the fields, enumerations
// as integers or names) into a record. All problems of one text make one error naming where
// the text came from, followed by `otherwise` (what the game does instead); members that could
// not be read keep the record's values.
class ConfigReader {
public:
    // False (and the record untouched) when the text is not a JSON object at all.
    template <class T>
    static bool ReadText(std::string_view text, std::string_view origin, T& record,
                         std::string_view otherwise) {
        std::string why;
        const auto json = Engine::ParseJson(text, origin, &why);
        if (!json) {
            Engine::Log::Error(why + "; " + std::string(otherwise));
            return false;
        }
        if (!json->is_object()) {
            Engine::Log::Error(std::string(origin) + ": expected a JSON object, got " +
                               Engine::JsonKind(*json) + "; " + std::string(otherwise));
            return false;
        }
        T read = record;
        Report(Engine::ReadRecord(*json, read, origin));
        record = std::move(read);
        return true;
    }

    // The same from a text resource; a missing one is an error too.
    template <class T>
    static bool ReadResource(std::string_view path, T& record, std::string_view otherwise) {
        const auto text = Engine::Resources::LoadText(path);
        if (!text) {
            Engine::Log::Error("Can't read the text resource " + std::string(path) + "; " +
                               std::string(otherwise));
            return false;
        }
        return ReadText(*text, path, record, otherwise);
    }

private:
    // Bad members are left out; the rest of the text is used.
    static void Report(const std::vector<std::string>& problems);
};

}  // namespace App
