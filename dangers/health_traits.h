#pragma once
// What the lion's, the bear's and the crocodile's copies of the danger health (DangerSensor and its
// copies) and of the enemy health (HealthControllerEnemy and its copies) differ in, side by side.

struct DangerHealthTraits {
    // Huge prey and the enemy crocodile may carry this copy; else plain dangers only.
    bool servesHugePrey;
    // Suffix of a huge prey's first-kill key after its name (null without huge prey).
    const char* firstKillKeySuffix;
    // A huge prey's first kill reaches the mission bar's milestone of its number (1 to 3).
    bool hugePreyMilestones;
    // A huge prey's death ends the camera's fight.
    bool hugePreyDeathEndsFight;
};

inline constexpr DangerHealthTraits kLionDangerHealth{
    .servesHugePrey = true,
    .firstKillKeySuffix = "BigBonus",
    .hugePreyMilestones = false,
    .hugePreyDeathEndsFight = false,
};
inline constexpr DangerHealthTraits kBearDangerHealth{
    .servesHugePrey = true,
    .firstKillKeySuffix = "BigBonusBear",
    .hugePreyMilestones = true,
    .hugePreyDeathEndsFight = true,
};
inline constexpr DangerHealthTraits kCrocDangerHealth{
    .servesHugePrey = false,
    .firstKillKeySuffix = nullptr,
    .hugePreyMilestones = false,
    .hugePreyDeathEndsFight = false,
};

struct EnemyHealthTraits {
    // Suffix of a huge prey's first-kill key after its name.
    const char* firstKillKeySuffix;
    // A kill advances its mission while the bar's current mission is below the kill's mission + 1.
    bool missions;
    // A huge prey's first kill switches on the game manager's achievement of its number.
    bool achievements;
};

inline constexpr EnemyHealthTraits kLionEnemyHealth{
    .firstKillKeySuffix = "BigBonusLion",
    .missions = true,
    .achievements = false,
};
inline constexpr EnemyHealthTraits kBearEnemyHealth{
    .firstKillKeySuffix = "BigBonusBear",
    .missions = false,
    .achievements = false,
};
inline constexpr EnemyHealthTraits kCrocEnemyHealth{
    .firstKillKeySuffix = "BigBonusCroc",
    .missions = true,
    .achievements = true,
};
