// Text layout through SDL2_ttf, checked on the rendered surfaces (no display
// needed): markup colours, Korean through the CJK font, wrapping.
#include <gtest/gtest.h>

#include "app/window/TextRenderer.hpp"

namespace {
using app::window::TextRenderer;

struct Counts {
    int red = 0, blue = 0, ink = 0;
};

Counts Inspect(SDL_Surface* s) {
    Counts c;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            const auto* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4; // R, G, B, A
            if (p[3] < 128) continue;
            ++c.ink;
            if (p[0] > 200 && p[2] < 60) ++c.red;
            if (p[2] > 200 && p[0] < 60) ++c.blue;
        }
    return c;
}

TEST(TextRendererTest, MarkupRunsKeepTheirColours) {
    TextRenderer text;
    const auto runs = engine::MarkupRuns("Price <color=#FF0000>50</color> <color=blue>gold</color>",
                                         engine::Color::White());
    SDL_Surface* s = text.Render(runs, 32, 1, 0, 0);
    ASSERT_NE(s, nullptr);
    const Counts c = Inspect(s);
    EXPECT_GT(c.red, 20);
    EXPECT_GT(c.blue, 20);
    EXPECT_GT(c.ink, c.red + c.blue); // and the white part
    SDL_FreeSurface(s);
}

TEST(TextRendererTest, KoreanIsDrawnWithTheCjkFont) {
    TextRenderer text;
    if (!text.HasCjk()) GTEST_SKIP() << "Noto Sans CJK is not installed";
    SDL_Surface* s = text.Render({{"돈 추가", engine::Color::White()}}, 32, 1, 0, 0);
    ASSERT_NE(s, nullptr);
    // Four Hangul syllables and a space: a word-sized picture with real strokes.
    EXPECT_GT(s->w, 3 * 28);
    EXPECT_GT(Inspect(s).ink, 300);
    SDL_FreeSurface(s);
}

TEST(TextRendererTest, LongTextWrapsAtWordGapsToTheWidth) {
    TextRenderer text;
    const std::vector<engine::TextRun> runs{{"Harvest the tomatoes and sell them", engine::Color::White()}};
    SDL_Surface* one = text.Render(runs, 24, 1, 0, 0);
    SDL_Surface* wrapped = text.Render(runs, 24, 1, 160, 1);
    ASSERT_NE(one, nullptr);
    ASSERT_NE(wrapped, nullptr);
    EXPECT_LE(wrapped->w, 160);
    EXPECT_GE(wrapped->h, 3 * one->h);
    SDL_FreeSurface(one);
    SDL_FreeSurface(wrapped);
    EXPECT_EQ(text.Render({{"", engine::Color::White()}}, 24, 1, 0, 0), nullptr);
}

} // namespace
