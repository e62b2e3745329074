// Every kind of collider's carrier in the physics world (a fixed object, a collider alone on its body,
// a body's boxes, the ground, a mesh on a body) gives each collider's contact events as its own, through
// layer changes and switching; queries right after a write see the new pose, whatever carries it.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "platform/ground.h"
#include "tests/physics_fixture.h"

using namespace physics_test;
using plat::GameObject;
using plat::Scene;
using plat::Vec3;

namespace {

constexpr int kQuietLayer = 9;  // collides with nothing but itself

struct CarrierCase {
    const char* name;
    std::function<void(Scene&)> build;           // makes "Mover" (recorded) and what it meets
    std::function<void(GameObject&, int)> move;  // moves the mover before each step
    const char* expected;                        // enters and exits by step, then the count of stays
};

void PrintTo(const CarrierCase& c, std::ostream* os) { *os << c.name; }

class PhysicsCarriers : public PhysicsTest, public ::testing::WithParamInterface<CarrierCase> {};

// The fixture's makers, for the cases' scene functions.
struct Kit : PhysicsTest {
    using PhysicsTest::Ball;
    using PhysicsTest::Body;
    using PhysicsTest::Box;
    using PhysicsTest::Place;
};

// Slides along x from -4 to 4 and back, written by code.
void Slide(GameObject& o, int step) {
    const float x = step < 80 ? -4.0f + 0.1f * step : 4.0f - 0.1f * (step - 80);
    const Vec3 at = o.transform().position();
    o.transform().SetPosition(Vec3(x, at.y, at.z));
}

plat::GameObject& Mover(Scene& s, bool trigger, bool sphere = true) {
    auto& m = Kit::Place(s, "Mover", Vec3(-4, 1, 0));
    if (sphere)
        Kit::Ball(m, 0.6f, trigger);
    else
        Kit::Box(m, Vec3(1.2f), trigger);
    Kit::Body(m, true);
    return m;
}

// A dynamic crate of two boxes (its own and a lid on a child) resting on a floor.
void CrateOnFloor(Scene& s) {
    Kit::Box(Kit::Place(s, "Floor", Vec3(0, -0.5f, 0)), Vec3(30, 1, 30), false);
    auto& crate = Kit::Place(s, "Crate", Vec3(0, 0.5f, 0));
    Kit::Box(crate, Vec3(1), false);
    Kit::Box(Kit::Place(s, "Lid", Vec3(0, 1.1f, 0), &crate), Vec3(0.8f, 0.2f, 0.8f), false);
    Kit::Body(crate, false);
}

TEST_P(PhysicsCarriers, GiveTheEventsOfEachColliderAsItsOwn) {
    const CarrierCase& c = GetParam();
    Play([&](Scene& s) {
        c.build(s);
        for (const char* name : {"Mover", "Other", "Crate", "Floor", "Lid"})
            if (auto* o = s.Find(name)) Record(*o);
    });
    GameObject& mover = Get("Mover");
    std::string got;
    int stays = 0;
    for (int step = 0; step < 160; ++step) {
        c.move(mover, step);
        PhysicsSteps(1);
        for (const std::string& e : *journal) {
            if (e.find("Stay(") != std::string::npos)
                ++stays;
            else
                got += std::to_string(step) + ":" + e + " ";
        }
        journal->clear();
    }
    got += "stays=" + std::to_string(stays);
    EXPECT_EQ(got, c.expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    EachCarrier, PhysicsCarriers,
    ::testing::Values(
        CarrierCase{"TriggerPastAFixedSolid",
                    [](Scene& s) {
                        Mover(s, true);
                        Kit::Box(Kit::Place(s, "Other", Vec3(0, 1, 0)), Vec3(1, 2, 1), false);
                    },
                    Slide,
                    "29:Mover.TriggerEnter(Other) 29:Other.TriggerEnter(Mover) 52:Mover.TriggerExit(Other) "
                    "52:Other.TriggerExit(Mover) 109:Mover.TriggerEnter(Other) 109:Other.TriggerEnter(Mover) "
                    "132:Mover.TriggerExit(Other) 132:Other.TriggerExit(Mover) stays=88"},
        CarrierCase{"TriggerPastTheBoxesOfADynamicBody",
                    [](Scene& s) {
                        Mover(s, true, false);
                        CrateOnFloor(s);
                    },
                    Slide,
                    "0:Floor.CollisionEnter(Crate) 0:Crate.CollisionEnter(Floor) 29:Mover.TriggerEnter(Crate) "
                    "29:Crate.TriggerEnter(Mover) 30:Mover.TriggerEnter(Lid) 30:Lid.TriggerEnter(Mover) "
                    "30:Crate.TriggerEnter(Mover) 51:Mover.TriggerExit(Lid) 51:Lid.TriggerExit(Mover) "
                    "51:Crate.TriggerExit(Mover) 52:Mover.TriggerExit(Crate) 52:Crate.TriggerExit(Mover) "
                    "109:Mover.TriggerEnter(Crate) 109:Crate.TriggerEnter(Mover) 110:Mover.TriggerEnter(Lid) "
                    "110:Lid.TriggerEnter(Mover) 110:Crate.TriggerEnter(Mover) 131:Mover.TriggerExit(Lid) "
                    "131:Lid.TriggerExit(Mover) 131:Crate.TriggerExit(Mover) 132:Mover.TriggerExit(Crate) "
                    "132:Crate.TriggerExit(Mover) stays=526"},
        CarrierCase{"SolidPushingTheBoxesOfADynamicBody",
                    [](Scene& s) {
                        Mover(s, false);
                        CrateOnFloor(s);
                    },
                    Slide,
                    "0:Floor.CollisionEnter(Crate) 0:Crate.CollisionEnter(Floor) "
                    "29:Mover.CollisionEnter(Crate) 29:Crate.CollisionEnter(Mover) "
                    "30:Mover.CollisionEnter(Lid) 30:Lid.CollisionEnter(Mover) 30:Crate.CollisionEnter(Mover) "
                    "83:Mover.CollisionExit(Lid) 83:Lid.CollisionExit(Mover) 83:Crate.CollisionExit(Mover) "
                    "87:Mover.CollisionExit(Crate) 87:Crate.CollisionExit(Mover) stays=588"},
        CarrierCase{"DynamicBallThroughAZone",
                    [](Scene& s) {
                        auto& m = Kit::Place(s, "Mover", Vec3(-4, 1, 0));
                        Kit::Ball(m, 0.5f, false);
                        Kit::Body(m, false, false);
                        Kit::Box(Kit::Place(s, "Other", Vec3(0, 1, 0)), Vec3(2), true);
                    },
                    [](GameObject& o, int step) {
                        if (step == 1) o.GetComponent<plat::Rigidbody>()->SetVelocity(Vec3(6, 0, 0));
                        if (step == 80) o.GetComponent<plat::Rigidbody>()->SetVelocity(Vec3(-6, 0, 0));
                    },

                    "21:Mover.TriggerEnter(Other) 21:Other.TriggerEnter(Mover) 46:Mover.TriggerExit(Other) "
                    "46:Other.TriggerExit(Mover) 113:Mover.TriggerEnter(Other) 113:Other.TriggerEnter(Mover) "
                    "138:Mover.TriggerExit(Other) 138:Other.TriggerExit(Mover) stays=96"},
        CarrierCase{"TriggerOverTheGround",
                    [](Scene& s) {
                        Mover(s, true);
                        plat::GroundSettings g;
                        g.origin = Vec3(-10, 0, -10);
                        g.size = plat::Vec2(20, 20);
                        g.cellsX = g.cellsZ = 20;
                        g.height = [](float x, float z) { return 0.3f * std::sin(x) * std::cos(0.7f * z); };
                        plat::BuildGround(s, g, "Other");
                    },
                    [](GameObject& o, int step) {
                        Slide(o, step);
                        const Vec3 at = o.transform().position();
                        o.transform().SetPosition(Vec3(at.x, 0.8f + 0.02f * static_cast<float>(step % 20), at.z));
                    },

                    "0:Mover.TriggerEnter(Other) 0:Other.TriggerEnter(Mover) 1:Mover.TriggerExit(Other) "
                    "1:Other.TriggerExit(Mover) 60:Mover.TriggerEnter(Other) 60:Other.TriggerEnter(Mover) "
                    "63:Mover.TriggerExit(Other) 63:Other.TriggerExit(Mover) 100:Mover.TriggerEnter(Other) "
                    "100:Other.TriggerEnter(Mover) 104:Mover.TriggerExit(Other) 104:Other.TriggerExit(Mover) "
                    "stays=10"},
        CarrierCase{"TriggerPastAMeshOnAKinematicBody",
                    [](Scene& s) {
                        Mover(s, true);
                        auto& o = Kit::Place(s, "Other", Vec3(0, 1, 0));
                        auto& mesh = o.AddComponent<plat::MeshCollider>();
                        mesh.SetMesh({{-0.5f, -1, -1}, {0.5f, -1, 1}, {0, 1, 0}, {0.5f, 1, -1}}, {0, 1, 2, 1, 3, 2});
                        Kit::Body(o, true);
                    },
                    Slide,
                    "34:Mover.TriggerEnter(Other) 34:Other.TriggerEnter(Mover) 52:Mover.TriggerExit(Other) "
                    "52:Other.TriggerExit(Mover) 109:Mover.TriggerEnter(Other) 109:Other.TriggerEnter(Mover) "
                    "127:Mover.TriggerExit(Other) 127:Other.TriggerExit(Mover) stays=68"},
        CarrierCase{"LidOfADynamicBodyTurnedToAQuietLayer",
                    [](Scene& s) {
                        s.SetLayersCollide(kQuietLayer, 0, false);
                        Mover(s, true, false);
                        CrateOnFloor(s);
                    },
                    [](GameObject& o, int step) {
                        Slide(o, step);
                        if (step == 40) o.scene().Find("Lid")->SetLayer(kQuietLayer);
                        if (step == 100) o.scene().Find("Lid")->SetLayer(0);
                    },

                    "0:Floor.CollisionEnter(Crate) 0:Crate.CollisionEnter(Floor) 29:Mover.TriggerEnter(Crate) "
                    "29:Crate.TriggerEnter(Mover) 30:Mover.TriggerEnter(Lid) 30:Lid.TriggerEnter(Mover) "
                    "30:Crate.TriggerEnter(Mover) 40:Mover.TriggerExit(Lid) 40:Lid.TriggerExit(Mover) "
                    "40:Crate.TriggerExit(Mover) 52:Mover.TriggerExit(Crate) 52:Crate.TriggerExit(Mover) "
                    "109:Mover.TriggerEnter(Crate) 109:Crate.TriggerEnter(Mover) 110:Mover.TriggerEnter(Lid) "
                    "110:Lid.TriggerEnter(Mover) 110:Crate.TriggerEnter(Mover) 131:Mover.TriggerExit(Lid) "
                    "131:Lid.TriggerExit(Mover) 131:Crate.TriggerExit(Mover) 132:Mover.TriggerExit(Crate) "
                    "132:Crate.TriggerExit(Mover) stays=493"},
        CarrierCase{"MoverTurnedToAQuietLayerAndSwitchedOff",
                    [](Scene& s) {
                        s.SetLayersCollide(kQuietLayer, 0, false);
                        Mover(s, true);
                        Kit::Box(Kit::Place(s, "Other", Vec3(0, 1, 0)), Vec3(6, 2, 1), false);
                    },
                    [](GameObject& o, int step) {
                        Slide(o, step);
                        if (step == 30) o.SetLayer(kQuietLayer);
                        if (step == 40) o.SetLayer(0);
                        if (step == 50) o.GetComponent<plat::SphereCollider>()->SetEnabled(false);
                        if (step == 55) o.GetComponent<plat::SphereCollider>()->SetEnabled(true);
                    },

                    "4:Mover.TriggerEnter(Other) 4:Other.TriggerEnter(Mover) 30:Mover.TriggerExit(Other) "
                    "30:Other.TriggerExit(Mover) 40:Mover.TriggerEnter(Other) 40:Other.TriggerEnter(Mover) "
                    "55:Mover.TriggerEnter(Other) 55:Other.TriggerEnter(Mover) 77:Mover.TriggerExit(Other) "
                    "77:Other.TriggerExit(Mover) 84:Mover.TriggerEnter(Other) 84:Other.TriggerEnter(Mover) "
                    "157:Mover.TriggerExit(Other) 157:Other.TriggerExit(Mover) stays=254"}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

class PhysicsWorldQueries : public PhysicsTest {};

// A write is seen by the next query at once, whatever carries the collider; a ray names the collider
// it hits, a box of a body's two as well as a lone one.
TEST_F(PhysicsWorldQueries, AQueryRightAfterAWriteSeesTheNewPose) {
    Play([&](Scene& s) {
        Kit::Box(Place(s, "Fixed", Vec3(0, 0, 0)), Vec3(1), false);
        auto& kin = Place(s, "Kinematic", Vec3(3, 0, 0));
        Kit::Box(kin, Vec3(1), false);
        Body(kin, true);
        auto& crate = Place(s, "Crate", Vec3(6, 0, 0));
        Kit::Box(crate, Vec3(1), false);
        Kit::Box(Place(s, "Lid", Vec3(6, 1, 0), &crate), Vec3(0.8f, 0.2f, 0.8f), false);
        Body(crate, false, false);
        auto& zone = Place(s, "Zone", Vec3(9, 0, 0));
        Ball(zone, 0.5f, true);
        Body(zone, true);
    });
    PhysicsSteps(2);
    for (const char* name : {"Fixed", "Kinematic", "Crate", "Zone"}) {
        SCOPED_TRACE(name);
        GameObject& o = Get(name);
        const Vec3 to(static_cast<float>(o.transform().position().x), 0, 20);
        o.transform().SetPosition(to);
        plat::RaycastHit hit;
        ASSERT_TRUE(plat::Physics::Raycast(scene(), to + Vec3(0, 0, -5), Vec3(0, 0, 1), 10, hit, ~0u,
                                           plat::QueryTriggers::Collide));
        EXPECT_EQ(&hit.collider->gameObject(), &o);
        EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
        const auto found = plat::Physics::OverlapSphere(scene(), to, 0.1f, ~0u, plat::QueryTriggers::Collide);
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(&found[0]->gameObject(), &o);
    }
    // From above, the crate's lid is hit first; from below, the crate's own box.
    const Vec3 crate = Get("Crate").transform().position();
    plat::RaycastHit hit;
    ASSERT_TRUE(plat::Physics::Raycast(scene(), crate + Vec3(0, 5, 0), Vec3(0, -1, 0), 10, hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "Lid");
    ASSERT_TRUE(plat::Physics::Raycast(scene(), crate + Vec3(0, -5, 0), Vec3(0, 1, 0), 10, hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "Crate");
    const auto both = plat::Physics::OverlapSphere(scene(), crate + Vec3(0, 0.7f, 0), 0.25f);
    ASSERT_EQ(both.size(), 2u);
    EXPECT_EQ(both[0]->gameObject().name(), "Crate");
    EXPECT_EQ(both[1]->gameObject().name(), "Lid");
}

// Right after a write, a ray and an overlap find each kind of carrier's solids and triggers where they
// now stand (and no longer where they stood): a trigger alone, a trigger and a solid box on a dynamic
// body, a mesh on a kinematic body, a trigger on a fixed solid's child.
TEST_F(PhysicsWorldQueries, EveryCarrierIsFoundAtItsNewPlaceRightAfterAWrite) {
    Play([&](Scene& s) {
        Ball(Place(s, "LoneZone", Vec3(0, 0, 0)), 0.5f, true);
        auto& crate = Place(s, "Crate", Vec3(3, 0, 0));
        Kit::Box(crate, Vec3(1), false);
        Ball(Place(s, "CrateZone", Vec3(3, 0, 0), &crate), 0.5f, true);
        Body(crate, false, false);
        auto& ramp = Place(s, "Ramp", Vec3(6, 0, 0));
        ramp.AddComponent<plat::MeshCollider>().SetMesh({{-1, 0, -1}, {1, 0, -1}, {0, 0, 1}}, {0, 1, 2, 0, 2, 1});
        Body(ramp, true);
        auto& post = Place(s, "Post", Vec3(9, 0, 0));
        Kit::Box(post, Vec3(1), false);
        Ball(Place(s, "PostZone", Vec3(9, 0, 0), &post), 0.5f, true);
    });
    PhysicsSteps(2);
    struct Look {
        const char* moved;  // the object written
        const char* found;  // the collider's object a downward ray meets first
        bool trigger;
    };
    for (const Look& l :
         {Look{"LoneZone", "LoneZone", true}, Look{"Crate", "Crate", false}, Look{"Crate", "CrateZone", true},
          Look{"Ramp", "Ramp", false}, Look{"Post", "Post", false}, Look{"Post", "PostZone", true}}) {
        SCOPED_TRACE(std::string(l.moved) + " " + l.found);
        GameObject& o = Get(l.moved);
        const Vec3 was = o.transform().position();
        const Vec3 to = was + Vec3(0, 0, 30);
        o.transform().SetPosition(to);
        const auto triggers = l.trigger ? plat::QueryTriggers::Collide : plat::QueryTriggers::Ignore;
        // Triggers are looked for from inside the solid (a ray from inside a box or ball skips it).
        plat::RaycastHit hit;
        ASSERT_TRUE(plat::Physics::Raycast(scene(), to + Vec3(0, 5, 0), Vec3(0, -1, 0), 10, hit, ~0u, triggers));
        if (!l.trigger) {
            EXPECT_EQ(&hit.collider->gameObject(), &Get(l.found));
        }
        auto found = plat::Physics::OverlapSphere(scene(), to, 0.1f, ~0u, triggers);
        const bool seen =
            std::any_of(found.begin(), found.end(), [&](auto* c) { return &c->gameObject() == &Get(l.found); });
        EXPECT_TRUE(seen);
        found = plat::Physics::OverlapSphere(scene(), was, 0.1f, ~0u, plat::QueryTriggers::Collide);
        EXPECT_TRUE(found.empty());
        EXPECT_FALSE(plat::Physics::Raycast(scene(), was + Vec3(0, 5, 0), Vec3(0, -1, 0), 10, hit, ~0u,
                                            plat::QueryTriggers::Collide));
        o.transform().SetPosition(was);
        PhysicsSteps(1);
    }
}

// A body turned to another layer is asked for by that layer from the next step, and its colliders meet
// what that layer meets: a crate on a floor, turned to a quiet layer, falls through it, and turned back
// before it is through, rests on it again.
TEST_F(PhysicsWorldQueries, ABodysLayerChangeIsSeenByQueriesAndContacts) {
    Play([&](Scene& s) {
        s.SetLayersCollide(kQuietLayer, 0, false);
        CrateOnFloor(s);
        Record(*s.Find("Crate"));
    });
    PhysicsSteps(40);  // it settles (and is still awake)
    GameObject& crate = Get("Crate");
    const float resting = crate.transform().position().y;
    EXPECT_NEAR(resting, 0.5f, 0.02f);
    crate.SetLayer(kQuietLayer);
    Get("Lid").SetLayer(kQuietLayer);
    const unsigned quiet = 1u << kQuietLayer, usual = 1u;
    Events();
    PhysicsSteps(1);
    EXPECT_EQ(Events(), "Crate.CollisionExit(Floor)");
    EXPECT_EQ(plat::Physics::OverlapSphere(scene(), crate.transform().position(), 0.1f, quiet).size(), 1u);
    EXPECT_TRUE(plat::Physics::OverlapSphere(scene(), crate.transform().position(), 0.1f, usual).empty());
    PhysicsSteps(10);
    EXPECT_LT(crate.transform().position().y, resting - 0.05f);
    EXPECT_EQ(Events(), "");
    crate.SetLayer(0);
    Get("Lid").SetLayer(0);
    PhysicsSteps(1);
    EXPECT_EQ(plat::Physics::OverlapSphere(scene(), crate.transform().position(), 0.1f, usual).size(), 1u);
    PhysicsSteps(120);
    EXPECT_GT(crate.transform().position().y, 0.3f);  // pushed back up out of the floor, not through it
    EXPECT_NE(Events().find("Crate.CollisionEnter(Floor)"), std::string::npos);
}

// A trigger never pushes and is never pushed: a kinematic zone swept through a resting crate leaves it
// where it rests, bit for bit; a dynamic body that carries only a trigger falls through the floor; a
// dynamic crate's child trigger passing into a wall does not stop it.
TEST_F(PhysicsWorldQueries, ATriggerNeitherPushesNorIsPushed) {
    Play([&](Scene& s) {
        CrateOnFloor(s);
        auto& sweep = Place(s, "Sweep", Vec3(-4, 0.5f, 0));
        Kit::Box(sweep, Vec3(1.5f), true);
        Body(sweep, true);
        auto& ghost = Place(s, "Ghost", Vec3(10, 1, 0));
        Ball(ghost, 0.5f, true);
        Body(ghost, false);
        // A slider afloat with a long nose: the nose reaches the wall after 1 m, its own box after 4.
        auto& slider = Place(s, "Slider", Vec3(-10, 3, 5));
        Kit::Box(slider, Vec3(1), false);
        Kit::Box(Place(s, "Nose", Vec3(-8, 3, 5), &slider), Vec3(3, 1, 1), true);
        Body(slider, false, false);
        Kit::Box(Place(s, "Wall", Vec3(-5, 3, 5)), Vec3(1, 3, 3), false);
        Record(*s.Find("Nose"));
    });
    PhysicsSteps(200);  // the crate settles and sleeps
    GameObject& crate = Get("Crate");
    const Vec3 at = crate.transform().position();
    const plat::Quat turn = crate.transform().rotation();
    Get<plat::Rigidbody>("Slider").SetVelocity(Vec3(2, 0, 0));
    for (int i = 0; i <= 80; ++i) {
        Get("Sweep").transform().SetPosition(Vec3(-4 + 0.1f * i, 0.5f, 0));
        PhysicsSteps(1);
    }
    EXPECT_EQ(crate.transform().position(), at);
    EXPECT_EQ(crate.transform().rotation(), turn);
    EXPECT_LT(Get("Ghost").transform().position().y, -2.0f);
    // Its nose went into the wall and the slider kept its speed (the wall stops only its own box).
    EXPECT_NE(Events().find("Nose.TriggerEnter(Wall)"), std::string::npos);
    EXPECT_NEAR(Get<plat::Rigidbody>("Slider").velocity().x, 2.0f, 1e-3f);
}

// A collider moved under another body belongs to that body from then on: it moves with it and its
// contacts reach the body's object; a collider with a body on its own object keeps that body whatever
// it is moved under.
TEST_F(PhysicsWorldQueries, AColliderMovedUnderAnotherBodyBelongsToIt) {
    Play([&](Scene& s) {
        auto& a = Place(s, "CartA", Vec3(0, 1, 0));
        Kit::Box(a, Vec3(1), false);
        Body(a, true);
        Ball(Place(s, "Flag", Vec3(0, 2, 0), &a), 0.3f, true);
        auto& b = Place(s, "CartB", Vec3(10, 1, 0));
        Kit::Box(b, Vec3(1), false);
        Body(b, true);
        Kit::Box(Place(s, "Gate", Vec3(10, 3, 0)), Vec3(2, 1, 2), true);
        auto& ball = Place(s, "Ball", Vec3(0, 8, 5));
        Ball(ball, 0.5f, false);
        Body(ball, false);
        Record(*s.Find("Gate"));
        Record(b);
        Record(a);
    });
    PhysicsSteps(5);
    EXPECT_EQ(Events(), "");
    Get("Flag").transform().SetParent(&Get("CartB"), false);
    Get("Flag").transform().SetLocalPosition(Vec3(0, 1.8f, 0));
    Get("Ball").transform().SetParent(&Get("CartB"), true);
    PhysicsSteps(1);
    const std::string entered = Events();
    EXPECT_NE(entered.find("Gate.TriggerEnter(Flag)"), std::string::npos) << entered;
    EXPECT_NE(entered.find("CartB.TriggerEnter(Gate)"), std::string::npos) << entered;
    EXPECT_EQ(entered.find("CartA."), std::string::npos) << entered;
    Get("CartB").transform().SetPosition(Vec3(20, 1, 0));
    PhysicsSteps(1);
    const std::string left = Events();
    EXPECT_NE(left.find("Gate.TriggerExit(Flag)"), std::string::npos) << left;
    EXPECT_NE(left.find("CartB.TriggerExit(Gate)"), std::string::npos) << left;
    // The ball falls on under its own body (on the kinematic cart's it would hang where it was put).
    PhysicsSteps(30);
    EXPECT_LT(Get("Ball").transform().position().y, 6.5f);
}

// A kinematic body that carries only a trigger stays out of the dynamics; moved about and then given a
// solid box, it goes in where its object stands: a crate dropped on it lands on it.
TEST_F(PhysicsWorldQueries, AKinematicBodyThatGainsASolidGoesInWhereItStands) {
    Play([&](Scene& s) {
        PhysicsTest::Box(Place(s, "Floor", Vec3(0, -0.5f, 0)), Vec3(60, 1, 60), false);
        auto& paddle = Place(s, "Paddle", Vec3(0, 3, 0));
        Ball(paddle, 0.5f, true);
        PhysicsTest::Box(paddle, Vec3(2, 0.2f, 2), false).SetEnabled(false);
        Body(paddle, true);
    });
    auto& paddle = Get("Paddle");
    for (int i = 1; i <= 20; ++i) {
        paddle.transform().SetPosition(Vec3(0.5f * i, 3, 0));
        PhysicsSteps(1);
    }
    paddle.GetComponent<plat::BoxCollider>()->SetEnabled(true);
    auto& crate = Place(scene(), "Crate", Vec3(10, 4, 0));
    PhysicsTest::Box(crate, Vec3(0.5f), false);
    Body(crate, false);
    scene().Spawn(crate);
    PhysicsSteps(120);
    EXPECT_NEAR(crate.transform().position().y, 3.35f, 0.05f);
}

}  // namespace
