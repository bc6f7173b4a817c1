/*
 * Claims a new directory on construction, writes files below it on request and deletes the whole
 * tree on destruction.
 */
#include "support/TempDir.hpp"

#include <atomic>
#include <fstream>
#include <random>
#include <stdexcept>
#include <unistd.h>

namespace testsupport {

TempDir::TempDir() {
    static std::atomic<int> counter{0};
    std::random_device rd;
    const auto base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto p = base / ("farmstand-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) +
                         "-" + std::to_string(rd() % 100000));
        std::error_code ec;
        // True only for a newly made directory, so an existing name or an error leads to another
        // try.
        if (std::filesystem::create_directories(p, ec)) {
            _path = p;
            return;
        }
    }
    throw std::runtime_error("cannot make a temporary directory");
}

TempDir::~TempDir() {
    std::error_code ec;
    // With the error_code, a failed removal does not throw out of the destructor.
    std::filesystem::remove_all(_path, ec);
}

void TempDir::Write(const std::string& relative, const std::string& text) const {
    const auto p = _path / relative;
    std::filesystem::create_directories(p.parent_path());
    // Replaces any earlier content of the same file.
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << text;
}

} // namespace testsupport
