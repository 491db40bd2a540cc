#include "engine/content/ResourceFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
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

namespace {
std::string KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return S_ISREG(mode) ? "" : "a special file";
}
}  // namespace

std::string NonFileKind(const std::filesystem::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return "";
    return KindOf(st.st_mode);
}

std::optional<std::string> ReadFileText(const std::filesystem::path& file, std::string* why) {
    auto fail = [why](std::string reason) -> std::optional<std::string> {
        if (why) *why = std::move(reason);
        return std::nullopt;
    };
    // Non-blocking open, then the type of what was opened: a FIFO without a writer must not
    // hold the program, and checking the opened descriptor leaves no gap between check and use.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return fail(errno == ENOENT ? "it does not exist" : std::strerror(errno));
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const std::string kind = ::fstat(fd, &st) == 0 ? KindOf(st.st_mode) : std::strerror(errno);
        ::close(fd);
        return fail("it is " + kind + ", not a file");
    }
    // Read straight into the text, sized as the file is (one more byte shows the end), and
    // grown only for a file that grows while it is read.
    std::string text(static_cast<std::size_t>(st.st_size) + 1, '\0');
    std::size_t used = 0;
    for (;;) {
        if (used == text.size()) text.resize(text.size() * 2);
        const ssize_t got = ::read(fd, text.data() + used, text.size() - used);
        if (got > 0) {
            used += static_cast<std::size_t>(got);
        } else if (got == 0) {
            break;
        } else if (errno != EINTR) {
            const std::string reason = std::strerror(errno);
            ::close(fd);
            return fail(reason);
        }
    }
    ::close(fd);
    text.resize(used);
    return text;
}

}  // namespace Engine
