#pragma once
// The 29 missions of the lion's and the crocodile's mission bars, side by side: each mission's
// target and what its completion does, the levels at which a restore opens places, spawns the
// mission's enemies and shows a hand, and the keys each bar stores under.
#include <array>

// A hand pointer of the mission bar.
enum class MissionHand { None, Breed, Strength, Health, Extend, AnimalButton };

// Who the bar asks to create the enemies the next mission wants killed.
enum class MissionSpawn { None, EnemyType1, EnemyType2, Tribes };

struct MissionData {
    int target;                               // advances needed
    bool completesAtLevel = false;            // completes while the level is its own, not only while its row shows
    bool fullBarFirst = false;                // the label reads target / target and the bar is full before the test
    MissionSpawn spawn = MissionSpawn::None;  // enemies created on completion
    MissionHand handOff = MissionHand::None;  // hand switched off on completion
    MissionHand handOn = MissionHand::None;   // hand switched on on completion, after the one off
    int placeOn = -1;                         // place opened on completion (its lock panel goes off)
};

// A restore at a level above `above` opens place `place`.
struct PlaceByLevel {
    int above;
    int place;
};

// A restore at exactly `level` spawns or shows this.
struct SpawnAtLevel {
    int level;
    MissionSpawn spawn;
};
struct HandAtLevel {
    int level;
    MissionHand hand;
};

inline constexpr int kMissionCount = 29;
inline constexpr int kMissionPlaces = 6;

struct TaskbarTraits {
    const char* levelKey;   // the current mission, counted from 1; its presence marks a bar that ran before
    const char* keySuffix;  // of "task" + i + "Amount" + suffix and "howManyTask" + i + suffix
    std::array<MissionData, kMissionCount> missions;
    std::array<PlaceByLevel, kMissionPlaces> placesByLevel;
    int placesByLevelCount;
    // Checked in order; the first that matches the level wins.
    std::array<SpawnAtLevel, 3> spawnsByLevel;
    std::array<HandAtLevel, 9> handsByLevel;
    int handsByLevelCount;
    bool handTutAtFirstMission;  // the first mission's own hand shows at level 1, each advance hides it
    bool reportsCompletion;      // each completion goes to analytics as "LevelComplete"
    const char* reportParameter;
};

namespace mission_detail {
constexpr MissionData Plain(int target) { return {.target = target}; }
}  // namespace mission_detail

inline constexpr TaskbarTraits kLionTaskbar{
    .levelKey = "taskLevelLion",
    .keySuffix = "Lion",
    .missions = {{
        mission_detail::Plain(3),                                                        // 1 zebra meat
        {.target = 1, .spawn = MissionSpawn::EnemyType1},                                // 2 strength 2
        {.target = 1, .fullBarFirst = true, .handOn = MissionHand::Extend},              // 3 danger type 1
        {.target = 1, .handOff = MissionHand::Extend},                                   // 4 first extension
        mission_detail::Plain(1),                                                        // 5
        {.target = 2, .completesAtLevel = true, .handOn = MissionHand::Health},          // 6
        {.target = 1, .handOff = MissionHand::Health},                                   // 7 health 2
        {.target = 2, .completesAtLevel = true, .placeOn = 0},                           // 8 ostrich meat
        {.target = 1, .spawn = MissionSpawn::EnemyType2},                                // 9 tribe house
        {.target = 1, .handOn = MissionHand::Breed},                                     // 10 danger type 2
        {.target = 1, .handOff = MissionHand::Breed, .handOn = MissionHand::Strength},   // 11 a cub at its place
        {.target = 1, .handOff = MissionHand::Strength, .handOn = MissionHand::Extend},  // 12 strength 3
        {.target = 1, .handOff = MissionHand::Extend},                                   // 13 second extension
        {.target = 2, .handOn = MissionHand::Health},                                    // 14 buffalo meat
        {.target = 1, .handOff = MissionHand::Health},                                   // 15 health 3
        {.target = 2, .spawn = MissionSpawn::Tribes},                                    // 16
        {.target = 2, .handOn = MissionHand::Extend},                                    // 17 tribesmen
        {.target = 1, .handOff = MissionHand::Extend},                                   // 18 third extension
        mission_detail::Plain(2),                                                        // 19
        {.target = 2, .placeOn = 3},                                                     // 20
        mission_detail::Plain(1),                                                        // 21
        mission_detail::Plain(1),                                                        // 22
        mission_detail::Plain(1),                                                        // 23
        {.target = 1, .placeOn = 4},                                                     // 24
        mission_detail::Plain(1),                                                        // 25
        {.target = 1, .placeOn = 5},                                                     // 26
        mission_detail::Plain(1),                                                        // 27
        mission_detail::Plain(1),                                                        // 28
        mission_detail::Plain(1),                                                        // 29
    }},
    // A restore opens what missions 8, 20, 24 and 26 opened.
    .placesByLevel = {{{8, 0}, {20, 3}, {24, 4}, {26, 5}}},
    .placesByLevelCount = 4,
    .spawnsByLevel = {{{17, MissionSpawn::Tribes}, {10, MissionSpawn::EnemyType2}, {3, MissionSpawn::EnemyType1}}},
    .handsByLevel = {{{4, MissionHand::Extend},
                      {13, MissionHand::Extend},
                      {18, MissionHand::Extend},
                      {7, MissionHand::Health},
                      {15, MissionHand::Health},
                      {11, MissionHand::Breed},
                      {12, MissionHand::Strength}}},
    .handsByLevelCount = 7,
    .handTutAtFirstMission = false,
    .reportsCompletion = false,
    .reportParameter = nullptr,
};

inline constexpr TaskbarTraits kCrocTaskbar{
    .levelKey = "taskLevelCroc",
    .keySuffix = "Croc",
    .missions = {{
        mission_detail::Plain(3),                                                        // 1 zebra meat
        {.target = 1, .spawn = MissionSpawn::EnemyType1},                                // 2 strength 2
        {.target = 1, .fullBarFirst = true, .handOn = MissionHand::Extend},              // 3 danger type 1
        {.target = 1, .handOff = MissionHand::Extend},                                   // 4 first extension
        mission_detail::Plain(1),                                                        // 5
        {.target = 1, .completesAtLevel = true, .handOn = MissionHand::Health},          // 6
        {.target = 1, .handOff = MissionHand::Health},                                   // 7 health 2
        {.target = 2, .completesAtLevel = true, .placeOn = 0},                           // 8 ostrich meat
        {.target = 1, .spawn = MissionSpawn::EnemyType2},                                // 9 tribe house
        {.target = 1, .placeOn = 1},                                                     // 10 danger type 2
        mission_detail::Plain(1),                                                        // 11 snake island
        {.target = 4, .handOn = MissionHand::Breed},                                     // 12
        {.target = 1, .handOff = MissionHand::Breed, .placeOn = 2},                      // 13 a child
        {.target = 1, .handOn = MissionHand::Strength},                                  // 14 safari
        {.target = 1, .handOff = MissionHand::Strength, .handOn = MissionHand::Extend},  // 15 strength 3
        {.target = 1, .handOff = MissionHand::Extend},                                   // 16 second extension
        {.target = 2, .handOn = MissionHand::Health},                                    // 17 buffalo meat
        {.target = 1, .handOff = MissionHand::Health},                                   // 18 health 3
        {.target = 1, .spawn = MissionSpawn::Tribes},                                    // 19
        {.target = 2, .placeOn = 3},                                                     // 20 tribesmen
        mission_detail::Plain(1),                                                        // 21 dungeon
        {.target = 1, .handOn = MissionHand::Extend},                                    // 22
        {.target = 1, .handOff = MissionHand::Extend},                                   // 23 third extension
        {.target = 1, .placeOn = 4},                                                     // 24
        mission_detail::Plain(1),                                                        // 25 village
        {.target = 1, .placeOn = 5},                                                     // 26
        mission_detail::Plain(1),                                                        // 27 monkey land
        {.target = 1, .handOn = MissionHand::AnimalButton},                              // 28
        {.target = 1, .handOff = MissionHand::AnimalButton},                             // 29 the lion bought
    }},
    .placesByLevel = {{{8, 0}, {10, 1}, {13, 2}, {20, 3}, {24, 4}, {26, 5}}},
    .placesByLevelCount = 6,
    .spawnsByLevel = {{{20, MissionSpawn::Tribes}, {10, MissionSpawn::EnemyType2}, {3, MissionSpawn::EnemyType1}}},
    .handsByLevel = {{{4, MissionHand::Extend},
                      {16, MissionHand::Extend},
                      {23, MissionHand::Extend},
                      {7, MissionHand::Health},
                      {18, MissionHand::Health},
                      {13, MissionHand::Breed},
                      {15, MissionHand::Strength},
                      {29, MissionHand::AnimalButton}}},
    .handsByLevelCount = 8,
    .handTutAtFirstMission = true,
    .reportsCompletion = true,
    .reportParameter = "taskLevelCroc",
};
