// World boards and pickup labels, made from their real templates.
#include <gtest/gtest.h>

#include <string>

#include "engine/assets/AddressStore.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Transform.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"
#include "game/system/AssetHandler.hpp"
#include "game/system/SystemManager.hpp"
#include "game/ui/board/UIGame_ADBuff.hpp"
#include "game/ui/board/UIGame_Factory.hpp"
#include "game/ui/board/UIGame_MultiRequirement.hpp"
#include "game/ui/board/UIGame_Progress.hpp"
#include "support/Frames.hpp"
#include "support/StageWorld.hpp"

namespace game {
namespace {

// Instantiates the board templates from the real data and checks what their texts, colors, sliders
// and active flags show. Make loads a template by its address and returns the wanted component of
// the new object; TextAt reads a child's text by path. A test then calls the board's own methods
// and uses Run to let game time pass, so countdowns and scale tweens play as they do in the game.
class BoardTest : public testsupport::RealDataStage {
protected:
    void SetUp() override {
        RealDataStage::SetUp();
        // The base SetUp has to run first, since the asset handler is added to the object of the
        // SystemManager it creates.
        SystemManager::InstanceIfAny()->GetObject()->AddComponent<AssetHandler>();
    }
    // Gives null when the object could not be made or lacks the component, so the tests assert on
    // the result before using it.
    template <class T> T* Make(const char* templateName) {
        engine::Object* o = world->Instantiate(engine::AddressStore::Current().Load(templateName));
        return o ? o->GetComponent<T>() : nullptr;
    }
    // The path must lead to a child with a Text; nothing is checked on the way.
    static std::string TextAt(engine::Component* c, const char* path) {
        return c->GetObject()->FindChild(path)->GetComponent<engine::Text>()->GetText();
    }
};

TEST_F(BoardTest, FactoryBoardShowsTheRecipeTheLoadAndTheCountdown) {
    auto* board = Make<UIGame_Factory>("UIBoard_Factory");
    ASSERT_TRUE(board);
    // Three input per product, two products a batch.
    board->Initialize(ITEM_TYPE::TOMATO, ITEM_TYPE::KETCHUP, 6, 2);
    EXPECT_EQ(TextAt(board, "Recipe/InputAmount"), "6");
    EXPECT_EQ(TextAt(board, "Recipe/Batch"), "x2");
    EXPECT_EQ(TextAt(board, "Recipe/OutputAmount"), "2");
    board->Initialize(ITEM_TYPE::TOMATO, ITEM_TYPE::KETCHUP, 3, 1);
    EXPECT_EQ(TextAt(board, "Recipe/Batch"), ""); // a single product shows no batch text
    board->Initialize(ITEM_TYPE::TOMATO, ITEM_TYPE::KETCHUP, 6, 2);

    auto* loaded = board->GetObject()->FindChild("Loaded/Amount")->GetComponent<engine::Text>();
    // The color changes once the placed amount reaches the six needed, and an amount above that is
    // shown as it is, not cut to 6/6.
    struct {
        int placed;
        const char* text;
        engine::Color color;
    } const loads[] = {{4, "4/6", UIGame_Factory::SHORT_COLOR},
                       {6, "6/6", UIGame_Factory::ENOUGH_COLOR},
                       {8, "8/6", UIGame_Factory::ENOUGH_COLOR}};
    for (const auto& c : loads) {
        board->Place(c.placed);
        EXPECT_EQ(loaded->GetText(), c.text);
        EXPECT_EQ(loaded->GetColor(), c.color) << c.text;
    }

    board->StartProgress(5.0f);
    // After one frame slightly less than 5 s remain and the text still says 5s, so the countdown
    // rounds up.
    Run(testsupport::kFrame);
    EXPECT_EQ(TextAt(board, "Progress/Timer"), "5s");
    Run(2.5f);
    EXPECT_TRUE(board->IsRunning());
    // With the first frame the two runs of 2.5 s add up to just over 5 s, which ends the progress.
    Run(2.5f);
    EXPECT_FALSE(board->IsRunning());
    EXPECT_EQ(TextAt(board, "Progress/Timer"), "");
    EXPECT_FLOAT_EQ(board->GetObject()->FindChild("Progress")->GetComponent<engine::Slider>()->Value(), 0);
}

TEST_F(BoardTest, GrowthBarRunsItsTimeThenHides) {
    auto* bar = Make<UIGame_Progress>("UIBoard_Growth");
    ASSERT_TRUE(bar);
    auto* timer = bar->GetObject()->FindChild("Timer")->GetComponent<engine::Text>();
    bar->Initialize(4.0f, true);
    Run(testsupport::kFrame);
    EXPECT_EQ(timer->GetText(), "4s");
    // One frame and one second leave a little under 3 s of the 4, which rounds up to 3s.
    Run(1.0f);
    EXPECT_EQ(timer->GetText(), "3s");
    // The total is now about 4.12 s, past the end of the bar.
    Run(3.1f);
    EXPECT_FALSE(bar->IsActive());
    EXPECT_FALSE(bar->GetObject()->ActiveSelf());

    // Without the timer text the text is never written.
    timer->SetText("");
    bar->Initialize(2.0f, false);
    Run(1.0f);
    EXPECT_FALSE(timer->GetObject()->ActiveSelf());
    EXPECT_EQ(timer->GetText(), "");
}

TEST_F(BoardTest, TruckBoardUsesOneRowPerKindAndCountsDeliveries) {
    auto* board = Make<UIGame_MultiRequirement>("UIBoard_Truck");
    ASSERT_TRUE(board);
    board->Initialize();
    board->SetRequireItem(ITEM_TYPE::CORN, 5);
    board->SetRequireItem(ITEM_TYPE::MILK, 2);
    board->SetRequireItem(ITEM_TYPE::CORN, 5); // the same kind again keeps its row
    EXPECT_EQ(board->RowOf(ITEM_TYPE::CORN), board->Rows()[0].Get());
    EXPECT_EQ(board->RowOf(ITEM_TYPE::MILK), board->Rows()[1].Get());
    // CORN took the first row and MILK the second; the third stays hidden as long as no kind needs
    // it.
    EXPECT_FALSE(board->Rows()[2]->GetObject()->ActiveSelf());

    UIGame_Requirement* corn = board->RowOf(ITEM_TYPE::CORN);
    // Four of five delivered leaves 1, since the row shows what is still needed. The fifth
    // delivery swaps the number for the check mark.
    for (int i = 0; i < 4; ++i)
        board->AddRequirement(ITEM_TYPE::CORN, 1);
    EXPECT_EQ(corn->AmountText()->GetText(), "1");
    EXPECT_FALSE(corn->Check()->GetObject()->ActiveSelf());
    board->AddRequirement(ITEM_TYPE::CORN, 1);
    EXPECT_TRUE(corn->Check()->GetObject()->ActiveSelf());
    EXPECT_FALSE(corn->AmountText()->GetObject()->ActiveSelf());
    board->AddRequirement(ITEM_TYPE::WHEAT, 1); // not ordered: nothing

    // More kinds than rows: the extra kind is left out and said once.
    engine::Log::ClearCaptured();
    // TOMATO and EGG still find free rows. WOOL and FLOUR both find none, yet the log may hold
    // just one warning.
    board->SetRequireItem(ITEM_TYPE::TOMATO, 1);
    board->SetRequireItem(ITEM_TYPE::EGG, 1);
    board->SetRequireItem(ITEM_TYPE::WOOL, 1);
    board->SetRequireItem(ITEM_TYPE::FLOUR, 1);
    EXPECT_EQ(board->RowOf(ITEM_TYPE::WOOL), nullptr);
    int warnings = 0;
    for (const auto& line : engine::Log::Captured())
        warnings += line.level == engine::LogLevel::Warning;
    EXPECT_EQ(warnings, 1);
}

TEST_F(BoardTest, BoardsPopInAndShrinkAwayAndShowFullSizeAgain) {
    auto* board = Make<UIGame_MultiRequirement>("UIBoard_Truck");
    engine::Transform& t = board->GetTransform();
    // The template's own scale is the size to return to, whatever it is.
    const engine::Vec3 rest = t.LocalScale();
    board->Open();
    EXPECT_TRUE(board->GetObject()->ActiveSelf());
    Run(0.4f);
    EXPECT_EQ(t.LocalScale(), rest);
    board->Close();
    Run(0.6f);
    EXPECT_FALSE(board->GetObject()->ActiveSelf());
    // The shrink has left the object small, so Open must grow it to the remembered size and not to
    // the scale it finds.
    board->Open();
    Run(0.4f);
    EXPECT_EQ(t.LocalScale(), rest); // full size after the shrink
}

TEST_F(BoardTest, BuffLabelShowsTheBuffIconAndItsSeconds) {
    auto* label = Make<UIGame_ADBuff>("UIBoard_ADBuff");
    ASSERT_TRUE(label);
    label->Initialize(BUFF_TYPE::POWER_UP, 30);
    // Initialize fills in the label but does not show it.
    EXPECT_FALSE(label->GetObject()->ActiveSelf());
    EXPECT_EQ(TextAt(label, "Duration"), "30s");
    // Asserted before its name is read, because an icon that failed to load would leave the sprite
    // empty.
    const auto& sprite = label->GetObject()->FindChild("Icon")->GetComponent<engine::Image>()->GetSprite();
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->name, "icon_buff_power_up");
}

} // namespace
} // namespace game
