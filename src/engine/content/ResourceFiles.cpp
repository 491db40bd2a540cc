#include "engine/content/ResourceFiles.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace Engine {

namespace {
std::string& RootRef() {
    static std::string root = "resources";
    return root;
}
}  // namespace

void ResourceFiles::SetRoot(std::string directory) {
    while (directory.size() > 1 && directory.back() == '/')
        directory.pop_back();
    RootRef() = std::move(directory);
}

const std::string& ResourceFiles::Root() {
    return RootRef();
}

std::string ResourceFiles::Find(std::string_view path,
                                std::initializer_list<std::string_view> exts) {
    if (path.empty()) return {};
    std::string base = RootRef();
    base += '/';
    base += path;
    for (std::string_view ext : exts) {
        std::string candidate = base + std::string(ext);
        std::error_code ec;
        if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
    }
    return {};
}

std::optional<std::string> ReadFileText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return std::move(text).str();
}

}  // namespace Engine
