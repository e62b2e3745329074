// The player's sensors: what the attack range starts, the body trigger's contacts (kills, vultures,
// enemies, corpses while carrying, the fight count), its saved state at creation, the crocodile's
// swim sensor and hit receiver and the bear's water detector.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "player/cam_cam.h"
#include "player/player_first_sensor.h"
#include "player/swim_and_water_sensors.h"
#include "tests/hunt_fixture.h"

namespace hunttest {
namespace {

// Table cases print as their names.
template <class Case>
requires requires(const Case& c) { c.name; }
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class Sensors : public HuntTest {};

// ---- The attack range ----

struct RangeCase {
    const char* name;
    const Animal& animal;
    const char* tag;
    bool swings;
};

class AttackRange : public Sensors, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(AttackRange, PreyAndVulturesInReachStartASwingOtherThingsDoNot) {
    const RangeCase& c = GetParam();
    Build(c.animal, [&](plat::Scene& s) { Thing(s, "Thing", c.tag); });
    MoveTo("Thing", Ahead(2.3f));
    PhysicsSteps(2);
    EXPECT_EQ(pc().isAttacking, c.swings);
    EXPECT_EQ(pc().canHit, c.swings);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, AttackRange,
                         ::testing::Values(RangeCase{"LionPrey", kLion, "PreySensor", true},
                                           RangeCase{"LionVulture", kLion, "Vulture", true},
                                           RangeCase{"LionFish", kLion, "Fish", false},
                                           RangeCase{"LionCorpse", kLion, "ZebraCorpse", false},
                                           RangeCase{"BearPrey", kBear, "PreySensor", true},
                                           RangeCase{"BearVulture", kBear, "Vulture", true},
                                           RangeCase{"BearFish", kBear, "Fish", false},
                                           RangeCase{"CrocPrey", kCroc, "PreySensor", true},
                                           RangeCase{"CrocDanger", kCroc, "DangerSensor", false}),
                         testkit::ParamName());
// clang-format on

TEST_F(Sensors, TheBearsRangeMarksAFishOnlyWhileNoAttackRuns) {
    Build(kBear, [&](plat::Scene& s) {
        Thing(s, "FishA", "Fish");
        Thing(s, "FishB", "Fish");
    });
    auto& bear = static_cast<PlayerControllerBear&>(pc());
    bear.isAttacking = true;
    MoveTo("FishA", Ahead(2.3f));
    PhysicsSteps(2);
    EXPECT_FALSE(bear.targetFish);
    bear.isAttacking = false;
    MoveTo("FishB", Ahead(2.3f, 0.4f));
    PhysicsSteps(2);
    EXPECT_EQ(bear.targetFish.get(), &Get("FishB"));
    EXPECT_FALSE(bear.isAttacking);
}

// ---- The body trigger ----

TEST_F(Sensors, AVultureStruckDuringASwingTakesAKillingBlowOutsideOneNothing) {
    Build(kLion, [&](plat::Scene& s) {
        Thing(s, "VultureA", "Vulture").AddComponent<StandInVulture>();
        Thing(s, "VultureB", "Vulture").AddComponent<StandInVulture>();
    });
    // Touched by the body from behind, out of the attack range's reach, the first vulture is left alone.
    MoveTo("VultureA", Ahead(-0.75f));
    PhysicsSteps(2);
    EXPECT_EQ(Get<StandInVulture>("VultureA").blows.count(), 0);
    EXPECT_FALSE(IsActive("InterTimer"));

    MoveTo("VultureB", Ahead(2.3f));
    PhysicsSteps(2);
    ASSERT_TRUE(pc().canHit);
    MoveTo("VultureB", Ahead(0.8f));
    PhysicsSteps(2);
    auto& struck = Get<StandInVulture>("VultureB");
    ASSERT_EQ(struck.blows.count(), 1);
    EXPECT_FLOAT_EQ(struck.blows.damages[0], 1000.0f);
    EXPECT_FALSE(pc().canHit);
    EXPECT_FALSE(Get("VultureB").GetComponent<plat::Collider>()->enabled());
    EXPECT_TRUE(IsActive("InterTimer"));
    EXPECT_TRUE(Get("HitParticle").GetComponent<plat::ParticleSystem>()->isPlaying());
    EXPECT_TRUE(game().Get<plat::Haptics>().impacts().empty());  // no haptic for a vulture
    EXPECT_GT(scene().MainCamera()->GetComponent<plat::CameraShake>()->totalStressAdded(), 0.69f);
}

TEST_F(Sensors, ACorpseEnteredWhileCarryingStartsNoMealButMarksTheInterstitialMoment) {
    Build(kLion, [&](plat::Scene& s) { Corpse(s, "Corpse", "ZebraCorpse"); });
    auto& meat = scene().CreateObject("ZebraMeatOnGround");
    sensor().PickUpTheMeat(&meat);
    ASSERT_TRUE(sensor().hasMeat);
    MoveTo("Corpse", Ahead(0.5f));
    StepSeconds(1.5);
    EXPECT_TRUE(IsActive("InterTimer"));
    EXPECT_FALSE(sensor().isEating);
    EXPECT_FALSE(IsActive("PlayerAndCamera/Player/FillingCanvas"));
    EXPECT_EQ(Get<PreySensor>("Corpse").numberOfRemainMeat, 3);
    EXPECT_EQ(meat.transform().parent(), &Get("PlayerAndCamera/Player/Mouth"));
}

struct FightCountCase {
    const char* name;
    const Animal& animal;
    bool cameraShowsFight;
    double countSeconds;  // from the last touch; 0: the countdown object stays off
};

class FightCount : public Sensors, public ::testing::WithParamInterface<FightCountCase> {};

TEST_P(FightCount, TheInterstitialMomentComesTheCountsLengthAfterTheLastTouch) {
    const FightCountCase& c = GetParam();
    Build(c.animal, [&](plat::Scene& s) { Thing(s, "Danger", "DangerSensor").AddComponent<StandInDanger>(); });
    scene().MainCamera()->GetComponent<CamCam>()->playerIsInFight = c.cameraShowsFight;
    // Two touches 1 s apart, from behind so that no blow keeps the contact going (the crocodile's
    // blows do; its count then follows its last re-touch).
    for (int touch = 0; touch < 2; ++touch) {
        MoveTo("Danger", Ahead(-0.4f));
        PhysicsSteps(2);
        MoveAway("Danger");
        if (touch == 0) StepSeconds(1);
    }
    if (c.countSeconds == 0) {
        StepSeconds(6);
        EXPECT_FALSE(IsActive("InterTimer"));
        return;
    }
    const double lastTouch = game().time().time;
    ASSERT_TRUE(StepUntil([&] { return IsActive("InterTimer"); }, 600));
    EXPECT_NEAR(game().time().time - lastTouch, c.countSeconds, 0.1);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, FightCount,
                         ::testing::Values(FightCountCase{"Lion", kLion, false, 3},
                                           FightCountCase{"Bear", kBear, false, 3},
                                           FightCountCase{"LionWhileTheCameraShowsAFight", kLion, true, 0}),
                         testkit::ParamName());
// clang-format on

TEST_F(Sensors, ACountCutShortByADeathOnlyResetsAtTheNextTouch) {
    Build(kLion, [&](plat::Scene& s) { Thing(s, "Danger", "DangerSensor").AddComponent<StandInDanger>(); });
    MoveTo("Danger", Ahead(-0.4f));
    PhysicsSteps(2);
    MoveAway("Danger");
    StepSeconds(1);
    // The death switches the sensor's object off; the revive switches it on again.
    Get("PlayerAndCamera/Player/PlayerSecondSensor").SetActive(false);
    Step(1);
    Get("PlayerAndCamera/Player/PlayerSecondSensor").SetActive(true);
    EXPECT_GT(sensor().normalizedFightTime, 0);
    for (int touch = 0; touch < 2; ++touch) {
        MoveTo("Danger", Ahead(-0.4f));
        PhysicsSteps(2);
        MoveAway("Danger");
        StepSeconds(4);
        EXPECT_EQ(IsActive("InterTimer"), touch == 1) << "touch " << touch;
    }
}

TEST_F(Sensors, AnEnemysTouchStartsTheFightWithTheBodyTriggerOff) {
    Build(kCroc, [&](plat::Scene& s) { Thing(s, "Enemy", "Enemy").AddComponent<StandInEnemy>(); });
    MoveTo("Enemy", Ahead(0.9f));
    PhysicsSteps(2);
    EXPECT_TRUE(pc().isFighting);
    EXPECT_EQ(pc().enemyTarget.get(), &Get("Enemy"));
    EXPECT_TRUE(rig_.player->GetComponent<plat::Animator>()->GetBool("isFighting"));
    EXPECT_FALSE(sensor()._collider->enabled());
    // Walking away ends the fight beyond fightDis; the enemy is kept.
    MoveTo("Enemy", Ahead(6));
    PhysicsSteps(2);
    EXPECT_FALSE(pc().isFighting);
    EXPECT_TRUE(sensor()._collider->enabled());
    EXPECT_EQ(pc().enemyTarget.get(), &Get("Enemy"));
}

TEST_F(Sensors, TheCrocodileBitesABreakablePropWithItsBodyTriggerOffUntilTheBreakEnds) {
    Build(kCroc, [&](plat::Scene& s) { Thing(s, "Prop", "Breakable"); });
    MoveTo("Prop", Ahead(0.9f));
    PhysicsSteps(2);
    MoveAway("Prop");
    auto& croc = static_cast<PlayerControllerCroc&>(pc());
    EXPECT_EQ(croc.prop.get(), &Get("Prop"));
    EXPECT_FALSE(sensor()._collider->enabled());
    // The break animation's last event gives the body trigger back.
    StepSeconds(1.1);
    EXPECT_TRUE(sensor()._collider->enabled());
}

// ---- Meat lying on the ground ----

struct GroundMeatCase {
    const char* name;
    const Animal& animal;
    bool tutorial;
    bool eating;  // the body sensor is in a meal (or, lion, since a death)
    bool picksUp;
    std::vector<std::string> guideCalls;
};

class GroundMeat : public Sensors, public ::testing::WithParamInterface<GroundMeatCase> {
protected:
    // A loose piece as a danger drops it: a solid box with a kinematic body of its own, far away.
    static plat::GameObject& LoosePiece(plat::Scene& s, const std::string& name, plat::GameObject* parent = nullptr,
                                        bool body = true) {
        auto& o = s.CreateObject(name, parent);
        o.SetTag("Meat");
        o.transform().SetPosition(Vec3(30, 1, 30));
        o.transform().SetLocalScale(Vec3(0.7f));
        o.AddComponent<plat::BoxCollider>().SetSize(Vec3(0.4f));
        if (body) {
            auto& b = o.AddComponent<plat::Rigidbody>();
            b.SetKinematic(true);
            b.SetUseGravity(false);
        }
        return o;
    }
    void BuildWithGuide(const Animal& animal, const Extra& extra = {}) {
        Build(animal, [&](plat::Scene& s) {
            auto& guide = s.CreateObject("Guide").AddComponent<StandInGuide>();
            auto* controller = s.Find("PlayerAndCamera/Player")->GetComponent<PlayerControllerCore>();
            controller->arrowController = &guide;
            if (auto* croc = dynamic_cast<PlayerControllerCroc*>(controller)) croc->arrowControllerFullCroc = &guide;
            LoosePiece(s, "Piece");
            if (extra) extra(s);
        });
    }
    void SetTutorial(bool on) {
        if (auto* profile = dynamic_cast<GameManagerWithProfile*>(&gm())) profile->tutorial = on;
    }
    // Walks the piece into the player's body.
    void Touch(const std::string& name) {
        MoveTo(name, player().TransformPoint(Vec3(0, 1, 0.6f)));
        PhysicsSteps(2);
    }
};

TEST_P(GroundMeat, TheBodyTakesALoosePieceIntoTheMouthWhenItIsFree) {
    const GroundMeatCase& c = GetParam();
    BuildWithGuide(c.animal);
    SetTutorial(c.tutorial);
    sensor().isEating = c.eating;
    plat::GameObject& piece = Get("Piece");
    Touch("Piece");

    EXPECT_EQ(sensor().hasMeat, c.picksUp);
    EXPECT_EQ(Get<StandInGuide>("Guide").calls, c.guideCalls);
    if (!c.picksUp) {
        EXPECT_EQ(piece.transform().parent(), nullptr);
        EXPECT_TRUE(piece.GetComponent<plat::Collider>()->enabled());
        return;
    }
    EXPECT_EQ(sensor().meatIns.get(), &piece);
    EXPECT_TRUE(piece.GetComponent<plat::Rigidbody>()->isKinematic());
    EXPECT_FALSE(piece.GetComponent<plat::Collider>()->enabled());
    EXPECT_EQ(piece.transform().parent(), &sensor().mouth->gameObject());
    EXPECT_NEAR(plat::Magnitude(piece.transform().localPosition()), 0.0f, 1e-5f);
    EXPECT_LT(plat::QuatAngle(piece.transform().localRotation(), plat::Euler(90, 0, 0)), 0.1f);
    EXPECT_NEAR(piece.transform().localScale().x, 0.7f, 1e-5f);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, GroundMeat,
    ::testing::Values(GroundMeatCase{"Lion", kLion, false, false, true, {}},
                      GroundMeatCase{"LionInTheTutorial", kLion, true, false, true, {"TargetIsHaven8"}},
                      GroundMeatCase{"LionWhileEating", kLion, true, true, false, {}},
                      GroundMeatCase{"BearWhileEating", kBear, false, true, true, {}},
                      GroundMeatCase{"Croc", kCroc, false, false, true, {}},
                      GroundMeatCase{"CrocInTheTutorial", kCroc, true, false, true, {}}),
    testkit::ParamName());
// clang-format on

TEST_F(GroundMeat, TheLionLeavesGroundMeatAfterADeathUntilItsNextMeal) {
    BuildWithGuide(kLion);
    SetTutorial(false);
    sensor().ResetEating();
    Touch("Piece");
    EXPECT_FALSE(sensor().hasMeat);
    MoveTo("Piece", Vec3(30, 1, 30));
    Eat("ZebraCorpse");
    ASSERT_TRUE(sensor().hasMeat);
    EnterHole();
    LeaveHole();
    ASSERT_FALSE(sensor().hasMeat);
    Touch("Piece");
    EXPECT_TRUE(sensor().hasMeat);
    EXPECT_EQ(sensor().meatIns.get(), &Get("Piece"));
}

TEST_F(GroundMeat, AMouthAlreadyFullKeepsItsPiece) {
    BuildWithGuide(kBear, [&](plat::Scene& s) { LoosePiece(s, "Second"); });
    Touch("Piece");
    ASSERT_EQ(sensor().meatIns.get(), &Get("Piece"));
    Touch("Second");
    EXPECT_EQ(sensor().meatIns.get(), &Get("Piece"));
    EXPECT_EQ(Get("Second").transform().parent(), nullptr);
    EXPECT_TRUE(Get("Second").GetComponent<plat::Collider>()->enabled());
}

TEST_F(GroundMeat, APieceWithoutABodyOrCarriedByAnotherIsNotTaken) {
    BuildWithGuide(kCroc, [&](plat::Scene& s) {
        LoosePiece(s, "Bodiless", nullptr, /*body=*/false);
        auto& beak = s.CreateObject("Beak");
        beak.transform().SetPosition(Vec3(-30, 1, 30));
        LoosePiece(s, "InTheBeak", &beak);
    });
    Touch("Bodiless");
    EXPECT_FALSE(sensor().hasMeat);
    EXPECT_TRUE(Get("Bodiless").GetComponent<plat::Collider>()->enabled());
    MoveAway("Bodiless");
    Get("Beak").transform().SetPosition(player().TransformPoint(Vec3(0, 0, 0.6f)));
    Get("InTheBeak").transform().SetLocalPosition(Vec3(0, 1, 0));
    PhysicsSteps(2);
    EXPECT_FALSE(sensor().hasMeat);
    EXPECT_EQ(Get("InTheBeak").transform().parent(), &Get("Beak"));
    EXPECT_TRUE(Get("InTheBeak").GetComponent<plat::Collider>()->enabled());
}

TEST_F(GroundMeat, APieceDestroyedBeforeItIsTakenLeavesTheMouthEmpty) {
    BuildWithGuide(kLion);
    SetTutorial(false);
    plat::GameObject& piece = Get("Piece");
    plat::Collider& collider = *piece.GetComponent<plat::Collider>();
    piece.transform().SetPosition(player().TransformPoint(Vec3(0, 1, 0.6f)));
    scene().Destroy(piece);
    // Taken by name in the same step as its destruction.
    sensor().PickUpTheMeat(&piece);
    EXPECT_FALSE(sensor().hasMeat);
    EXPECT_EQ(piece.transform().parent(), nullptr);
    EXPECT_TRUE(collider.enabled());
    PhysicsSteps(2);
    EXPECT_FALSE(sensor().hasMeat);
    EXPECT_FALSE(sensor().meatIns);
}

// ---- Saved state at creation ----

struct CreationCase {
    const char* name;
    const Animal& animal;
    std::vector<const char*> keys;  // written on a first run
};

class SensorFirstRun : public Sensors, public ::testing::WithParamInterface<CreationCase> {};

TEST_P(SensorFirstRun, WritesTheWalletAndLevelsWithoutAFlush) {
    const CreationCase& c = GetParam();
    StartGame();
    store().SetInt(c.keys[3], 4);  // a capacity level alone does not make a saved state
    store().Flush();
    Build(c.animal);
    auto flushed = plat::KeyValueStore::OpenFlushedView(savePath(), log());
    ASSERT_TRUE(flushed);
    for (const char* key : c.keys) {
        EXPECT_TRUE(store().HasKey(key)) << key;
        EXPECT_EQ(store().GetInt(key), std::string(key).find("evel") != std::string::npos ? 1 : 0) << key;
        if (std::string(key) != c.keys[3]) {
            EXPECT_FALSE(flushed->HasKey(key)) << key;
        }
    }
    EXPECT_EQ(sensor().capacityLevel, 1);
    EXPECT_EQ(TextOf("HUD/UpgradeLevels/CapacityLevelText"), "Lvl. 1");
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, SensorFirstRun,
    ::testing::Values(CreationCase{"Lion", kLion,
                                   {"MeatCountZebra", "MeatCountOstrich", "MeatCountBuffalo", "CapacityLevel", "StrengthLevel"}},
                      CreationCase{"Bear", kBear,
                                   {"meatCountType1Bear", "meatCountType2Bear", "meatCountType3Bear", "capacityLevelBear",
                                    "strengthLevelBear", "motherTutBear"}},
                      CreationCase{"Croc", kCroc,
                                   {"MeatCountZebraCroc", "MeatCountOstrichCroc", "MeatCountBuffaloCroc", "CapacityLevelCroc",
                                    "StrengthLevelCroc"}}),
    testkit::ParamName());
// clang-format on

struct LevelCase {
    const char* name;
    const Animal& animal;
    int capacity;
    int strength;
    const char* capacityLabel;
    const char* strengthLabel;
};

class SavedLevels : public Sensors, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(SavedLevels, ShowLvlMaxAtTheCap) {
    const LevelCase& c = GetParam();
    const SecondSensorTraits& t = c.animal.sensor;
    StartGame();
    store().SetInt(t.kinds[0].countKey, 4);
    store().SetInt(t.kinds[2].countKey, 9);
    store().SetInt(t.capacityKey, c.capacity);
    store().SetInt(t.strengthKey, c.strength);
    Build(c.animal, [](plat::Scene& s) {
        auto* sensor = s.Find("PlayerAndCamera/Player/PlayerSecondSensor")->GetComponent<PlayerSecondSensorCore>();
        sensor->capacityButtons.push_back(&s.CreateObject("CapacityButton"));
        sensor->strengthButtons.push_back(&s.CreateObject("StrengthButton"));
    });
    EXPECT_EQ(sensor().meatCounts[0], 4);
    EXPECT_EQ(sensor().meatCounts[2], 9);
    EXPECT_EQ(sensor().meatCountTexts[2]->text(), "9");
    EXPECT_EQ(TextOf("HUD/UpgradeLevels/CapacityLevelText"), c.capacityLabel);
    EXPECT_EQ(TextOf("HUD/UpgradeLevels/StrengthLevelText"), c.strengthLabel);
    EXPECT_EQ(IsActive("CapacityButton"), std::string(c.capacityLabel) != "Lvl. Max");
    EXPECT_EQ(IsActive("StrengthButton"), std::string(c.strengthLabel) != "Lvl. Max");
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, SavedLevels,
                         ::testing::Values(LevelCase{"LionBelowTheCaps", kLion, 4, 9, "Lvl. 4", "Lvl. 9"},
                                           LevelCase{"LionAtTheCaps", kLion, 5, 10, "Lvl. Max", "Lvl. Max"},
                                           LevelCase{"BearStrengthCapIsFive", kBear, 2, 5, "Lvl. 2", "Lvl. Max"},
                                           LevelCase{"CrocBeyondTheCap", kCroc, 7, 3, "Lvl. Max", "Lvl. 3"}),
                         testkit::ParamName());
// clang-format on

TEST_F(Sensors, TheBearsFirstFishAtLoadSendsTheCameraToTheMate) {
    StartGame();
    store().SetInt("meatCountType1Bear", 1);
    Build(kBear);
    EXPECT_TRUE(static_cast<PlayerSecondSensorBear&>(sensor()).motherTutBear);
    StepSeconds(2.1);  // the shot waits 2 s before it takes the camera
    EXPECT_TRUE(scene().MainCamera()->GetComponent<CamCam>()->notShowingPlayer);
}

TEST_F(Sensors, TheBearsMateComesBackWithHerSavedTutorial) {
    StartGame();
    store().SetInt("meatCountType1Bear", 3);
    store().SetInt("motherTutBear", 1);
    Build(kBear, [](plat::Scene& s) {
        s.Find("PlayerAndCamera/Player/PlayerSecondSensor")->GetComponent<PlayerSecondSensorBear>()->mother =
            &scenes::MakeOff(s, "Mother");
    });
    EXPECT_TRUE(static_cast<PlayerSecondSensorBear&>(sensor()).motherTutBear);
    EXPECT_TRUE(IsActive("Mother"));
    StepSeconds(2.1);
    EXPECT_FALSE(scene().MainCamera()->GetComponent<CamCam>()->notShowingPlayer);
}

// ---- The crocodile's swim sensor and hit receiver, the bear's water detector ----

TEST_F(Sensors, LeavingOneSwimAreaInsideAnotherStopsSwimmingUntilTheNextStep) {
    Build(kCroc, [&](plat::Scene& s) {
        Thing(s, "SwimA", "Swim", 4);
        Thing(s, "SwimB", "Swim", 4);
    });
    auto& croc = static_cast<PlayerControllerCroc&>(pc());
    MoveTo("SwimA", Vec3(0, 0.5f, 0));
    PhysicsSteps(1);
    EXPECT_FALSE(croc.swimming);  // the step of the entering contact brings no stay
    PhysicsSteps(1);
    EXPECT_TRUE(croc.swimming);
    MoveTo("SwimB", Vec3(0, 0.5f, 0.5f));
    PhysicsSteps(2);
    MoveAway("SwimA");
    PhysicsSteps(1);
    EXPECT_FALSE(croc.swimming);
    PhysicsSteps(1);
    EXPECT_TRUE(croc.swimming);
    MoveAway("SwimB");
    PhysicsSteps(2);
    EXPECT_FALSE(croc.swimming);
}

TEST_F(Sensors, TheCrocodilesReceiverIsOffAtOrBelowItsMinimumHeight) {
    Build(kCroc);
    auto& receiver = Get<CrocRecieverSensor>("PlayerAndCamera/Player/RecieverSensor");
    auto setHeight = [&](float y) {
        Vec3 p = receiver.transform().position();
        receiver.transform().SetPosition(Vec3(p.x, y, p.z));
        pc().stopMoving = true;  // the ground fitting would lift it back
        Step(1);
    };
    setHeight(-0.6f);
    EXPECT_FALSE(receiver._collider->enabled());
    EXPECT_FALSE(receiver.crocIsVisible);
    setHeight(-0.59f);
    EXPECT_TRUE(receiver._collider->enabled());
    receiver.CallByName("SetMinHeight");
    EXPECT_FLOAT_EQ(receiver.transform().localPosition().z, -0.1f);
}

struct ReceiverCase {
    const char* name;
    bool saved;  // the crocodile has played before
    float z;     // the receiver's local z in the first frame
};

class ReceiverAtLoad : public Sensors, public ::testing::WithParamInterface<ReceiverCase> {};

TEST_P(ReceiverAtLoad, TakesItsPlaceAsSoonAsTheSavedCrocodileIsLoaded) {
    const ReceiverCase& c = GetParam();
    StartGame();
    if (c.saved) {
        const std::pair<const char*, float> floats[] = {{"HealthCroc", 1},
                                                        {"MaxHealthCroc", 120},
                                                        {"MaxEnergyCroc", 120},
                                                        {"PlayerScaleCroc", 1.45f}};
        const std::pair<const char*, int> ints[] = {{"HealthLevelCroc", 1},
                                                    {"EnergyLevelCroc", 1},
                                                    {"SpeedLevelCroc", 1},
                                                    {"PlayerDamageCroc", 50},
                                                    {"DamageParticleMinIdexCroc", 0}};
        for (auto [key, value] : floats) store().SetFloat(key, value);
        for (auto [key, value] : ints) store().SetInt(key, value);
    }
    Build(kCroc);
    EXPECT_FLOAT_EQ(Get("PlayerAndCamera/Player/RecieverSensor").transform().localPosition().z, c.z);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReceiverAtLoad,
                         ::testing::Values(ReceiverCase{"Saved", true, -0.1f}, ReceiverCase{"FirstRun", false, 0.0f}),
                         testkit::ParamName());

TEST_F(Sensors, TheBearSinksIntoTheWaterBlendOverAWaterBottomAndRisesBackOnLand) {
    Build(kBear, [&](plat::Scene& s) {
        auto& bottom = s.CreateObject("WaterBottom");
        bottom.SetTag("WaterBottom");
        bottom.transform().SetPosition(Vec3(0, 0.2f, 200));
        bottom.AddComponent<plat::BoxCollider>().SetSize(Vec3(4, 0.1f, 4));
    });
    auto& bear = static_cast<PlayerControllerBear&>(pc());
    const float k = 2.5f / 60.0f;
    ASSERT_FLOAT_EQ(bear.isInWater, 1);
    MoveTo("WaterBottom", Vec3(0, 0.2f, 0));
    Step(1);
    float expected = bear.isInWater;
    for (int i = 0; i < 200; ++i) {
        Step(1);
        if (expected > 0.05f) expected = plat::Lerp(expected, 0.0f, k);
        ASSERT_NEAR(bear.isInWater, expected, 1e-4) << "frame " << i;
    }
    EXPECT_LE(bear.isInWater, 0.05f);
    EXPECT_GT(bear.isInWater, 0.05f * (1 - k) - 1e-6);
    MoveAway("WaterBottom");
    StepSeconds(4);
    EXPECT_GE(bear.isInWater, 0.95f);
    EXPECT_LT(bear.isInWater, 0.95f + 0.05f * k + 1e-4);
}

}  // namespace
}  // namespace hunttest
