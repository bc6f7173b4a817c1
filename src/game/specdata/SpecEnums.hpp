/*
 * Defines the enumerations that type sheet columns and ties each to its names. ENGINE_ENUM_NAMES
 * lists the enumerators, while the SheetEnum trait carries the name of the enumeration itself. The
 * trait is unmarked by default, and SheetColumnList::Column refuses at compile time a field whose
 * enumeration is unmarked. A new sheet enumeration therefore needs its name list, its mark and an
 * entry in kSheetEnumNames.
 */
#pragma once
// The enumerations that data sheets may name in a column header. Only the
// enumerations marked here with GAME_SHEET_ENUM can type a sheet column.
#include <array>
#include <string_view>

#include "engine/text/EnumNames.hpp"

namespace game {

// The written-out values keep each number fixed when a line is moved or inserted.
enum class BUILDING_TYPE : int {
    Farm = 0,
    Factory = 1,
    Upgrade = 2,
    Employee = 3,
    Stall = 4,
    Exit = 5,
    Truck = 6,
    Area = 7,
    Gathering = 8
};
// The enumerators are repeated by hand, so a new one has to be added here as well.
ENGINE_ENUM_NAMES(BUILDING_TYPE, Farm, Factory, Upgrade, Employee, Stall, Exit, Truck, Area, Gathering)

enum class CONDITION_TYPE : int { None = 0, Building = 1, Guide = 2 };
ENGINE_ENUM_NAMES(CONDITION_TYPE, None, Building, Guide)

enum class QUEST_TYPE : int { FARM = 0, BUILD = 1, SELL = 2, INCOME = 3, UPGRADE = 4, JEEP_TRADE = 5 };
ENGINE_ENUM_NAMES(QUEST_TYPE, FARM, BUILD, SELL, INCOME, UPGRADE, JEEP_TRADE)

enum class ITEM_TYPE : int {
    // Zero is a real item, so a value-initialised ITEM_TYPE reads as TOMATO and cannot stand for
    // "no item".
    TOMATO = 0,
    CORN = 1,
    WHEAT = 2,
    KETCHUP = 3,
    POPCORN = 4,
    FLOUR = 5,
    PINEAPPLE = 6,
    BANANA = 7,
    COCONUT = 8,
    PINEAPPLE_JUICE = 9,
    BANANA_CHIPS = 10,
    COCONUT_JUICE = 11,
    MILK = 12,
    EGG = 13,
    WOOL = 14
};
ENGINE_ENUM_NAMES(ITEM_TYPE, TOMATO, CORN, WHEAT, KETCHUP, POPCORN, FLOUR, PINEAPPLE, BANANA, COCONUT,
                  PINEAPPLE_JUICE, BANANA_CHIPS, COCONUT_JUICE, MILK, EGG, WOOL)

enum class PARAMETER_TYPE : int {
    // GetParameter and GetDefaultStat compare these with a row's parameter column, not with its
    // id.
    PLAYER_STRENGTH = 0,
    PLAYER_SPEED = 1,
    PLAYER_HARVEST_RANGE = 2,
    EMPLOYEE_STRENGTH = 3,
    EMPLOYEE_SPEED = 4,
    CUSTOMER_COUNT = 5,
    FARM_GROWTH_SPEED = 6,
    FARM_STORAGE_AMOUNT = 7,
    EMPLOYEE_LEVEL_0 = 8,
    EMPLOYEE_LEVEL_1 = 9,
    EMPLOYEE_LEVEL_2 = 10,
    PLAYER_SPEED_RATE = 11,
    EMPLOYEE_SPEED_RATE = 12
};
ENGINE_ENUM_NAMES(PARAMETER_TYPE, PLAYER_STRENGTH, PLAYER_SPEED, PLAYER_HARVEST_RANGE, EMPLOYEE_STRENGTH,
                  EMPLOYEE_SPEED, CUSTOMER_COUNT, FARM_GROWTH_SPEED, FARM_STORAGE_AMOUNT, EMPLOYEE_LEVEL_0,
                  EMPLOYEE_LEVEL_1, EMPLOYEE_LEVEL_2, PLAYER_SPEED_RATE, EMPLOYEE_SPEED_RATE)

enum class PURCHASE_TYPE : int { IAP = 0, GEM = 1, CASH = 2 };
ENGINE_ENUM_NAMES(PURCHASE_TYPE, IAP, GEM, CASH)

enum class REWARD_TYPE : int {
    // The numbers differ from those of PURCHASE_TYPE: CASH is 4 here and 2 there, GEM is 5 here
    // and 1 there. Never convert between the two by number.
    AD_REMOVE = 0,
    BUFF_SPEED_INFINITE = 1,
    BUFF_POWER_INFINITE = 2,
    BUFF_EMPLOYEE = 3,
    CASH = 4,
    GEM = 5,
    BUFF_SPEED = 6,
    BUFF_POWER = 7
};
ENGINE_ENUM_NAMES(REWARD_TYPE, AD_REMOVE, BUFF_SPEED_INFINITE, BUFF_POWER_INFINITE, BUFF_EMPLOYEE, CASH, GEM,
                  BUFF_SPEED, BUFF_POWER)

// Marks an enumeration as nameable by sheet headers ("Enum<ITEM_TYPE>" or
// "ITEM_TYPE").
template <class E> struct SheetEnum { static constexpr bool marked = false; };

// #E turns the argument into text, so GAME_SHEET_ENUM(ITEM_TYPE) gives the name "ITEM_TYPE". The
// unmarked template has no name member, so asking for the name of an unmarked enumeration does not
// compile.
#define GAME_SHEET_ENUM(E)                                                                                   \
    template <> struct SheetEnum<E> {                                                                        \
        static constexpr bool marked = true;                                                                 \
        static constexpr std::string_view name = #E;                                                         \
    };

// The marks must stand before the array below, which reads their names. Its size is written as 7,
// so an eighth entry does not compile until that number is raised.
GAME_SHEET_ENUM(BUILDING_TYPE)
GAME_SHEET_ENUM(CONDITION_TYPE)
GAME_SHEET_ENUM(QUEST_TYPE)
GAME_SHEET_ENUM(ITEM_TYPE)
GAME_SHEET_ENUM(PARAMETER_TYPE)
GAME_SHEET_ENUM(PURCHASE_TYPE)
GAME_SHEET_ENUM(REWARD_TYPE)

// The names of every marked enumeration, for telling an unknown header type
// from one that names the wrong enumeration.
inline constexpr std::array<std::string_view, 7> kSheetEnumNames = {
    SheetEnum<BUILDING_TYPE>::name, SheetEnum<CONDITION_TYPE>::name, SheetEnum<QUEST_TYPE>::name,
    SheetEnum<ITEM_TYPE>::name,     SheetEnum<PARAMETER_TYPE>::name, SheetEnum<PURCHASE_TYPE>::name,
    SheetEnum<REWARD_TYPE>::name};

} // namespace game
