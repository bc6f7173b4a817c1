/*
 * Draws an ImGui window over the finished frame and turns a pressed button into a call on the
 * world's command registry. The constructor and destructor bracket one ImGui context, Handle feeds
 * it SDL events, and Draw runs a whole ImGui frame from NewFrame to RenderDrawData. The _open flag
 * gates both: while it is false, Handle looks only for the toggle key and Draw returns at once.
 */
#include "app/window/DevConsole.hpp"

#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <cstdio>

#include "platform/DebugConsole.hpp"

namespace app::window {

DevConsole::DevConsole(SDL_Window* window, void* glContext, const std::string& latinFont,
                       const std::string& cjkFont, int cjkIndex)
    : _latin(latinFont), _cjk(cjkFont), _cjkIndex(cjkIndex) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr; // nothing written beside the game
    ImGui::StyleColorsDark();
    ImGui_ImplSDL2_InitForOpenGL(window, glContext);
    ImGui_ImplOpenGL3_Init("#version 330 core");
}

DevConsole::~DevConsole() {
    // The backends go before the context, in the reverse of the order they were set up, because
    // their shutdown still uses it.
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

bool DevConsole::Handle(const SDL_Event& e) {
    // Key repeats are skipped so that holding the key does not flip the console on and off.
    if (e.type == SDL_KEYDOWN && !e.key.repeat &&
        (e.key.keysym.sym == SDLK_F1 || e.key.keysym.sym == SDLK_BACKQUOTE)) {
        _open = !_open;
        return true;
    }
    if (!_open) return false;
    ImGui_ImplSDL2_ProcessEvent(&e);
    const ImGuiIO& io = ImGui::GetIO();
    switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEWHEEL:
        return io.WantCaptureMouse;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTINPUT:
        return io.WantCaptureKeyboard;
    default:
        return false;
    }
}

void DevConsole::RebuildFonts(engine::World& world) {
    auto& registry = platform::DebugConsole::Of(world);
    if (registry.Revision() == _fontRevision) return;
    _fontRevision = registry.Revision();
    ImGuiIO& io = ImGui::GetIO();
    // The atlas may only change outside an ImGui frame, which is why Draw calls this before
    // NewFrame.
    io.Fonts->Clear();
    if (!_latin.empty())
        io.Fonts->AddFontFromFileTTF(_latin.c_str(), 17.0f);
    else
        io.Fonts->AddFontDefault();
    if (!_cjk.empty()) {
        // Only the glyphs the display names use: the whole Hangul block would
        // make a large atlas for a handful of words.
        ImFontGlyphRangesBuilder ranges;
        for (const auto& category : registry.Categories()) {
            ranges.AddText(category.displayName.c_str());
            for (const auto& cmd : category.commands)
                ranges.AddText(cmd.displayName.c_str());
        }
        // ImGui keeps a pointer to the ranges, not a copy, until the atlas is built, so the list
        // must outlive this block; being static, it does.
        static ImVector<ImWchar> built;
        built.clear();
        ranges.BuildRanges(&built);
        ImFontConfig merge;
        // Merging adds these glyphs to the font added just before, so the Latin or default font
        // must come first.
        merge.MergeMode = true;
        merge.FontNo = _cjkIndex;
        io.Fonts->AddFontFromFileTTF(_cjk.c_str(), 17.0f, &merge, built.Data);
    }
    io.Fonts->Build();
    ImGui_ImplOpenGL3_DestroyFontsTexture();
    ImGui_ImplOpenGL3_CreateFontsTexture();
}

void DevConsole::Draw(engine::World& world, double frameMs) {
    if (!_open) return;
    RebuildFonts(world);
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    ImGui::SetNextWindowPos(ImVec2(12, 12), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(380, 460), ImGuiCond_FirstUseEver);
    _listing.clear();
    if (ImGui::Begin("Developer console", &_open)) {
        ImGui::Text("Frame: %.2f ms", frameMs);
        ImGui::Text("Objects: %zu", world.ObjectCount());
        ImGui::Text("Time scale: %.2f", static_cast<double>(world.GetTime().timeScale));
        ImGui::Separator();
        auto& registry = platform::DebugConsole::Of(world);
        if (registry.CommandCount() == 0) ImGui::TextDisabled("No developer commands are registered.");
        std::string run;
        for (const auto& category : registry.Categories()) {
            _listing += "[" + category.displayName + "]\n";
            // ImGui shows only the part before "##" but makes the widget's identity from the
            // whole, so two entries with the same display name stay apart.
            const std::string header = category.displayName + "##" + category.name;
            if (!ImGui::CollapsingHeader(header.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) continue;
            for (const auto& cmd : category.commands) {
                _listing += cmd.displayName + "\n";
                const std::string label = cmd.displayName + "##" + cmd.name;
                // The button is the left operand so that it is drawn even for the command
                // PressNext named.
                if (ImGui::Button(label.c_str()) || cmd.name == _pressNext) run = cmd.name;
            }
        }
        _pressNext.clear();
        // Run after the listing: a command may change the registry.
        if (!run.empty()) registry.Run(run);
    }
    // End pairs with Begin even when Begin returned false for a collapsed window.
    ImGui::End();
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

} // namespace app::window
