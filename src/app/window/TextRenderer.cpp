/*
 * Turns runs of styled UTF-8 text into OpenGL textures, using a Latin font with a CJK font as
 * fallback. GetFitted finds the largest tried size that fits a box through Fit, then calls Get,
 * which returns a cached texture or has Render draw a new one. Fit and Render both measure through
 * LayOut, so a size judged to fit is drawn with the same line breaks. Fonts stay open for the
 * renderer's lifetime, while textures and fits are stamped with the frame that used them and
 * dropped by EndFrame when idle. Get, EndFrame and the destructor call OpenGL and need its context
 * to be current.
 */
#include "app/window/TextRenderer.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "engine/core/Log.hpp"

namespace app::window {
namespace fs = std::filesystem;
namespace {

// Decodes one UTF-8 code point at `i`, moving `i` past it; bad bytes give U+FFFD.
uint32_t NextCodePoint(const std::string& s, size_t& i) {
    const auto b = static_cast<unsigned char>(s[i]);
    // The lead byte's high bits tell how many bytes follow: 0xED >> 4 is 14, so two more. A
    // continuation byte in the lead position matches none of the patterns and gives -1.
    int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
    // A bad lead byte or a sequence cut off by the end of the text uses up one byte, so the
    // caller's loop still advances.
    if (extra < 0 || i + static_cast<size_t>(extra) >= s.size()) {
        ++i;
        return 0xFFFD;
    }
    // The mask drops the length bits, and each following byte adds six bits. For ED 95 9C, 0xED &
    // 0x0F is 0xD, then 0x355, then 0xD55C, a Korean syllable.
    uint32_t cp = extra == 0 ? b : (b & (0x3F >> extra));
    for (int k = 1; k <= extra; ++k) {
        const auto c = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
        // Skips only the lead byte, so a good character right after a broken sequence is still
        // decoded.
        if ((c & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (c & 0x3F);
    }
    i += static_cast<size_t>(extra) + 1;
    return cp;
}

// The error_code overload makes a missing or unreadable directory count as "not there" instead of
// throwing. Returns an empty string when no candidate is a file.
std::string First(std::initializer_list<fs::path> candidates) {
    std::error_code ec;
    for (const auto& p : candidates)
        if (fs::is_regular_file(p, ec)) return p.string();
    return {};
}

// Clamps before converting, as a value outside 0 to 1 would not fit a byte. 0.5 becomes 127.5 and
// rounds to 128.
SDL_Color ToSdl(const engine::Color& c) {
    auto b = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

} // namespace

// Looks for each face on its own, and the first directory that has it wins. A FARMSTAND_FONT_DIR
// holding only the Latin face thus still gets the CJK one from the system directories. A face
// found nowhere is left as an empty path.
FontFiles FontFiles::Find() {
    std::vector<fs::path> dirs;
    if (const char* d = std::getenv("FARMSTAND_FONT_DIR"); d && *d) dirs.emplace_back(d);
    dirs.emplace_back("/usr/share/fonts/truetype/dejavu");
    dirs.emplace_back("/usr/share/fonts/opentype/noto");
    FontFiles f;
    for (const auto& d : dirs) {
        if (f.latin.empty()) f.latin = First({d / "DejaVuSans.ttf"});
        if (f.latinBold.empty()) f.latinBold = First({d / "DejaVuSans-Bold.ttf"});
        if (f.cjk.empty()) f.cjk = First({d / "NotoSansCJK-Regular.ttc"});
    }
    return f;
}

// Only the regular Latin face is required; without the CJK one the renderer works on with a
// warning.
TextRenderer::TextRenderer() : _files(FontFiles::Find()) {
    if (_files.latin.empty())
        throw std::runtime_error("the font DejaVuSans.ttf was not found in /usr/share/fonts/truetype/dejavu "
                                 "(install fonts-dejavu-core, or set FARMSTAND_FONT_DIR)");
    if (!TTF_WasInit() && TTF_Init() != 0)
        throw std::runtime_error(std::string("SDL_ttf: ") + TTF_GetError());
    // A trial opening, so that a damaged or unreadable file is reported here and not at the first
    // text drawn.
    if (!Font(false, false, 16))
        throw std::runtime_error("cannot open the font '" + _files.latin + "': " + TTF_GetError());
    if (_files.cjk.empty()) {
        engine::Log::Warning("NotoSansCJK-Regular.ttc not found (install fonts-noto-cjk): Korean texts show "
                             "as boxes");
        _cjkMissing = true;
    }
}

// Empty cache entries hold texture 0, which glDeleteTextures ignores. Fonts must be closed before
// TTF_Quit shuts the library down.
TextRenderer::~TextRenderer() {
    for (auto& [k, c] : _cache)
        glDeleteTextures(1, &c.tex.texture);
    for (auto& [k, f] : _fonts)
        if (f) TTF_CloseFont(f);
    TTF_Quit();
}

// Really opens the font, since a file that exists may still fail to load; Font then sets
// _cjkMissing.
bool TextRenderer::HasCjk() {
    return !_cjkMissing && Font(true, false, 16) != nullptr;
}

TTF_Font* TextRenderer::Font(bool cjk, bool bold, int size) {
    if (cjk && _cjkMissing) return nullptr;
    // Clamped before the key is made, so sizes 2 and 4 share one open font.
    size = std::clamp(size, 4, 400);
    const auto key = std::make_tuple(cjk, bold, size);
    // May return a remembered null: an opening that failed is not tried again at that size.
    if (auto it = _fonts.find(key); it != _fonts.end()) return it->second;
    TTF_Font* f = nullptr;
    if (cjk) {
        f = TTF_OpenFontIndex(_files.cjk.c_str(), size, _files.cjkIndex);
        if (!f) {
            engine::Log::Warning("cannot open the font '" + _files.cjk + "': " + TTF_GetError());
            // Gives up on the CJK face at every size, so the warning is not repeated for each one.
            _cjkMissing = true;
        } else if (bold) {
            // FontFiles names no bold CJK file, so SDL_ttf thickens the regular one.
            TTF_SetFontStyle(f, TTF_STYLE_BOLD);
        }
    } else {
        const std::string& file = bold && !_files.latinBold.empty() ? _files.latinBold : _files.latin;
        f = TTF_OpenFont(file.c_str(), size);
    }
    // Light hinting keeps the sans face's shapes at small sizes, where full
    // hinting squares the strokes off into something that reads as a serif.
    if (f) TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    // Stored even when null, which is how a failure is remembered.
    _fonts[key] = f;
    return f;
}

// Breaks text into lines no wider than maxWidth, or only at line breaks when maxWidth is 0 or
// less. Starts with one empty line, so an empty text has zero width but the height of one line.
TextRenderer::Layout TextRenderer::LayOut(const std::vector<engine::TextRun>& runs, int pixelSize,
                                          float scale, int maxWidth) {
    // Split into pieces: words, single spaces and line breaks, each in one font.
    Layout out;
    auto& lines = out.lines;
    auto& lineHeights = out.lineHeights;
    lines.emplace_back();
    lineHeights.push_back(0);
    int lineWidth = 0;
    auto newLine = [&] {
        lines.emplace_back();
        lineHeights.push_back(0);
        lineWidth = 0;
    };
    for (const auto& run : runs) {
        // A run with its own size is scaled: 24 at a scale of 1.5 becomes 36. A run without one
        // takes pixelSize as given, with no scaling.
        const int size =
            run.size > 0 ? std::max(4, static_cast<int>(std::lround(static_cast<float>(run.size) * scale)))
                         : pixelSize;
        TTF_Font* latin = Font(false, run.bold, size);
        if (!latin) continue;
        const SDL_Color color = ToSdl(run.color);
        size_t i = 0;
        std::string word;
        TTF_Font* wordFont = latin;
        std::vector<Piece> wordPieces;
        // Closes the part of a word gathered so far in one font. A word that mixes fonts becomes
        // several pieces that still move to a new line together.
        auto flushSegment = [&] {
            if (word.empty()) return;
            Piece p{word, wordFont, color, 0, false};
            TTF_SizeUTF8(p.font, p.text.c_str(), &p.width, nullptr);
            wordPieces.push_back(std::move(p));
            word.clear();
        };
        auto flushWord = [&] {
            flushSegment();
            int w = 0;
            for (const auto& p : wordPieces)
                w += p.width;
            if (!wordPieces.empty()) {
                // Wraps only when something is already on the line, so a word wider than maxWidth
                // stands alone and sticks out instead of leaving an empty line above it. With
                // maxWidth 100, a 40 pixel word after 70 pixels makes 110 and moves down.
                if (maxWidth > 0 && lineWidth > 0 && lineWidth + w > maxWidth) newLine();
                for (auto& p : wordPieces) {
                    lineHeights.back() = std::max(lineHeights.back(), TTF_FontHeight(p.font));
                    lines.back().push_back(std::move(p));
                }
                lineWidth += w;
            }
            wordPieces.clear();
        };
        while (i < run.text.size()) {
            const size_t start = i;
            const uint32_t cp = NextCodePoint(run.text, i);
            if (cp == '\n') {
                // The word before the break must be placed first, or it would land on the new
                // line. Two breaks in a row leave an empty line between them.
                flushWord();
                newLine();
                continue;
            }
            if (cp == ' ') {
                flushWord();
                Piece sp{" ", latin, color, 0, true};
                TTF_SizeUTF8(latin, " ", &sp.width, nullptr);
                // A space that would pass the right edge is dropped, so it does not indent the
                // next line.
                if (!(maxWidth > 0 && lineWidth + sp.width > maxWidth)) {
                    lineWidth += sp.width;
                    lines.back().push_back(std::move(sp));
                }
                continue;
            }
            TTF_Font* f = latin;
            // The Latin face is preferred. The CJK face is used only for a character that it has
            // and the Latin one lacks; one that neither has stays with the Latin face.
            if (!TTF_GlyphIsProvided32(latin, cp))
                if (TTF_Font* cjk = Font(true, run.bold, size); cjk && TTF_GlyphIsProvided32(cjk, cp))
                    f = cjk;
            // A change of font ends the segment but not the word, so Latin letters directly before
            // a Korean character stay on its line.
            if (f != wordFont) {
                flushSegment();
                wordFont = f;
            }
            word.append(run.text, start, i - start);
            // Korean and Chinese text may break between any two characters.
            if (f != latin) flushWord();
        }
        // A word never spans two runs, so a line may break where one run meets the next.
        flushWord();
    }
    for (size_t l = 0; l < lines.size(); ++l) {
        int w = 0;
        for (const auto& p : lines[l])
            w += p.width;
        // A line ending in a space does not count it.
        if (!lines[l].empty() && lines[l].back().space) w -= lines[l].back().width;
        out.widths.push_back(w);
        // Lines that are empty or hold only spaces have no height yet, and take that of the
        // regular Latin font at the base size.
        if (lineHeights[l] == 0) lineHeights[l] = TTF_FontHeight(Font(false, false, pixelSize));
        out.width = std::max(out.width, w);
        out.height += lineHeights[l];
    }
    return out;
}

// Returns a new surface that the caller must free, or null when there is nothing to draw or the
// surface cannot be made.
SDL_Surface* TextRenderer::Render(const std::vector<engine::TextRun>& runs, int pixelSize, float scale,
                                  int maxWidth, int align) {
    const Layout layout = LayOut(runs, pixelSize, scale, maxWidth);
    const int width = layout.width, height = layout.height;
    if (width <= 0 || height <= 0) return nullptr;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ABGR8888);
    if (!out) return nullptr;
    // Starts fully transparent, so the gaps between pieces stay see-through.
    SDL_FillRect(out, nullptr, 0);
    int y = 0;
    for (size_t l = 0; l < layout.lines.size(); ++l) {
        const int lw = layout.widths[l];
        // 1 centres and 2 aligns right; other values align left. A 120 pixel line in a width of
        // 200 starts at 40, 80 or 0.
        int x = align == 1 ? (width - lw) / 2 : align == 2 ? width - lw : 0;
        for (const auto& p : layout.lines[l]) {
            if (!p.space) {
                if (SDL_Surface* s = TTF_RenderUTF8_Blended(p.font, p.text.c_str(), p.color)) {
                    // Copies colour and alpha as they are. Blending onto the transparent
                    // background would darken the soft edges of the letters.
                    SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
                    // Baselines line up: pieces of smaller fonts sit on the line's bottom.
                    SDL_Rect at{x, y + layout.lineHeights[l] - s->h, s->w, s->h};
                    SDL_BlitSurface(s, nullptr, out, &at);
                    SDL_FreeSurface(s);
                }
            }
            // Advances past spaces too, and past a piece that could not be rendered, so the rest
            // keeps its place.
            x += p.width;
        }
        y += layout.lineHeights[l];
    }
    return out;
}

// Tries ever smaller sizes until the text fits or the smallest one is reached. That last size is
// returned even when it is still too large, with `fits` false.
TextFit TextRenderer::Fit(const std::vector<engine::TextRun>& runs, int pixelSize, float scale, int boxWidth,
                          int boxHeight, bool wrap) {
    TextFit fit;
    const int smallest =
        std::max(4, static_cast<int>(std::floor(static_cast<float>(pixelSize) * engine::Text::kMinFitScale)));
    // Has no end condition of its own: the size strictly falls until the return below is reached.
    for (int size = pixelSize;;) {
        // Runs with their own size shrink in step with the base size. Going from 40 to 37 makes k
        // 0.925, so a run of size 30 at scale 1 is laid out at 28.
        const float k = static_cast<float>(size) / static_cast<float>(std::max(1, pixelSize));
        // At least 1 when wrapping, since LayOut takes a width of 0 to mean no wrapping.
        const Layout layout = LayOut(runs, size, scale * k, wrap ? std::max(1, boxWidth) : 0);
        fit = {size, scale * k, layout.width, layout.height, false};
        // A pixel of slack for rounding of the box to whole pixels.
        fit.fits = layout.width <= boxWidth + 1 && layout.height <= boxHeight + 1;
        if (fit.fits || size <= smallest) return fit;
        // Steps down by about six per cent and by at least one pixel: 40, 37, 34, 31. The outer
        // max keeps the last step from passing below `smallest`.
        size = std::max(smallest, std::min(size - 1, static_cast<int>(static_cast<float>(size) * 0.94f)));
    }
}

// Returns a reference into the cache, which EndFrame may erase later, so fetch it anew each frame.
// The key holds the colours too, because they are drawn into the texture.
const TextTexture& TextRenderer::Get(const std::vector<engine::TextRun>& runs, int pixelSize, float scale,
                                     int maxWidth, int align) {
    std::string key = std::to_string(pixelSize) + '|' + std::to_string(maxWidth) + '|' +
                      std::to_string(align) + '|' + std::to_string(static_cast<int>(scale * 100));
    for (const auto& r : runs) {
        const SDL_Color c = ToSdl(r.color);
        key += '\x1f';
        key += std::to_string((c.r << 24) | (c.g << 16) | (c.b << 8) | c.a) + (r.bold ? "b" : "") +
               std::to_string(r.size) + ':' + r.text;
    }
    Cached& c = _cache[key];
    c.lastUsed = _frame;
    // A hit is either a finished texture or a text known to be empty, marked by a width of -1.
    if (c.tex.texture || c.tex.width < 0) return c.tex;
    SDL_Surface* s = Render(runs, pixelSize, scale, maxWidth, align);
    if (!s) {
        c.tex.width = -1; // empty: remembered so it is not laid out again
        return c.tex;
    }
    glGenTextures(1, &c.tex.texture);
    glBindTexture(GL_TEXTURE_2D, c.tex.texture);
    // Surface rows may be padded. The pitch is in bytes and OpenGL counts pixels, hence the
    // division by 4.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, s->pitch / 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, s->w, s->h, 0, GL_RGBA, GL_UNSIGNED_BYTE, s->pixels);
    // The row length is global OpenGL state and would skew later uploads if it were left set.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Keeps linear filtering at the edges from mixing in pixels of the opposite side.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    c.tex.width = s->w;
    c.tex.height = s->h;
    // glTexImage2D has copied the pixels by now, so the surface can go.
    SDL_FreeSurface(s);
    return c.tex;
}

// Remembers the fit apart from the texture. Colours are not in this key, as they do not change the
// measurements: a recoloured text gets a new texture from Get but reuses its fit.
const TextTexture& TextRenderer::GetFitted(const std::vector<engine::TextRun>& runs, int pixelSize,
                                           float scale, int boxWidth, int boxHeight, bool wrap, int align,
                                           TextFit* fitted) {
    std::string key = "fit|" + std::to_string(boxWidth) + 'x' + std::to_string(boxHeight) +
                      (wrap ? "w" : "-") + std::to_string(pixelSize) + '|' +
                      std::to_string(static_cast<int>(scale * 100));
    for (const auto& r : runs)
        key += '\x1f' + std::to_string(r.size) + ':' + r.text;
    auto it = _fits.find(key);
    // Fit may lay the text out many times, so it runs only for a text and box not remembered.
    if (it == _fits.end())
        it = _fits.emplace(key, FitEntry{Fit(runs, pixelSize, scale, boxWidth, boxHeight, wrap), 0}).first;
    it->second.lastUsed = _frame;
    const TextFit& fit = it->second.fit;
    if (fitted) *fitted = fit;
    // Passes the same wrapping width that Fit measured with, so the lines break where they were
    // measured to.
    return Get(runs, fit.pixelSize, fit.scale, wrap ? std::max(1, boxWidth) : 0, align);
}

// Call it once a frame, after drawing. It drops what has gone unused for more than `frames`
// frames.
void TextRenderer::EndFrame(int frames) {
    for (auto it = _fits.begin(); it != _fits.end();) {
        if (_frame - it->second.lastUsed > static_cast<uint64_t>(frames))
            it = _fits.erase(it);
        else
            ++it;
    }
    // The counter moves between the two sweeps, so textures are judged one frame older than fits.
    // With `frames` at 60, a text last used in frame 100 loses its texture at the end of frame 160
    // and its fit at the end of 161. With 0, even textures used in the frame just drawn go.
    ++_frame;
    for (auto it = _cache.begin(); it != _cache.end();) {
        if (_frame - it->second.lastUsed > static_cast<uint64_t>(frames)) {
            // Entries for empty texts own no texture, so there is nothing to delete for them.
            if (it->second.tex.texture) glDeleteTextures(1, &it->second.tex.texture);
            it = _cache.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace app::window
