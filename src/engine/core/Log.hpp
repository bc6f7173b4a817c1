#pragma once
// The engine log: levels, stderr and an optional log file, and a capture that
// tests read.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

class Log {
public:
    static void Write(LogLevel level, std::string_view text);
    static void Debug(std::string_view text) { Write(LogLevel::Debug, text); }
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }

    // Lowest level written to stderr (Info by default).
    static void SetConsoleLevel(LogLevel level);
    // Also append every line to this file; empty closes it.
    static void SetFile(const std::string& path);

    struct Entry {
        LogLevel level;
        std::string text;
    };
    // Everything written since the last ClearCaptured (kept for tests and the console).
    static const std::vector<Entry>& Captured();
    static void ClearCaptured();
    static bool Contains(std::string_view fragment, LogLevel atLeast = LogLevel::Debug);
};

} // namespace engine
