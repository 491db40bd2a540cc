/*
 * Writes each message to the JSON lines file first and then to the trace; the fatal setting is
 * only stored for its getter and does not affect logging.
 */
#include "bridges/firebase/LocalCrashlytics.h"

#include "engine/core/Trace.h"

namespace Halvorin {

LocalCrashlytics::LocalCrashlytics(const std::string& dataDir) : _file(dataDir, FileName) {}

void LocalCrashlytics::SetReportUncaughtExceptionsAsFatal(bool fatal) {
    _fatal = fatal;
}

void LocalCrashlytics::Log(const std::string& message) {
    _file.Append({{"message", message}});
    Engine::Trace::Write("log", "info", {{"backend", "crashlog"}, {"message", message}});
}

}  // namespace Halvorin
