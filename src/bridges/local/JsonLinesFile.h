#pragma once

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

namespace Halvorin {

// Appends one JSON object per line to a file in the data folder, flushed line by line so that a
// crash loses at most the line being written. Without a data folder nothing is written. A file
// that cannot be written is reported once; its lines are then dropped.
class JsonLinesFile {
public:
    JsonLinesFile(const std::string& dataDir, const std::string& fileName);
    ~JsonLinesFile();
    JsonLinesFile(const JsonLinesFile&) = delete;
    JsonLinesFile& operator=(const JsonLinesFile&) = delete;

    void Append(const nlohmann::ordered_json& line);

    // Empty without a data folder.
    const std::string& Path() const { return _path; }

private:
    bool Open();

    std::string _path;
    std::FILE* _file = nullptr;
    bool _failed = false;
};

}  // namespace Halvorin
