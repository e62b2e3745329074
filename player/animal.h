#pragma once
// The animal a scene is played with, as one value: the lion, the bear or the crocodile. It holds what
// that animal's cores need (the controller's, fighting's, vitals', body sensor's, shop's and game
// manager's traits, the hunt's names, the herds of its scene, the fighters' differences) and the
// suffix of its save keys. Each named component passes its animal to its core; the scene builders
// and rigs read it from the cores they made, so nothing compares names or casts to tell the animal.
#include <cstdint>

#include "dangers/fighter_traits.h"
#include "family/herd_traits.h"
#include "player/hunt_traits.h"
#include "player/player_combat_traits.h"
#include "player/player_controller_traits.h"
#include "player/player_second_sensor_traits.h"
#include "player/player_vitals_traits.h"
#include "player/shop_traits.h"
#include "progression/game_manager_traits.h"

// Which animal: the one answer to that question, for the few places that choose a named class by it.
enum class AnimalKind : uint8_t { Lion, Bear, Croc };

struct Animal {
    AnimalKind kind;
    const char* name;       // "Lion", "Bear" or "Croc", for messages
    const char* keySuffix;  // appended to the player's save keys
    const PlayerTraits& player;
    const CombatTraits& combat;
    const VitalsTraits& vitals;
    const SecondSensorTraits& sensor;
    const ShopTraits& shop;
    const GameManagerTraits& manager;
    const HuntNames& hunt;
    const HerdPlan& herds;  // the scene's three herds, first kind first
    const FighterTraits& fighters;

    bool Is(AnimalKind k) const { return kind == k; }
};

inline constexpr Animal kLion{
    .kind = AnimalKind::Lion,
    .name = "Lion",
    .keySuffix = "",
    .player = kLionPlayer,
    .combat = kLionCombat,
    .vitals = kLionVitals,
    .sensor = kLionSensor,
    .shop = kLionShop,
    .manager = kLionManager,
    .hunt = kSavannaHunt,
    .herds = kLionHerds,
    .fighters = kLionFighters,
};

inline constexpr Animal kBear{
    .kind = AnimalKind::Bear,
    .name = "Bear",
    .keySuffix = "Bear",
    .player = kBearPlayer,
    .combat = kBearCombat,
    .vitals = kBearVitals,
    .sensor = kBearSensor,
    .shop = kBearShop,
    .manager = kBearManager,
    .hunt = kBearHunt,
    .herds = kBearHerds,
    .fighters = kBearFighters,
};

inline constexpr Animal kCroc{
    .kind = AnimalKind::Croc,
    .name = "Croc",
    .keySuffix = "Croc",
    .player = kCrocPlayer,
    .combat = kCrocCombat,
    .vitals = kCrocVitals,
    .sensor = kCrocSensor,
    .shop = kCrocShop,
    .manager = kCrocManager,
    .hunt = kSavannaHunt,
    .herds = kCrocHerds,
    .fighters = kCrocFighters,
};
