#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

// A fresh folder under the system's temporary folder for the life of a test, removed with
// everything in it. mkdtemp makes the name unique (and the folder private to this user), so
// test cases that CTest runs side by side never share one.
class TempFolder {
public:
    explicit TempFolder(const std::string& prefix = "velmora") {
        std::string pattern =
            (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("cannot make a temporary folder " + pattern);
        _path = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return _path; }
    std::string string() const { return _path.string(); }
    std::filesystem::path operator/(const std::filesystem::path& relative) const {
        return _path / relative;
    }

    // Writes a file (making its folders) and answers its full path.
    std::filesystem::path Write(const std::filesystem::path& relative,
                                const std::string& content) const {
        const std::filesystem::path file = _path / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << content;
        return file;
    }

private:
    std::filesystem::path _path;
};
