#pragma once
// What a walking figure can do: how fast it walks and how many goods it carries.
namespace game {

struct CharacterStat {
    // World units per second.
    float Speed = 0;
    // Goods the character can carry; the carry refuses more once it holds this many.
    int CarryAmount = 0;
};

} // namespace game
