// The screen's layout at the window sizes a player meets (1280x720,
// 1920x1080, 540x960, 1080x1920): every screen state the game has (the HUD
// in each phase, each popup with real content, the ad overlay, the banner) is
// opened in a real window and every widget the screen draws is held to four
// rules, each failure naming the widget by its path:
//   - it lies inside the window;
//   - while a banner is shown, it stays above the banner's strip;
//   - it does not overlap a sibling it was not laid over (RectTransform
//     "over"; an element covering its whole parent lies over all);
//   - its text fits its box, with the real fonts' metrics.
// World boards, bubbles and the guide's markers draw beneath the screen's
// widgets. Each state's picture is kept as layout-shots/<size>/<state>.png in
// the test's working directory for a person to look at. The window draws
// off screen at each size, so any display shows them all. Without a display
// the test is skipped.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/window/GameWindow.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiSystem.hpp"
#include "game/services/AdManager.hpp"
#include "game/system/SystemManager.hpp"
#include "game/ui/levelup/UIPopup_Interstitial.hpp"
#include "game/ui/levelup/UIPopup_LevelUp.hpp"
#include "game/ui/option/UIPopup_Option.hpp"
#include "game/ui/popup/UIHandler.hpp"
#include "game/ui/receipt/UIPopup_Receipt.hpp"
#include "game/ui/shop/UIPopup_Shop.hpp"
#include "game/ui/stage/UIPopup_Stage.hpp"
#include "game/ui/tree/UIPopup_Tree.hpp"
#include "game/ui/upgrade/UIPopup_Upgrade.hpp"
#include "game/userdata/UserDataManager.hpp"
#include "game/userdata/UserStage.hpp"
#include "game/world/actors/character/CarryModule.hpp"
#include "game/world/actors/character/PlayerBehaviour.hpp"
#include "game/world/sites/counter/ItemRequirement.hpp"
#include "game/world/stage/manager/GameManager.hpp"
#include "platform/DebugConsole.hpp"
#include "platform/ads/AdsServices.hpp"
#include "platform/ads/SimulatedAds.hpp"
#include "support/HeadlessGame.hpp"
#include "support/ScriptedPlayer.hpp"

namespace {

namespace fs = std::filesystem;
using game::UIHandler;

struct Size {
    int width, height;
    std::string Name() const { return std::to_string(width) + "x" + std::to_string(height); }
};
const Size kSizes[] = {{1280, 720}, {1920, 1080}, {540, 960}, {1080, 1920}};

std::string PathOf(const engine::Object* o) {
    std::string path;
    for (; o; o = o->Parent())
        path = o->Name() + (path.empty() ? "" : "/" + path);
    return path;
}

std::string Str(const engine::Rect& r) {
    std::ostringstream s;
    s << "[" << r.x << ", " << r.y << " " << r.width << " x " << r.height << "]";
    return s.str();
}

// The part of a drawn item that shows: its rectangle inside any mask.
engine::Rect Shown(const engine::UiDrawItem& item) {
    return item.clipped ? item.screenRect.Intersect(item.clip) : item.screenRect;
}

bool Visible(const engine::UiDrawItem& item) {
    const engine::Rect r = Shown(item);
    return item.color.a > 0.01f && r.width >= 1 && r.height >= 1;
}

class LayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        app::window::WindowOptions o;
        o.vsync = false;
        o.muted = true;
        o.width = kSizes[0].width;
        o.height = kSizes[0].height;
        _window = app::window::GameWindow::Open(o, &error);
        if (!_window) GTEST_SKIP() << "no window: " << error;
        _game.Boot();
        _window->Attach(_game.World());
        ASSERT_TRUE(_game.RunUntilScene("Farm_10000"));
        // The stage settles and the banner comes in.
        ASSERT_TRUE(_game.RunUntil(60 * 10, [&] { return Ads().BannerShown(); }));
        _game.Step(60);
    }
    void TearDown() override { _window.reset(); }

    platform::SimulatedAds& Ads() { return *platform::AdsServices::Of(_game.World()).Simulated(); }
    void Run(const char* command) { ASSERT_TRUE(platform::DebugConsole::Of(_game.World()).Run(command)); }
    void CloseAllPopups() {
        for (int i = 0; i < 10 && UIHandler::OpenPopupsText() != "-"; ++i) {
            _game.World().Service<engine::InputSystem>().UseScript().PressBack();
            _game.Step(2);
        }
        _game.Step(40); // closing pops have run
    }

    // The state as it stands, at every size: checked and photographed.
    void Check(const std::string& state) {
        SCOPED_TRACE(state);
        std::printf("layout state %s: popups %s\n", state.c_str(), UIHandler::OpenPopupsText().c_str());
        for (const Size& size : kSizes) {
            SCOPED_TRACE(size.Name());
            _window->DrawOffscreen(size.width, size.height);
            for (int i = 0; i < 3; ++i) {
                _window->PumpEvents();
                _game.Step();
                _window->Render(_game.World());
            }
            ASSERT_EQ(_window->Width(), size.width);
            ASSERT_EQ(_window->Height(), size.height);
            const fs::path dir = fs::path("layout-shots") / size.Name();
            fs::create_directories(dir);
            std::string error;
            EXPECT_TRUE(_window->SaveScreenshot((dir / (state + ".png")).string(), &error)) << error;
            for (const std::string& fault : Faults(size))
                ADD_FAILURE() << state << " at " << size.Name() << ": " << fault;
        }
    }

    std::vector<std::string> Faults(const Size& size) {
        std::vector<std::string> faults;
        auto& ui = engine::UiSystem::Of(_game.World());
        const std::vector<engine::UiDrawItem> items = ui.DrawList();
        const float banner = Ads().BannerShown() && !Ads().Overlay().shown ? ui.BottomInset() : 0.0f;
        const auto w = static_cast<float>(size.width), h = static_cast<float>(size.height);
        // Every screen widget's shown part, and the drawn parts under each object.
        std::map<const engine::Object*, std::vector<engine::Rect>> drawn;
        size_t firstScreen = items.size(), lastWorld = 0;
        for (size_t i = 0; i < items.size(); ++i) {
            const engine::UiDrawItem& item = items[i];
            if (item.worldSpace || item.canvas->GetObject()->Name() == "GuideCanvas") {
                lastWorld = i;
                continue;
            }
            firstScreen = std::min(firstScreen, i);
            auto* text = dynamic_cast<engine::Text*>(item.graphic);
            if (!Visible(item) || (text && text->PlainText().empty())) continue; // draws nothing
            const engine::Rect r = Shown(item);
            // A cover over the whole window (a popup's dimmed background) is
            // laid over everything, the banner's strip included.
            if (r.x <= 0 && r.y <= 0 && r.x + r.width >= w && r.y + r.height >= h) continue;
            const std::string path = PathOf(item.object);
            if (r.x < -1 || r.y < -1 || r.x + r.width > w + 1 || r.y + r.height > h + 1)
                faults.push_back(path + " leaves the window: " + Str(r));
            else if (banner > 0 && r.y < banner - 1)
                faults.push_back(path + " crosses the banner's strip (its bottom " +
                                 std::to_string(static_cast<int>(banner)) + " px): " + Str(r));
            if (text) {
                const app::window::TextFit fit = _window->Ui().FitOf(item, *text);
                if (!fit.fits)
                    faults.push_back(path + ": its text \"" + text->PlainText() + "\" needs " +
                                     std::to_string(fit.width) + " x " + std::to_string(fit.height) +
                                     " px at its smallest size, its box is " + Str(item.screenRect));
            }
            for (const engine::Object* o = item.object; o; o = o->Parent()) {
                drawn[o].push_back(r);
                if (o->GetComponent<engine::Canvas>()) break;
            }
        }
        if (lastWorld > firstScreen && firstScreen < items.size())
            faults.push_back(PathOf(items[lastWorld].object) +
                             " (world board or guide marker) is drawn over " +
                             PathOf(items[firstScreen].object));
        // Siblings keep apart unless one is laid over the other: no drawn part
        // of one lies on a drawn part of the other.
        std::map<const engine::Object*, std::vector<const engine::Object*>> children;
        for (const auto& [o, rects] : drawn)
            if (o->Parent() && !o->GetComponent<engine::Canvas>()) children[o->Parent()].push_back(o);
        for (const auto& [parent, kids] : children)
            for (size_t a = 0; a < kids.size(); ++a)
                for (size_t b = a + 1; b < kids.size(); ++b) {
                    if (LaidOver(kids[a], kids[b]) || LaidOver(kids[b], kids[a])) continue;
                    for (const engine::Rect& ra : drawn[kids[a]])
                        for (const engine::Rect& rb : drawn[kids[b]]) {
                            const engine::Rect overlap = ra.Intersect(rb);
                            if (overlap.width < 2 || overlap.height < 2) continue;
                            faults.push_back(PathOf(kids[a]) + " " + Str(ra) + " overlaps its sibling " +
                                             kids[b]->Name() + " " + Str(rb));
                            goto nextPair;
                        }
                nextPair:;
                }
        return faults;
    }

    // `o` is laid over `sibling`: it names it, or it covers its whole parent.
    static bool LaidOver(const engine::Object* o, const engine::Object* sibling) {
        const auto* rt = o->GetComponent<engine::RectTransform>();
        if (!rt) return true; // no rectangle of its own: it stretches over the parent
        for (const std::string& name : rt->Over())
            if (name == sibling->Name()) return true;
        const engine::Rect mine = engine::FrameOf(*o).ScreenRect();
        const engine::Rect parent = engine::FrameOf(*o->Parent()).ScreenRect();
        return mine.x <= parent.x + 1 && mine.y <= parent.y + 1 &&
               mine.x + mine.width >= parent.x + parent.width - 1 &&
               mine.y + mine.height >= parent.y + parent.height - 1;
    }

    // Opens a popup as the game does, checks it, and closes it by its own
    // Close (the receipt holds the back key for its whole life).
    void OpenAndCheck(const std::string& state, const std::function<game::UIPopupBase*()>& open,
                      int settleFrames = 40) {
        game::UIPopupBase* popup = open();
        ASSERT_NE(popup, nullptr) << state;
        _game.Step(settleFrames);
        Check(state);
        popup->Close();
        CloseAllPopups();
        EXPECT_EQ(UIHandler::OpenPopupsText(), "-") << "after " << state;
    }

    testsupport::HeadlessGame _game;
    std::unique_ptr<app::window::GameWindow> _window;
};

TEST_F(LayoutTest, EveryScreenStateFitsEveryWindowSize) {
    // A new game: the first guide step, no bottom bar yet, the banner shown.
    Check("start");
    OpenAndCheck("options", [] {
        auto* p = UIHandler::GetPopup<game::UIPopup_Option>();
        p->Open();
        return p;
    });

    // Everything of the first stage built: the bottom bar, the tree and trade
    // buttons, goods carried, both buffs running.
    Run("BuildALL");
    _game.Step(60 * 8);
    CloseAllPopups();
    Run("AddMoveBuff");
    Run("AddPower");
    if (auto* carry = game::GameManager::Player()->GetObject()->GetComponent<game::CarryModule>())
        carry->InitializeSaved({{game::ITEM_TYPE::TOMATO, 12},
                                {game::ITEM_TYPE::KETCHUP, 4},
                                {game::ITEM_TYPE::POPCORN, 3},
                                {game::ITEM_TYPE::FLOUR, 2}});
    // By the counter, where customers queue with their orders.
    if (engine::Object* counter = _game.World().FindObject("Buildings")->FindChild("Counter/Counter")) {
        testsupport::ScriptedPlayer walker(_game);
        const engine::Vec3 at = counter->GetTransform().Position();
        walker.WalkTo({at.x + 4, 0, at.z - 3});
        walker.ReleaseStick();
    }
    _game.Step(60 * 15);
    CloseAllPopups();
    _game.Step(30);
    Check("built");
    game::SystemManager::UI()->SetLetterBox(true);
    _game.Step(2);
    Check("letterbox");
    game::SystemManager::UI()->SetLetterBox(false);
    _game.Step(2);

    OpenAndCheck("levelup", [] {
        auto* p = UIHandler::GetPopup<game::UIPopup_LevelUp>();
        p->Open(3, 1250);
        return p;
    });
    OpenAndCheck(
        "receipt",
        [] {
            auto* p = UIHandler::GetPopup<game::UIPopup_Receipt>();
            p->Open({game::ItemRequirement(game::ITEM_TYPE::TOMATO, 12),
                     game::ItemRequirement(game::ITEM_TYPE::KETCHUP, 6),
                     game::ItemRequirement(game::ITEM_TYPE::POPCORN, 4),
                     game::ItemRequirement(game::ITEM_TYPE::FLOUR, 3)},
                    [](int) {});
            return p;
        },
        60 * 5);
    OpenAndCheck("shop", [] {
        auto* p = UIHandler::GetPopup<game::UIPopup_Shop>();
        p->Open();
        return p;
    });
    OpenAndCheck("upgrades", [] {
        auto* p = UIHandler::GetPopup<game::UIPopup_Upgrade>();
        p->Open(game::UserDataManager::Stage()->CurrentStageID);
        return p;
    });
    OpenAndCheck("tree", [] {
        auto* p = UIHandler::GetPopup<game::UIPopup_Tree>();
        p->Open();
        return p;
    });
    OpenAndCheck(
        "interstitial",
        [] {
            auto* p = UIHandler::GetPopup<game::UIPopup_Interstitial>();
            p->Open();
            return p;
        },
        20);
    // The notice goes on to show its interstitial ad: closed, as a player would.
    _game.Step(60 * 3);
    if (Ads().Overlay().shown) Ads().Close();
    _game.Step(30);

    // A rewarded ad covers the screen.
    ASSERT_TRUE(_game.RunUntil(
        120, [] { return game::SystemManager::AD() && game::SystemManager::AD()->IsInitialized(); }));
    Run("PlayRewarded");
    _game.Step(2);
    if (Ads().Overlay().shown) Check("ad");
    Ads().Close();
    _game.Step(30);

    // The travel strip, then the later stages' screens.
    UIHandler::GetPopup<game::UIPopup_Stage>()->Open(20000);
    _game.Step(60 * 3);
    Check("travel");
    ASSERT_TRUE(_game.RunUntilScene("Farm_20000", 60 * 20));
    ASSERT_TRUE(_game.RunUntil(60 * 10, [&] { return Ads().BannerShown(); }));
    _game.Step(120);
    CloseAllPopups();
    Check("stage2");
    Run("SwitchSceneFarm3");
    ASSERT_TRUE(_game.RunUntilScene("Farm_30000", 60 * 20));
    _game.Step(60 * 2);
    Run("BuildALL");
    _game.Step(60 * 10);
    CloseAllPopups();
    Check("stage3");
    OpenAndCheck("upgrades3", [] {
        auto* p = UIHandler::GetPopup<game::UIPopup_Upgrade>();
        p->Open(game::UserDataManager::Stage()->CurrentStageID);
        return p;
    });

    // Without the banner the screen reaches the bottom edge.
    Run("AddADRemove");
    _game.Step(30);
    EXPECT_FALSE(Ads().BannerShown());
    Check("no-banner");
}

} // namespace
