// The popup stack: one instance per popup class from its template, the back
// stack and the back key, drawing orders, the back-key lock and the letterbox.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/AddressStore.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Transform.hpp"
#include "engine/input/InputSystem.hpp"
#include "game/system/AssetHandler.hpp"
#include "game/system/EventManager.hpp"
#include "game/ui/popup/UIHandler.hpp"
#include "game/ui/popup/UIPopupBase.hpp"
#include "game/ui/widget/UICommon_TweenAnim.hpp"
#include "support/StageWorld.hpp"

namespace game {

// Two popup classes of the tests' own, each with a template of its name.
class UITestPopupA : public UIPopupBase {
public:
    template <class F> static void Describe(F& f) { UIPopupBase::Describe(f); }
};
class UITestPopupB : public UIPopupBase {
public:
    int events = 0;
    void OnEventNotify(EVENT_TYPE, const EventMessage&) override { ++events; }
    template <class F> static void Describe(F& f) { UIPopupBase::Describe(f); }
};
ENGINE_REGISTER_COMPONENT(UITestPopupA);
ENGINE_REGISTER_COMPONENT(UITestPopupB);

namespace {

std::string PopupTemplate(const std::string& type) {
    return R"({ "name": ")" + type + R"(", "active": true, "components": [
        { "type": "Canvas", "sortingOrder": 3 },
        { "type": ")" +
           type + R"(", "_closeButton": "Close", "_backgroundButton": "Dim", "_tweenAnim": "Panel" } ],
      "children": [
        { "name": "Dim", "components": [ { "type": "Image" }, { "type": "Button", "transition": "Scale" } ] },
        { "name": "Panel", "components": [ { "type": "RectTransform", "sizeDelta": [400, 400] },
                                           { "type": "UICommon_TweenAnim" } ] },
        { "name": "Close", "components": [ { "type": "RectTransform", "sizeDelta": [80, 80] },
                                           { "type": "Image" }, { "type": "Button" } ] } ] })";
}

class PopupStackTest : public ::testing::Test {
protected:
    void SetUp() override {
        w.WriteTemplate("UITestPopupA", PopupTemplate("UITestPopupA"));
        w.WriteTemplate("UITestPopupB", PopupTemplate("UITestPopupB"));
        w.WriteTemplate("UISystem", R"({ "name": "UI", "components": [
            { "type": "UIHandler", "_popupParent": "Popups", "_goLetterBox": "LetterBox" } ],
          "children": [ { "name": "Popups" }, { "name": "LetterBox", "active": false } ] })");
        w.system->AddComponent<AssetHandler>();
        engine::Object* ui =
            w.world->Instantiate(engine::AddressStore::Current().Load("UISystem"), &w.system->GetTransform());
        handler = ui->GetComponent<UIHandler>();
        letterBox = ui->FindChild("LetterBox");
        w.Step();
        a = UIHandler::GetPopup<UITestPopupA>();
        b = UIHandler::GetPopup<UITestPopupB>();
        ASSERT_TRUE(a && b);
    }

    void Back() {
        w.world->Service<engine::InputSystem>().UseScript().PressBack();
        w.Step();
    }
    static int Order(UIPopupBase* p) { return p->GetCanvas()->SortingOrder(); }
    std::vector<std::string> Open() const { return handler->OpenPopupNames(); }

    testsupport::StageWorld w{{}, false};
    UIHandler* handler = nullptr;
    engine::Object* letterBox = nullptr;
    UITestPopupA* a = nullptr;
    UITestPopupB* b = nullptr;
};

TEST_F(PopupStackTest, OnePopupPerClassMadeHiddenFromItsTemplate) {
    EXPECT_EQ(UIHandler::GetPopup<UITestPopupA>(), a);
    EXPECT_FALSE(a->IsOpen());
    EXPECT_EQ(a->PopupName(), "UITestPopupA");
    EXPECT_EQ(a->GetObject()->Parent()->Name(), "Popups");
    EXPECT_TRUE(a->GetCanvas()->OverrideSorting());
    // The background button does not change on press and is made larger.
    engine::Object* dim = a->GetObject()->FindChild("Dim");
    EXPECT_EQ(dim->GetTransform().LocalScale(), engine::Vec3(1.5f));
    EXPECT_EQ(dim->GetComponent<engine::Button>()->Transition(), engine::ButtonTransition::None);
    // A class without a template gives nothing, and says so once.
    auto reports = [] {
        int n = 0;
        for (const auto& line : engine::Log::Captured())
            n += line.text.find("UIPopup_Missing") != std::string::npos;
        return n;
    };
    EXPECT_EQ(handler->GetPopupByName("UIPopup_Missing"), nullptr);
    const int once = reports();
    EXPECT_GT(once, 0);
    EXPECT_EQ(handler->GetPopupByName("UIPopup_Missing"), nullptr);
    EXPECT_EQ(reports(), once);
}

// Each case: a script of steps, then the stack read top first and the drawing orders.
struct StackCase {
    const char* name;
    std::vector<std::string> steps; // "openA", "closeA", "back", "lock1", "unlock1", ...
    std::vector<std::string> open;  // open popups, top first
    int orderA;                     // -1: not checked
    int orderB;
    int stackSize;
};

class PopupStackCases : public PopupStackTest, public ::testing::WithParamInterface<StackCase> {};

TEST_P(PopupStackCases, StackOrdersAndBackKey) {
    const StackCase& c = GetParam();
    for (const std::string& step : c.steps) {
        UIPopupBase* target = step.back() == 'A' ? static_cast<UIPopupBase*>(a) : b;
        if (step.rfind("open", 0) == 0)
            target->Open();
        else if (step.rfind("close", 0) == 0)
            target->Close();
        else if (step == "back")
            Back();
        else if (step.rfind("lock", 0) == 0)
            handler->SetBackButtonLock(true, &c.steps[step.back() - '0']);
        else if (step.rfind("unlock", 0) == 0)
            handler->SetBackButtonLock(false, &c.steps[step.back() - '0']);
    }
    EXPECT_EQ(Open(), c.open);
    if (c.orderA >= 0) {
        EXPECT_EQ(Order(a), c.orderA);
    }
    if (c.orderB >= 0) {
        EXPECT_EQ(Order(b), c.orderB);
    }
    EXPECT_EQ(handler->PopupCount(), c.stackSize);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PopupStackCases,
    ::testing::Values(
        StackCase{"OrdersFrom100", {"openA", "openB"}, {"UITestPopupB", "UITestPopupA"}, 100, 101, 2},
        // Reopened while another lies above: it draws above all again.
        StackCase{"ReopenUnderAnother",
                  {"openA", "openB", "closeA", "openA"},
                  {"UITestPopupA", "UITestPopupB"},
                  102,
                  101,
                  3},
        // Reopening the top keeps one entry and takes a new order.
        StackCase{"ReopenTop", {"openA", "openA"}, {"UITestPopupA"}, 101, -1, 1},
        // Once the stack is empty the numbering starts again.
        StackCase{"NumberingRestarts",
                  {"openA", "openB", "closeB", "closeA", "openB"},
                  {"UITestPopupB"},
                  -1,
                  100,
                  1},
        StackCase{"BackClosesTopThenNext", {"openA", "openB", "back"}, {"UITestPopupA"}, -1, -1, 1},
        StackCase{"BackTwiceThenNothing", {"openA", "openB", "back", "back", "back"}, {}, -1, -1, 0},
        StackCase{"BackWithEmptyStack", {"back"}, {}, -1, -1, 0},
        // Closed under another: it stays as a stale entry that a later back key removes.
        StackCase{"ClosedUnderAnother", {"openA", "openB", "closeA"}, {"UITestPopupB"}, -1, -1, 2},
        StackCase{"StaleEntryLeavesOnBack", {"openA", "openB", "closeA", "back", "back"}, {}, -1, -1, 0},
        StackCase{"LockedBackDoesNothing", {"openA", "lock0", "back"}, {"UITestPopupA"}, -1, -1, 1},
        // Two holders: one letting go keeps the key locked for the other.
        StackCase{"TwoHoldersOneLetsGo",
                  {"openA", "lock0", "lock1", "unlock0", "back"},
                  {"UITestPopupA"},
                  -1,
                  -1,
                  1},
        StackCase{
            "TwoHoldersBothLetGo", {"openA", "lock0", "lock1", "unlock0", "unlock1", "back"}, {}, -1, -1, 0}),
    [](const ::testing::TestParamInfo<StackCase>& info) { return std::string(info.param.name); });

TEST_F(PopupStackTest, OpeningAnimatesOncePerOpeningAndListensWhileOpen) {
    auto* anim = a->GetObject()->FindChild("Panel")->GetComponent<UICommon_TweenAnim>();
    a->Open();
    EXPECT_EQ(anim->GetTransform().LocalScale(), engine::Vec3(0.5f)); // the scale-in starts
    w.RunSeconds(0.5f);
    EXPECT_EQ(anim->GetTransform().LocalScale(), engine::Vec3(1));
    a->Open(); // already open: no second animation
    EXPECT_EQ(anim->GetTransform().LocalScale(), engine::Vec3(1));

    b->Open();
    b->Open();
    w.bus->Notify(EVENT_TYPE::CURRENCY);
    EXPECT_EQ(b->events, 1); // one registration, however often it opened
    b->Close();
    w.bus->Notify(EVENT_TYPE::CURRENCY);
    EXPECT_EQ(b->events, 1);
}

TEST_F(PopupStackTest, CloseButtonClosesAndLetterBoxRaisesItsEvent) {
    a->Open();
    w.Step();
    a->GetObject()->FindChild("Close")->GetComponent<engine::Button>()->Click();
    EXPECT_FALSE(a->IsOpen());
    EXPECT_EQ(handler->PopupCount(), 0);

    struct Listener : IEventListener {
        std::vector<bool> shown;
        bool IsEventListening() override { return true; }
        void OnEventNotify(EVENT_TYPE type, const EventMessage& msg) override {
            if (type == EVENT_TYPE::LETTERBOX) shown.push_back(*MessageBool(msg));
        }
    } listener;
    w.bus->AddListener(&listener);
    handler->SetLetterBox(true);
    EXPECT_TRUE(letterBox->ActiveSelf());
    handler->SetLetterBox(true); // raised again, also when already shown
    handler->SetLetterBox(false);
    EXPECT_FALSE(letterBox->ActiveSelf());
    EXPECT_EQ(listener.shown, (std::vector<bool>{true, true, false}));
    w.bus->RemoveListener(&listener);
}

} // namespace
} // namespace game
