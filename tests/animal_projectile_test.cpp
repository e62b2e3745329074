// What the crocodile scene's big animals throw, played in its monkey land: the throw's aim and push,
// coconuts spent on anything and hurting only the bullet taker, the pools wrapping, melons flying
// through enemies and bursting on the rest, their pieces freezing and shrinking back into place,
// the acid ball's zone left upright on the ground, and the short-lived hit zone.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "dangers/animal_projectile.h"
#include "dangers/big_animal.h"
#include "platform/physics.h"
#include "tests/big_animal_fixture.h"

namespace testkit {
namespace {

using plat::Vec3;

// The three sensors are off, so the throws come from the tests themselves. A test throws a pooled
// object, pins it where it should arrive with Hold, runs physics steps so the contact is
// delivered, then reads the active flags, the pool indices and the health counted by Lost().
class Projectiles : public AnimalAreaTest {
protected:
    void SetUp() override {
        // The area has to be open first, for the lookups below find their objects by path in the
        // scene it loads.
        OpenArea(scenes::kCrocSceneIndex, "MonkeyLandEnv");
        // The animals stay out of it: the tests throw and place.
        for (const char* s : {"Gorilla/GorillaSensor", "Hippo/HippoSensor", "Monkey/MonkeySensor"})
            Get<plat::Collider>(std::string("MonkeyLandEnv/") + s).SetEnabled(false);
        Step(1);
    }
    CoconutManager& Coconuts() { return Get<CoconutManager>("MonkeyLandEnv/CoconutManager"); }
    // The objects are numbered from 1 but the pool index from 0, so the first throw takes Coconut1
    // and leaves bulletIndex at 1, the place of the next one.
    plat::GameObject& Coconut(int i) { return Get("MonkeyLandEnv/CoconutManager/Coconut" + std::to_string(i)); }
    plat::GameObject& Melon(int i) { return Get("MonkeyLandEnv/Melons/Melon" + std::to_string(i)); }
    HippoControllerCroc& Hippo() { return Get<HippoControllerCroc>("MonkeyLandEnv/Hippo"); }
    plat::Transform& Launch() { return Get("MonkeyLandEnv/Monkey/BulletPlace").transform(); }
    // A kinematic stand-in for where a thrown thing arrives.
    void Hold(plat::GameObject& o, const Vec3& at) {
        auto* body = o.GetComponent<plat::Rigidbody>();
        // Without this, gravity and the velocity of the throw would carry the body away from the
        // spot before the physics steps report its contact.
        body->SetKinematic(true);
        o.transform().SetPosition(at);
    }
};

// ---- The throw ----

struct ThrowCase {
    const char* name;
    // An offset and not a world position, so the expected direction can be worked out from the
    // case alone.
    Vec3 target;  // from the launch point
    float mass;
    float force;
};

void PrintTo(const ThrowCase& c, std::ostream* os) { *os << c.name; }

class Throws : public Projectiles, public ::testing::WithParamInterface<ThrowCase> {};

// The expected velocity is the unit vector to the target raised by 0.7, times force over mass.
// AheadLight gives speed 12 / 1 = 12 and SidewaysHeavy 12 / 4 = 3. In StraightUnder the raise
// cancels the drop of 0.7 and leaves (0, 0, 0.001), which must still normalize to a full unit
// vector, giving 5 along z.
TEST_P(Throws, TheThrowAimsSevenTenthsAboveTheTargetAndChangesTheVelocityByImpulseOverMass) {
    const ThrowCase& c = GetParam();
    CoconutManager& manager = Coconuts();
    manager.shootForce = c.force;
    // The mass has to be in place before the throw, which turns its push into velocity at once.
    Coconut(1).GetComponent<plat::Rigidbody>()->SetMass(c.mass);
    auto& target = scene().CreateObject("Target");
    target.transform().SetPosition(Launch().position() + c.target);
    manager.EnableBullet(&Launch(), &target.transform());
    ASSERT_TRUE(Coconut(1).activeSelf());
    // No frame runs between the throw and these checks, so gravity has not yet changed the
    // velocity or the position.
    auto* body = Coconut(1).GetComponent<plat::Rigidbody>();
    EXPECT_FALSE(body->isKinematic());
    EXPECT_LT(plat::Distance(Coconut(1).transform().position(), Launch().position()), 1e-4f);
    const Vec3 expected = plat::Normalize(c.target + Vec3(0, 0.7f, 0)) * (c.force / c.mass);
    EXPECT_LT(plat::Distance(body->velocity(), expected), 1e-3f)
        << body->velocity().x << " " << body->velocity().y << " " << body->velocity().z;
    EXPECT_EQ(manager.bulletIndex, 1);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, Throws,
                         ::testing::Values(ThrowCase{"AheadLight", Vec3(0, 0, 8), 1, 12},
                                           ThrowCase{"SidewaysHeavy", Vec3(6, -1, 0), 4, 12},
                                           ThrowCase{"StraightUnder", Vec3(0, -0.7f, 0.001f), 1, 5}),
                         testkit::ParamName());
// clang-format on

// ---- Coconuts ----

TEST_F(Projectiles, ACoconutHurtsTenOnlyOnTheBulletTakerAndIsSpentOnAnything) {
    // Two throws take Coconut1 and Coconut2 in turn. Both are in play from here on, and each is
    // then given its own end.
    CoconutManager& manager = Coconuts();
    manager.EnableBullet(&Launch(), &Player().transform());
    manager.EnableBullet(&Launch(), &Player().transform());
    // The first falls on open ground.
    Hold(Coconut(1), Ground(Launch().position() + Vec3(3, 0, 3)));
    const float before = Lost();
    // The contact comes from the physics here, unlike the second coconut's, whose handler is
    // called directly.
    PhysicsSteps(2);
    EXPECT_FALSE(Coconut(1).activeSelf());
    EXPECT_TRUE(Coconut(1).GetComponent<plat::Rigidbody>()->isKinematic());
    EXPECT_TRUE(Get("MonkeyLandEnv/CoconutManager/CoconutHit1").activeSelf());
    EXPECT_FLOAT_EQ(Lost(), before);
    // The second strikes the crocodile's bullet taker.
    plat::Collider* taker = nullptr;
    // The scan has no early exit, so with several tagged objects the last one counts. An object
    // without a collider would leave null, which the assertion below catches.
    for (const auto& o : scene().objects())
        if (o->CompareTag("BulletTaker")) taker = o->GetComponent<plat::Collider>();
    ASSERT_NE(taker, nullptr);
    Coconut(2).transform().SetPosition(taker->transform().position());
    // Calling the handler directly makes the bullet taker the one thing struck, whatever else
    // overlaps that spot.
    Coconut(2).GetComponent<CoconutControllerCroc>()->OnTriggerEnter(*taker);
    EXPECT_FALSE(Coconut(2).activeSelf());
    EXPECT_NEAR(Lost() - before, 10, 1e-3);
    EXPECT_TRUE(Get("MonkeyLandEnv/CoconutManager/CoconutHit2").activeSelf());
    // Both coconuts used up a hit effect, also the one that hurt nobody.
    EXPECT_EQ(manager.hitIndex, 2);
}

TEST_F(Projectiles, ThePoolsWrapAndACoconutStillInFlightIsThrownAgain) {
    CoconutManager& manager = Coconuts();
    auto& target = scene().CreateObject("Target");
    target.transform().SetPosition(Launch().position() + Vec3(0, 30, 0.01f));  // straight up: none lands soon
    // Four throws bring the index round to 0, so the fifth one below takes Coconut1 again although
    // it is still active.
    for (int i = 0; i < 4; ++i) manager.EnableBullet(&Launch(), &target.transform());
    Step(3);
    ASSERT_TRUE(Coconut(1).activeSelf());
    // The distance shows that Coconut1 has left the launch point, so finding it back there after
    // the next call proves a new throw.
    EXPECT_GT(plat::Distance(Coconut(1).transform().position(), Launch().position()), 0.1f) << "in flight";
    EXPECT_EQ(manager.bulletIndex, 0);
    manager.EnableBullet(&Launch(), &target.transform());
    EXPECT_LT(plat::Distance(Coconut(1).transform().position(), Launch().position()), 1e-4f) << "thrown again";
    EXPECT_EQ(manager.bulletIndex, 1);
    // Five effects from a pool of four: the index runs 1, 2, 3, 0, 1.
    for (int i = 0; i < 5; ++i) manager.EnableHitParticle(&Launch());
    EXPECT_EQ(manager.hitIndex, 1);
}

// With nothing in the pools there is no entry to pick and no size to wrap by. The calls are
// repeated three times to show that the warning is logged once for each pool and not once for each
// call.
TEST_F(Projectiles, EmptyPoolsThrowAndShowNothingWithOneWarningEach) {
    CoconutManager& manager = Coconuts();
    manager.bullets.clear();
    manager.hitParticles.clear();
    for (int i = 0; i < 3; ++i) {
        manager.EnableBullet(&Launch(), &Player().transform());
        manager.EnableHitParticle(&Launch());
    }
    EXPECT_EQ(WarningsWith(log(), "no coconuts"), 1);
    EXPECT_EQ(WarningsWith(log(), "no hit effects"), 1);
}

// ---- Melons ----

TEST_F(Projectiles, AMelonFliesThroughEnemiesBurstsOnAnythingElseAndGoesOffFiveSecondsLater) {
    plat::GameObject& melon = Melon(1);
    auto& m = *melon.GetComponent<MelonController>();
    dangers::ThrowPooled(melon, m.rb, Get("MonkeyLandEnv/Hippo/MelonPlace").transform(),
                         Player().transform().position(), 1);
    // One unit above the gorilla's position puts the melon on an enemy. Its collider staying
    // enabled is the sign that it has not burst.
    Hold(melon, Get("MonkeyLandEnv/Gorilla").transform().position() + Vec3(0, 1, 0));
    PhysicsSteps(3);
    EXPECT_TRUE(m.thisCollider->enabled()) << "an enemy lets it pass";
    EXPECT_FALSE(Get("MonkeyLandEnv/Melons/Melon1/BrokenMelon").activeSelf());
    Hold(melon, Ground(melon.transform().position() + Vec3(4, 0, 0)));
    PhysicsSteps(2);
    // A burst turns off the melon's collider and renderer but not its object, since BrokenMelon is
    // a child and would vanish with it.
    EXPECT_FALSE(m.thisCollider->enabled());
    EXPECT_FALSE(m.thisRenderer->enabled());
    EXPECT_TRUE(Get("MonkeyLandEnv/Melons/Melon1/BrokenMelon").activeSelf());
    EXPECT_TRUE(m.particle->activeSelf());
    EXPECT_TRUE(m.damager->activeSelf());
    // The two waits bracket the five seconds: still there after 4.9, gone after 5.1.
    StepSeconds(4.9);
    EXPECT_TRUE(melon.activeSelf());
    StepSeconds(0.2);
    EXPECT_FALSE(melon.activeSelf());
    EXPECT_FALSE(m.particle->activeSelf());
}

TEST_F(Projectiles, APieceFreezesOnceThreeSecondsAfterItsFirstTouchShrinksAwayAndIsBackAtTheNextThrow) {
    plat::GameObject& melon = Melon(1);
    auto& m = *melon.GetComponent<MelonController>();
    auto& piece = *m.pieces[0]->GetComponent<MelonPiece>();
    HippoControllerCroc& h = Hippo();
    dangers::ThrowPooled(melon, m.rb, *h.melonPlace, Player().transform().position(), 1);
    Hold(melon, Ground(melon.transform().position()) + Vec3(0, 0.3f, 0));
    // The pieces come loose when the melon bursts, so the first touch is waited for, at most 180
    // frames, and the three seconds are timed from there.
    ASSERT_TRUE(StepUntil([&] { return piece.collided; }, 60 * 3));
    const Vec3 firstPlace = piece.firstPlace;
    EXPECT_NEAR(SecondsWhile([&] { return !piece.rb->isKinematic(); }), 3, 0.05);
    EXPECT_FALSE(piece.thisCollider->enabled());
    // The flag stays set after the freeze, so a later touch cannot start the three seconds again.
    EXPECT_TRUE(piece.collided) << "frozen once";
    EXPECT_TRUE(StepUntil([&] { return !piece.gameObject().activeSelf(); }, 60 * 3)) << "shrunk away";
    // Everything is put back while the piece is switched off: the flag, the scale and the local
    // place. The next burst then starts from a whole melon.
    EXPECT_FALSE(piece.collided);
    EXPECT_FLOAT_EQ(piece.transform().localScale().x, piece.firstScale);
    EXPECT_LT(plat::Distance(piece.transform().localPosition(), firstPlace), 1e-4f);
    // The melon's own five seconds must run out first, so that the next throw starts from a melon
    // that is switched off.
    StepSeconds(5);
    ASSERT_FALSE(melon.activeSelf());
    dangers::ThrowPooled(melon, m.rb, *h.melonPlace, Player().transform().position(), 1);
    // A new throw switches the piece itself on again while BrokenMelon stays off until the next
    // burst.
    EXPECT_TRUE(piece.gameObject().activeSelf());
    EXPECT_FALSE(Get("MonkeyLandEnv/Melons/Melon1/BrokenMelon").activeSelf());
    EXPECT_TRUE(m.thisCollider->enabled());
}

TEST_F(Projectiles, APieceThatNeverShrinksStaysFrozenWhereItLay) {
    plat::GameObject& melon = Melon(2);
    auto& m = *melon.GetComponent<MelonController>();
    auto& piece = *m.pieces[0]->GetComponent<MelonPiece>();
    // At speed 0 the scale never falls, so the piece never reaches the end of shrinking that would
    // switch it off and put it back.
    piece.speed = 0;
    dangers::ThrowPooled(melon, m.rb, *Hippo().melonPlace, Player().transform().position(), 1);
    Hold(melon, Ground(melon.transform().position()) + Vec3(0, 0.3f, 0));
    ASSERT_TRUE(StepUntil([&] { return piece.collided; }, 60 * 3));
    // Half a second more than the three until the freeze, so the place read below is where the
    // piece came to rest.
    StepSeconds(3.5);
    ASSERT_TRUE(piece.rb->isKinematic());
    const Vec3 lay = piece.transform().position();
    StepSeconds(1);
    EXPECT_FLOAT_EQ(piece.transform().localScale().x, 1);
    EXPECT_LT(plat::Distance(piece.transform().position(), lay), 1e-4f);
}

// ---- The acid ball and the hit zone ----

TEST_F(Projectiles, TheAcidBallOnTheGroundLeavesItsZoneUprightAtTheRootAndGoesOff) {
    plat::GameObject& ball = Get("MonkeyLandEnv/Hippo/BallPlace/AcidicBall");
    plat::Transform& place = Get("MonkeyLandEnv/Hippo/BallPlace").transform();
    ball.SetActive(true);
    // Until it lands, the ball is kinematic and hangs under its launch point, so moving that point
    // moves the ball too.
    Step(1);
    EXPECT_TRUE(ball.GetComponent<plat::Rigidbody>()->isKinematic());
    EXPECT_EQ(ball.transform().parent(), &place.gameObject());
    // The hippo's model carries the launch point down to a tilted spot of ground.
    place.SetParent(nullptr);
    // The tilt gives the last check its meaning: a zone that took over the ball's rotation would
    // not end up at identity.
    place.SetRotation(plat::Euler(20, 30, 0));
    place.SetPosition(Ground(place.position() + Vec3(0, 0, 3)));
    PhysicsSteps(2);
    EXPECT_FALSE(ball.activeSelf());
    plat::GameObject* zone = nullptr;
    // The melons have zones of the same name, so a missing parent is what tells the one left on
    // the ground.
    for (const auto& o : scene().objects())
        if (o->name() == "AreaDamager" && !o->transform().parent()) zone = o.get();
    ASSERT_NE(zone, nullptr);
    EXPECT_TRUE(zone->activeSelf());
    EXPECT_LT(plat::QuatAngle(zone->transform().rotation(), plat::Identity()), 1e-3f);
}

TEST_F(Projectiles, TheHitZoneHurtsTwentyOncePerEntryAndGoesOffAfterAFifthOfASecond) {
    plat::GameObject& zone = Get("MonkeyLandEnv/Melons/Melon3/AreaDamager");
    // Taken out of the melon, the zone follows its own switch and not that of its parent.
    zone.transform().SetParent(nullptr);
    zone.transform().SetPosition(Player().transform().position());
    const float before = Lost();
    zone.SetActive(true);
    // Three steps inside cost 20 once, so staying in the zone does not hurt again.
    PhysicsSteps(3);
    EXPECT_NEAR(Lost() - before, 20, 1e-3);
    // Eight units away ends the contact, and coming back makes a new entry: 20 + 20 = 40.
    Player().transform().SetPosition(Player().transform().position() + Vec3(0, 0, 8));
    PhysicsSteps(2);
    Player().transform().SetPosition(zone.transform().position());
    PhysicsSteps(2);
    EXPECT_NEAR(Lost() - before, 40, 1e-3) << "a new entry";
    // The seven physics steps so far fit within the zone's fifth of a second, and this tenth takes
    // it past the end.
    StepSeconds(0.1);
    EXPECT_FALSE(zone.activeSelf());
    EXPECT_NEAR(Lost() - before, 40, 1e-3);
}

}  // namespace
}  // namespace testkit
