/*
 * Keeps each message in memory and passes it on to stderr and an optional file. The three share
 * one state, built on first use, so even a static initialiser can log. The console level filters
 * stderr alone; the capture and the file get messages of every level.
 */
#include "engine/core/Log.hpp"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>

namespace engine {
namespace {
struct LogState {
    LogLevel consoleLevel = LogLevel::Info;
    std::unique_ptr<std::ofstream> file;
    std::vector<Log::Entry> captured;
};
LogState& State() {
    static LogState s;
    return s;
}
const char* LevelName(LogLevel l) {
    switch (l) {
    case LogLevel::Debug:
        return "debug";
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    }
    return "?";
}
constexpr size_t kMaxCaptured = 20000;
} // namespace

void Log::Write(LogLevel level, std::string_view text) {
    auto& s = State();
    // At 20000 entries the oldest 10000 go in one erase, so the shift is paid once per 10000
    // writes, not on each.
    if (s.captured.size() >= kMaxCaptured)
        s.captured.erase(s.captured.begin(), s.captured.begin() + kMaxCaptured / 2);
    s.captured.push_back({level, std::string(text)});
    if (level >= s.consoleLevel) {
        std::cerr << "[" << LevelName(level) << "] " << text << '\n';
    }
    // A file that failed to open or write is skipped without a word.
    if (s.file && *s.file) {
        *s.file << "[" << LevelName(level) << "] " << text << '\n';
        s.file->flush();
    }
}

void Log::SetConsoleLevel(LogLevel level) {
    State().consoleLevel = level;
}

void Log::SetFile(const std::string& path) {
    auto& s = State();
    // Closes the old file before the next opens, so the same path can be given again.
    s.file.reset();
    if (!path.empty()) s.file = std::make_unique<std::ofstream>(path, std::ios::app);
}

const std::vector<Log::Entry>& Log::Captured() {
    return State().captured;
}
void Log::ClearCaptured() {
    State().captured.clear();
}

bool Log::Contains(std::string_view fragment, LogLevel atLeast) {
    for (const auto& e : State().captured)
        if (e.level >= atLeast && e.text.find(fragment) != std::string::npos) return true;
    return false;
}

} // namespace engine
