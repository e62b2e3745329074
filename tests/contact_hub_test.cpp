// The body sensor's contacts on their own: a contact hub of its own in the hunting ground, with the
// animal's real controller, a recording stand-in for what it hands back to the sensor, and one thing
// entering or leaving it; then the controller's swing, the thing's and the body's triggers, the
// countdown, the offers, the meal and what the sensor was asked.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "player/contact_hub.h"
#include "player/meat_wallet.h"
#include "tests/hunt_fixture.h"

namespace hunttest {
namespace {

// What the hub hands back to the sensor, recorded in order. A meal that ends with a bite left puts a
// piece in the mouth. Only a "Breakable" prop is recorded: every other contact is offered to it too.
class RecordingHooks final : public ContactHooks {
public:
    bool carrying = false;
    bool holding = false;
    std::vector<std::string> calls;

    bool CarriesMeat() const override { return carrying; }
    bool HoldsPiece() const override { return holding; }
    bool TakePiece(int kind, PreySensor&) override {
        calls.push_back("TakePiece" + std::to_string(kind));
        carrying = holding = true;
        return true;
    }
    void Deliver() override { calls.push_back("Deliver"); }
    void WaterEntered(plat::Collider&) override { calls.push_back("Water"); }
    bool PropEntered(plat::Collider& other) override {
        if (!other.gameObject().CompareTag("Breakable")) return false;
        calls.push_back("Prop");
        return true;
    }
    void DangerTouched() override { calls.push_back("DangerTouched"); }
    void MealCompleted(int kind) override { calls.push_back("MealCompleted" + std::to_string(kind)); }
};

using Calls = std::vector<std::string>;

struct ContactCase {
    const char* name;
    const Animal& animal;
    const char* tag;  // of the thing that enters or leaves
    bool enters;      // false: it leaves
    bool swing;       // a swing is running (the controller's canHit)
    bool carrying;    // a piece is in the mouth
    bool holding;     // the last piece carried is still there
    int bites;        // a corpse's bites left
    double seconds;   // stepped after the contact
    Calls calls_;     // what the sensor was asked, in order
    bool swing_;      // the swing is still running
    bool thingOn_;    // the thing's trigger is on
    bool bodyOn_;     // the body trigger is on
    bool timerOn_;    // the interstitial countdown is shown
    bool offersOn_;   // the seven-fold offers are shown (all shown before)
    bool counting_;   // the fight count runs
    bool eating_;     // a meal runs
    bool canvas_;     // the meal's circle is shown
    float filling_;   // the meal's circle, to within a frame
    int blows_;       // blows the thing took
    bool target_;     // the controller fights or strikes the thing
};

void PrintTo(const ContactCase& c, std::ostream* os) { *os << c.name; }

class ContactCases : public HuntTest, public ::testing::WithParamInterface<ContactCase> {
protected:
    RecordingHooks hooks;
    plat::Transform* mouth = nullptr;
    CamCam* camCam = nullptr;
    std::unique_ptr<MeatWallet> wallet;
    std::unique_ptr<ContactHub> hub;

    void SetUp() override {
        const ContactCase& c = GetParam();
        Build(c.animal, [&](plat::Scene& s) {
            auto& host = s.CreateObject("Hub");
            host.transform().SetPosition(Vec3(0, 1, -50));
            AddTrigger(host);
            host.AddComponent<plat::Component>();
            s.CreateObject("Timer").SetActive(false);
            s.CreateObject("Canvas").SetActive(false);
            for (int k = 0; k < 3; ++k) s.CreateObject("Offer" + std::to_string(k));
            auto& thing = Thing(s, "Thing", c.tag);
            if (c.tag == std::string("DangerSensor")) thing.AddComponent<StandInDanger>();
            if (c.tag == std::string("Vulture")) thing.AddComponent<StandInVulture>();
            if (c.tag == std::string("Enemy")) thing.AddComponent<StandInEnemy>();
            if (c.tag == std::string("PreySensor")) thing.AddComponent<PreySensor>();
            if (c.tag == std::string(sensor().traits.kinds[0].corpseTag) ||
                c.tag == std::string(sensor().traits.kinds[1].corpseTag))
                thing.AddComponent<PreySensor>().numberOfRemainMeat = c.bites;
        });
        auto& host = *Get("Hub").GetComponent<plat::Component>();
        wallet = std::make_unique<MeatWallet>(host, sensor().traits);
        for (int k = 0; k < 3; ++k) wallet->multipleMeatCons[k] = &Get("Offer" + std::to_string(k));
        hub = std::make_unique<ContactHub>(host, sensor().traits, hooks, *wallet, mouth, camCam);
        hub->controller = &pc();
        hub->body = Get("Hub").GetComponent<plat::Collider>();
        hub->interTimer = &Get("Timer");
        hub->fillingCanvas = &Get("Canvas");
        hooks.carrying = c.carrying;
        hooks.holding = c.holding;
        pc().canHit = c.swing;
        if (!c.enters) {
            // Leaving in the middle of a meal.
            hub->isEating = true;
            hub->fillingAmount = 0.5f;
            Get("Canvas").SetActive(true);
        }
    }
    // The game, with the routines the hub runs on its host, ends before the hub.
    void TearDown() override {
        EndGame();
        hub.reset();
        wallet.reset();
    }

    int Blows() {
        plat::GameObject& thing = Get("Thing");
        if (auto* d = thing.GetComponent<StandInDanger>()) return d->blows.count();
        if (auto* v = thing.GetComponent<StandInVulture>()) return v->blows.count();
        if (auto* e = thing.GetComponent<StandInEnemy>()) return e->blows.count();
        return 0;
    }
};

TEST_P(ContactCases, DoWhatTheThingAsksAndHandTheRestToTheSensor) {
    const ContactCase& c = GetParam();
    plat::Collider& thing = *Get("Thing").GetComponent<plat::Collider>();
    if (c.enters)
        hub->Entered(thing);
    else
        hub->Left(thing);
    StepSeconds(c.seconds);

    EXPECT_EQ(hooks.calls, c.calls_);
    EXPECT_EQ(pc().canHit, c.swing_);
    EXPECT_EQ(thing.enabled(), c.thingOn_);
    EXPECT_EQ(hub->body->enabled(), c.bodyOn_);
    EXPECT_EQ(IsActive("Timer"), c.timerOn_);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(IsActive("Offer" + std::to_string(k)), c.offersOn_) << k;
    EXPECT_EQ(hub->normalizedFightTime > 0, c.counting_);
    EXPECT_EQ(hub->isEating, c.eating_);
    EXPECT_NEAR(hub->fillingAmount, c.filling_, 0.05f);
    EXPECT_EQ(IsActive("Canvas"), c.canvas_);
    EXPECT_EQ(Blows(), c.blows_);
    const plat::GameObject* target = c.tag == std::string("Enemy") ? pc().enemyTarget.get() : pc().dangerTarget.get();
    EXPECT_EQ(target == &Get("Thing"), c.target_);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, ContactCases,
    ::testing::Values(
        // Columns: name, animal, tag, enters, swing, carrying, holding, bites, seconds;
        //          calls, swing_, thingOn_, bodyOn_, timerOn_, offersOn_, counting_, eating_, canvas_, filling_,
        //          blows_, target_.
        // A prey during a swing is killed, once per swing; outside one it is left alone.
        ContactCase{"PreyInASwing", kLion, "PreySensor", true, true, false, false, 0, 0.1,
                    {}, false, false, true, false, true, false, false, false, 0, 0, false},
        ContactCase{"PreyOutsideASwing", kLion, "PreySensor", true, false, false, false, 0, 0.1,
                    {}, false, true, true, false, true, false, false, false, 0, 0, false},
        // A corpse fills the circle for about a second; with a bite left a piece goes into the mouth.
        ContactCase{"CorpseHalfEaten", kLion, "ZebraCorpse", true, false, false, false, 3, 0.5,
                    {}, false, true, true, true, true, false, true, true, 0.5f, 0, false},
        ContactCase{"CorpseEaten", kLion, "ZebraCorpse", true, false, false, false, 3, 1.5,
                    {"MealCompleted0", "TakePiece0"}, false, true, true, true, true, false, false, false, 0, 0, false},
        ContactCase{"SecondKindCorpse", kLion, "OstrichCorpse", true, false, false, false, 3, 1.5,
                    {"MealCompleted1", "TakePiece1"}, false, true, true, true, true, false, false, false, 0, 0, false},
        ContactCase{"BearsFirstKindCorpse", kBear, "Meat1Corpse", true, false, false, false, 3, 1.5,
                    {"MealCompleted0", "TakePiece0"}, false, true, true, true, true, false, false, false, 0, 0, false},
        ContactCase{"CorpseWithNoBiteLeft", kLion, "ZebraCorpse", true, false, false, false, 0, 1.5,
                    {}, false, true, true, true, true, false, false, false, 0, 0, false},
        ContactCase{"CorpseWhileCarrying", kLion, "ZebraCorpse", true, false, true, true, 3, 1.5,
                    {}, false, true, true, true, true, false, false, false, 0, 0, false},
        // A danger is struck (the blow lands from the attack clip) and starts the fight count, which shows
        // the countdown at its end.
        ContactCase{"Danger", kLion, "DangerSensor", true, false, false, false, 0, 0.1,
                    {"DangerTouched"}, false, true, true, false, true, true, false, false, 0, 0, true},
        ContactCase{"DangerCountRunsOut", kLion, "DangerSensor", true, false, false, false, 0, 3.5,
                    {"DangerTouched"}, false, true, true, true, true, false, false, false, 0, 1, false},
        // A vulture during a swing takes a killing blow and shows the countdown; outside one nothing.
        ContactCase{"VultureInASwing", kLion, "Vulture", true, true, false, false, 0, 0.1,
                    {}, false, false, true, true, true, false, false, false, 0, 1, false},
        ContactCase{"VultureOutsideASwing", kLion, "Vulture", true, false, false, false, 0, 0.1,
                    {}, false, true, true, false, true, false, false, false, 0, 0, false},
        // An enemy starts the fight with the body trigger off.
        ContactCase{"Enemy", kCroc, "Enemy", true, false, false, false, 0, 0.1,
                    {}, false, true, false, false, true, false, false, false, 0, 0, true},
        // What one animal does with a contact is the sensor's.
        ContactCase{"Breakable", kCroc, "Breakable", true, false, false, false, 0, 0.1,
                    {"Prop"}, false, true, true, false, true, false, false, false, 0, 0, false},
        ContactCase{"Water", kLion, "Water", true, false, false, false, 0, 0.1,
                    {"Water"}, false, true, true, false, true, false, false, false, 0, 0, false},
        // The den hole takes a carried piece; an empty mouth delivers nothing.
        ContactCase{"HoleWithAPiece", kLion, "Hole", true, false, true, true, 0, 0.1,
                    {"Deliver"}, false, true, true, false, true, false, false, false, 0, 0, false},
        ContactCase{"HoleEmptyMouthed", kLion, "Hole", true, false, false, true, 0, 0.1,
                    {}, false, true, true, false, true, false, false, false, 0, 0, false},
        // Leaving a corpse empties the circle; the meal goes on from nothing at its next step.
        ContactCase{"LeavingACorpse", kLion, "ZebraCorpse", false, false, false, false, 3, 0,
                    {}, false, true, true, false, true, false, true, false, 0, 0, false},
        // Leaving the den hides the offers and shows the countdown; the lion's only once a piece was carried.
        ContactCase{"LeavingTheHole", kLion, "Hole", false, false, false, true, 0, 0,
                    {}, false, true, true, true, false, false, true, true, 0.5f, 0, false},
        ContactCase{"LeavingTheHoleNeverCarried", kLion, "Hole", false, false, false, false, 0, 0,
                    {}, false, true, true, false, true, false, true, true, 0.5f, 0, false},
        ContactCase{"BearLeavingTheHoleNeverCarried", kBear, "Hole", false, false, false, false, 0, 0,
                    {}, false, true, true, true, false, false, true, true, 0.5f, 0, false}),
    testkit::ParamName());
// clang-format on

}  // namespace
}  // namespace hunttest
