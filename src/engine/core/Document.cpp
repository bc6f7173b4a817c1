// Document.cpp, in this order:
//   (helpers)     the shared parse cache, error places and reasons
//   templates     template references by name
//   library       scene and template documents: finding, reading, preloading
//   read context  reading one component's fields, with the place of each error
//   registry      component classes by type name
//   builder       building object trees from scene and template documents
#include "engine/core/Document.hpp"
#include "engine/core/DocumentPreload.hpp"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

#include <sys/stat.h>

#if defined(__linux__)
#include <sched.h>
#endif

#include <nlohmann/json.hpp>

#include "engine/core/Registry.hpp"
#include "engine/core/World.hpp"

namespace engine {
namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

// Parsed files, kept for the process and read again when the file changes.
struct CachedJson {
    int64_t mtime = 0; // nanoseconds
    uintmax_t size = 0;
    // Held by pointer so that the tree keeps its address when the map rehashes or the entry is
    // moved: LoadJson hands out references to it and template assets keep a pointer into it.
    std::unique_ptr<Json> doc;
};
// Keyed by the path FullPath gives and shared by the libraries of the process. The map has no
// lock: preload helpers fill their own jobs, and entries are added by LoadJson and State::Keep on
// the library's thread.
std::unordered_map<std::string, CachedJson>& JsonCache() {
    static std::unordered_map<std::string, CachedJson> cache;
    return cache;
}

// Line and column (both from 1) of the byte at `offset`.
std::pair<int, int> PlaceOfByte(const std::string& text, size_t offset) {
    int line = 1;
    int column = 1;
    for (size_t i = 0; i < text.size() && i < offset; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return {line, column};
}

// The parser's own text without its "[json.exception.xxx.nnn] " prefix.
std::string ReasonOf(const std::exception& error) {
    // The prefix is cut up to and including the first "] ", so "[json.exception.parse_error.101]
    // parse error" becomes "parse error". Text without that prefix is returned whole.
    std::string what = error.what();
    if (what.rfind("[json.exception.", 0) == 0)
        if (const auto close = what.find("] "); close != std::string::npos) what.erase(0, close + 2);
    return what;
}

// The keys an object node may hold.
enum class ObjectKey {
    Name,
    Tag,
    Layer,
    Active,
    Position,
    Rotation,
    Scale,
    Components,
    Children,
    Template,
    Note
};
// Must equal the number of enumerators above, because NodeSettings uses the enum value as an array
// index; Note, the last, has value 10. A new key needs a line in ObjectKeyOf as well.
constexpr size_t kObjectKeyCount = 11;

// Which object key `key` is, if any; one comparison after a look at its first letter.
std::optional<ObjectKey> ObjectKeyOf(std::string_view key) {
    // Reading key[0] of an empty view is undefined, and JSON allows an empty key.
    if (key.empty()) return std::nullopt;
    auto is = [&](std::string_view name, ObjectKey k) {
        return key == name ? std::optional<ObjectKey>(k) : std::nullopt;
    };
    switch (key[0]) {
    case 'n':
        return is("name", ObjectKey::Name);
    case 't':
        // Two keys begin with this letter, and the length picks the candidate: "tag" has 3
        // letters, anything else is held against "template". A key such as "tags" therefore
        // matches nothing and is refused by the builder.
        return key.size() == 3 ? is("tag", ObjectKey::Tag) : is("template", ObjectKey::Template);
    case 'l':
        return is("layer", ObjectKey::Layer);
    case 'a':
        return is("active", ObjectKey::Active);
    case 'p':
        return is("position", ObjectKey::Position);
    case 'r':
        return is("rotation", ObjectKey::Rotation);
    case 's':
        return is("scale", ObjectKey::Scale);
    case 'c':
        return key.size() == 10 ? is("components", ObjectKey::Components)
                                : is("children", ObjectKey::Children);
    // The note key is accepted so that the unknown-key checks let it through; ApplyNodeSettings
    // does not read it.
    case '/':
        return is("//", ObjectKey::Note);
    default:
        return std::nullopt;
    }
}

} // namespace

// Finds a byte offset for the error where it can, then turns it into a line and column in front of
// the reason. Syntax errors carry their offset; a number out of range is looked up in the text by
// the digits quoted in the message. Other exceptions give the bare reason.
std::string DescribeJsonError(const std::string& text, const std::exception& error) {
    std::optional<size_t> offset;
    if (const auto* parse = dynamic_cast<const Json::parse_error*>(&error)) {
        // The parser counts the byte it stopped at from 1.
        offset = parse->byte > 0 ? parse->byte - 1 : 0;
    } else if (dynamic_cast<const Json::out_of_range*>(&error)) {
        // "number overflow parsing '1e400'": find that number in the text.
        const std::string what = error.what();
        // For '1e400' the quotes enclose five characters, which are then searched for in the text;
        // the first occurrence gives the place. When there is no closing quote, or nothing between
        // the quotes, the offset stays unset.
        const auto open = what.find('\'');
        const auto close = open == std::string::npos ? open : what.find('\'', open + 1);
        if (close != std::string::npos && close > open + 1) {
            const auto at = text.find(what.substr(open + 1, close - open - 1));
            if (at != std::string::npos) offset = at;
        }
    }
    std::string reason = ReasonOf(error);
    if (!offset) return reason;
    // The parser's own "at line 3, column 14" is said once, in front.
    if (const auto at = reason.find(" at line "); at != std::string::npos)
        if (const auto colon = reason.find(": ", at); colon != std::string::npos)
            reason.erase(at, colon - at);
    const auto [line, column] = PlaceOfByte(text, *offset);
    return "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + reason;
}

// ---------------------------------------------------------------- templates

TemplateAsset::TemplateAsset(World& world, std::string name, std::string file, const Json* doc)
    : _world(world), _name(std::move(name)), _file(std::move(file)), _doc(doc) {}

// Builds the prototype on first use and hands out the same object while the reference still yields
// one; otherwise it is built again. The _building flag turns a request for the prototype made
// during its own build into an error instead of endless recursion. It is reset on failure too, so
// a later call can try again.
Object* TemplateAsset::Prototype() {
    if (Object* p = _prototype.Get()) return p;
    if (_building) throw DocumentError(_file + ": template '" + _name + "' contains itself");
    _building = true;
    try {
        // The second argument marks a prototype build, for which BuildInstance skips Awaken.
        DocumentBuilder builder(_world, true);
        _prototype = builder.BuildInstance(*this, nullptr, nullptr, nullptr);
    } catch (...) {
        _building = false;
        throw;
    }
    _building = false;
    return _prototype.Get();
}

const std::string& TemplateRef::Name() const {
    // A static, so that a reference can be returned even when there is no asset.
    static const std::string empty;
    return _asset ? _asset->Name() : empty;
}

Object* TemplateRef::Prototype() const {
    return _asset ? _asset->Prototype() : nullptr;
}

// ---------------------------------------------------------------- library

DocumentLibrary::DocumentLibrary(World& world, std::string dataDir)
    : _world(world), _dataDir(std::move(dataDir)) {}
DocumentLibrary::~DocumentLibrary() = default;

std::vector<std::string> DocumentLibrary::ProcessCachedFiles() {
    std::vector<std::string> out;
    for (const auto& [path, entry] : JsonCache())
        out.push_back(path);
    std::sort(out.begin(), out.end());
    return out;
}

// Destroys the cached trees, whereas Remember sets replaced ones aside. References from LoadJson
// and template assets built on those trees must not be used after this call.
void DocumentLibrary::ClearProcessCache() {
    JsonCache().clear();
}

// The name becomes part of a file path, so a whitelist of ASCII characters keeps separators out.
// Bytes of non-ASCII letters fall outside the ranges and are refused; the limit of 128 counts
// bytes.
bool DocumentLibrary::IsValidName(std::string_view name) {
    if (name.empty() || name.size() > 128 || name == "." || name == "..") return false;
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '_' || c == '-' || c == '.' || c == ' ';
        if (!ok) return false;
    }
    // Single dots are fine within a name, so "Level 1.2" passes and "a..b" does not.
    return name.find("..") == std::string_view::npos;
}

// The result is also the key of the process cache and of a preload's byPath. A file must be named
// through this function in both places, or LoadJson would not find what the preload parsed.
std::string DocumentLibrary::FullPath(const std::string& relativePath) const {
    return (fs::path(_dataDir) / relativePath).string();
}

bool DocumentLibrary::SceneExists(std::string_view name) const {
    if (!IsValidName(name)) return false;
    // The overload with an error code does not throw for a path that cannot be examined: such a
    // scene just counts as missing.
    std::error_code ec;
    return fs::is_regular_file(FullPath("scenes/" + std::string(name) + ".json"), ec);
}

bool DocumentLibrary::TemplateExists(std::string_view name) const {
    if (!IsValidName(name)) return false;
    std::error_code ec;
    return fs::is_regular_file(FullPath("templates/" + std::string(name) + ".json"), ec);
}

namespace {
// Gives file names without their extension, "Farm.json" as "Farm". A directory that is missing
// gives an empty list, and sorting makes the result independent of the order in which the file
// system lists entries.
std::vector<std::string> StemsIn(const std::string& dir) {
    std::vector<std::string> out;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return out;
    for (const auto& e : fs::directory_iterator(dir, ec))
        if (e.is_regular_file() && e.path().extension() == ".json") out.push_back(e.path().stem().string());
    std::sort(out.begin(), out.end());
    return out;
}
} // namespace

std::vector<std::string> DocumentLibrary::SceneNames() const {
    return StemsIn(FullPath("scenes"));
}
std::vector<std::string> DocumentLibrary::TemplateNames() const {
    return StemsIn(FullPath("templates"));
}

namespace {

// What a file is now: its kind, size and time of last change, from one look.
struct FileStamp {
    bool exists = false;
    bool regular = false;
    int64_t mtime = 0; // nanoseconds
    uintmax_t size = 0;
};

// Follows symbolic links, so a link to a regular file counts as regular. Seconds and nanoseconds
// are joined into one number: 2 s and 5 ns become 2000000005.
FileStamp StampOf(const std::string& full) {
    FileStamp st;
    struct stat info {};
    // Whatever the reason for the failure, the default stamp says the file does not exist, and
    // LoadJson reports it as not found.
    if (::stat(full.c_str(), &info) != 0) return st;
    st.exists = true;
    st.regular = S_ISREG(info.st_mode);
    st.size = static_cast<uintmax_t>(info.st_size);
    st.mtime = static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    return st;
}

// The whole file in one read into a string of its size (no stream copies).
bool ReadWhole(const std::string& full, uintmax_t sizeHint, std::string& out) {
    std::FILE* f = std::fopen(full.c_str(), "rb");
    if (!f) return false;
    out.clear();
    // The size is only a hint from an earlier stat: a file that has shrunk leaves the string cut
    // to the bytes read, and one that has grown is completed by the loop below. Callers may pass
    // the same string again to reuse its memory.
    out.resize(static_cast<size_t>(sizeHint));
    size_t got = out.empty() ? 0 : std::fread(out.data(), 1, out.size(), f);
    out.resize(got);
    // A file that grew since it was looked at is read to its end.
    char chunk[4096];
    for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, f)) > 0;)
        out.append(chunk, n);
    // The error flag belongs to the stream and has to be read before fclose ends it.
    const bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

// How many threads may read and parse at once: the cores this process may run
// on, at most four (more gain nothing on files of this size).
unsigned ParseWorkers(size_t jobs) {
    // May be 0 when unknown, hence the max with 1 below. On Linux the affinity mask replaces it,
    // since a process can be confined to fewer cores than the machine has.
    unsigned cores = std::thread::hardware_concurrency();
#if defined(__linux__)
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) cores = static_cast<unsigned>(CPU_COUNT(&set));
#endif
    // The count includes the calling thread: 10 jobs on 8 cores give 4 workers, 2 jobs give 2. No
    // jobs give 0, and the constructor's loop from 1 then starts no helper.
    return static_cast<unsigned>(std::min<size_t>({jobs, std::max(1u, cores), 4}));
}

void Remember(std::unordered_map<std::string, CachedJson>& cache, const std::string& full, CachedJson entry) {
    // A document that changed is parsed anew; the old tree stays alive because
    // templates of running worlds may still point into it.
    static std::vector<std::unique_ptr<Json>> retired;
    auto it = cache.find(full);
    if (it != cache.end()) {
        // Has to come before the assignment below, which would otherwise destroy the old tree.
        retired.push_back(std::move(it->second.doc));
        it->second = std::move(entry);
    } else {
        cache.emplace(full, std::move(entry));
    }
}

// Tests time and size for equality, not for newer, so a file put back with an older date is read
// again too. A path that is no longer a regular file is not current, even when an entry for it
// exists.
bool IsCurrent(const std::unordered_map<std::string, CachedJson>& cache, const std::string& full,
               const FileStamp& st) {
    auto it = cache.find(full);
    return it != cache.end() && st.regular && it->second.mtime == st.mtime && it->second.size == st.size;
}

} // namespace

namespace {
// The preload running for each library, if any: its LoadJson waits for the
// file there rather than parse it a second time. Used by the library's own
// thread only.
std::unordered_map<const DocumentLibrary*, DocumentPreload*>& ActivePreloads() {
    static std::unordered_map<const DocumentLibrary*, DocumentPreload*> active;
    return active;
}
DocumentPreload* ActivePreload(const DocumentLibrary* library) {
    auto& active = ActivePreloads();
    if (active.empty()) return nullptr;
    // Uses find because operator[] would leave an empty entry behind for a library without a
    // preload.
    auto it = active.find(library);
    return it == active.end() ? nullptr : it->second;
}
} // namespace

// Returns the parsed tree from the process cache, reading the file first when its stamp differs
// from the cached one. The caller gets a reference to a tree it does not own; after a reload the
// old tree still exists, but only a new call sees the new content. Failures throw DocumentError
// with the full path and add nothing to the cache.
const Json& DocumentLibrary::LoadJson(const std::string& relativePath) {
    const std::string full = FullPath(relativePath);
    if (DocumentPreload* preload = ActivePreload(this)) preload->Await(full); // wait for this file alone
    auto& cache = JsonCache();
    // Taken after Await, which may just have put this file into the cache. If the file has changed
    // since the preload stamped it, the stamps differ and it is parsed anew below.
    const FileStamp st = StampOf(full);
    if (IsCurrent(cache, full, st)) return *cache.find(full)->second.doc;
    if (!st.exists) throw DocumentError(full + ": file not found");
    if (!st.regular) throw DocumentError(full + ": not a regular file");
    std::string text;
    if (!ReadWhole(full, st.size, text)) throw DocumentError(full + ": cannot be opened");
    auto doc = std::make_unique<Json>();
    try {
        *doc = Json::parse(text);
    } catch (const Json::exception& e) {
        throw DocumentError(full + ": " + DescribeJsonError(text, e));
    }
    // Taken before the pointer is moved into the cache; the move changes the owner, not the
    // address of the tree.
    const Json& ref = *doc;
    Remember(cache, full, CachedJson{st.mtime, st.size, std::move(doc)});
    return ref;
}

// What the helpers and the library's thread share. A job goes from Waiting through Parsing to
// Done, and whoever wins Claim is the one thread that parses it. Helpers write the tree into the
// job and stop there; moving it into the process cache is left to Keep, which runs on the
// library's thread.
struct DocumentPreload::State {
    enum Phase : int { Waiting, Parsing, Done };
    struct Job {
        std::string full;
        // Taken before the file is read and stored with its tree, so a later change to the file's
        // time or size shows up as a mismatch in LoadJson.
        FileStamp stamp;
        std::unique_ptr<Json> doc;
        std::atomic<int> phase{Waiting};
        // Not atomic, because it is used on the library's thread alone.
        bool kept = false;
    };
    std::vector<std::unique_ptr<Job>> jobs; // in the order they are asked for
    std::vector<Job*> largestFirst;
    std::unordered_map<std::string, Job*> byPath;
    std::mutex mutex;
    std::condition_variable parsed;
    std::atomic<bool> stop{false};
    int exceptionsAtStart = 0;
    DocumentPreload* outer = nullptr; // a preload already running on the library
    // Declared last so that it is destroyed first: the threads are joined before the mutex, the
    // condition variable and the jobs they use go away.
    std::vector<std::jthread> helpers;

    static bool Claim(Job& job) {
        int expected = Waiting;
        // Of several threads trying at once, one finds Waiting and gets true; the others see
        // Parsing or Done and move on.
        return job.phase.compare_exchange_strong(expected, Parsing);
    }
    // A file that cannot be read or parsed is left for LoadJson, which says
    // what is wrong with it when it is asked for.
    void Parse(Job& job, std::string& text) {
        try {
            if (ReadWhole(job.full, job.stamp.size, text))
                job.doc = std::make_unique<Json>(Json::parse(text));
        } catch (const std::exception&) {
            job.doc.reset();
        }
        {
            // The phase changes under the mutex so that the wake-up cannot be lost: without the
            // lock, a thread in Await could see the job unfinished, miss the notification and then
            // go to sleep.
            std::lock_guard<std::mutex> lock(mutex);
            job.phase.store(Done);
        }
        parsed.notify_all();
    }
    // Each worker walks its whole list and skips jobs already claimed, so lists in different
    // orders still share the work. The stop flag is looked at between files; a file already begun
    // is finished.
    void Work(const std::vector<Job*>& order) {
        std::string text;
        for (Job* job : order) {
            if (stop.load()) return;
            if (Claim(*job)) Parse(*job, text);
        }
    }
    void Keep(Job& job) {
        if (job.kept) return;
        // Set even when there is no tree. In that case nothing is cached, and LoadJson reads the
        // file itself and reports the error.
        job.kept = true;
        if (job.doc)
            Remember(JsonCache(), job.full, CachedJson{job.stamp.mtime, job.stamp.size, std::move(job.doc)});
    }
};

DocumentPreload::DocumentPreload(DocumentLibrary& library, const std::vector<std::string>& relativePaths)
    : _library(library), _state(std::make_unique<State>()) {
    State& s = *_state;
    // Compared again in the destructor, to tell an exception thrown during this preload's life
    // from one that was already under way when it was made.
    s.exceptionsAtStart = std::uncaught_exceptions();
    const auto& cache = JsonCache();
    for (const std::string& rel : relativePaths) {
        auto job = std::make_unique<State::Job>();
        job->full = library.FullPath(rel);
        job->stamp = StampOf(job->full);
        // Leaves out files that are missing or not regular, files whose cached tree is still
        // current, and paths listed twice. LoadJson deals with those without the preload's help.
        if (!job->stamp.regular || IsCurrent(cache, job->full, job->stamp) || s.byPath.count(job->full))
            continue;
        s.byPath.emplace(job->full, job.get());
        s.largestFirst.push_back(job.get());
        s.jobs.push_back(std::move(job));
    }
    // One helper takes the largest files first, so that no one is left with a
    // large file at the end; the others take them in the order they are asked
    // for, so that the first ones are ready soon.
    std::vector<State::Job*> inOrder = s.largestFirst;
    // Stable, so files of equal size stay in the order they were asked for.
    std::stable_sort(s.largestFirst.begin(), s.largestFirst.end(),
                     [](const State::Job* a, const State::Job* b) { return a->stamp.size > b->stamp.size; });
    // With 4 workers the loop starts three helpers, w = 1 to 3, and the first of them gets the
    // largest files first. The fourth worker is this thread, which joins in through Await and the
    // destructor.
    const unsigned workers = ParseWorkers(s.jobs.size());
    try {
        for (unsigned w = 1; w < workers; ++w)
            s.helpers.emplace_back([&s, order = w == 1 ? s.largestFirst : inOrder] { s.Work(order); });
    } catch (const std::system_error&) {
        // No more threads to be had: the ones started and this one share the files.
    }
    DocumentPreload*& active = ActivePreloads()[&library];
    // Null when no other preload was running. While preloads are nested, LoadJson asks the
    // innermost one; the destructor puts the outer one back.
    s.outer = active;
    active = this;
}

// Finishes the preload in a fixed order: unregister it, take a share of the remaining files, join
// the helpers, then move the finished trees into the cache. When an exception is unwinding past
// it, files not yet begun are dropped.
DocumentPreload::~DocumentPreload() {
    State& s = *_state;
    auto& active = ActivePreloads();
    if (s.outer)
        active[&_library] = s.outer;
    else
        active.erase(&_library);
    // A check that failed needs no more documents.
    if (std::uncaught_exceptions() > s.exceptionsAtStart) s.stop.store(true);
    if (!s.stop.load()) s.Work(s.largestFirst);
    // Has to precede the loop below, so that no helper is still writing to a job. Jobs still
    // Waiting after a stop are passed over there.
    s.helpers.clear(); // joins them
    for (auto& job : s.jobs)
        if (job->phase.load() == State::Done) s.Keep(*job);
}

bool DocumentPreload::Concurrent() const {
    return !_state->helpers.empty();
}

// Makes one file ready on the library's thread: parses it here when no one has claimed it, or else
// waits for the helper that has. Either way the result goes through Keep, so LoadJson finds it in
// the cache right after. Paths this preload does not hold return at once.
void DocumentPreload::Await(const std::string& fullPath) {
    State& s = *_state;
    auto it = s.byPath.find(fullPath);
    if (it == s.byPath.end()) return;
    State::Job& job = *it->second;
    if (job.kept) return;
    if (State::Claim(job)) {
        std::string text;
        s.Parse(job, text); // nobody has started on it: no waiting
    } else {
        std::unique_lock<std::mutex> lock(s.mutex);
        s.parsed.wait(lock, [&job] { return job.phase.load() == State::Done; });
    }
    s.Keep(job);
}

void PreloadDocuments(DocumentLibrary& library, const std::vector<std::string>& relativePaths) {
    // The destructor does the rest: at the closing brace this thread helps to parse and waits for
    // the helpers, so the parsed files are in the cache on return.
    DocumentPreload preload(library, relativePaths);
}

const Json& DocumentLibrary::SceneDocument(std::string_view name) {
    if (!IsValidName(name)) throw DocumentError("'" + std::string(name) + "' is not a valid scene name");
    const std::string rel = "scenes/" + std::string(name) + ".json";
    const Json& doc = LoadJson(rel);
    const std::string full = FullPath(rel);
    // The order of the tests matters: operator[] on a const document requires the key to exist, so
    // contains has to come first.
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array())
        throw DocumentError(full + ": a scene document needs an \"objects\" list");
    // The "scene" key is optional, but when present it must be a text equal to the file's name.
    if (doc.contains("scene") && doc["scene"] != std::string(name))
        throw DocumentError(full + ": the document names the scene '" + doc["scene"].dump() + "', not '" +
                            std::string(name) + "'");
    return doc;
}

// Gives one shared asset per name and library. Known names are answered without looking at the
// file again, so an existing asset keeps its tree when the file changes. A failed request stores
// nothing and is tried afresh next time.
TemplateRef DocumentLibrary::GetTemplate(std::string_view name) {
    auto it = _templates.find(name);
    if (it != _templates.end()) return TemplateRef(it->second);
    if (!IsValidName(name)) throw DocumentError("'" + std::string(name) + "' is not a valid template name");
    const std::string rel = "templates/" + std::string(name) + ".json";
    const std::string full = FullPath(rel);
    if (!TemplateExists(name)) throw DocumentError(full + ": template '" + std::string(name) + "' not found");
    const Json& doc = LoadJson(rel);
    if (!doc.is_object() || !doc.contains("object") || !doc["object"].is_object())
        throw DocumentError(full + ": a template document needs an \"object\"");
    auto asset = std::make_shared<TemplateAsset>(_world, std::string(name), full, &doc);
    _templates.emplace(std::string(name), asset);
    return TemplateRef(asset);
}

// ---------------------------------------------------------------- read context

namespace {
// The chain starts at the innermost list, so the recursion writes the outer ones first: index 2
// inside item 5 becomes "[5][2]".
void AppendListPlace(std::string& w, const ReadContext::ListIndex* index) {
    if (!index) return;
    AppendListPlace(w, index->outer);
    w += '[';
    w += std::to_string(index->at);
    w += ']';
}
} // namespace

// Puts together a place such as "Farm.json: object 'Barn/Door', component Mover, field
// 'stops[2]'", leaving out what is not set. A text taken down by Frozen wins over the parts. The
// object's path is computed here, on demand, unless objectPath already holds one.
std::string ReadContext::Where() const {
    if (!_where.empty()) return _where;
    std::string w(document);
    const std::string path = objectPath.empty() && object ? object->Path() : objectPath;
    if (!path.empty()) w += ": object '" + path + "'";
    if (!component.empty()) {
        w += ", component ";
        w += component;
    }
    if (!field.empty() || index) {
        w += ", field '";
        w += field;
        AppendListPlace(w, index);
        w += '\'';
    }
    return w;
}

// Keeps the place as finished text together with what later reads need, and drops the link to the
// list chain, so the copy can outlive that chain.
ReadContext ReadContext::Frozen() const {
    ReadContext c;
    c._where = Where();
    c.world = world;
    c.builder = builder;
    c.self = self;
    c.scope = scope;
    return c;
}

// Does not return. Callers count on this and go on without a check of their own after the call.
void ReadContext::Fail(const std::string& message) const {
    throw DocumentError(Where() + ": " + message);
}

void ReadContext::DeferObject(std::string path, std::function<void(Object*, const ReadContext&)> assign) {
    builder->Defer(*this, std::move(path), std::move(assign));
}

TemplateRef ReadContext::GetTemplate(std::string_view name) const {
    try {
        return world->Documents().GetTemplate(name);
    } catch (const DocumentError& e) {
        // Puts the place of the referring field in front of the library's message, so the error
        // names both files.
        Fail(e.what());
    }
}

// Writes n floats one after the other from `out`; callers pass the address of x and rely on y and
// z following it. The length must match exactly. A bad entry throws after earlier ones have been
// written.
void ReadVector(const Json& j, float* out, int n, ReadContext& ctx) {
    if (!j.is_array() || static_cast<int>(j.size()) != n)
        ctx.Fail("expected a list of " + std::to_string(n) + " numbers");
    for (int i = 0; i < n; ++i) {
        if (!j[i].is_number()) ctx.Fail("expected a list of " + std::to_string(n) + " numbers");
        out[i] = j[i].get<float>();
    }
}

void FieldCodec<Quat>::Read(const Json& j, Quat& out, ReadContext& ctx) {
    Vec3 e;
    ReadVector(j, &e.x, 3, ctx);
    out = math::Euler(e);
}

void FieldCodec<Color>::Read(const Json& j, Color& out, ReadContext& ctx) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        if (s.size() && s[0] == '#') s.erase(0, 1);
        if (s.size() != 6 && s.size() != 8) ctx.Fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
        // Alpha starts at 255, so six digits give an opaque colour: "#FF8000" fills 255, 128, 0
        // and becomes about (1, 0.502, 0, 1).
        unsigned v[4] = {0, 0, 0, 255};
        for (size_t i = 0; i < s.size() / 2; ++i) {
            try {
                v[i] = static_cast<unsigned>(std::stoul(s.substr(i * 2, 2), nullptr, 16));
            } catch (...) {
                ctx.Fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
            }
        }
        out = Color(v[0] / 255.0f, v[1] / 255.0f, v[2] / 255.0f, v[3] / 255.0f);
        return;
    }
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        // Numbers in a list are taken as they are, neither divided by 255 nor clamped; with three
        // of them alpha stays 1.
        float c[4] = {1, 1, 1, 1};
        for (size_t i = 0; i < j.size(); ++i) {
            if (!j[i].is_number()) ctx.Fail("expected colour components as numbers");
            c[i] = j[i].get<float>();
        }
        out = Color(c[0], c[1], c[2], c[3]);
        return;
    }
    ctx.Fail("expected a colour");
}

void ReadFields(const std::vector<FieldBinding>& fields, void* target, const Json& j, ReadContext& ctx,
                const std::vector<std::string>& reserved) {
    // Goes through the keys of the document, not the bindings, so fields the document leaves out
    // keep their value. That is what lets a template override change a single field. This JSON
    // type sorts its keys, so fields are read in alphabetical order, not in the order of the file.
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        if (std::find(reserved.begin(), reserved.end(), key) != reserved.end()) continue;
        if (key == "//") continue;
        const FieldBinding* binding = nullptr;
        for (const auto& f : fields)
            if (f.name == key) {
                binding = &f;
                break;
            }
        // Set before the check so that the error for an unknown key names that key.
        ctx.field = key;
        if (!binding) ctx.Fail("no such field");
        binding->read(target, it.value(), ctx);
    }
    ctx.field = {};
}

// ---------------------------------------------------------------- registry

ComponentRegistry& ComponentRegistry::Instance() {
    // Made on the first call, so code that registers types during static initialization finds it
    // ready.
    static ComponentRegistry registry;
    return registry;
}

void ComponentRegistry::Add(ComponentType type) {
    auto owned = std::make_unique<ComponentType>(std::move(type));
    // The maps hold plain pointers to heap objects owned by _types, which stay in place when that
    // list grows.
    ComponentType* raw = owned.get();
    // Checked before either map is touched, so a refused duplicate leaves the registry as it was.
    if (_byName.count(raw->name)) throw std::logic_error("component type registered twice: " + raw->name);
    _byName[raw->name] = raw;
    _byType[raw->type] = raw;
    _types.push_back(std::move(owned));
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
    auto it = _byName.find(name);
    return it == _byName.end() ? nullptr : it->second;
}

const ComponentType* ComponentRegistry::Find(std::type_index type) const {
    auto it = _byType.find(type);
    return it == _byType.end() ? nullptr : it->second;
}

std::vector<std::string> ComponentRegistry::Names() const {
    std::vector<std::string> out;
    for (const auto& t : _types)
        out.push_back(t->name);
    std::sort(out.begin(), out.end());
    return out;
}

// ---------------------------------------------------------------- builder

struct DocumentBuilder::Scope {
    std::string_view document;  // the scene's or template's file name, which outlives the build
    std::vector<Object*> roots; // scene scope
    // Paths in a template start below this object, "Lid" being a child of the root, while paths in
    // a scene start with a root's own name.
    Object* templateRoot = nullptr;
    bool isTemplate = false;
};

// A path resolved once the whole document is built. Its context points at
// texts that outlive the build (the document's name and keys, the object) and
// keeps the list places by value; the object's path is taken down only when
// a name above it is about to change (see KeepPendingPaths).
struct DocumentBuilder::Pending {
    static constexpr int kMaxDepth = 4;
    // Points into _scopes, so a scope must keep its address while others are added during the
    // build.
    Scope* scope;
    Object* self;
    std::string path;
    std::function<void(Object*, const ReadContext&)> assign;
    ReadContext ctx;
    size_t indices[kMaxDepth] = {}; // outermost first
    int depth = 0;
};

namespace {
// A renamed object changes the paths of everything under it: the deferred
// reads made since `from` (all of them under that object) keep the path they
// were read at.
template <class P> void KeepPendingPaths(std::vector<P>& pending, size_t from) {
    for (size_t i = from; i < pending.size(); ++i) {
        ReadContext& c = pending[i].ctx;
        // Null when an inner rename has already taken the path down, or when the context was
        // frozen.
        if (!c.object) continue;
        if (c.objectPath.empty()) c.objectPath = c.object->Path();
        c.object = nullptr;
    }
}
} // namespace

DocumentBuilder::DocumentBuilder(World& world, bool prototype) : _world(world), _prototype(prototype) {}
DocumentBuilder::~DocumentBuilder() = default;

void DocumentBuilder::Defer(ReadContext& ctx, std::string path,
                            std::function<void(Object*, const ReadContext&)> assign) {
    Pending p{static_cast<Scope*>(ctx.scope), ctx.self, std::move(path), std::move(assign), ReadContext()};
    int depth = 0;
    for (const ReadContext::ListIndex* i = ctx.index; i; i = i->outer)
        ++depth;
    if (depth > Pending::kMaxDepth) {
        p.ctx = ctx.Frozen(); // lists this deep are rare: the whole place is said now
    } else {
        ReadContext& c = p.ctx;
        c.document = ctx.document;
        c.objectPath = ctx.objectPath;
        c.object = ctx.object;
        c.component = ctx.component;
        c.field = ctx.field;
        c.world = ctx.world;
        c.builder = ctx.builder;
        c.self = ctx.self;
        c.scope = ctx.scope;
        p.depth = depth;
        // The chain runs from the innermost list outwards, so the array is filled from its end:
        // index 2 inside item 5 gives {5, 2}.
        int k = depth;
        for (const ReadContext::ListIndex* i = ctx.index; i; i = i->outer)
            p.indices[--k] = i->at;
    }
    _pending.push_back(std::move(p));
}

// Accepts an empty path for no object, "." for the object that holds the reference, "./x" for
// something below it, and otherwise a path from the scope. In a scene "Farm/Barn/Door" looks for
// the root "Farm" and then for "Barn/Door" under it. The first root of that name decides; later
// ones of the same name are not tried.
Object* DocumentBuilder::ResolvePath(const Pending& p) const {
    std::string_view path = p.path;
    if (path.empty()) return nullptr;
    if (path == ".") return p.self;
    if (path.substr(0, 2) == "./") return p.self->FindChild(path.substr(2));
    if (p.scope->isTemplate) return p.scope->templateRoot->FindChild(path);
    auto slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (Object* r : p.scope->roots) {
        if (r->Name() == first)
            return slash == std::string_view::npos ? r : r->FindChild(path.substr(slash + 1));
    }
    return nullptr;
}

// Runs after the whole document is built, so a path may name an object that comes later in the
// file. An empty path assigns null, while a path that leads nowhere is an error. The assign
// functions must not defer further reads, since that would grow the list being walked.
void DocumentBuilder::ResolveAll() {
    for (auto& p : _pending) {
        // Links the saved indices up again for error places: {5, 2} becomes an entry for 2 whose
        // outer is the entry for 5. The chain lives for one round of the loop, which is why the
        // context's pointer to it is cleared at the end.
        ReadContext::ListIndex chain[Pending::kMaxDepth];
        for (int i = 0; i < p.depth; ++i)
            chain[i] = {p.indices[i], i > 0 ? &chain[i - 1] : nullptr};
        p.ctx.index = p.depth > 0 ? &chain[p.depth - 1] : nullptr;
        Object* o = ResolvePath(p);
        if (!o && !p.path.empty()) p.ctx.Fail("no object at path '" + p.path + "'");
        p.assign(o, p.ctx);
        p.ctx.index = nullptr;
    }
    _pending.clear();
}

// Adds one component and reads its fields. With `merge`, used for overrides on a template
// instance, the first component of exactly that class receives the fields instead, and one is
// attached only when there is none. Derived classes do not match.
void DocumentBuilder::ApplyComponent(Object* o, const Json& comp, Scope& scope, bool merge) {
    ReadContext ctx;
    ctx.document = scope.document;
    ctx.object = o;
    ctx.world = &_world;
    ctx.builder = this;
    ctx.self = o;
    ctx.scope = &scope;
    using namespace std::string_view_literals;
    const auto typeField = comp.is_object() ? comp.find("type"sv) : comp.end();
    if (typeField == comp.end() || !typeField->is_string()) ctx.Fail("a component needs a \"type\"");
    const std::string& typeName = typeField->get_ref<const std::string&>();
    ctx.component = typeName;
    const ComponentType* type = ComponentRegistry::Instance().Find(typeName);
    if (!type) ctx.Fail("unknown component type");
    Component* target = nullptr;
    if (merge) {
        for (const auto& c : o->Components())
            if (std::type_index(typeid(*c)) == type->type) {
                target = c.get();
                break;
            }
    }
    if (!target) target = o->AttachComponent(type->create(), type->hooks);
    if (const auto enabled = comp.find("enabled"sv); enabled != comp.end()) {
        ctx.field = "enabled";
        if (!enabled->is_boolean()) ctx.Fail("expected true or false");
        // Writes the flag directly and not through SetEnabled, because the object is still under
        // construction and is awakened after the build.
        target->_enabled = enabled->get<bool>();
        ctx.field = {};
    }
    static const std::vector<std::string> kComponentKeys = {"type", "enabled"};
    ReadFields(type->fields, type->cast(target), comp, ctx, kComponentKeys);
}

namespace {
// A node's settings, found in one pass over its keys (the node's keys are
// checked before it is built).
struct NodeSettings {
    // Pointers into the node itself, null for settings it does not have; they are good as long as
    // the document is.
    const Json* of[kObjectKeyCount] = {};
    const Json* operator[](ObjectKey k) const { return of[static_cast<size_t>(k)]; }
};

NodeSettings SettingsOf(const Json& node) {
    NodeSettings s;
    for (auto it = node.begin(); it != node.end(); ++it)
        if (const auto k = ObjectKeyOf(it.key())) s.of[static_cast<size_t>(*k)] = &it.value();
    return s;
}
} // namespace

// Applies the settings a node has and leaves the rest alone. A template instance in a document
// goes through here twice, first with the template's root and then with the outer node, so what
// the outer node omits keeps the template's value. Children in the outer node are added to those
// of the template.
void DocumentBuilder::ApplyNodeSettings(Object* o, const Json& node, Scope& scope, bool isTemplateInstance,
                                        int depth) {
    ReadContext ctx;
    ctx.document = scope.document;
    ctx.object = o;
    auto field = [&](const char* k) { ctx.field = k; };
    const NodeSettings settings = SettingsOf(node);
    if (const Json* tag = settings[ObjectKey::Tag]) {
        field("tag");
        if (!tag->is_string()) ctx.Fail("expected a text");
        o->SetTag(tag->get<std::string>());
    }
    if (const Json* layer = settings[ObjectKey::Layer]) {
        field("layer");
        if (!layer->is_number_integer()) ctx.Fail("expected an integer");
        o->SetLayer(layer->get<int>());
    }
    if (const Json* active = settings[ObjectKey::Active]) {
        field("active");
        if (!active->is_boolean()) ctx.Fail("expected true or false");
        o->_activeSelf = active->get<bool>();
    }
    if (const Json* position = settings[ObjectKey::Position]) {
        field("position");
        Vec3 p;
        ReadVector(*position, &p.x, 3, ctx);
        o->GetTransform().SetLocalPosition(p);
    }
    if (const Json* rotation = settings[ObjectKey::Rotation]) {
        field("rotation");
        Quat q;
        FieldCodec<Quat>::Read(*rotation, q, ctx);
        o->GetTransform().SetLocalRotation(q);
    }
    if (const Json* scale = settings[ObjectKey::Scale]) {
        field("scale");
        Vec3 s;
        // A single number scales evenly: 2 gives (2, 2, 2).
        if (scale->is_number()) {
            s = Vec3(scale->get<float>());
        } else {
            ReadVector(*scale, &s.x, 3, ctx);
        }
        o->GetTransform().SetLocalScale(s);
    }
    ctx.field = {};
    if (const Json* components = settings[ObjectKey::Components]) {
        if (!components->is_array()) {
            ctx.field = "components";
            ctx.Fail("expected a list");
        }
        for (const auto& comp : *components)
            ApplyComponent(o, comp, scope, isTemplateInstance);
    }
    if (const Json* children = settings[ObjectKey::Children]) {
        if (!children->is_array()) {
            ctx.field = "children";
            ctx.Fail("expected a list");
        }
        for (const auto& child : *children)
            BuildNode(child, o, scope, depth + 1);
    }
}

Object* DocumentBuilder::BuildNode(const Json& node, Object* parent, Scope& scope, int depth) {
    // The place is worked out only when the node is refused.
    auto fail = [&](std::string field, const std::string& message) {
        ReadContext ctx;
        ctx.document = scope.document;
        ctx.objectPath = parent ? parent->Path() + "/?" : "?";
        ctx.field = field;
        ctx.Fail(message);
    };
    // Scene roots have depth 0, so 65 levels are allowed before the recursion is cut off.
    if (depth > 64) fail("", "objects nested too deeply");
    if (!node.is_object()) fail("", "expected an object");
    // Checked before the object is made, since SettingsOf silently passes over keys it does not
    // know.
    for (auto it = node.begin(); it != node.end(); ++it)
        if (!ObjectKeyOf(it.key())) fail(it.key(), "no such object setting");
    if (const auto tmpl = node.find("template"); tmpl != node.end()) {
        if (!tmpl->is_string()) fail("template", "expected a template name");
        TemplateRef ref;
        try {
            ref = _world.Documents().GetTemplate(tmpl->get_ref<const std::string&>());
        } catch (const DocumentError& e) {
            fail("template", e.what());
        }
        return BuildTemplateNode(node, *ref.Asset(), parent, scope, depth);
    }
    const auto name = node.find("name");
    if (name == node.end() || !name->is_string()) fail("name", "an object needs a \"name\"");
    Object* o = _world.CreateConstructingObject(name->get_ref<const std::string&>(), parent, _prototype);
    // Recorded before the settings are applied, so that a failure in them still finds the object
    // to discard. Children are not recorded; they hang under their root.
    if (!parent) _created.push_back(o);
    if (!parent && !scope.isTemplate) scope.roots.push_back(o);
    ApplyNodeSettings(o, node, scope, false, depth);
    return o;
}

// Builds the template's own root in a scope of its own, then lays the outer node's settings over
// it in the outer scope. Paths written in the template thus resolve inside the template, and paths
// in the overrides resolve in the document that uses it.
Object* DocumentBuilder::BuildTemplateNode(const Json& node, TemplateAsset& asset, Object* parent,
                                           Scope& outer, int depth) {
    // The depth keeps counting through nested templates, so a template that holds itself as a
    // child runs into this limit instead of recursing without end.
    if (depth > 32)
        throw DocumentError(std::string(outer.document) +
                            ": templates nested too deeply (a template contains itself?)");
    // Marks where this instance's deferred reads begin; a rename below touches those and not the
    // ones made earlier.
    const size_t pendingFrom = _pending.size();
    _scopes.push_back(Scope{asset.File(), {}, nullptr, true});
    Scope& inner = _scopes.back();
    const Json& root = asset.Doc()["object"];
    if (root.contains("template"))
        throw DocumentError(asset.File() + ": a template's root cannot itself be a template");
    ReadContext ctx;
    ctx.document = asset.File();
    if (!root.contains("name") || !root["name"].is_string()) {
        ctx.field = "name";
        ctx.Fail("an object needs a \"name\"");
    }
    for (auto it = root.begin(); it != root.end(); ++it)
        if (!ObjectKeyOf(it.key())) {
            ctx.objectPath = root["name"].get<std::string>();
            ctx.field = it.key();
            ctx.Fail("no such object setting");
        }
    Object* o = _world.CreateConstructingObject(root["name"].get<std::string>(), parent, _prototype);
    // The first object is recorded even when it has a parent: BuildInstance can place it under an
    // existing object and needs it for clean-up.
    if (_created.empty() || !parent) _created.push_back(o);
    inner.templateRoot = o;
    ApplyNodeSettings(o, root, inner, false, depth);
    // BuildInstance passes the template's root as the node. The addresses are then the same, and
    // there are no overrides to apply.
    if (&node != &root) {
        // The outer document's overrides.
        if (node.contains("name")) {
            if (!node["name"].is_string()) {
                ReadContext c;
                c.document = outer.document;
                c.objectPath = o->Path();
                c.field = "name";
                c.Fail("expected a text");
            }
            // Must come before SetName, while the objects still report the paths used in the
            // template file.
            KeepPendingPaths(_pending, pendingFrom);
            o->SetName(node["name"].get<std::string>());
        }
        if (!parent && !outer.isTemplate) outer.roots.push_back(o);
        ApplyNodeSettings(o, node, outer, true, depth);
    }
    return o;
}

void DocumentBuilder::BuildScene(const Json& doc, const std::string& file) {
    // The library checks the scenes it loads; a document handed in directly
    // gets the same check before anything is read from it.
    const auto objects = doc.is_object() ? doc.find("objects") : doc.end();
    if (objects == doc.end() || !objects->is_array())
        throw DocumentError(file + ": a scene document needs an \"objects\" list");
    _scopes.push_back(Scope{file, {}, nullptr, false});
    Scope& scope = _scopes.back();
    try {
        for (const auto& node : *objects)
            BuildNode(node, nullptr, scope, 0);
        ResolveAll();
    } catch (...) {
        // Goes through _created and not scope.roots, because a template root joins the roots only
        // after its own settings have been applied and may have failed before that.
        for (Object* o : _created)
            _world.DiscardUnbuilt(o);
        throw;
    }
    // Awakening starts once the objects are built and their references resolved, and it works on a
    // copy of the list.
    const auto roots = scope.roots;
    for (Object* r : roots)
        _world.Awaken(r);
}

// Builds one instance of a template, under `parent` if given. The position and rotation are set
// after the template's own and before the references are resolved, through SetPosition and
// SetRotation and not the local setters that node settings use. On failure the half-built instance
// is discarded and the error passed on.
Object* DocumentBuilder::BuildInstance(TemplateAsset& asset, Transform* parent, const Vec3* position,
                                       const Quat* rotation) {
    _scopes.push_back(Scope{asset.File(), {}, nullptr, false});
    Scope& outer = _scopes.back();
    Object* parentObject = parent ? parent->GetObject() : nullptr;
    const Json& root = asset.Doc()["object"];
    Object* o = nullptr;
    try {
        o = BuildTemplateNode(root, asset, parentObject, outer, 0);
        if (position) o->GetTransform().SetPosition(*position);
        if (rotation) o->GetTransform().SetRotation(*rotation);
        ResolveAll();
    } catch (...) {
        // The first object made is the instance's root; the rest hang under it.
        if (!_created.empty()) _world.DiscardUnbuilt(_created.front());
        throw;
    }
    // A prototype is a model for later use and is left unawakened; other instances come alive
    // here, fully placed and with their references set.
    if (!_prototype) _world.Awaken(o);
    return o;
}

} // namespace engine
