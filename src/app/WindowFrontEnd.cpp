#include "app/WindowFrontEnd.hpp"

#include <dlfcn.h>

#include <filesystem>
#include <iostream>
#include <system_error>

namespace app {

namespace {

// The folder of the running executable; empty when it cannot be told.
std::filesystem::path ExecutableFolder() {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : self.parent_path();
}

int CannotOpen(const std::string& why) {
    std::cerr << "farmstand: the window front end cannot be loaded (" << why
              << "); run with --headless to play without a window\n";
    return 1;
}

} // namespace

int RunWindowFrontEnd(const Options& options, const HostOptions& host) {
    const std::filesystem::path library = ExecutableFolder() / kWindowLibrary;
    // Kept loaded to the end of the process: the window's libraries register
    // exit handlers of their own.
    void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* error = dlerror();
        return CannotOpen(error ? error : library.string() + ": cannot be loaded");
    }
    auto entry = reinterpret_cast<WindowEntry>(dlsym(handle, kWindowEntry));
    if (!entry) return CannotOpen(library.string() + " has no " + kWindowEntry);
    return entry(&options, &host);
}

} // namespace app
