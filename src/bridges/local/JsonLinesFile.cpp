/*
 * Opens its file on the first Append and keeps it open until destruction or the first write error.
 * The _failed flag makes an error final, which is why it is logged once and later lines are
 * dropped quietly.
 */
#include "bridges/local/JsonLinesFile.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "engine/content/ResourceFiles.h"
#include "engine/core/Log.h"

namespace Halvorin {

JsonLinesFile::JsonLinesFile(const std::string& dataDir, const std::string& fileName) {
    if (!dataDir.empty()) _path = (std::filesystem::path(dataDir) / fileName).string();
}

JsonLinesFile::~JsonLinesFile() {
    if (_file != nullptr) std::fclose(_file);
}

bool JsonLinesFile::Open() {
    if (_file != nullptr) return true;
    if (_path.empty() || _failed) return false;
    // The error code is not checked here: if the folder could not be made, fopen fails below and
    // reports it.
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(_path).parent_path(), ec);
    // Opened only when it is a file: opening a FIFO to append would wait for a reader.
    if (const std::string kind = Engine::NonFileKind(_path); !kind.empty()) {
        _failed = true;
        Engine::Log::Error("Cannot append to '" + _path + "': it is " + kind +
                           ", not a file; its lines are dropped");
        return false;
    }
    _file = std::fopen(_path.c_str(), "a");
    if (_file == nullptr) {
        _failed = true;
        Engine::Log::Error("Cannot append to '" + _path + "' (" + std::strerror(errno) +
                           "); its lines are dropped");
    }
    return _file != nullptr;
}

void JsonLinesFile::Append(const nlohmann::ordered_json& line) {
    if (!Open()) return;
    // An indent of -1 keeps the object on one line, and line breaks inside strings are escaped.
    // Invalid UTF-8 is replaced, where the default handler would throw.
    const std::string text =
        line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
    // The flush is tested too, because fputs may only fill the buffer and a full disk can show up
    // as late as the flush.
    if (std::fputs(text.c_str(), _file) < 0 || std::fflush(_file) != 0) {
        Engine::Log::Error("Cannot append to '" + _path + "' (" + std::strerror(errno) +
                           "); its lines are dropped");
        std::fclose(_file);
        _file = nullptr;
        _failed = true;
    }
}

}  // namespace Halvorin
