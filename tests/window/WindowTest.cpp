// The game in a real window (under Xvfb on CI): screenshots with real
// content, a scripted mouse session through SDL's event queue, the console.
// Without a display every test here is skipped.
//
// In this order: the display check and the window fixture; pictures of the
// stage, the widgets, the popups and a factory board; the mouse and keys
// (options, the joystick, focus, buying the first farm, walking); the
// console; screenshots and resizing; a covering ad.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <set>

#include "app/window/GameWindow.hpp"
#include "engine/core/Transform.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/input/VirtualJoystick.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiSystem.hpp"
#include "game/services/AdManager.hpp"
#include "game/system/InputManager.hpp"
#include "game/system/SystemManager.hpp"
#include "game/ui/board/UIGame_Factory.hpp"
#include "game/ui/levelup/UIPopup_Interstitial.hpp"
#include "game/ui/levelup/UIPopup_LevelUp.hpp"
#include "game/ui/popup/UIHandler.hpp"
#include "game/ui/receipt/UIPopup_Receipt.hpp"
#include "game/ui/shop/UIPopup_Shop.hpp"
#include "game/ui/stage/UIPopup_Stage.hpp"
#include "game/ui/tree/UIPopup_Tree.hpp"
#include "game/ui/upgrade/UIPopup_Upgrade.hpp"
#include "game/userdata/UserBuilding.hpp"
#include "game/userdata/UserCurrency.hpp"
#include "game/userdata/UserDataManager.hpp"
#include "game/world/sites/building/BuildingBehaviour.hpp"
#include "game/world/sites/building/BuildingManager.hpp"
#include "game/world/sites/counter/ItemRequirement.hpp"
#include "game/world/stage/manager/GameManager.hpp"
#include "platform/DebugConsole.hpp"
#include "platform/ads/AdsServices.hpp"
#include "platform/ads/SimulatedAds.hpp"
#include "support/HeadlessGame.hpp"
#include "support/ScriptedPlayer.hpp"
#include "support/TempDir.hpp"

namespace {
using app::window::GameWindow;
using engine::Vec2;
using engine::Vec3;

struct Picture {
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
    // Distinct colours in a screen rectangle (pixels, origin bottom-left),
    // each channel quantised to 16 steps so smoothing does not count.
    size_t Colours(const engine::Rect& r) const {
        std::set<uint32_t> seen;
        const int x0 = std::max(0, static_cast<int>(r.x)),
                  x1 = std::min(width, static_cast<int>(r.x + r.width));
        const int y0 = std::max(0, static_cast<int>(r.y)),
                  y1 = std::min(height, static_cast<int>(r.y + r.height));
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const size_t i = (static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width) +
                                  static_cast<size_t>(x)) *
                                 4;
                seen.insert(static_cast<uint32_t>((rgba[i] >> 4) << 8 | (rgba[i + 1] >> 4) << 4 |
                                                  (rgba[i + 2] >> 4)));
            }
        return seen.size();
    }
};

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        app::window::WindowOptions o;
        o.vsync = false;
        o.width = 1280;
        o.height = 720;
        o.muted = true;
        _window = GameWindow::Open(o, &error);
        if (!_window) GTEST_SKIP() << "no window: " << error;
        _game.Boot();
        _window->Attach(_game.World());
        ASSERT_TRUE(_game.RunUntilScene("Farm_10000"));
        _game.Step(120); // the stage settles: buildings placed, camera on the farmer
    }
    void TearDown() override { _window.reset(); }

    // One frame as the window runs it: events, one logic step, the drawing.
    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) {
            _window->PumpEvents();
            _game.Step();
            _window->Render(_game.World());
            _window->Present();
        }
    }
    Picture Shot() {
        _window->Render(_game.World());
        Picture p;
        p.rgba = _window->ReadPixels(p.width, p.height);
        return p;
    }
    // Mouse events in window coordinates (origin top-left), as SDL delivers them.
    static void Mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            e.motion.state = SDL_BUTTON_LMASK;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        }
        SDL_PushEvent(&e);
    }
    static void Key(SDL_Keycode key) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        SDL_PushEvent(&e);
        e.type = SDL_KEYUP;
        SDL_PushEvent(&e);
    }
    engine::Object* Farmer() { return _game.World().FindObject("Player"); }
    // The object at a path whose first name is a root object.
    engine::Object* Find(const std::string& path) {
        const size_t slash = path.find('/');
        engine::Object* root = _game.World().FindObject(path.substr(0, slash));
        return root && slash != std::string::npos ? root->FindChild(path.substr(slash + 1)) : root;
    }
    // A widget's rectangle on screen (pixels, origin bottom-left).
    engine::Rect ScreenRectOf(const std::string& path) {
        engine::Object* o = Find(path);
        return o ? engine::FrameOf(*o).ScreenRect() : engine::Rect{};
    }
    // A click in the middle of the widget, as the mouse delivers it.
    void Click(const std::string& path) {
        const engine::Rect r = ScreenRectOf(path);
        const int x = static_cast<int>(r.x + r.width / 2);
        const int y = _window->Height() - static_cast<int>(r.y + r.height / 2);
        Mouse(SDL_MOUSEBUTTONDOWN, x, y);
        Frame();
        Mouse(SDL_MOUSEBUTTONUP, x, y);
        Frame();
    }

    testsupport::HeadlessGame _game;
    std::unique_ptr<GameWindow> _window;
};

TEST_F(WindowTest, TheStageIsDrawnWithManyColoursAndOneDrawPerShape) {
    Frame(2);
    const Picture p = Shot();
    ASSERT_EQ(p.width, 1280);
    ASSERT_EQ(p.height, 720);
    // Ground, lots, the pad, the farmer and his shadow, lit faces in shades.
    EXPECT_GE(p.Colours({0, 0, 1280, 720}), 12u);
    // The farmer stands in the middle of the picture under the follow camera.
    EXPECT_GE(p.Colours({540, 260, 200, 200}), 6u);
    const auto& batches = _window->WorldDraw().LastBatches();
    int shapesUsed = 0;
    for (const auto& list : batches.shapes)
        shapesUsed += list.empty() ? 0 : 1;
    EXPECT_EQ(_window->WorldDraw().LastDrawCalls(), shapesUsed + (batches.shadows.empty() ? 0 : 1));
    EXPECT_GT(batches.Instances(), 10u);
}

TEST_F(WindowTest, ScreenWidgetsAreNotBlankWhereTheTreePutsThem) {
    Frame(2);
    const Picture p = Shot();
    int checked = 0;
    for (const engine::UiDrawItem& item : engine::UiSystem::Of(_game.World()).DrawList()) {
        const engine::Rect& r = item.screenRect;
        if (r.width < 24 || r.height < 24 || r.x < 0 || r.y < 0 || r.x + r.width > 1280 ||
            r.y + r.height > 720)
            continue;
        const auto* text = dynamic_cast<engine::Text*>(item.graphic);
        const auto* image = dynamic_cast<engine::Image*>(item.graphic);
        if (text && text->PlainText().empty()) continue;
        if (!text && !(image && image->GetSprite() && !image->GetSprite()->label.empty())) continue;
        // Text and labelled sprites show at least two colours over their area.
        EXPECT_GE(p.Colours(r), 2u) << item.object->Name();
        ++checked;
    }
    EXPECT_GT(checked, 0) << "no labelled widget on screen";
}

constexpr const char* kOptions = "SystemManager/UI/Popups/UIPopup_Option";

TEST_F(WindowTest, AClickOnTheOptionsButtonOpensThePopupAndEscapeClosesIt) {
    Frame(2);
    ASSERT_GT(ScreenRectOf("UIMain/Top/BtnOption").width, 0);
    const Picture before = Shot();
    Click("UIMain/Top/BtnOption");
    Frame(30); // the opening animation has run
    ASSERT_EQ(game::UIHandler::OpenPopupsText(), "UIPopup_Option");
    const engine::Rect panel = ScreenRectOf(std::string(kOptions) + "/Panel");
    ASSERT_GT(panel.width, 100);
    // The panel lies inside the window and is drawn over the world.
    EXPECT_GE(panel.x, 0);
    EXPECT_LE(panel.x + panel.width, 1280);
    const Picture open = Shot();
    size_t changed = 0, inside = 0;
    for (int y = static_cast<int>(panel.y); y < static_cast<int>(panel.y + panel.height); ++y)
        for (int x = static_cast<int>(panel.x); x < static_cast<int>(panel.x + panel.width); ++x) {
            if (x < 0 || y < 0 || x >= 1280 || y >= 720) continue;
            const size_t i = (static_cast<size_t>(719 - y) * 1280 + static_cast<size_t>(x)) * 4;
            ++inside;
            changed += open.rgba[i] != before.rgba[i] || open.rgba[i + 1] != before.rgba[i + 1];
        }
    EXPECT_GT(changed, inside / 2) << "the popup did not change its region";

    Key(SDLK_ESCAPE);
    Frame(2);
    EXPECT_EQ(game::UIHandler::OpenPopupsText(), "-");
    EXPECT_FALSE(Find(kOptions)->ActiveInHierarchy());
}

// The picture the README and a reviewer look at: the stage, the HUD and the
// options popup in one PNG (kept as window-shots/options.png in the test's
// working directory), read back and checked region by region.
TEST_F(WindowTest, AScreenshotShowsTheWorldTheHudAndAnOpenPopup) {
    Frame(2);
    Click("UIMain/Top/BtnOption");
    Frame(30);
    ASSERT_EQ(game::UIHandler::OpenPopupsText(), "UIPopup_Option");
    std::filesystem::create_directories("window-shots");
    const std::string file = "window-shots/options.png";
    std::string error;
    ASSERT_TRUE(_window->SaveScreenshot(file, &error)) << error;

    SDL_Surface* loaded = IMG_Load(file.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(rgba, nullptr);
    Picture p;
    p.width = rgba->w;
    p.height = rgba->h;
    p.rgba.resize(static_cast<size_t>(p.width) * static_cast<size_t>(p.height) * 4);
    for (int y = 0; y < p.height; ++y)
        std::memcpy(&p.rgba[static_cast<size_t>(y) * static_cast<size_t>(p.width) * 4],
                    static_cast<const uint8_t*>(rgba->pixels) +
                        static_cast<size_t>(y) * static_cast<size_t>(rgba->pitch),
                    static_cast<size_t>(p.width) * 4);
    SDL_FreeSurface(rgba);
    ASSERT_EQ(p.width, 1280);
    ASSERT_EQ(p.height, 720);

    // The world shows beside the popup: ground, lots, buildings in several shades.
    const engine::Rect panel = ScreenRectOf(std::string(kOptions) + "/Panel");
    EXPECT_GE(p.Colours({0, 0, std::max(0.0f, panel.x), 720}), 4u) << "no world left of the popup";
    // The HUD's money and the options panel's rows are drawn, not blank.
    EXPECT_GE(p.Colours(ScreenRectOf("UIMain/Top/Money")), 3u) << "the money slot is blank";
    EXPECT_GE(p.Colours(panel), 4u) << "the popup is blank";
    EXPECT_GE(p.Colours(ScreenRectOf(std::string(kOptions) + "/Panel/Sound")), 2u)
        << "the sound row is blank";
}

// Every game popup drawn over the stage, opened as the game opens it: each
// kept as window-shots/<class>.png, its panel drawn in several colours. The
// notice and the travel strip come last, as both go on by themselves.
TEST_F(WindowTest, EveryGamePopupIsDrawnOverTheStage) {
    using game::UIHandler;
    const struct {
        const char* name;
        const char* region;
        std::function<game::UIPopupBase*()> open;
    } popups[] = {
        {"UIPopup_LevelUp", "Panel",
         [] {
             auto* p = UIHandler::GetPopup<game::UIPopup_LevelUp>();
             p->Open(1, 50);
             return p;
         }},
        {"UIPopup_Receipt", "Panel",
         [] {
             auto* p = UIHandler::GetPopup<game::UIPopup_Receipt>();
             p->Open({game::ItemRequirement(game::ITEM_TYPE::TOMATO, 3)}, [](int) {});
             return p;
         }},
        {"UIPopup_Shop", "Panel",
         [] {
             auto* p = UIHandler::GetPopup<game::UIPopup_Shop>();
             p->Open();
             return p;
         }},
        {"UIPopup_Upgrade", "Panel",
         [] {
             auto* p = UIHandler::GetPopup<game::UIPopup_Upgrade>();
             p->Open();
             return p;
         }},
        {"UIPopup_Tree", "Panel",
         [] {
             auto* p = UIHandler::GetPopup<game::UIPopup_Tree>();
             p->Open();
             return p;
         }},
        {"UIPopup_Interstitial", "Panel",
         [] {
             auto* p = UIHandler::GetPopup<game::UIPopup_Interstitial>();
             p->Open();
             return p;
         }},
        {"UIPopup_Stage", "Strip",
         [] {
             auto* p = UIHandler::GetPopup<game::UIPopup_Stage>();
             p->Open(20000);
             return p;
         }},
    };
    std::filesystem::create_directories("window-shots");
    for (const auto& popup : popups) {
        game::UIPopupBase* opened = popup.open();
        ASSERT_NE(opened, nullptr) << popup.name;
        Frame(30);
        ASSERT_EQ(UIHandler::OpenPopupsText(), popup.name);
        std::string error;
        EXPECT_TRUE(_window->SaveScreenshot("window-shots/" + std::string(popup.name) + ".png", &error))
            << error;
        const engine::Rect region =
            ScreenRectOf(std::string("SystemManager/UI/Popups/") + popup.name + "/" + popup.region);
        ASSERT_GT(region.width, 0) << popup.name;
        EXPECT_GE(Shot().Colours(region), 4u) << popup.name << " is blank";
        if (std::string(popup.name) != "UIPopup_Stage") {
            opened->Close();
            Frame(2);
        }
    }
}

// A world board is a panel at its object: the ketchup factory's board, with
// its recipe and load, drawn over the factory when the farmer stands by it.
TEST_F(WindowTest, AFactoryBoardIsDrawnAtItsFactory) {
    constexpr int kKetchupFactory = 10005;
    game::BuildingBehaviour* factory = game::GameManager::Building()->GetBuilding(kKetchupFactory);
    ASSERT_NE(factory, nullptr);
    factory->Build();
    ASSERT_TRUE(_game.RunUntil(60 * 20, [] {
        return game::UserDataManager::Building()->GetBuildingData(kKetchupFactory)->IsOpen &&
               !game::GameManager::Input()->IsLocked;
    }));
    testsupport::ScriptedPlayer helper(_game);
    auto* widget = factory->GetObject()->GetComponentInChildren<game::UIGame_Factory>(true);
    ASSERT_NE(widget, nullptr);
    engine::Object* board = widget->GetObject();
    // In front of the factory, the board above it in the upper half of the view.
    const Vec3 at = board->GetTransform().Position();
    ASSERT_TRUE(helper.WalkTo({at.x, 0, at.z - 1.5f}));
    helper.ReleaseStick();
    // The build's level-up and any other popup closed with the back key.
    for (int i = 0; i < 5 && game::UIHandler::OpenPopupsText() != "-"; ++i) {
        _game.World().Service<engine::InputSystem>().UseScript().PressBack();
        _game.Step();
    }
    ASSERT_EQ(game::UIHandler::OpenPopupsText(), "-");
    _game.Step(90); // the follow camera has caught up
    Frame(2);
    const engine::Rect r = engine::FrameOf(*board).ScreenRect();
    ASSERT_GT(r.width, 40);
    EXPECT_GT(r.x + r.width / 2, 0);
    EXPECT_LT(r.x + r.width / 2, 1280);
    EXPECT_GT(r.y + r.height / 2, 0);
    EXPECT_LT(r.y + r.height / 2, 720);
    std::filesystem::create_directories("window-shots");
    std::string error;
    EXPECT_TRUE(_window->SaveScreenshot("window-shots/factory-board.png", &error)) << error;
    // The HUD put away, so that only the world and its board are looked at:
    // panel, icons, counts and the bar show several colours where the board
    // stands, and most of its area changes when it is hidden.
    Find("UIMain")->SetActive(false);
    const Picture with = Shot();
    EXPECT_GE(with.Colours(r), 5u);
    board->SetActive(false);
    const Picture without = Shot();
    size_t changed = 0, inside = 0;
    for (int y = std::max(0, static_cast<int>(r.y)); y < std::min(720, static_cast<int>(r.y + r.height)); ++y)
        for (int x = std::max(0, static_cast<int>(r.x)); x < std::min(1280, static_cast<int>(r.x + r.width));
             ++x) {
            const size_t i = (static_cast<size_t>(719 - y) * 1280 + static_cast<size_t>(x)) * 4;
            ++inside;
            changed += with.rgba[i] != without.rgba[i] || with.rgba[i + 1] != without.rgba[i + 1];
        }
    EXPECT_GT(changed, inside / 2);
}

TEST_F(WindowTest, ADragOnTheWorldMovesTheFarmerAndShowsTheJoystick) {
    const Vec3 start = Farmer()->GetTransform().Position();
    Mouse(SDL_MOUSEBUTTONDOWN, 640, 600);
    Frame();
    for (int i = 1; i <= 8; ++i) {
        Mouse(SDL_MOUSEMOTION, 640 + 15 * i, 600);
        Frame();
    }
    auto* stick = _game.World().FindObjectOfType<engine::VirtualJoystick>();
    ASSERT_NE(stick, nullptr);
    EXPECT_TRUE(stick->IsDragging());
    EXPECT_GT(stick->Value().x, 0.5f);
    // The joystick's knob is drawn where the drag is.
    const Picture held = Shot();
    EXPECT_GE(held.Colours({640 + 120 - 20, 120 - 20, 40, 40}), 1u);
    Frame(60);
    const Vec3 moved = Farmer()->GetTransform().Position();
    EXPECT_GT(moved.x - start.x, 2.0f) << "a drag to the right walks the farmer right";
    Mouse(SDL_MOUSEBUTTONUP, 760, 600);
    Frame(2);
    EXPECT_FALSE(stick->IsDragging());
    const Vec3 stopped = Farmer()->GetTransform().Position();
    Frame(30);
    EXPECT_LT(glm::length(Farmer()->GetTransform().Position() - stopped), 0.5f);
}

TEST_F(WindowTest, AClickReachesTheButtonUnderItAndNotTheJoystick) {
    // A button of the screen's own, over the world in the lower right.
    engine::Object* canvas = _game.World().CreateObject("TestCanvas");
    canvas->AddComponent<engine::RectTransform>();
    canvas->AddComponent<engine::Canvas>()->SetSortingOrder(50);
    engine::Object* o = _game.World().CreateObject("TestButton", canvas);
    auto* rt = o->AddComponent<engine::RectTransform>();
    rt->SetAnchors({1, 0}, {1, 0});
    rt->SetPivot({1, 0});
    rt->SetSizeDelta({200, 200});
    o->AddComponent<engine::Image>()->SetColor({0.9f, 0.3f, 0.2f, 1});
    auto* button = o->AddComponent<engine::Button>();
    int clicks = 0;
    const engine::Connection heard = button->onClick.Connect([&] { ++clicks; });
    Frame();
    const engine::Rect r = engine::FrameOf(*o).ScreenRect();
    const int x = static_cast<int>(r.x + r.width / 2), y = 720 - static_cast<int>(r.y + r.height / 2);
    const Vec3 start = Farmer()->GetTransform().Position();
    Mouse(SDL_MOUSEBUTTONDOWN, x, y);
    Frame();
    Mouse(SDL_MOUSEMOTION, x - 4, y);
    Frame();
    EXPECT_FALSE(_game.World().FindObjectOfType<engine::VirtualJoystick>()->IsDragging());
    Mouse(SDL_MOUSEBUTTONUP, x - 4, y);
    Frame(20);
    EXPECT_EQ(clicks, 1);
    EXPECT_LT(glm::length(Farmer()->GetTransform().Position() - start), 0.1f)
        << "the click walked the farmer";
    // The button is drawn where the tree puts it.
    const Picture p = Shot();
    const size_t i = (static_cast<size_t>(720 - 1 - static_cast<int>(r.y + r.height / 2)) * 1280 +
                      static_cast<size_t>(r.x + r.width / 2)) *
                     4;
    EXPECT_GT(p.rgba[i], 200);
    EXPECT_LT(p.rgba[i + 2], 100);
}

TEST_F(WindowTest, LosingFocusPausesTheGameUntilItComesBack) {
    Frame(3); // the display's own focus events of the new window come first
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(_window->Sdl());
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&e);
    Frame();
    EXPECT_TRUE(_window->Paused());
    e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    SDL_PushEvent(&e);
    Frame();
    EXPECT_FALSE(_window->Paused());
}

TEST_F(WindowTest, AMouseSessionBuysTheFirstFarm) {
    constexpr int kTomatoFarm = 10002;
    game::BuildingBehaviour* farm = game::GameManager::Building()->GetBuilding(kTomatoFarm);
    ASSERT_NE(farm, nullptr);
    // Only the pad's standing point comes from the scripted player; the walk
    // is a drag of the mouse, bent each frame towards the pad.
    testsupport::ScriptedPlayer helper(_game);
    const Vec3 pad = helper.ZonePoint(farm->GetPurchaseArea()->GetObject());
    const int ox = 640, oy = 560;
    Mouse(SDL_MOUSEBUTTONDOWN, ox, oy);
    Frame();
    bool there = false;
    for (int i = 0; i < 60 * 20 && !there; ++i) {
        const Vec3 to = pad - Farmer()->GetTransform().Position();
        there = glm::length(engine::Vec2(to.x, to.z)) < 0.4f;
        const engine::Vec2 dir = there ? engine::Vec2(0) : glm::normalize(engine::Vec2(to.x, to.z));
        // Screen y grows downwards; the world's forward (+z) is up the screen.
        Mouse(SDL_MOUSEMOTION, ox + static_cast<int>(dir.x * 100), oy - static_cast<int>(dir.y * 100));
        Frame();
    }
    Mouse(SDL_MOUSEBUTTONUP, ox, oy);
    Frame();
    ASSERT_TRUE(there) << "the drag never reached the pad";
    bool open = false;
    for (int i = 0; i < 60 * 20 && !open; ++i) {
        Frame();
        open = game::UserDataManager::Building()->GetBuildingData(kTomatoFarm)->IsOpen;
    }
    EXPECT_TRUE(open);
}

TEST_F(WindowTest, KeysWalkTheFarmer) {
    const Vec3 start = Farmer()->GetTransform().Position();
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_w;
    SDL_PushEvent(&e);
    Frame(45);
    e.type = SDL_KEYUP;
    SDL_PushEvent(&e);
    Frame(2);
    EXPECT_GT(Farmer()->GetTransform().Position().z - start.z, 2.0f) << "W walks away from the camera";
}

TEST_F(WindowTest, TheConsoleListsRegisteredCommandsAndRunsThePressedOne) {
    auto& registry = platform::DebugConsole::Of(_game.World());
    int added = 0;
    registry.AddCategory("Money", "재화");
    registry.AddCommand("Money", "AddMoney", "돈 추가", [&] { ++added; });
    registry.AddCommand("Money", "Reset", "", [] {});
    const Picture closed = Shot();
    Key(SDLK_F1);
    Frame();
    ASSERT_TRUE(_window->Console().IsOpen());
    // The game's own developer commands first, then the ones added here.
    const std::string listing = _window->Console().LastListing();
    EXPECT_EQ(listing.rfind("[Time Scale]\nScale ++\nScale --\n", 0), 0u) << listing;
    EXPECT_NE(listing.find("[건물]\n모든 건물 해제\n"), std::string::npos) << listing;
    const std::string ours = "[재화]\n돈 추가\nReset\n";
    EXPECT_TRUE(listing.size() >= ours.size() &&
                listing.compare(listing.size() - ours.size(), ours.size(), ours) == 0)
        << listing;
    _window->Console().PressNext("AddMoney");
    Frame();
    EXPECT_EQ(added, 1);
    // The console is drawn over the top-left of the frame.
    const Picture open = Shot();
    size_t changed = 0;
    for (size_t i = 0; i < open.rgba.size(); i += 4)
        if (open.rgba[i] != closed.rgba[i]) ++changed;
    EXPECT_GT(changed, 20000u);
    Key(SDLK_BACKQUOTE);
    Frame();
    EXPECT_FALSE(_window->Console().IsOpen());
}

TEST_F(WindowTest, AScreenshotIsAPngOfTheFrameAndResizingFollowsTheWindow) {
    testsupport::TempDir dir;
    Frame();
    const std::string file = (dir.Path() / "shot.png").string();
    std::string error;
    ASSERT_TRUE(_window->SaveScreenshot(file, &error)) << error;
    FILE* f = std::fopen(file.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    unsigned char head[8] = {};
    ASSERT_EQ(std::fread(head, 1, 8, f), 8u);
    std::fclose(f);
    EXPECT_EQ(head[1], 'P');
    EXPECT_EQ(head[2], 'N');
    EXPECT_EQ(head[3], 'G');
    EXPECT_FALSE(_window->SaveScreenshot((dir.Path() / "missing" / "shot.png").string(), &error));
    EXPECT_NE(error.find("shot.png"), std::string::npos);

    _window->Resize(800, 600);
    Frame();
    EXPECT_EQ(_window->Width(), 800);
    EXPECT_EQ(engine::UiSystem::Of(_game.World()).ScreenSize(), Vec2(800, 600));
}

TEST_F(WindowTest, AnAdCoversTheScreenWithItsCountdownAndEscapeClosesItWithoutReward) {
    auto& ads = *platform::AdsServices::Of(_game.World()).Simulated();
    ASSERT_TRUE(_game.RunUntil(120, [] {
        game::AdManager* m = game::SystemManager::AD();
        return m && m->IsInitialized() && m->Reward()->HasAd();
    }));
    const int64_t money = game::UserDataManager::Currency()->GetAmount(game::CURRENCY_TYPE::MONEY);
    const Picture before = Shot();
    const engine::Rect middle{_window->Width() * 0.2f, _window->Height() * 0.2f, _window->Width() * 0.6f,
                              _window->Height() * 0.15f};
    ASSERT_TRUE(platform::DebugConsole::Of(_game.World()).Run("PlayRewarded"));
    Frame(2);
    ASSERT_TRUE(ads.Overlay().shown);
    const Picture ad = Shot();
    // One dark panel over the world.
    auto dark = [](const Picture& p, int x, int y) {
        const size_t i =
            (static_cast<size_t>(p.height - 1 - y) * static_cast<size_t>(p.width) + static_cast<size_t>(x)) *
            4;
        return p.rgba[i] < 40 && p.rgba[i + 1] < 40 && p.rgba[i + 2] < 40;
    };
    const int cx = _window->Width() / 3, cy = _window->Height() / 4;
    EXPECT_FALSE(dark(before, cx, cy));
    EXPECT_TRUE(dark(ad, cx, cy));
    EXPECT_LE(ad.Colours(middle), 3u);
    Key(SDLK_ESCAPE);
    Frame(3);
    EXPECT_FALSE(ads.Overlay().shown);
    EXPECT_EQ(game::UserDataManager::Currency()->GetAmount(game::CURRENCY_TYPE::MONEY), money);
    // The banner is a strip along the bottom.
    Frame(2);
    ASSERT_TRUE(ads.BannerShown());
    const Picture banner = Shot();
    EXPECT_LE(banner.Colours({0, 2, static_cast<float>(_window->Width()), 10}), 3u);
}

} // namespace
