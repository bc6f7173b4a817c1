#pragma once
// Text for the window's UI through SDL2_ttf: DejaVu Sans for Latin text and
// Noto Sans CJK (its Korean face) for every glyph DejaVu lacks, so Korean
// texts read. A label's markup runs keep their colours, bold and sizes; lines
// wrap at word gaps to the label's width. Rendered labels are cached as
// textures and dropped after a while unused.
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/window/Gl.hpp"
#include "engine/ui/Text.hpp"

namespace app::window {

// Where the fonts are, in the order tried: $FARMSTAND_FONT_DIR, then the
// Debian font folders.
struct FontFiles {
    std::string latin, latinBold, cjk;
    int cjkIndex = 1; // the Korean face in the CJK collection
    // Finds the files; an empty latin path means DejaVu Sans is missing.
    static FontFiles Find();
};

struct TextTexture {
    GLuint texture = 0;
    int width = 0, height = 0;
};

// The size a label is drawn at to fit its box, and how large it then is.
struct TextFit {
    int pixelSize = 0;
    float scale = 1;
    int width = 0, height = 0;
    bool fits = false; // false: too large even at the smallest size
};

class TextRenderer {
public:
    // Throws std::runtime_error naming the file when DejaVu Sans cannot be opened.
    TextRenderer();
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    // The runs laid out at `pixelSize` (runs with a size of their own scale
    // with it: `scale` is pixels per unit of the label), wrapped at
    // `maxWidth` pixels (0: no wrapping), lines aligned left, centre or
    // right (0, 1, 2). Nothing (texture 0) for empty text.
    const TextTexture& Get(const std::vector<engine::TextRun>& runs, int pixelSize, float scale, int maxWidth,
                           int align);
    // A surface of the same layout (tests and the cache use it).
    SDL_Surface* Render(const std::vector<engine::TextRun>& runs, int pixelSize, float scale, int maxWidth,
                        int align);
    // The largest size from `pixelSize` down to Text::kMinFitScale of it at
    // which the runs, wrapped at the box's width when `wrap`, fit a box of
    // `boxWidth` x `boxHeight` pixels; the smallest size when none does.
    TextFit Fit(const std::vector<engine::TextRun>& runs, int pixelSize, float scale, int boxWidth,
                int boxHeight, bool wrap);
    // The texture of the runs at their fitted size (the fit is cached too).
    const TextTexture& GetFitted(const std::vector<engine::TextRun>& runs, int pixelSize, float scale,
                                 int boxWidth, int boxHeight, bool wrap, int align,
                                 TextFit* fitted = nullptr);
    // Drops textures unused for `frames` calls of EndFrame.
    void EndFrame(int frames = 120);
    size_t CachedCount() const { return _cache.size(); }
    bool HasCjk();

private:
    // One piece of a line: text in one font and colour.
    struct Piece {
        std::string text;
        TTF_Font* font = nullptr;
        SDL_Color color{255, 255, 255, 255};
        int width = 0;
        bool space = false;
    };
    struct Layout {
        std::vector<std::vector<Piece>> lines;
        std::vector<int> lineHeights, widths;
        int width = 0, height = 0;
    };
    Layout LayOut(const std::vector<engine::TextRun>& runs, int pixelSize, float scale, int maxWidth);
    TTF_Font* Font(bool cjk, bool bold, int size);
    struct Cached {
        TextTexture tex;
        uint64_t lastUsed = 0;
    };
    FontFiles _files;
    std::map<std::tuple<bool, bool, int>, TTF_Font*> _fonts;
    std::unordered_map<std::string, Cached> _cache;
    struct FitEntry {
        TextFit fit;
        uint64_t lastUsed = 0;
    };
    std::unordered_map<std::string, FitEntry> _fits;
    uint64_t _frame = 0;
    bool _cjkMissing = false;
};

} // namespace app::window
