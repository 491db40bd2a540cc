#pragma once

#include <string>
#include <string_view>

namespace Engine {

// Collects the problems found while reading authored data. Each one is logged at once as an error
// "<source>: <where>: <what>", so a content author sees the file and the member at fault; the
// reader then goes on with a sensible default.
class DataErrors {
public:
    explicit DataErrors(std::string source) : _source(std::move(source)) {}

    void Add(std::string_view where, std::string_view what);
    int count() const { return _count; }
    const std::string& source() const { return _source; }

private:
    std::string _source;
    int _count = 0;
};

}  // namespace Engine
