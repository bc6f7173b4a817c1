// The currency catalogue: the first entry of a currency is the one looked up,
// every entry gets its element pool, and a stage entry's clear destroys the
// elements.
#include <gtest/gtest.h>

#include "engine/core/Registry.hpp"
#include "game/world/stage/currency/CurrencyDataBase.hpp"
#include "support/world/WorldCoreFixture.hpp"

using namespace game;
using namespace worldcore;

namespace game {
// Follows money elements from a catalogue entry's pool through a clear, in a small scene with two
// MONEY entries and a STAR entry that has no template. The empty component is registered so that
// the JSON templates can name it and the typed pool call can ask for it. The two templates differ
// in object name, which shows which entry served an element.
class CoreTestNote : public engine::Component {};
ENGINE_REGISTER_COMPONENT(CoreTestNote);
} // namespace game

TEST(CurrencyCatalogueTest, FirstEntryWinsEveryEntryHasItsPoolAndClearDestroysTheElements) {
    CoreWorld w(DefaultSheets({}, {}));
    w.WriteTemplate("NoteA", R"({ "name": "NoteA", "components": [ { "type": "CoreTestNote" } ] })");
    w.WriteTemplate("NoteB", R"({ "name": "NoteB", "components": [ { "type": "CoreTestNote" } ] })");
    w.WriteScene("Stage",
                 R"([ { "name": "Game", "components": [ { "type": "CurrencyDataBase", "_currencies": [
        { "CurrencyType": "MONEY", "StackTemplate": "NoteA" },
        { "CurrencyType": "MONEY", "StackTemplate": "NoteB" },
        { "CurrencyType": "STAR" } ] } ] } ])");
    w.Enter("Stage");
    auto* catalogue = w.world->FindObject("Game")->GetComponent<CurrencyDataBase>();
    catalogue->Initialize();

    CurrencyData* money = catalogue->GetCurrency(CURRENCY_TYPE::MONEY);
    ASSERT_NE(money, nullptr);
    // Comparing addresses shows that the lookup returns the stored entry itself, and that index 0
    // wins over the equal type at index 1.
    EXPECT_EQ(money, &catalogue->Currencies()[0]);
    EXPECT_EQ(catalogue->GetCurrency(CURRENCY_TYPE::MONEY2), nullptr);
    ASSERT_NE(catalogue->Currencies()[1].MoneyPool(), nullptr) << "the second entry gets its pool too";
    EXPECT_EQ(catalogue->GetCurrency(CURRENCY_TYPE::STAR)->GetPooledObject<CoreTestNote>(), nullptr)
        << "no element template: nothing to hand out";

    CoreTestNote* first = money->GetPooledObject<CoreTestNote>();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetObject()->Name(), "NoteA");
    EXPECT_FALSE(first->GetObject()->ActiveSelf()) << "hidden until the taker shows it";
    // Handing an element out does not reserve it; its active flag does. A taker that asks twice
    // without activating the first gets the same object again.
    EXPECT_EQ(money->GetPooledObject<CoreTestNote>(), first) << "still free";
    first->GetObject()->SetActive(true);
    CoreTestNote* second = money->GetPooledObject<CoreTestNote>();
    EXPECT_NE(second, first);

    // The Ref can still be tested after the object is destroyed, while the raw pointer must not be
    // dereferenced from then on.
    engine::Ref<CoreTestNote> kept(first);
    catalogue->ClearPool();
    w.Step();
    EXPECT_FALSE(kept) << "cleared elements are destroyed";
    CoreTestNote* again = money->GetPooledObject<CoreTestNote>();
    ASSERT_NE(again, nullptr) << "the pool serves again after a clear";
}
