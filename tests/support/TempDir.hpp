#pragma once
// A fresh directory under the system's temporary directory, removed again
// when the test ends.
#include <filesystem>
#include <string>

namespace testsupport {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& Path() const { return _path; }
    std::string Str() const { return _path.string(); }
    // Writes `text` to a file below the directory, making folders as needed.
    void Write(const std::string& relative, const std::string& text) const;

private:
    std::filesystem::path _path;
};

} // namespace testsupport
