#pragma once
// What the lion's, the bear's and the crocodile's grown children keep apart, side by side. The corpse
// tags and the name words of the pieces are the body sensor's own, so that a child eats and is paid
// for exactly what the player would be.
#include <array>

#include "player/player_second_sensor_traits.h"

struct GrownChildTraits {
    const char* animal;
    float walkSpeed;
    float runSpeed;
    // Eating starts below this distance to the corpse, the delivery below this one to the haven.
    float disToCorpse;
    float disToHaven;
    // The corpse tag that each eating routine answers (kinds 1 to 3); the name word of each kind's
    // piece, which says what a delivery pays.
    std::array<const char*, 3> corpseTags;
    std::array<const char*, 3> pieceWords;
    // "IsRunning" is cleared when the attack starts (else when the lunge ends).
    bool runningOffAtAttack;
    // A corpse met in passing also ends the tracking.
    bool newCorpseEndsTracking;
    // The game manager is scene data, not searched for.
    bool managerFromScene;
};

namespace grown_child_detail {
constexpr std::array<const char*, 3> CorpseTags(const SecondSensorTraits& s) {
    return {s.kinds[0].corpseTag, s.kinds[1].corpseTag, s.kinds[2].corpseTag};
}
constexpr std::array<const char*, 3> PieceWords(const SecondSensorTraits& s) {
    return {s.kinds[0].pieceWord, s.kinds[1].pieceWord, s.kinds[2].pieceWord};
}
}  // namespace grown_child_detail

inline constexpr GrownChildTraits kLionGrownChild{
    .animal = "Lion",
    .walkSpeed = 2,
    .runSpeed = 7,
    .disToCorpse = 2,
    .disToHaven = 2,
    .corpseTags = grown_child_detail::CorpseTags(kLionSensor),
    .pieceWords = grown_child_detail::PieceWords(kLionSensor),
    .runningOffAtAttack = true,
    .newCorpseEndsTracking = false,
    .managerFromScene = false,
};

inline constexpr GrownChildTraits kBearGrownChild{
    .animal = "Bear",
    .walkSpeed = 3,
    .runSpeed = 9,
    .disToCorpse = 3,
    .disToHaven = 4.5f,
    .corpseTags = grown_child_detail::CorpseTags(kBearSensor),
    .pieceWords = grown_child_detail::PieceWords(kBearSensor),
    .runningOffAtAttack = true,
    .newCorpseEndsTracking = true,
    .managerFromScene = false,
};

inline constexpr GrownChildTraits kCrocGrownChild{
    .animal = "Croc",
    .walkSpeed = 2,
    .runSpeed = 7,
    .disToCorpse = 2,
    .disToHaven = 2,
    .corpseTags = grown_child_detail::CorpseTags(kCrocSensor),
    .pieceWords = grown_child_detail::PieceWords(kCrocSensor),
    .runningOffAtAttack = false,
    .newCorpseEndsTracking = false,
    .managerFromScene = true,
};
