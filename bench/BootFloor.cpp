// The floor of a boot from process start: a program that does only what any
// start of the game has to do before its first stage, with the same libraries
// linked the same way (the C++ runtime, the JSON library, SQLite):
//
//   - reads every file of the data folder that the boot reads (all of them
//     but the notes and pictures for people) and parses the JSON ones with the
//     same library and document types, on as many threads as the game's
//     preload uses (up to four);
//   - opens the save database and the backend database in the save folder
//     with the same SQLite settings (write-ahead log, full syncs, the save
//     database held exclusively) and makes a table in each when it is new.
//
// Then it exits at once: the boot's figure ends at the stage, not at exit.
//
//   farmstand_boot_floor DATA_DIR SAVE_DIR
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>
#include <sched.h>
#include <sqlite3.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

struct DataFile {
    fs::path path;
    uintmax_t size = 0;
    std::unique_ptr<nlohmann::json> doc;           // scenes, templates, atlases, ad units
    std::unique_ptr<nlohmann::ordered_json> sheet; // the data sheets keep their column order
};

bool ReadByBoot(const fs::path& p) {
    const std::string ext = p.extension().string();
    return ext != ".md" && ext != ".png";
}

std::string ReadWhole(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void Load(DataFile& f) {
    const std::string text = ReadWhole(f.path);
    if (f.path.extension() != ".json") return;
    const std::string name = f.path.filename().string();
    if (name == "SpecData.json" || name == "SpecLocalize.json")
        f.sheet = std::make_unique<nlohmann::ordered_json>(nlohmann::ordered_json::parse(text));
    else
        f.doc = std::make_unique<nlohmann::json>(nlohmann::json::parse(text));
}

unsigned Workers(size_t files) {
    unsigned cores = std::thread::hardware_concurrency();
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) cores = static_cast<unsigned>(CPU_COUNT(&set));
    return static_cast<unsigned>(std::min<size_t>({files, std::max(1u, cores), 4}));
}

bool OpenDatabase(const fs::path& path, bool exclusive, const char* table) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK)
        return false;
    const std::string sql = std::string(exclusive ? "PRAGMA locking_mode=EXCLUSIVE;" : "") +
                            "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; BEGIN; CREATE TABLE IF NOT "
                            "EXISTS " +
                            table + "(key TEXT NOT NULL PRIMARY KEY, value) WITHOUT ROWID; COMMIT;";
    return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: farmstand_boot_floor DATA_DIR SAVE_DIR\n");
        return 2;
    }
    const fs::path data = argv[1], save = argv[2];
    std::vector<DataFile> files;
    for (const auto& entry : fs::recursive_directory_iterator(data))
        if (entry.is_regular_file() && ReadByBoot(entry.path())) {
            DataFile& f = files.emplace_back();
            f.path = entry.path();
            f.size = entry.file_size();
        }
    // Largest first, shared among the threads.
    std::sort(files.begin(), files.end(),
              [](const DataFile& a, const DataFile& b) { return a.size > b.size; });
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i = next++; i < files.size(); i = next++)
            Load(files[i]);
    };
    std::vector<std::thread> helpers;
    for (unsigned w = 1; w < Workers(files.size()); ++w)
        helpers.emplace_back(work);
    // The databases open beside the parse, as the game's do.
    fs::create_directories(save);
    const bool opened = OpenDatabase(save / "save.db", true, "save_values") &&
                        OpenDatabase(save / "backend.db", false, "player_data");
    work();
    for (auto& h : helpers)
        h.join();
    size_t parsed = 0;
    uintmax_t bytes = 0;
    for (const DataFile& f : files) {
        parsed += (f.doc || f.sheet) ? 1 : 0;
        bytes += f.size;
    }
    std::printf("floor: files=%zu parsed=%zu bytes=%ju databases=%s\n", files.size(), parsed, bytes,
                opened ? "ok" : "failed");
    std::fflush(stdout);
    // The trees and connections are left to the process's end.
    _exit(opened ? 0 : 1);
}
