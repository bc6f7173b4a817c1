// Scroll views and the recycling list: a fixed set of cells reused over many
// items, filled with the right indices, jumps, reloads and dragging.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "UiTestKit.hpp"
#include "engine/core/Registry.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/RectMask.hpp"
#include "engine/ui/RecyclingListView.hpp"
#include "engine/ui/ScrollView.hpp"
#include "engine/ui/Text.hpp"

using namespace engine;
using namespace uitest;

namespace {

class CountingCell : public RecyclingCell {
public:
    int refreshes = 0;
    void RefreshCellView() override { ++refreshes; }
};
ENGINE_REGISTER_COMPONENT(CountingCell);

// A 600 x 450 list in the middle of the screen: 390..990 by 735..1185.
struct ListRig {
    explicit ListRig(World& w, bool vertical = true) {
        Object* canvas = MakeCanvas(w, "Canvas");
        list = MakeImage(w, "List", canvas, {{.5f, .5f}, {.5f, .5f}, {0, 0}, {600, 450}});
        list->AddComponent<RectMask>();
        Object* content = MakeRect(w, "Content", list, {{0, 1}, {1, 1}, {0, 0}, {0, 0}, {.5f, 1}});
        scroll = list->AddComponent<ScrollView>();
        scroll->SetContent(content->GetComponent<RectTransform>());
        scroll->SetVertical(vertical);
        scroll->SetHorizontal(!vertical);
        view = list->AddComponent<RecyclingListView>();
    }
    Object* list;
    ScrollView* scroll;
    RecyclingListView* view;
};

Object* MakeLabelCell(Transform* parent) {
    World& w = World::Current();
    Object* cell = MakeImage(w, "Cell", parent->GetObject());
    cell->AddComponent<Text>();
    cell->AddComponent<CountingCell>();
    return cell;
}

std::string LabelOf(Object* cell) {
    return cell->GetComponent<Text>()->GetText();
}

class UiScrollTest : public ::testing::Test {
protected:
    void SetUp() override { world.MakeCurrent(); }
    World world;
    UiSystem& ui = UiSystem::Of(world);
};

} // namespace

TEST_F(UiScrollTest, RecyclingListReusesAFixedSetOfCellsOverManyItems) {
    ListRig rig(world);
    int fills = 0;
    CallbackListSource source(1000, 100, MakeLabelCell, [&](Object* cell, int i) {
        cell->GetComponent<Text>()->SetText(std::to_string(i));
        ++fills;
    });
    rig.view->SetSource(&source);
    rig.view->ReloadData(0);
    EXPECT_EQ(rig.view->ActiveDataIndices(), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_FLOAT_EQ(rig.view->ContentSize(), 100000);
    EXPECT_FLOAT_EQ(rig.view->ScrollSize(), 100000 - 450);

    const float viewTop = 1185;
    for (float pos = 0; pos <= rig.view->ScrollSize(); pos += 37) {
        rig.view->SetScrollPosition(pos);
        ASSERT_LE(rig.view->CreatedCellCount(), 6) << "at " << pos;
        const auto active = rig.view->ActiveDataIndices();
        ASSERT_FALSE(active.empty());
        // Exactly the items overlapping the view are shown, each by its own cell.
        EXPECT_EQ(active.front(), static_cast<int>(pos / 100)) << pos;
        EXPECT_EQ(active.back(), std::min(999, static_cast<int>(std::ceil((pos + 450.0) / 100.0)) - 1))
            << pos;
        for (int i : active) {
            Object* cell = rig.view->ActiveCell(i);
            ASSERT_EQ(LabelOf(cell), std::to_string(i));
            EXPECT_NEAR(cell->GetComponent<RectTransform>()->ScreenRect().Max().y, viewTop - (i * 100 - pos),
                        1e-2f);
            EXPECT_EQ(cell->GetComponent<CountingCell>()->DataIndex(), i);
        }
    }
    EXPECT_GT(fills, 900);
    rig.view->SetNormalizedScrollPosition(1);
    EXPECT_EQ(rig.view->ActiveDataIndices().back(), 999);
    EXPECT_FLOAT_EQ(rig.scroll->VerticalNormalizedPosition(), 0); // the content's bottom reached

    // Recycled cells are switched off; only the shown ones are active.
    int shown = 0;
    for (Object* c : rig.scroll->Content()->GetObject()->Children())
        shown += c->ActiveSelf() ? 1 : 0;
    EXPECT_EQ(shown, rig.view->ActiveCellCount());
}

TEST_F(UiScrollTest, SpacingPaddingAndJumpsAlongEitherAxis) {
    struct Case {
        bool vertical;
        int index;
        float scrollerOffset, cellOffset;
        bool useSpacing;
        float wantPosition;
    };
    // Cells of 100 with 10 spacing and 20 padding at both ends: cell i starts at
    // 20 + 110 i; 50 cells make 20 + 50*100 + 49*10 + 20 = 5530.
    const Case cases[] = {
        {true, 10, 0, 0, false, 1120},
        {true, 10, 0, 0, true, 1110},
        {true, 10, 0.5f, 0.5f, false, 1170 - 225},
        {false, 10, 0.5f, 0.5f, false, 1170 - 300},
        {true, 0, 0, 0, true, 20},           // no spacing before the first cell
        {true, 49, 0, 0, false, 5530 - 450}, // the range ends first
        {true, -5, 0, 0, false, 20},         // indices are clamped
    };
    for (const auto& c : cases) {
        World w;
        w.MakeCurrent();
        ListRig rig(w, c.vertical);
        rig.view->SetSpacing(10);
        rig.view->SetPadding(20, 20);
        CallbackListSource source(50, 100, MakeLabelCell, nullptr);
        rig.view->SetSource(&source);
        rig.view->ReloadData(0);
        EXPECT_FLOAT_EQ(rig.view->ContentSize(), 5530);
        EXPECT_FLOAT_EQ(rig.view->CellStart(10), 1120);
        rig.view->JumpToDataIndex(c.index, c.scrollerOffset, c.cellOffset, c.useSpacing);
        EXPECT_NEAR(rig.view->ScrollPosition(), c.wantPosition, 1e-2f) << c.vertical << " " << c.index;
        // The cell of the jumped-to item is in view at the expected place.
        if (c.index == 10 && c.scrollerOffset == 0.5f) {
            Object* cell = rig.view->ActiveCell(10);
            ASSERT_NE(cell, nullptr);
            EXPECT_EQ(cell->GetComponent<RectTransform>()->ScreenCenter(), Vec2(540, 960));
        }
    }
}

TEST_F(UiScrollTest, ReloadKeepsOrResetsThePositionAndRefreshReachesEveryShownCell) {
    ListRig rig(world);
    std::vector<std::string> rows;
    for (int i = 0; i < 20; ++i)
        rows.push_back("row" + std::to_string(i));
    CallbackListSource source(20, 100, MakeLabelCell,
                              [&](Object* cell, int i) { cell->GetComponent<Text>()->SetText(rows[i]); });
    rig.view->SetSource(&source);
    rig.view->ReloadData(1); // start at the end
    EXPECT_EQ(rig.view->ActiveDataIndices(), (std::vector<int>{15, 16, 17, 18, 19}));
    rig.view->SetScrollPosition(300);
    rows[4] = "changed";
    rig.view->ReloadData(rig.view->NormalizedScrollPosition()); // stay
    EXPECT_NEAR(rig.view->ScrollPosition(), 300, 1e-3f);
    EXPECT_EQ(LabelOf(rig.view->ActiveCell(4)), "changed");

    rig.view->RefreshActiveCellViews();
    int refreshed = 0;
    for (int i : rig.view->ActiveDataIndices())
        refreshed += rig.view->ActiveCell(i)->GetComponent<CountingCell>()->refreshes;
    EXPECT_EQ(refreshed, rig.view->ActiveCellCount());

    source.SetCount(3); // fewer items than fit: nothing to scroll
    rig.view->ReloadData(0.5f);
    EXPECT_EQ(rig.view->ActiveDataIndices(), (std::vector<int>{0, 1, 2}));
    EXPECT_FLOAT_EQ(rig.view->ScrollSize(), 0);
    EXPECT_FLOAT_EQ(rig.view->ScrollPosition(), 0);
    source.SetCount(0);
    rig.view->ReloadData(0);
    EXPECT_EQ(rig.view->ActiveCellCount(), 0);
    rig.view->JumpToDataIndex(3); // nothing to jump to
}

TEST_F(UiScrollTest, DraggingScrollsTheListAndAClickStillReachesACell) {
    ListRig rig(world);
    int clicked = -1;
    std::map<Button*, Connection> cellClicks;
    CallbackListSource source(
        100, 100,
        [&](Transform* parent) {
            Object* cell = MakeLabelCell(parent);
            cell->AddComponent<Button>();
            return cell;
        },
        [&](Object* cell, int i) {
            auto* b = cell->GetComponent<Button>();
            cellClicks[b] =
                b->onClick.Connect([&clicked, i] { clicked = i; }); // a reused cell's new listener
        });
    rig.view->SetSource(&source);
    rig.view->ReloadData(0);

    // Drag up by 250 pixels: the content follows, the list scrolls down by 250.
    ui.PointerDown({690, 900});
    for (int step = 1; step <= 5; ++step)
        ui.PointerMove({690, 900.f + 50 * step});
    ui.PointerUp({690, 1150});
    EXPECT_NEAR(rig.view->ScrollPosition(), 250, 1e-3f);
    EXPECT_EQ(clicked, -1); // a drag is no click
    EXPECT_EQ(rig.view->ActiveDataIndices().front(), 2);

    // A tap on the first row in view clicks that item.
    ui.PointerDown({690, 1180});
    ui.PointerUp({690, 1180});
    EXPECT_EQ(clicked, 2);
    // Above the view the mask lets nothing through, though recycled cells lie there.
    EXPECT_EQ(ui.Raycast({690, 1200}), nullptr);

    // Dragging further than the content goes stops at its end; a switched-off
    // scroll view does not move at all.
    ui.PointerDown({690, 800});
    ui.PointerMove({690, 800 + 20000});
    ui.PointerUp({690, 800 + 20000});
    EXPECT_NEAR(rig.view->ScrollPosition(), rig.view->ScrollSize(), 1e-2f);
    rig.scroll->SetEnabled(false);
    ui.PointerDown({690, 1100});
    ui.PointerMove({690, 800});
    ui.PointerUp({690, 800});
    EXPECT_NEAR(rig.view->ScrollPosition(), rig.view->ScrollSize(), 1e-2f);
}

TEST_F(UiScrollTest, CellsFromATemplateAndASourceThatGoesAway) {
    testsupport::TempDir dir;
    dir.Write("templates/Slot.json", R"({ "template": "Slot", "object": { "name": "Slot", "components": [
        { "type": "RectTransform" }, { "type": "Image" }, { "type": "Text" }, { "type": "CountingCell" } ] } })");
    World w(DataAt(dir));
    w.MakeCurrent();
    ListRig rig(w);
    CallbackListSource source(10, 150, w.Documents().GetTemplate("Slot"), [](Object* cell, int i) {
        cell->GetComponent<Text>()->SetText(std::to_string(i));
    });
    rig.view->SetSource(&source);
    rig.view->ReloadData(0);
    EXPECT_EQ(rig.view->ActiveDataIndices(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(LabelOf(rig.view->ActiveCell(2)), "2");
    EXPECT_EQ(rig.view->ActiveCell(2)->Name(), "Slot");

    // A source that is a component is forgotten once destroyed.
    struct Owner : Component, IRecyclingListSource {
        int GetNumberOfCells(RecyclingListView&) override { return 5; }
        float GetCellViewSize(RecyclingListView&, int) override { return 100; }
        Object* GetCellView(RecyclingListView& list, int, int) override {
            return list.GetCellView("x", MakeLabelCell);
        }
    };
    auto* owner = w.CreateObject("Owner")->AddComponent<Owner>();
    rig.view->SetSource(owner);
    rig.view->ReloadData(0);
    EXPECT_EQ(rig.view->ActiveCellCount(), 5);
    w.Destroy(owner->GetObject());
    w.Step(1.0f / 60);
    EXPECT_EQ(rig.view->Source(), nullptr);
    rig.view->ReloadData(0);
    EXPECT_EQ(rig.view->ActiveCellCount(), 0);
}
