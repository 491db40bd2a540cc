#pragma once

#include <string>

#include "bridges/local/JsonLinesFile.h"

namespace Halvorin {

// Stands in for the crash-report log: every line is one line of "crashlog.jsonl" in the data
// folder and one "log" line (at info level) of the headless trace.
class LocalCrashlytics {
public:
    static constexpr const char* FileName = "crashlog.jsonl";

    explicit LocalCrashlytics(const std::string& dataDir);

    void SetReportUncaughtExceptionsAsFatal(bool fatal);
    bool ReportUncaughtExceptionsAsFatal() const { return _fatal; }
    void Log(const std::string& message);

    const std::string& Path() const { return _file.Path(); }

private:
    JsonLinesFile _file;
    bool _fatal = false;
};

}  // namespace Halvorin
