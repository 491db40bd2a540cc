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

// The whole content of a regular file, or nothing when there is none, it cannot be read, or the
// path names something else (a folder, a FIFO, a device: opening one could block or never end).
// `why`, when given, is set to the reason: "it does not exist", "it is a folder, not a file"...
std::optional<std::string> ReadFileText(const std::filesystem::path& file,
                                        std::string* why = nullptr);

// What kind of thing is at the path, for messages: "a folder", "a FIFO", "a device"... or "" for
// a regular file or nothing at all.
std::string NonFileKind(const std::filesystem::path& path);

}  // namespace Engine
