// The parts of grown children played in small built scenes: the bear's fish catcher, the crocodile's
// swim sensor and splashes, and the crocodile's frame-driven child.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "family/grown_child.h"
#include "family/grown_child_frame.h"
#include "platform/animator.h"
#include "platform/effects.h"
#include "platform/physics.h"
#include "progression/game_manager_croc.h"
#include "tests/harness.h"

namespace testkit {
namespace {

using plat::Vec3;

plat::GameObject& Trigger(plat::Scene& s, const std::string& name, const std::string& tag, float radius, const Vec3& at,
                          plat::GameObject* parent = nullptr) {
    auto& o = s.CreateObject(name, parent);
    o.SetTag(tag);
    o.transform().SetPosition(at);
    auto& body = o.AddComponent<plat::Rigidbody>();
    body.SetKinematic(true);
    body.SetUseGravity(false);
    auto& sphere = o.AddComponent<plat::SphereCollider>();
    sphere.SetTrigger(true);
    sphere.SetRadius(radius);
    return o;
}

const Vec3 kAway(0, 0, 60);
constexpr int kOwnLayer = 24;

// ---- The bear's fish catcher ----

// A bear child standing with its catcher, and fish outside it that the test moves in and out.
class FishCatch : public GameTest {
protected:
    GrownChildControllerBear* bear = nullptr;
    FishCatcherGchild* catcher = nullptr;

    void PlayCatcher(int fishes) {
        Play([&](plat::Scene& s) {
            // The child's own parts do not meet, as in the scenes.
            s.SetLayersCollide(kOwnLayer, kOwnLayer, false);
            auto& child = Trigger(s, "Child", "Untagged", 0.1f, Vec3(0.0f));
            child.SetLayer(kOwnLayer);
            bear = &child.AddComponent<GrownChildControllerBear>();
            auto& catcherObject = Trigger(s, "Catcher", "Untagged", 1.5f, Vec3(0.0f), &child);
            catcherObject.SetLayer(kOwnLayer);
            catcher = &catcherObject.AddComponent<FishCatcherGchild>();
            catcher->grownChildControllerBear = bear;
            bear->fishCatcherObject = &catcherObject;
            for (int i = 0; i < fishes; ++i)
                Trigger(s, "Fish" + std::to_string(i), "Fish", 0.2f, kAway + Vec3(3.0f * i, 0, 0));
        });
        StepSeconds(3.5);  // past the child's first wait and its first look for fish
    }
    void Put(const std::string& fish, const Vec3& at) { Get(fish).transform().SetPosition(at); }
    // Seconds until the child holds its catch (negative: not within the limit).
    double SecondsToCatch(double limit = 8) {
        const double start = game().time().time;
        if (!StepUntil([&] { return bear->hasMeat; }, static_cast<int64_t>(limit * 60))) return -1;
        return game().time().time - start;
    }
};

TEST_F(FishCatch, OneColliderInsideCatchesInAboutFourSecondsTwoInHalfThat) {
    PlayCatcher(2);
    Put("Fish0", Vec3(0.3f, 0, 0));
    Step(2);
    EXPECT_EQ(catcher->currentTarget.get(), &Get("Fish0"));
    EXPECT_EQ(Get("Fish0").tag(), "Untagged") << "no other catcher takes it";
    EXPECT_EQ(bear->targetFish.get(), &Get("Fish0"));
    EXPECT_NEAR(SecondsToCatch(), 4.0, 0.25);
    EXPECT_FALSE(catcher->currentTarget);
    EXPECT_FALSE(bear->isFishing);
    EXPECT_EQ(catcher->fillingAmount, 0.0f);

    // A second catch with another fish staying inside as well fills twice as fast.
    bear->hasMeat = false;
    Put("Fish0", kAway);
    Get("Fish0").SetTag("Fish");
    Step(2);
    Put("Fish1", Vec3(-0.3f, 0, 0));
    Step(2);
    Put("Fish0", Vec3(0.3f, 0, 0));
    EXPECT_NEAR(SecondsToCatch(), 2.0, 0.25);
}

TEST_F(FishCatch, AnotherFishLeavingStartsTheCatchOverTheCaughtOneLeavingDoesNot) {
    PlayCatcher(2);
    Put("Fish0", Vec3(0.3f, 0, 0));
    Step(2);
    Put("Fish1", Vec3(-0.3f, 0, 0));
    StepSeconds(1);
    ASSERT_GT(catcher->fillingAmount, 0.3f);
    Put("Fish1", kAway);
    Step(2);
    EXPECT_LT(catcher->fillingAmount, 0.05f) << "another fish left";
    StepSeconds(1);
    const float progress = catcher->fillingAmount;
    ASSERT_GT(progress, 0.2f);
    Put("Fish1", Vec3(-0.3f, 0, 0));
    Step(2);
    Put("Fish0", kAway);  // the one being caught
    Step(2);
    EXPECT_GE(catcher->fillingAmount, progress);
}

TEST_F(FishCatch, ACatchWithNothingLeftInsideIsGivenUpAfterTwoSeconds) {
    PlayCatcher(1);
    Put("Fish0", Vec3(0.3f, 0, 0));
    StepSeconds(1);
    Put("Fish0", kAway);
    StepSeconds(1.9);
    EXPECT_TRUE(catcher->currentTarget) << "not yet";
    StepSeconds(0.3);
    EXPECT_FALSE(catcher->currentTarget);
    EXPECT_EQ(Get("Fish0").tag(), "Fish") << "it can be caught again";
    EXPECT_EQ(catcher->fillingAmount, 0.0f);
    EXPECT_FALSE(bear->isFishing);
    EXPECT_FALSE(bear->hasMeat);
    // It is caught when it comes back.
    Put("Fish0", Vec3(0.3f, 0, 0));
    EXPECT_GT(SecondsToCatch(), 0);
}

// ---- The crocodile's swimming ----

class CrocChildParts : public GameTest {
protected:
    GrownChildControllerCroc* croc = nullptr;
    GameManagerCroc* gm = nullptr;

    void PlayCroc() {
        Play([&](plat::Scene& s) {
            auto& manager = s.CreateObject("GameManager");
            gm = &manager.AddComponent<GameManagerCroc>();
            for (int i = 0; i < 10; ++i) {
                auto& splash = s.CreateObject("Splash" + std::to_string(i)).AddComponent<plat::ParticleSystem>();
                splash.playOnAwake = false;
                splash.transform().SetPosition(Vec3(0, 0.2f, 0));
                gm->waterExplosions.push_back(&splash);
            }
            auto& child = Trigger(s, "Child", "Untagged", 0.1f, kAway);
            croc = &child.AddComponent<GrownChildControllerCroc>();
            croc->gameManagerCroc = gm;
            auto& sensor = Trigger(s, "SwimSensor", "Untagged", 0.5f, kAway, &child);
            sensor.AddComponent<SwimmngSensor>().gChildControllerCroc = croc;
            croc->waterExplosionPlace = &s.CreateObject("SplashPlace", &child);
            Trigger(s, "SwimA", "Swim", 4, Vec3(0, 0, 0));
            Trigger(s, "SwimB", "Swim", 4, Vec3(0, 0, 6));
        });
        Step();
    }
    void PutChild(const Vec3& at) { Get("Child").transform().SetPosition(at); }
};

TEST_F(CrocChildParts, SwimmingChangesOncePerChangeAlsoAcrossTwoVolumes) {
    PlayCroc();
    std::vector<bool> changes;
    bool last = croc->gChildswimming;
    auto watch = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            Step();
            if (croc->gChildswimming != last) changes.push_back(last = croc->gChildswimming);
        }
    };
    PutChild(Vec3(0, 0, 0));
    watch(30);
    PutChild(Vec3(0, 0, 3));  // inside both
    watch(30);
    PutChild(Vec3(0, 0, 6.5f));  // out of the first, still in the second
    watch(30);
    PutChild(kAway);
    watch(30);
    // In; out of one volume for one step and in again on the other's next stay report; out.
    EXPECT_EQ(changes, (std::vector<bool>{true, false, true, false}));
}

TEST_F(CrocChildParts, SplashesOnlyWhileSwimmingAndTheEleventhReusesTheFirst) {
    PlayCroc();
    croc->ExplodeWater();
    Step();
    for (auto* splash : gm->waterExplosions) EXPECT_FALSE(splash->isPlaying()) << "no splash on land";
    PutChild(Vec3(1, 0, 1));
    Step(5);
    ASSERT_TRUE(croc->gChildswimming);
    for (int i = 0; i < 10; ++i) croc->ExplodeWater();
    for (auto* splash : gm->waterExplosions) {
        EXPECT_TRUE(splash->isPlaying());
        EXPECT_NEAR(splash->transform().position().x, 1, 1e-4f);
        EXPECT_NEAR(splash->transform().position().y, 0.2f, 1e-4f) << "the effect keeps its own height";
    }
    PutChild(Vec3(2, 0, 2));
    Step(2);
    croc->ExplodeWater();
    EXPECT_NEAR(gm->waterExplosions[0]->transform().position().x, 2, 1e-4f) << "the eleventh is the first again";
    EXPECT_NEAR(gm->waterExplosions[1]->transform().position().x, 1, 1e-4f);
}

}  // namespace
}  // namespace testkit
