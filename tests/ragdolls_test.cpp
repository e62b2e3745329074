// The ragdolls of dangers, huge prey, enemies, tribesmen and hunters: inert parts while alive, the
// push away from the striker (in the ground plane or in full), the spin, the settling on the corpse
// layer, and the freeze before the sinking.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>

#include "tests/big_game_fixture.h"

namespace bigtest {
namespace {

// One row takes one ragdoll class through the shared test: add attaches it to a body, toggle
// starts the death, freeze ends it, and the remaining fields say what to expect in between. The
// calls take the base type because the classes name their methods differently. The lambdas cast
// back down with static_cast, so all three functions of a row must agree on the class.
struct RagdollCase {
    const char* name;
    std::function<RagdollCore&(const Body&)> add;
    std::function<void(RagdollCore&, bool, plat::Transform*)> toggle;
    std::function<void(RagdollCore&)> freeze;
    bool pushed;
    // Read only when pushed is true; the HugePrey row sets it, but its expected speed is zero
    // either way.
    bool flatPush;
    double settle;          // after the spin
    bool hitBoxOffAtDeath;  // else it stays on
    // Matters only for a hit box that went off at death. Enemy (off, not back) ends off, Danger
    // (off, back) ends on, and Tribe stays on throughout.
    bool hitBoxBackWhenSettled;
    bool untagsAtFreeze;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// RagdollCase; without it a failure would show the parameter as raw bytes.
void PrintTo(const RagdollCase& c, std::ostream* os) { *os << c.name; }

template <class R>
std::function<RagdollCore&(const Body&)> Adds() {
    // The return type must be spelled out: a deduced one would drop the reference and hand back a
    // copy instead of the component on the body.
    return [](const Body& b) -> RagdollCore& {
        auto& r = AddRagdoll<R>(b);
        // The expected push speed in the test, 50 / mass, repeats this number; change both
        // together.
        r.attackerPower = 50;
        // The same 0.2 s stands in the test's StepSeconds sum, which counts the settling delay
        // from the end of the spin.
        r.stopTorqueTime = 0.2f;
        return r;
    };
}

class Ragdolls : public BigGameTest, public ::testing::WithParamInterface<RagdollCase> {};

TEST_P(Ragdolls, InertAliveThenPushedSpunSettledAndFrozenByTheVariantsRules) {
    const RagdollCase& c = GetParam();
    RagdollCore* ragdoll = nullptr;
    Body body;
    Build(kLion, [&](plat::Scene& s) {
        body = MakeBody(s, "Foe", Vec3(0, 0, 10), "DangerSensor");
        // Gives the armature a known tag, so the last check can tell a variant that clears it from
        // one that leaves it alone.
        body.armature->SetTag("Enemy");
        ragdoll = &c.add(body);
        // The striker stands behind and well above the body.
        s.CreateObject("Striker").transform().SetPosition(Vec3(0, 6, 7));
    });
    // Alive: the animator drives inert parts; only the hit box collides.
    EXPECT_TRUE(body.animator->enabled());
    EXPECT_TRUE(body.pelvis->isKinematic());
    EXPECT_FALSE(body.pelvisCollider->enabled());
    EXPECT_FALSE(body.legCollider->enabled());
    EXPECT_TRUE(body.hitCollider->enabled());
    EXPECT_TRUE(body.hitBody->isKinematic());

    c.toggle(*ragdoll, true, &Get("Striker").transform());
    // Read before any step runs, so gravity and contacts have not yet altered the speed given by
    // the push.
    const Vec3 v = body.pelvis->velocity();
    EXPECT_FALSE(body.animator->enabled());
    EXPECT_FALSE(body.pelvis->isKinematic());
    EXPECT_TRUE(body.pelvisCollider->enabled());
    EXPECT_TRUE(body.legCollider->enabled());
    EXPECT_EQ(body.hitCollider->enabled(), !c.hitBoxOffAtDeath);
    if (!c.pushed) {
        EXPECT_NEAR(plat::Magnitude(v), 0, 1e-4f);
    } else if (c.flatPush) {
        EXPECT_NEAR(v.y, 0, 1e-4f);
        // The height must be dropped before the direction is normalised. From (0, 6, 7) to (0, 0,
        // 10) the offset is (0, -6, 3); flattened first, it gives the whole 50 / mass along z,
        // while flattening afterwards would leave only about 22 / mass.
        EXPECT_NEAR(v.z, 50 / body.pelvis->mass(), 1e-3f) << "straight away in the ground plane";
    } else {
        EXPECT_LT(v.y, -1) << "pushed down, away from the raised striker";
        EXPECT_NEAR(plat::Magnitude(v), 50 / body.pelvis->mass(), 1e-3f);
    }

    // The spin lasts 0.2 s; the parts settle on the corpse layer the variant's delay after it.
    StepSeconds(0.2 + c.settle - 0.1);
    // Checked 0.1 s before the settling is due and again 0.1 s after. With settle 0.5 it is due at
    // 0.7 s, so the looks fall at 0.6 and 0.8 s; with settle 1.0 they fall at 1.1 and 1.3 s.
    EXPECT_NE(body.legCollider->gameObject().layer(), RagdollCore::kSettledCorpseLayer);
    StepSeconds(0.2);
    EXPECT_EQ(body.legCollider->gameObject().layer(), RagdollCore::kSettledCorpseLayer);
    EXPECT_EQ(body.pelvisCollider->gameObject().layer(), RagdollCore::kSettledCorpseLayer);
    EXPECT_EQ(body.hitCollider->enabled(), !c.hitBoxOffAtDeath || c.hitBoxBackWhenSettled);
    EXPECT_TRUE(body.legCollider->enabled()) << "on until the freeze";

    c.freeze(*ragdoll);
    EXPECT_FALSE(body.animator->enabled());
    EXPECT_TRUE(body.pelvis->isKinematic());
    EXPECT_FALSE(body.pelvisCollider->enabled());
    EXPECT_FALSE(body.legCollider->enabled());
    EXPECT_EQ(body.armature->tag(), c.untagsAtFreeze ? "Untagged" : "Enemy");
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Variants, Ragdolls,
    ::testing::Values(
        RagdollCase{"Danger", Adds<DangerRagdoll>(),
                    [](RagdollCore& r, bool on, plat::Transform* t) { static_cast<DangerRagdoll&>(r).ToggleDangerRagdoll(on, t); },
                    [](RagdollCore& r) { static_cast<DangerRagdoll&>(r).DangerRagdollToDisappear(); },
                    true, true, 1.0, true, true, false},
        RagdollCase{"HugePrey", Adds<DangerRagdoll>(),
                    [](RagdollCore& r, bool on, plat::Transform* t) { static_cast<DangerRagdoll&>(r).ToggleHugePreyRagdoll(on, t); },
                    [](RagdollCore& r) { static_cast<DangerRagdoll&>(r).DangerRagdollToDisappear(); },
                    false, true, 1.0, true, true, false},
        RagdollCase{"Enemy", Adds<RagdollEnemy>(),
                    [](RagdollCore& r, bool on, plat::Transform* t) { static_cast<RagdollEnemy&>(r).ToggleRagdoll(on, t); },
                    [](RagdollCore& r) { static_cast<RagdollEnemy&>(r).RagdollToDisappear(); },
                    true, false, 0.5, true, false, true},
        RagdollCase{"Tribe", Adds<TribeRagdoll>(),
                    [](RagdollCore& r, bool on, plat::Transform* t) { static_cast<TribeRagdoll&>(r).ToggleTribeRagdoll(on, t); },
                    [](RagdollCore& r) { static_cast<TribeRagdoll&>(r).TribeRagdollToDisappear(); },
                    true, false, 0.5, false, true, true},
        RagdollCase{"Hunterman", Adds<HuntermanRagdoll>(),
                    [](RagdollCore& r, bool on, plat::Transform* t) { static_cast<HuntermanRagdoll&>(r).ToggleRagdoll(on, t); },
                    [](RagdollCore& r) { static_cast<HuntermanRagdoll&>(r).RagdollToDisappear(); },
                    true, false, 0.5, false, true, true}),
    testkit::ParamName());
// clang-format on

TEST_F(BigGameTest, AStrikerStandingWhereTheBodyStandsPushesNowhereAndTheBodyStillFalls) {
    // With both at the same point the offset is zero, and normalising it by plain division would
    // give NaN, which would then spread from the velocity into the position.
    RagdollCore* ragdoll = nullptr;
    Body body;
    Build(kLion, [&](plat::Scene& s) {
        body = MakeBody(s, "Foe", Vec3(0, 0, 10), "Enemy");
        ragdoll = &Adds<RagdollEnemy>()(body);
        s.CreateObject("Striker").transform().SetPosition(Vec3(0, 0, 10));
    });
    static_cast<RagdollEnemy*>(ragdoll)->ToggleRagdoll(true, &Get("Striker").transform());
    const Vec3 v = body.pelvis->velocity();
    EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
    EXPECT_NEAR(plat::Magnitude(v), 0, 1e-4f);
    const float y = body.pelvis->transform().position().y;
    StepSeconds(0.3);
    // The small margin only has to show that the body moves freely; a fall of 0.3 s at ordinary
    // gravity covers about 0.4 units.
    EXPECT_LT(body.pelvis->transform().position().y, y - 0.05f) << "falls under gravity";
    EXPECT_TRUE(std::isfinite(body.pelvis->transform().position().y));
}

}  // namespace
}  // namespace bigtest
