#pragma once
// The courses of the lion's and the crocodile's first-run guides, side by side: what each step
// operation shows, stores, points at and switches; what a restart replays for the step reached; what
// the first frame shows for a stored step; what the finished state applies; and the keys.
#include <array>
#include <cstdint>
#include <span>

// The step operations a course may hold; a course answers only those it lists.
enum class GuideOp : uint8_t {
    Prey,
    Lake,
    FirstDanger,
    Meat,
    UpgradeStone,
    UpgradeZone,
    CloseHandTut,
    Mother,
    MotherInFollowing,
    BreedPlace,
    MeatPlace,
    Herd,  // the lion's zebras, the crocodile's deer
    MeatPlaceAgain,
    Shrine,
    HideHavenArrow,
};

// What a step points the arrow at.
enum class GuideTarget : uint8_t { Keep, Slot, FirstPrey, FirstDanger, MeatOnGround, Mother };

// The effects a step, a replay row or the finished state applies (bits, applied in bit order).
enum GuideEffect : uint32_t {
    kSensorDangerFlags = 1u << 0,  // lion sensor: dontShowFirstDanger, lakeIsSeen, meatOnGroundIsSeen
    kLakeIsSeen = 1u << 1,         // lion sensor: lakeIsSeen
    kMeatAndHoleDone = 1u << 2,    // sensor meatAndHoleTutisDone
    kUpgradeStoneOn = 1u << 3,
    kCrocodilesOn = 1u << 4,
    kFirstPreyOff = 1u << 5,  // the lone prey of the first hunt
    kFirstPreyOn = 1u << 6,
    kMotherOn = 1u << 7,
    kMotherTutDone = 1u << 8,  // player motherTutIsDone
    kFamilyDangersOn = 1u << 9,
    kFamilyDangersOff = 1u << 10,
    kMotherAsleep = 1u << 11,    // the mate lies at the breeding place
    kFirstChildBorn = 1u << 12,  // player firstChildIsBorn
    kSetChilds = 1u << 13,       // the manager re-creates the saved family
    kBreedHandOff = 1u << 14,
    kBreedSensorOff = 1u << 15,
    kMeatPlaceSensorOn = 1u << 16,
    kChildTutDone = 1u << 17,  // the guide's childTutIsDone
    kHerdOn = 1u << 18,        // the parent of the herd's prey
    kLastMeatTut = 1u << 19,
    kBreedSensorOn = 1u << 20,
    kShrineOn = 1u << 21,             // the shrine's unlock place
    kManagerChildTutDone = 1u << 22,  // the game manager's childTutIsDone
    kInterTimerOn = 1u << 23,
    kCloseHandOn = 1u << 24,
    kCloseHandOff = 1u << 25,
    kStrengthHandOff = 1u << 26,
    kGuideOff = 1u << 27,  // the guide's own object
};

// The camera shots a step runs on the guide.
enum class GuideShot : uint8_t { None, Slot, FollowMother, BreedPlaceOnce, Herd };

struct TextChange {
    int8_t text = -1;  // -1: none
    bool on = false;
};

struct GuideStep {
    GuideOp op;
    std::array<TextChange, 3> texts{};  // in order
    int storeStep = -1;                 // -1: not stored
    GuideTarget target = GuideTarget::Keep;
    int slot = 0;  // of targets, for GuideTarget::Slot
    std::array<int8_t, 2> markersOn{-1, -1};
    std::array<int8_t, 3> markersOff{-1, -1, -1};
    uint32_t effects = 0;
    GuideShot shot = GuideShot::None;
    int shotSlot = 0;  // of targets, for GuideShot::Slot and BreedPlaceOnce
};

struct GuideReplay {
    int atLeast;
    uint32_t effects;
};

// The first frame's view of a stored step (step 0 has its own rule).
struct GuideView {
    int step;
    int text = -1;
    int marker = -1;
    uint32_t effects = 0;
    int arrowPower = -1;  // the sensor's meat-and-power reset: zebra count 2 and this power
};

struct GuideTraits {
    const char* stepKey;
    const char* finishedKey;
    const char* firstShot;  // the delayed shot of the lone prey on the first run
    std::span<const GuideStep> steps;
    std::span<const GuideReplay> replay;
    std::span<const GuideView> views;
    uint32_t finished;                      // the finished state
    std::span<const int> storedSteps;       // the steps the course stores, in order
    std::array<int8_t, 3> havenMarkersOff;  // the markers the den step puts away
};

namespace guide_detail {
constexpr TextChange Off(int t) { return {static_cast<int8_t>(t), false}; }
constexpr TextChange On(int t) { return {static_cast<int8_t>(t), true}; }
}  // namespace guide_detail

// ---- The lion ----

// clang-format off
inline constexpr GuideStep kLionSteps[] = {
    {.op = GuideOp::Prey, .texts = {guide_detail::Off(1), guide_detail::On(2)}, .target = GuideTarget::FirstPrey,
     .markersOn = {0, -1}, .markersOff = {1, -1, -1}},
    {.op = GuideOp::Lake, .texts = {guide_detail::Off(3), guide_detail::On(4)}, .storeStep = 2,
     .target = GuideTarget::Slot, .slot = 2, .markersOn = {2, -1}, .markersOff = {1, -1, -1},
     .effects = kFirstPreyOff | kLakeIsSeen, .shot = GuideShot::Slot, .shotSlot = 2},
    {.op = GuideOp::FirstDanger, .texts = {guide_detail::Off(5), guide_detail::On(6)},
     .target = GuideTarget::FirstDanger, .effects = kInterTimerOn},
    {.op = GuideOp::Meat, .texts = {guide_detail::Off(6), guide_detail::On(7)}, .target = GuideTarget::MeatOnGround,
     .effects = kFirstPreyOn},
    {.op = GuideOp::UpgradeStone, .texts = {guide_detail::Off(8), guide_detail::On(9)}, .storeStep = 4,
     .target = GuideTarget::Slot, .slot = 4, .markersOn = {4, -1}, .markersOff = {1, -1, -1},
     .effects = kFirstPreyOff | kCrocodilesOn | kUpgradeStoneOn},
    {.op = GuideOp::UpgradeZone, .storeStep = 5, .target = GuideTarget::Slot, .slot = 5, .markersOn = {5, -1},
     .markersOff = {4, -1, -1}},
    {.op = GuideOp::CloseHandTut, .effects = kCloseHandOn | kStrengthHandOff},
    {.op = GuideOp::Mother, .texts = {guide_detail::Off(9), guide_detail::On(10)}, .storeStep = 6,
     .target = GuideTarget::Slot, .slot = 6, .markersOff = {5, -1, -1},
     .effects = kMotherOn | kMotherTutDone | kFamilyDangersOn | kCloseHandOff, .shot = GuideShot::FollowMother},
    {.op = GuideOp::MotherInFollowing, .texts = {guide_detail::On(17), guide_detail::Off(11)},
     .target = GuideTarget::Mother},
    {.op = GuideOp::BreedPlace, .texts = {guide_detail::Off(10), guide_detail::On(11), guide_detail::Off(17)},
     .storeStep = 7, .target = GuideTarget::Slot, .slot = 7, .markersOn = {6, -1},
     .effects = kMeatAndHoleDone | kMotherTutDone, .shot = GuideShot::BreedPlaceOnce, .shotSlot = 7},
    {.op = GuideOp::MeatPlace, .texts = {guide_detail::Off(12), guide_detail::On(13)}, .storeStep = 8,
     .target = GuideTarget::Slot, .slot = 8, .markersOn = {7, -1}, .effects = kBreedHandOff | kBreedSensorOff},
    {.op = GuideOp::Herd, .texts = {guide_detail::Off(13), guide_detail::On(14)}, .storeStep = 9,
     .target = GuideTarget::Slot, .slot = 9, .markersOff = {7, -1, -1}, .effects = kChildTutDone | kHerdOn,
     .shot = GuideShot::Herd},
    {.op = GuideOp::MeatPlaceAgain, .texts = {guide_detail::Off(14), guide_detail::On(15)}, .storeStep = 10,
     .target = GuideTarget::Slot, .slot = 10, .markersOn = {7, -1}},
    {.op = GuideOp::Shrine, .texts = {guide_detail::Off(15), guide_detail::On(16)}, .storeStep = 11,
     .target = GuideTarget::Slot, .slot = 11, .markersOn = {8, -1}, .markersOff = {7, -1, -1}, .effects = kShrineOn},
    {.op = GuideOp::HideHavenArrow, .markersOn = {3, -1}, .markersOff = {1, -1, -1}},
};
// clang-format on

// clang-format off
inline constexpr GuideReplay kLionReplay[] = {
    {4, kSensorDangerFlags | kUpgradeStoneOn | kCrocodilesOn | kFirstPreyOff},
    {6, kMeatAndHoleDone | kMotherOn | kFamilyDangersOn},
    {7, kMotherTutDone | kFamilyDangersOff | kMotherAsleep},
    {8, kFirstChildBorn | kSetChilds | kBreedHandOff | kBreedSensorOff},
    {9, kChildTutDone | kHerdOn},
    {10, kLastMeatTut},
    {11, kShrineOn | kManagerChildTutDone},
};
// clang-format on

// clang-format off
inline constexpr GuideView kLionViews[] = {
    {.step = 2, .text = 4, .marker = 2, .effects = kFirstPreyOff | kLakeIsSeen, .arrowPower = 175},
    {.step = 4, .text = 9, .marker = 4},
    {.step = 5, .marker = 5},
    {.step = 6, .text = 10},
    {.step = 7, .text = 12, .marker = 6},
    {.step = 8, .text = 13, .marker = 7},
    {.step = 9, .text = 14},
    {.step = 10, .text = 15, .marker = 7},
    {.step = 11, .text = 16, .marker = 8},
};
// clang-format on

inline constexpr int kLionStoredSteps[] = {0, 2, 4, 5, 6, 7, 8, 9, 10, 11};

inline constexpr GuideTraits kLionGuide{
    .stepKey = "ArrowTargetIndex",
    .finishedKey = "ShrineUnlockedLion",
    .firstShot = "ShowLonelyZebra",
    .steps = kLionSteps,
    .replay = kLionReplay,
    .views = kLionViews,
    .finished = kSensorDangerFlags | kMeatAndHoleDone | kUpgradeStoneOn | kCrocodilesOn | kFirstPreyOff | kMotherOn |
                kMotherTutDone | kFamilyDangersOff | kMotherAsleep | kFirstChildBorn | kSetChilds | kBreedHandOff |
                kBreedSensorOff | kChildTutDone | kHerdOn | kLastMeatTut | kShrineOn | kManagerChildTutDone | kGuideOff,
    .storedSteps = kLionStoredSteps,
    .havenMarkersOff = {0, 2, -1},
};

// ---- The crocodile ----

// clang-format off
inline constexpr GuideStep kCrocSteps[] = {
    {.op = GuideOp::Prey, .texts = {guide_detail::Off(1), guide_detail::On(2)}, .target = GuideTarget::FirstPrey,
     .markersOn = {0, -1}, .markersOff = {1, -1, -1}},
    {.op = GuideOp::UpgradeStone, .texts = {guide_detail::Off(3), guide_detail::On(4)}, .storeStep = 2,
     .target = GuideTarget::Slot, .slot = 2, .markersOn = {2, -1}, .markersOff = {1, -1, -1},
     .effects = kUpgradeStoneOn | kFirstPreyOff},
    {.op = GuideOp::UpgradeZone, .storeStep = 3, .target = GuideTarget::Slot, .slot = 3, .markersOn = {3, -1},
     .markersOff = {2, -1, -1}},
    {.op = GuideOp::CloseHandTut, .effects = kCloseHandOn | kStrengthHandOff},
    {.op = GuideOp::Mother, .texts = {guide_detail::Off(4), guide_detail::On(5)}, .storeStep = 4,
     .target = GuideTarget::Slot, .slot = 4, .markersOff = {3, -1, -1},
     .effects = kMotherOn | kMotherTutDone | kFamilyDangersOn | kCloseHandOff, .shot = GuideShot::FollowMother},
    {.op = GuideOp::MotherInFollowing, .texts = {guide_detail::On(12), guide_detail::Off(6)},
     .target = GuideTarget::Mother},
    {.op = GuideOp::BreedPlace, .texts = {guide_detail::Off(5), guide_detail::On(6), guide_detail::Off(12)},
     .storeStep = 5, .target = GuideTarget::Slot, .slot = 5, .markersOn = {4, -1},
     .effects = kMeatAndHoleDone | kMotherTutDone, .shot = GuideShot::BreedPlaceOnce, .shotSlot = 5},
    {.op = GuideOp::MeatPlace, .texts = {guide_detail::Off(7), guide_detail::On(8)}, .storeStep = 6,
     .target = GuideTarget::Slot, .slot = 6, .markersOn = {5, -1}, .markersOff = {4, -1, -1},
     .effects = kBreedHandOff | kBreedSensorOff},
    {.op = GuideOp::Herd, .texts = {guide_detail::Off(8), guide_detail::On(9)}, .storeStep = 7,
     .target = GuideTarget::Slot, .slot = 7, .markersOff = {5, -1, -1}, .effects = kChildTutDone | kHerdOn,
     .shot = GuideShot::Herd},
    {.op = GuideOp::MeatPlaceAgain, .texts = {guide_detail::Off(9), guide_detail::On(10)}, .storeStep = 8,
     .target = GuideTarget::Slot, .slot = 8, .markersOn = {5, -1}, .effects = kInterTimerOn},
    {.op = GuideOp::Shrine, .texts = {guide_detail::Off(10), guide_detail::On(11)}, .storeStep = 9,
     .target = GuideTarget::Slot, .slot = 9, .markersOn = {6, -1}, .markersOff = {5, -1, -1}, .effects = kShrineOn},
};
// clang-format on

// clang-format off
inline constexpr GuideReplay kCrocReplay[] = {
    {2, kUpgradeStoneOn | kFirstPreyOff},
    {4, kMotherOn | kFamilyDangersOn},
    {5, kMeatAndHoleDone | kMotherTutDone | kFamilyDangersOff | kMotherAsleep},
    {6, kFirstChildBorn | kSetChilds | kBreedHandOff | kBreedSensorOff | kMeatPlaceSensorOn},
    {7, kChildTutDone | kHerdOn},
    {8, kLastMeatTut},
    {9, kBreedSensorOn | kShrineOn | kManagerChildTutDone},
};
// clang-format on

// clang-format off
inline constexpr GuideView kCrocViews[] = {
    {.step = 2, .text = 4, .marker = 2, .effects = kFirstPreyOff},
    {.step = 3, .marker = 3},
    {.step = 4, .text = 5, .arrowPower = 50},
    {.step = 5, .text = 7, .marker = 4},
    {.step = 6, .text = 8, .marker = 5},
    {.step = 7, .text = 9},
    {.step = 8, .text = 10},
    {.step = 9, .text = 11, .marker = 6},
};
// clang-format on

inline constexpr int kCrocStoredSteps[] = {0, 2, 3, 4, 5, 6, 7, 8, 9};

inline constexpr GuideTraits kCrocGuide{
    .stepKey = "ArrowTargetIndexCroc",
    .finishedKey = "ShrineUnlockedCroc",
    .firstShot = "ShowLonelyDeer",
    .steps = kCrocSteps,
    .replay = kCrocReplay,
    .views = kCrocViews,
    .finished = kMeatAndHoleDone | kUpgradeStoneOn | kFirstPreyOff | kMotherOn | kMotherTutDone | kFamilyDangersOff |
                kMotherAsleep | kFirstChildBorn | kSetChilds | kBreedHandOff | kMeatPlaceSensorOn | kChildTutDone |
                kHerdOn | kBreedSensorOn | kShrineOn | kManagerChildTutDone | kGuideOff,
    .storedSteps = kCrocStoredSteps,
    .havenMarkersOff = {0, -1, -1},
};
