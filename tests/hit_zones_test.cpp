// The crocodile's card hit zones on stand-in enemies and dangers, scenery that reacts to the player,
// and the rage button's timer once the shrine of the lion or bear scene is open.
#include <functional>

#include "dangers/card_hit_zones.h"
#include "dangers/rage_manager.h"
#include "dangers/scenery.h"
#include "platform/effects.h"
#include "platform/physics.h"
#include "platform/store.h"
#include "scenes/registry.h"
#include "tests/hunt_fixture.h"

namespace testkit {
namespace {

using hunttest::StandInDanger;
using hunttest::StandInEnemy;
using plat::Vec3;

// A danger's knock-back as the dangers' health component takes it.
class StandInKnockBack : public plat::Component, public PushedByForce {
public:
    // Each push is kept in order of arrival, so a test can check the number of pushes as well as
    // their direction.
    std::vector<Vec3> forces;
    void ReciveForce(const Vec3& force) override { forces.push_back(force); }
};

// A dynamic mover gets a solid collider and a body without gravity, so it can be pushed but does
// not fall while parked. Any other mover is a trigger with no body, and the caller adds a
// kinematic one where it is wanted.
plat::GameObject& Mover(plat::Scene& s, const std::string& name, const std::string& tag, bool dynamic) {
    auto& o = s.CreateObject(name);
    o.SetTag(tag);
    // The distance grows by 20 with each object in the scene, so parked movers do not touch one
    // another or the zones at the origin.
    o.transform().SetPosition(Vec3(0, 0, 300 + 20.f * static_cast<float>(s.objects().size())));
    o.AddComponent<plat::BoxCollider>().SetSize(Vec3(0.5f));
    o.GetComponent<plat::BoxCollider>()->SetTrigger(!dynamic);
    if (dynamic) {
        o.AddComponent<plat::Rigidbody>().SetUseGravity(false);
    }
    return o;
}

// Tests call Build once, then SwitchOn to store a damage and enable a zone, then Touch to bring
// things in, and finally read what was recorded with Blows.
class HitZones : public GameTest {
protected:
    // A tail zone and a spike zone (both off) facing +x, and an enemy with a body, an enemy without
    // one and a danger that can be pushed, parked away from them.
    void Build() {
        Play([](plat::Scene& s) {
            for (const char* name : {"Tail", "Spike"}) {
                auto& zone = s.CreateObject(name);
                // The zone is switched off before its damage component is added, so its first
                // switch-on is the one a test makes, after the stored damage has been set.
                zone.SetActive(false);
                zone.transform().SetRotation(plat::Euler(0, 90, 0));
                auto& box = zone.AddComponent<plat::BoxCollider>();
                box.SetSize(Vec3(3));
                box.SetTrigger(true);
                // The zone brings the rigidbody to a contact with BodilessEnemy, which has none of
                // its own.
                zone.AddComponent<plat::Rigidbody>().SetKinematic(true);
                if (name[0] == 'T')
                    zone.AddComponent<CrocTailDamager>();
                else
                    zone.AddComponent<SpikeDamager>().burstTime = 10;
            }
            Mover(s, "Enemy", "Enemy", true).AddComponent<StandInEnemy>();
            Mover(s, "BodilessEnemy", "Enemy", false).AddComponent<StandInEnemy>();
            auto& danger = Mover(s, "Danger", "DangerSensor", false);
            danger.AddComponent<StandInDanger>();
            danger.AddComponent<StandInKnockBack>();
            danger.AddComponent<plat::Rigidbody>().SetKinematic(true);
            // It can take blows just like an enemy and lacks only the tag, so a blow recorded here
            // would mean that the zone ignores tags.
            Mover(s, "Other", "Untagged", false).AddComponent<StandInEnemy>();
        });
        Step();
    }
    // All the things enter together at the zone's centre and leave together. Moving them out again
    // matters: a later Touch must be a new entry, as the damage is dealt on entering. The whole
    // call takes 0.2 s.
    void Touch(const std::string& zone, const std::vector<std::string>& things) {
        for (const auto& t : things) Get(t).transform().SetPosition(Get(zone).transform().position());
        StepSeconds(0.1);
        for (const auto& t : things) Get(t).transform().SetPosition(Vec3(0, 0, 600));
        StepSeconds(0.1);
    }
    // A negative number removes the key, which is not the same as storing 0. The value is written
    // first and the zone switched off and on afterwards, so that a zone already on also goes
    // through a fresh switch-on and reads the new value.
    void SwitchOn(const std::string& zone, int storedDamage) {
        if (storedDamage >= 0)
            store().SetInt("PlayerDamageCroc", storedDamage);
        else
            store().DeleteKey("PlayerDamageCroc");
        Get(zone).SetActive(false);
        Get(zone).SetActive(true);
    }
    // The object must carry one of the two recording components; if it has no enemy component, the
    // danger one is used without a check. The list is returned as a copy.
    std::vector<float> Blows(const std::string& name) {
        if (auto* e = Get(name).GetComponent<StandInEnemy>()) return e->blows.damages;
        return Get(name).GetComponent<StandInDanger>()->blows.damages;
    }
};

struct DamageCase {
    const char* name;
    const char* zone;
    int stored;  // -1: no key
    float damage;
};

class HitZoneDamage : public HitZones, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(HitZoneDamage, EveryEnemyAndDangerEnteringTakesFiveTimesTheStoredDamage) {
    const auto& c = GetParam();
    Build();
    SwitchOn(c.zone, c.stored);
    Touch(c.zone, {"Enemy", "BodilessEnemy", "Danger", "Other"});
    // The braces make a list of one element, so this also checks that just one blow landed. With
    // nothing stored, the zone still strikes, with damage 0.
    EXPECT_EQ(Blows("Enemy"), std::vector<float>{c.damage});
    EXPECT_EQ(Blows("BodilessEnemy"), std::vector<float>{c.damage});
    EXPECT_EQ(Blows("Danger"), std::vector<float>{c.damage});
    EXPECT_EQ(Get<StandInDanger>("Danger").blows.allyFlags, std::vector<bool>{false});  // the player's blow
    EXPECT_TRUE(Blows("Other").empty());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, HitZoneDamage,
                         ::testing::Values(DamageCase{"TailSeven", "Tail", 7, 35}, DamageCase{"SpikeSeven", "Spike", 7, 35},
                                           DamageCase{"TailNothingStored", "Tail", -1, 0},
                                           DamageCase{"SpikeNothingStored", "Spike", -1, 0}),
                         testkit::ParamName());
// clang-format on

TEST_F(HitZones, TheDamageIsReadAgainAtEachSwitchOn) {
    Build();
    SwitchOn("Tail", 7);
    store().SetInt("PlayerDamageCroc", 9);  // raised while the zone is on
    // The store already holds 9, but the zone was switched on with 7, so this blow is 7 x 5 = 35.
    // Only after the next switch-on does it become 9 x 5 = 45.
    Touch("Tail", {"Enemy"});
    SwitchOn("Tail", 9);
    Touch("Tail", {"Enemy"});
    EXPECT_EQ(Blows("Enemy"), (std::vector<float>{35, 45}));
}

TEST_F(HitZones, TheTailPushesAlongItsForwardTheSpikeDoesNot) {
    Build();
    SwitchOn("Tail", 7);
    Touch("Tail", {"Enemy", "BodilessEnemy", "Danger"});
    // Touch has already moved the enemy away again. Setting its position leaves the velocity
    // alone, and without gravity the push can still be read.
    const Vec3 v = Get<plat::Rigidbody>("Enemy").velocity();
    EXPECT_NEAR(v.x, 10, 0.5f);  // forward is +x, force 10 on a body of mass 1
    EXPECT_NEAR(v.z, 0, 0.5f);
    // The danger's body is kinematic and would not take up a velocity, so its push is read from
    // the recorded forces.
    const auto& forces = Get<StandInKnockBack>("Danger").forces;
    ASSERT_EQ(forces.size(), 1u);
    EXPECT_NEAR(forces[0].x, 10, 1e-4f);
    EXPECT_EQ(Blows("BodilessEnemy").size(), 1u);  // struck, with nothing to push

    // Without this reset, the speed left over from the tail would be mistaken for a push by the
    // spike.
    Get<plat::Rigidbody>("Enemy").SetVelocity(Vec3(0));
    // Both zones were left at the same place, so a tail still switched on would strike and push
    // again during the spike's turn.
    Get("Tail").SetActive(false);
    SwitchOn("Spike", 7);
    Touch("Spike", {"Enemy", "Danger"});
    // One blow is from the tail and one from the spike, so the spike did hit and the missing push
    // is not just a missed contact.
    EXPECT_EQ(Blows("Enemy").size(), 2u);
    EXPECT_LT(plat::Magnitude(Get<plat::Rigidbody>("Enemy").velocity()), 0.5f);
    EXPECT_EQ(Get<StandInKnockBack>("Danger").forces.size(), 1u);
}

// ---- Scenery ----

plat::GameObject& Walker(plat::Scene& s) {
    auto& o = Mover(s, "Walker", "PlayerAttacker", false);
    o.AddComponent<plat::Rigidbody>().SetKinematic(true);
    return o;
}

class Scenery : public GameTest {};

TEST_F(Scenery, TheBushBurstsWhereThePlayerComesInAndWhereItGoesOut) {
    Play([](plat::Scene& s) {
        Walker(s);
        auto& bush = s.CreateObject("Bush");
        // Centred on the origin, the bush has its side faces at x and z of plus and minus 1.5; the
        // expected positions of the leaves below lie on these faces.
        bush.AddComponent<plat::BoxCollider>().SetSize(Vec3(3, 2, 3));
        bush.GetComponent<plat::BoxCollider>()->SetTrigger(true);
        auto& ambush = bush.AddComponent<BushAmbush>();
        for (const char* name : {"In", "Out"}) {
            auto& leaves = s.CreateObject(name).AddComponent<plat::ParticleSystem>();
            // The leaves must not play by themselves at the start, or the play counts would
            // include more than the bursts.
            leaves.playOnAwake = false;
            (name[0] == 'I' ? ambush.leafExplosion1 : ambush.leafExplosion2) = &leaves;
        }
    });
    Step();
    // The walker's centre is outside the bush, but its box is 0.25 deep on each side and reaches
    // in to 1.35. The burst is expected at the bush's nearest point to the centre, so x 1.6
    // becomes 1.5 while y and z stay.
    Get("Walker").transform().SetPosition(Vec3(1.6f, 0.5f, 0.2f));
    StepSeconds(0.1);
    EXPECT_EQ(Get<plat::ParticleSystem>("In").playCount(), 1);
    EXPECT_LT(plat::Distance(Get("In").transform().position(), Vec3(1.5f, 0.5f, 0.2f)), 1e-4f);
    // Here the walker's near side is at z -1.55, just clear of the face at -1.5, so it has left
    // already. The further move to -5 must not add a second burst, and the expected point is again
    // the nearest one on the face.
    Get("Walker").transform().SetPosition(Vec3(0.3f, 0.5f, -1.8f));
    StepSeconds(0.1);
    Get("Walker").transform().SetPosition(Vec3(0.3f, 0.5f, -5));
    StepSeconds(0.1);
    EXPECT_EQ(Get<plat::ParticleSystem>("Out").playCount(), 1);
    EXPECT_LT(plat::Distance(Get("Out").transform().position(), Vec3(0.3f, 0.5f, -1.5f)), 1e-4f);
}

TEST_F(Scenery, AnObjectOnTheGroundBreaksOnceWhenWalkedInto) {
    Play([](plat::Scene& s) {
        Walker(s);
        auto& thing = s.CreateObject("Thing");
        thing.AddComponent<plat::BoxCollider>().SetSize(Vec3(1));
        thing.GetComponent<plat::BoxCollider>()->SetTrigger(true);
        thing.AddComponent<plat::Renderer>();
        // The broken version is a child of the whole one, so the parent cannot simply be switched
        // off when it breaks: it has to stay active and lose its collider and renderer instead.
        auto& broken = s.CreateObject("Broken", &thing);
        broken.SetActive(false);
        for (int i = 0; i < 2; ++i) {
            auto& piece = s.CreateObject("Piece" + std::to_string(i), &broken);
            piece.transform().SetLocalPosition(Vec3(i ? 0.3f : -0.3f, 0, 0));
            piece.AddComponent<plat::SphereCollider>().SetRadius(0.1f);
            auto& body = piece.AddComponent<plat::Rigidbody>();
            // Kinematic and without gravity, the pieces keep their places until the break releases
            // them.
            body.SetKinematic(true);
            body.SetUseGravity(false);
        }
        thing.AddComponent<ObjectsOnGround>().bomb = &broken.AddComponent<plat::BreakableProp>();
    });
    Step();
    auto& bomb = *Get("Thing/Broken").GetComponent<plat::BreakableProp>();
    Get("Walker").transform().SetPosition(Vec3(0.4f, 0, 0));
    StepSeconds(0.1);
    EXPECT_TRUE(bomb.broken());
    EXPECT_TRUE(Get("Thing/Broken").activeSelf());
    EXPECT_FALSE(Get("Thing").GetComponent<plat::Collider>()->enabled());
    EXPECT_EQ(Get("Thing").GetComponent<plat::Renderer>(), nullptr);
    // This piece sat at x +0.3, so a positive speed means that it flies outward and that its body
    // is no longer held.
    EXPECT_GT(Get<plat::Rigidbody>("Thing/Broken/Piece1").velocity().x, 0);
    // The walker leaves and comes back to the same spot. The collider has to be off still, which
    // is what keeps the object from breaking a second time.
    Get("Walker").transform().SetPosition(Vec3(0, 0, 50));
    StepSeconds(0.1);
    Get("Walker").transform().SetPosition(Vec3(0.4f, 0, 0));
    StepSeconds(0.1);
    EXPECT_EQ(Get("Thing").GetComponent<plat::Collider>()->enabled(), false);
}

// Records when its object first touched something.
class FirstTouch : public plat::Component {
public:
    // The value -1 means not touched yet. Later touches only raise the counter, so the time of the
    // first one is kept.
    double at = -1;
    int touches = 0;
    void OnCollisionEnter(plat::Collision&) override {
        if (at < 0) at = time().time;
        ++touches;
    }
};

TEST_F(Scenery, ASettlingPieceTouchingTheGroundAgainAndAgainFreezesHalfASecondAfterItsFirstTouch) {
    Play([](plat::Scene& s) {
        auto& ground = s.CreateObject("Floor");
        ground.SetTag("Ground");
        ground.transform().SetPosition(Vec3(0, -0.5f, 0));
        ground.AddComponent<plat::BoxCollider>().SetSize(Vec3(20, 1, 20));
        auto& piece = s.CreateObject("Piece");
        // The floor's top is at y 0 and the piece rests with its centre at 0.1, so it falls half a
        // unit before its first touch.
        piece.transform().SetPosition(Vec3(0, 0.6f, 0));
        piece.AddComponent<plat::BoxCollider>().SetSize(Vec3(0.2f));
        piece.AddComponent<plat::Rigidbody>();
        piece.AddComponent<PieceController>();
        piece.AddComponent<FirstTouch>();
    });
    auto& touch = Get<FirstTouch>("Piece");
    ASSERT_TRUE(StepUntil([&] { return touch.at >= 0; }, 120));
    const double first = touch.at;
    // Two more touches within the half second: lifted a little and dropped again.
    for (int i = 0; i < 2; ++i) {
        const int before = touch.touches;
        // This puts the underside 0.16 above the floor, high enough to break the contact and low
        // enough for two landings within the half second.
        Get("Piece").transform().SetPosition(Vec3(0, 0.26f, 0));
        ASSERT_TRUE(StepUntil([&] { return touch.touches > before; }, 30));
    }
    // If the extra landings took longer than this, the looks at 0.45 and 0.55 s would no longer
    // bracket the freeze, so the test stops here.
    ASSERT_LT(game().time().time, first + 0.45);
    StepUntil([&] { return game().time().time >= first + 0.45; }, 60);
    EXPECT_NE(Get("Piece").GetComponent<PieceController>(), nullptr);
    StepUntil([&] { return game().time().time >= first + 0.55; }, 60);
    // Gone by 0.55 s after the first touch. Had a later touch restarted the half second, the
    // component would still be here.
    EXPECT_EQ(Get("Piece").GetComponent<PieceController>(), nullptr);
    EXPECT_TRUE(Get<plat::Rigidbody>("Piece").isKinematic());
    EXPECT_FALSE(Get("Piece").GetComponent<plat::Collider>()->enabled());
    StepSeconds(1);  // the other pending freezes went with the component
}

// ---- The rage button's timer ----

struct RageTimerCase {
    const char* name;
    int scene;
    // The stored key that opens the shrine for this scene. It need not bear the scene's name: the
    // bear scene depends on ShrineUnlockedCroc.
    const char* shrineKey;
};

class RageTimer : public GameTest, public ::testing::WithParamInterface<RageTimerCase> {};

TEST_P(RageTimer, ShowsTheButtonNinetySecondsAfterTheShrineOpensForTenSeconds) {
    StartGame(scenes::GameScenes());
    // The key is written before the scene is loaded, so the shrine counts as open from the first
    // frame and the 90 s run from the load.
    store().SetInt(GetParam().shrineKey, 1);
    store().Flush();
    ASSERT_TRUE(game().LoadFirstScene(GetParam().scene));
    ASSERT_TRUE(IsActive("RageManager"));
    // The stops fall at 89.9, 90.1, 99.9 and 100.1 s. They bracket the button's appearance at 90 s
    // and its disappearance 10 s later to within a tenth of a second.
    StepSeconds(89.9);
    EXPECT_FALSE(IsActive("HUD/RageButton"));
    StepSeconds(0.2);
    EXPECT_TRUE(IsActive("HUD/RageButton"));
    StepSeconds(9.8);
    EXPECT_TRUE(IsActive("HUD/RageButton"));
    StepSeconds(0.2);
    EXPECT_FALSE(IsActive("HUD/RageButton"));
}

INSTANTIATE_TEST_SUITE_P(Scenes, RageTimer,
                         ::testing::Values(RageTimerCase{"Lion", scenes::kLionSceneIndex, "ShrineUnlockedLion"},
                                           RageTimerCase{"Bear", scenes::kBearSceneIndex, "ShrineUnlockedCroc"}),
                         testkit::ParamName());

}  // namespace
}  // namespace testkit
