#pragma once
// Reads and parses JSON files of the data directory side by side, so that the
// library's LoadJson finds them parsed:
//
//   engine::PreloadDocuments(world.Documents(), {"templates/Crate.json", "scenes/Boot.json"});
//
// or, to use each document as soon as it is parsed while the later ones are
// still being read:
//
//   engine::DocumentPreload preload(world.Documents(), files);
//   ... world.Documents().LoadJson("templates/Crate.json") ...  // waits for that file alone
//
// While a DocumentPreload lives, the library's LoadJson of one of its files
// waits for that file (or parses it on the spot when no helper has started
// on it yet). A preload made while another one on the same library lives
// leaves that one's files to it and waits for them there, so that a long-lived
// preload started early serves the later ones. Only files not parsed yet (or changed since) are read. A file
// that cannot be read or parsed is skipped: LoadJson reports it, with its
// place, when it is asked for, so errors come in the order the documents are
// used. The helpers read files and parse only; the library's cache is touched
// by the thread that made the preload alone.
#include <memory>
#include <string>
#include <vector>

namespace engine {

class DocumentLibrary;

class DocumentPreload {
public:
    // Files in the order they will be asked for; the largest is started first too.
    DocumentPreload(DocumentLibrary& library, const std::vector<std::string>& relativePaths);
    // Waits for the files still being parsed and keeps them for the process.
    ~DocumentPreload();
    DocumentPreload(const DocumentPreload&) = delete;
    DocumentPreload& operator=(const DocumentPreload&) = delete;

    // True when helper threads (its own or the outer preload's) parse side by
    // side with the caller.
    bool Concurrent() const;
    // The file (a full path) parsed and kept, if it is one of this preload's
    // or the outer preload's.
    void Await(const std::string& fullPath);
    // Whether the file (a full path) is one of this preload's or the outer's.
    bool Covers(const std::string& fullPath) const;
    // Leaves the files no helper has started on unparsed: the destructor then
    // waits only for those being parsed.
    void Stop();

private:
    struct State;
    DocumentLibrary& _library;
    std::unique_ptr<State> _state;
};

void PreloadDocuments(DocumentLibrary& library, const std::vector<std::string>& relativePaths);

} // namespace engine
