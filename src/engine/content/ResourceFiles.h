#pragma once

#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

// Where content files live on disk. Content names files by resource path without an extension
// ("Audio/tap", "Sprites/ship"); the loaders of each kind try the extensions they read.
class ResourceFiles {
public:
    // "resources" (relative to the working folder) until main or a test sets it.
    static void SetRoot(std::string directory);
    static const std::string& Root();

    // The full file name of the first "<root>/<path><ext>" that exists, or "" when none does.
    static std::string Find(std::string_view path, std::initializer_list<std::string_view> exts);
};

// The whole content of a file, or nothing when it cannot be opened or read.
std::optional<std::string> ReadFileText(const std::filesystem::path& file);

}  // namespace Engine
