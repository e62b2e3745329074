#pragma once
// What the lion's, the bear's and the crocodile's roaming dangers, their spawners and the rival
// spawner differ in, side by side.
#include <array>

struct RoamingTraits {
    // The den raid ends its walk this near the den.
    float denArrival;
    // The player chase turns the container toward the player and tests the distance alone (else the
    // player must also be in front of the danger).
    bool turnsToChasePlayer;
    // Appended to the template's name for the piece stolen at the den.
    const char* stolenSuffix;
    // While the first-run tutorial runs, the raid stops at the eating place with the piece, which the
    // guide points at.
    bool tutorialGuide;
    // The den warning, once, when a raider comes within this of the den (0: none).
    float denWarningRange;
    // Missions 3 and 10 at death (outside the tutorial only, where the flag says so).
    bool missionsAtDeath;
    bool missionsOnlyOutsideTutorial;
    // The marker above the danger goes off at death.
    bool markerAtDeath;
    // At death the agent is switched off (else told to stop and left on).
    bool agentOffAtDeath;
    // The corpses a rival steals from: tags and arrival distances by kind.
    std::array<const char*, 3> corpseTags;
    std::array<float, 3> corpseArrival;
};

inline constexpr RoamingTraits kLionRoaming{
    .denArrival = 2,
    .turnsToChasePlayer = false,
    .stolenSuffix = "",
    .tutorialGuide = true,
    .denWarningRange = 0,
    .missionsAtDeath = true,
    .missionsOnlyOutsideTutorial = false,
    .markerAtDeath = true,
    .agentOffAtDeath = true,
    .corpseTags = {"ZebraCorpse", "OstrichCorpse", "BuffaloCorpse"},
    .corpseArrival = {1.5f, 1, 1},
};

inline constexpr RoamingTraits kBearRoaming{
    .denArrival = 3,
    .turnsToChasePlayer = true,
    .stolenSuffix = "old",
    .tutorialGuide = false,
    .denWarningRange = 0,
    .missionsAtDeath = false,
    .missionsOnlyOutsideTutorial = false,
    .markerAtDeath = false,
    .agentOffAtDeath = true,
    .corpseTags = {"Meat1Corpse", "Meat2Corpse", "Meat3Corpse"},
    .corpseArrival = {1, 1, 1},
};

inline constexpr RoamingTraits kCrocRoaming{
    .denArrival = 2,
    .turnsToChasePlayer = false,
    .stolenSuffix = "old",
    .tutorialGuide = false,
    .denWarningRange = 10,
    .missionsAtDeath = true,
    .missionsOnlyOutsideTutorial = true,
    .markerAtDeath = true,
    .agentOffAtDeath = false,
    .corpseTags = {"DeerCorpse", "OstrichCorpse", "BuffaloCorpse"},
    .corpseArrival = {1, 1, 1},
};

// The spawners: the roaming-danger spawner of each scene and the rival spawner.
struct SpawnerTraits {
    int minGroup;  // a group holds minGroup..maxGroup dangers, drawn uniformly
    int maxGroup;
    bool needsMeat;      // a group comes only while the player holds meat of the first kind
    bool missionSpawns;  // the task bar can ask for the two mission dangers
};

inline constexpr SpawnerTraits kRoamingSpawner{.minGroup = 1, .maxGroup = 3, .needsMeat = true, .missionSpawns = true};
inline constexpr SpawnerTraits kRoamingSpawnerBear{.minGroup = 1,
                                                   .maxGroup = 3,
                                                   .needsMeat = true,
                                                   .missionSpawns = false};
inline constexpr SpawnerTraits kRivalSpawner{.minGroup = 1, .maxGroup = 2, .needsMeat = false, .missionSpawns = false};
