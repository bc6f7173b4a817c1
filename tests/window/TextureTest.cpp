// Named textures in the window: a raw image and a sprite that name a texture
// in data/textures are drawn from it (the raw image's uvRect and the sprite's
// region picking the part), and a name that cannot be read is drawn as the
// plain shape and said once. Without a display these are skipped.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/window/GameWindow.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Object.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RawImage.hpp"
#include "engine/ui/RectTransform.hpp"
#include "support/TempDir.hpp"

namespace {

// A 4 x 2 picture: the left half red, the right half blue.
void WriteHalves(const std::filesystem::path& file) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 2, 32, SDL_PIXELFORMAT_ABGR8888);
    ASSERT_NE(s, nullptr);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) {
            auto* p = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4;
            p[0] = x < 2 ? 255 : 0;
            p[1] = 0;
            p[2] = x < 2 ? 0 : 255;
            p[3] = 255;
        }
    ASSERT_EQ(IMG_SavePNG(s, file.string().c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(s);
}

engine::Object* Box(engine::World& w, engine::Object* canvas, const char* name, engine::Vec2 at) {
    engine::Object* o = w.CreateObject(name, canvas);
    auto* rt = o->AddComponent<engine::RectTransform>();
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetPivot({0, 0});
    rt->SetAnchoredPosition(at);
    rt->SetSizeDelta({100, 100});
    return o;
}

TEST(TextureTest, RawImagesAndSpritesAreDrawnFromTheTexturesTheyName) {
    std::string error;
    app::window::WindowOptions o;
    o.vsync = false;
    o.width = 1280;
    o.height = 720;
    o.muted = true;
    o.hidden = true;
    auto window = app::window::GameWindow::Open(o, &error);
    if (!window) GTEST_SKIP() << "no window: " << error;
    testsupport::TempDir dir;
    std::filesystem::create_directories(dir.Path() / "textures");
    WriteHalves(dir.Path() / "textures" / "halves.png");

    engine::WorldOptions wo;
    wo.dataDir = dir.Str();
    engine::World w(std::move(wo));
    engine::Object* canvas = w.CreateObject("Canvas");
    canvas->AddComponent<engine::RectTransform>();
    canvas->AddComponent<engine::Canvas>()->SetScaleMode(engine::CanvasScaleMode::ConstantPixelSize);
    Box(w, canvas, "Whole", {0, 0})->AddComponent<engine::RawImage>()->SetTexture("halves");
    auto* right = Box(w, canvas, "RightHalf", {200, 0})->AddComponent<engine::RawImage>();
    right->SetTexture("halves");
    right->SetUvRect({0.5f, 0, 0.5f, 1});
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->texture = "halves";
    sprite->textureRect = {0, 0, 2, 2}; // the red half
    Box(w, canvas, "Sprite", {400, 0})->AddComponent<engine::Image>()->SetSprite(sprite);
    auto* missing = Box(w, canvas, "Missing", {600, 0})->AddComponent<engine::RawImage>();
    missing->SetTexture("no_such_texture");
    missing->SetColor({0, 1, 0, 1});
    auto* badName = Box(w, canvas, "BadName", {800, 0})->AddComponent<engine::RawImage>();
    badName->SetTexture("../textures/halves");
    badName->SetColor({0, 1, 0, 1});
    w.Step(1.0f / 60);

    engine::Log::ClearCaptured();
    int width = 0, height = 0;
    for (int frame = 0; frame < 2; ++frame)
        window->Ui().Draw(w, window->Width(), window->Height());
    const std::vector<uint8_t> px = window->ReadPixels(width, height);
    // The colour at (x, y) pixels from the bottom-left corner.
    auto at = [&](int x, int y) {
        const size_t i =
            (static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
        return std::array<int, 3>{px[i], px[i + 1], px[i + 2]};
    };
    // Sampled at texel centres, so smoothing between texels does not count.
    auto is = [&](int x, int y, std::array<int, 3> want) {
        const auto got = at(x, y);
        for (int c = 0; c < 3; ++c)
            if (std::abs(got[c] - want[c]) > 8) return false;
        return true;
    };
    const std::array<int, 3> red{255, 0, 0}, blue{0, 0, 255}, green{0, 255, 0};
    EXPECT_TRUE(is(37, 50, red));
    EXPECT_TRUE(is(62, 50, blue));
    EXPECT_TRUE(is(225, 50, blue)); // uvRect: only the right half
    EXPECT_TRUE(is(275, 50, blue));
    EXPECT_TRUE(is(425, 50, red)); // the sprite's region: the left half
    EXPECT_TRUE(is(475, 50, red));
    EXPECT_TRUE(is(650, 50, green)); // unreadable: the plain rectangle
    EXPECT_TRUE(is(850, 50, green)); // a path is not a texture name
    int said = 0;
    for (const auto& line : engine::Log::Captured())
        said += line.text.find("no_such_texture") != std::string::npos;
    EXPECT_EQ(said, 1) << "an unreadable texture is said once, not every frame";
}

} // namespace
