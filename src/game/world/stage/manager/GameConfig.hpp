#pragma once
// The nine tuning values the game reads from the config table when the game
// manager starts. Every key must be present with a value that parses as its
// field's number; otherwise construction fails with a GameConfigError naming
// the key (and the value), and the start of the game goes no further.
#include <stdexcept>
#include <string>

namespace game {

class GameConfigError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class GameConfig {
public:
    // Reads the config table (SpecConfig) by key.
    GameConfig();
    // Only the initial values, without reading the table (for code that runs
    // before or without a game manager, such as unit tests of other areas).
    static GameConfig Defaults() { return GameConfig(InitialOnly{}); }

    int CUSTOMER_ORDER_WAIT_TIME = 0;
    int AD_BUFF_ITEM_SPAWN_TIME = 180;
    int AD_BUFF_ITEM_DURATION = 180;
    int AD_MONEY_ITEM_SPAWN_TIME = 300;
    float AD_MONEY_ITEM_VALUE = 5;
    int LEVELUP_STAR = 10;
    float ITEM_PICK_SPEED = 0.05f;
    float MONEY_SPAWN_DELAY = 0.02f;
    int TREE_UNLOCK = 3;

private:
    struct InitialOnly {};
    explicit GameConfig(InitialOnly) {}
};

} // namespace game
