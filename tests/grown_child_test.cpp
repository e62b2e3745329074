// Grown children played in the animal scenes, on saves that hold one grown child.
#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "family/grown_child.h"
#include "family/grown_child_frame.h"
#include "family/herd_managers.h"
#include "family/prey_sensor.h"
#include "platform/log.h"
#include "progression/game_manager_croc.h"
#include "scenes/scene_common.h"
#include "tests/family_fixture.h"

namespace testkit {
namespace {

// The fixture opens a scene from a prepared save and follows its one grown child through hunt,
// meal and delivery. Progress is read from the player's meat counts, the power amount and the
// child's own state. The tests step the real scene and wait for a state with a time limit, so they
// don't depend on the exact length of a walk.
class GrownChildScene : public FamilySceneTest {
protected:
    // Opens a save with one grown child (the roster re-creates it) at an extension level; the counts
    // are the player's meat of the three kinds. `before` runs on the child before its first frame.
    GrownChildCore& OpenWithChild(const AnimalScene& s, int extension, std::array<int, 3> counts = {5, 5, 5}) {
        const std::string animal = s.animal;
        // The lion's key for the number of children has no suffix, while other animals add their
        // name: an animal "Bear" would give "GrownChildCountBear". The extension key comes from
        // the scene row.
        Open(s, LaterRun(s, counts,
                         {{s.extensionKey, extension}, {"GrownChildCount" + (animal == "Lion" ? "" : animal), 1}}));
        // SetChilds is called only when the scene has no child yet, so that a child already
        // created at load is not joined by a second one.
        if (!scene().FindObjectOfType<GrownChildCore>()) Gm().SetChilds();  // as the guides do at load
        auto* child = scene().FindObjectOfType<GrownChildCore>();
        // A fatal gtest assertion needs a function returning void, so this one, which returns a
        // reference, throws instead.
        if (!child) throw std::runtime_error("the save's grown child is not in the scene");
        return *child;
    }
    // Steps until the player holds `count` meat of the kind (0 to 2).
    bool StepUntilCount(int kind, int count, double seconds = 240) {
        // The count is the player's total and not an increase: from the usual 5, one delivery is
        // 6. The default of 240 seconds makes 14400 steps.
        return StepUntil([&] { return Body().meatCounts[static_cast<size_t>(kind)] >= count; },
                         static_cast<int64_t>(seconds * 60));
    }
    // What the child is doing, for failure messages.
    std::string Doing(const GrownChildCore& c) {
        // Tests stream this text into their assertions, and gtest evaluates it only when the
        // assertion fails, so a passing test pays nothing for it.
        const plat::Vec3 at = c.transform().position();
        std::string out = "at " + std::to_string(at.x) + "," + std::to_string(at.y) + "," + std::to_string(at.z);
        out += " tracking " + std::to_string(c.tracking) + " running " + std::to_string(c.running) + " corpse " +
               std::to_string(c.trackingCorpse) + " meat " + std::to_string(c.hasMeat) + " hit " +
               std::to_string(c.hittedPrey) + " hunted " + std::to_string(c.numberOfHunted) + " kind " +
               std::to_string(c.babyType);
        // The corpse and the target may be gone by the time of a failure, so each is tested before
        // it is read.
        if (const plat::GameObject* k = c.corpse.get()) {
            const plat::Vec3 p = k->transform().position();
            out += " corpse " + k->tag() + " at " + std::to_string(p.x) + "," + std::to_string(p.y) + "," +
                   std::to_string(p.z);
        }
        if (const plat::GameObject* t = c.preyTarget.get()) out += " target " + t->name() + " " + t->tag();
        // The log's warnings are added because bad scene data shows up there and often explains a
        // child that merely stands.
        for (const plat::LogLine& line : log().Lines())
            if (line.type == plat::LogType::Warning) out += "\n  " + line.text;
        return out;
    }
    PreySensor* CorpseOf(GrownChildCore& child) {
        // child.corpse is the hit box itself, the object that carries the PreySensor. The result
        // is null when there is no corpse, so callers must check it.
        plat::GameObject* c = child.corpse.get();
        return c ? c->GetComponent<PreySensor>() : nullptr;
    }
    // Makes the corpse's body kinematic where it lies.
    void PinCorpse(plat::GameObject& hitBox) {
        // The body sits on the hit box's parent, the pelvis. Once kinematic it no longer falls or
        // gets pushed, so the corpse stays reachable through several trips.
        if (plat::GameObject* pelvis = hitBox.parent())
            if (auto* body = pelvis->GetComponent<plat::Rigidbody>()) body->SetKinematic(true);
    }
    // Another eater's bites, until the corpse is eaten.
    void EatUp(PreySensor& corpse) {
        while (corpse.numberOfRemainMeat > 0) corpse.StartRoutine(corpse.ShineEffect(false));
    }
};

TEST_F(GrownChildScene, ALionChildFromTheSaveBringsZebraMeatHome) {
    GrownChildCore& child = OpenWithChild(kLionScene, 0);
    // Power is read before the hunt, because the save decides its starting value and only the gain
    // is known: 25 for one zebra piece.
    const int power = Gm().powerAmount;
    ASSERT_TRUE(StepUntilCount(0, 6)) << Doing(child);
    EXPECT_EQ(Gm().powerAmount, power + 25);
    // Nothing here asks for a save, so these values show that the delivery itself wrote the count
    // and the power.
    auto saved = Flushed();
    EXPECT_EQ(saved->GetInt("MeatCountZebra"), 6);
    EXPECT_EQ(saved->GetInt("PowerAmount"), power + 25);
    EXPECT_EQ(Body().meatCounts[1], 5);
    EXPECT_EQ(Body().meatCounts[2], 5);
}

// What the child does when its corpse is gone as it walks back for the next piece: eaten by another
// eater, or fallen out of reach. Either way it hunts anew and nothing more is paid for that corpse.
struct LostCorpseRow {
    const char* name;
    bool eatenUp;  // else it falls through the ground
};

void PrintTo(const LostCorpseRow& r, std::ostream* os) { *os << r.name; }

class GrownChildLostCorpse : public GrownChildScene, public ::testing::WithParamInterface<LostCorpseRow> {};

TEST_P(GrownChildLostCorpse, WalkingBackToAGoneCorpseStartsANewHunt) {
    GrownChildCore& child = OpenWithChild(kLionScene, 0);
    ASSERT_TRUE(StepUntil([&] { return child.hasMeat; }, 60 * 120)) << Doing(child);
    PreySensor* corpse = CorpseOf(child);
    ASSERT_NE(corpse, nullptr);
    // The corpse is pinned during the first trip so that it cannot sink by itself; otherwise the
    // case of the eaten corpse could turn into the case of the fallen one.
    PinCorpse(corpse->gameObject());
    // One delivery takes the count from 5 to 6, and on the same step the child is already on its
    // way back to the corpse.
    ASSERT_TRUE(StepUntilCount(0, 6)) << Doing(child);
    ASSERT_TRUE(child.trackingCorpse) << "it walks back for the next piece";
    if (GetParam().eatenUp) {
        EatUp(*corpse);
    } else {
        // The hit box hangs under the pelvis, so moving the pelvis 50 down takes it out of reach
        // while its tag and remaining meat stay as they were. This leaves position alone as the
        // reason to give up.
        plat::Transform& pelvis = corpse->gameObject().parent()->transform();
        pelvis.SetPosition(pelvis.position() - plat::Vec3(0, 50, 0));
    }
    Step(2);
    EXPECT_FALSE(child.trackingCorpse);
    EXPECT_TRUE(child.tracking) << Doing(child);
    EXPECT_FALSE(child.corpse) << "the new hunt forgets it";
    // Eight more seconds cover the time in which a child still bound to the old corpse could be
    // paid for it. The count has to stay at the one piece delivered before.
    StepSeconds(8);
    EXPECT_EQ(Body().meatCounts[0], 6) << "no piece from a gone corpse";
}

INSTANTIATE_TEST_SUITE_P(Cases, GrownChildLostCorpse,
                         ::testing::Values(LostCorpseRow{"EatenByAnother", true},
                                           LostCorpseRow{"FallenThroughTheGround", false}),
                         testkit::ParamName());

// Another eater takes the last bite during the child's 2-s meal: the child still gets its piece.
TEST_F(GrownChildScene, ACorpseEatenUpDuringTheMealStillGivesThePiece) {
    GrownChildCore& child = OpenWithChild(kLionScene, 0);
    // hasMeat becomes true when the meal starts and not when the piece is ready, which leaves time
    // to empty the corpse in the middle of the meal.
    ASSERT_TRUE(StepUntil([&] { return child.hasMeat; }, 60 * 120)) << Doing(child);
    PreySensor* corpse = CorpseOf(child);
    ASSERT_NE(corpse, nullptr);
    EatUp(*corpse);
    EXPECT_EQ(corpse->gameObject().tag(), "Untagged");
    ASSERT_TRUE(StepUntilCount(0, 6)) << Doing(child);
    // EatUp stops at zero, so a negative remainder can come only from the child's own bite, taken
    // at the end of its meal.
    EXPECT_LT(corpse->numberOfRemainMeat, 0) << "the child's bite is taken all the same";
    Step(2);
    EXPECT_TRUE(child.tracking) << "then it hunts anew";
}

// One row per scene: what a piece of each kind pays and where each count is saved.
struct LoopRow {
    const char* name;
    AnimalScene scene;
    int kind;  // the kind it sets out for (0: the one it draws)
    std::array<const char*, 3> corpseTags;
    std::array<int, 3> power;
    std::array<const char*, 3> countKeys;
};

void PrintTo(const LoopRow& r, std::ostream* os) { *os << r.name; }

class GrownChildLoop : public GrownChildScene, public ::testing::WithParamInterface<LoopRow> {};

TEST_P(GrownChildLoop, AKillFeedsThreeTripsThenTheKindIsChosenAgain) {
    const LoopRow& r = GetParam();
    // Extension level 2 allows all three kinds, so a row may ask for any of them.
    GrownChildCore& child = OpenWithChild(r.scene, 2);
    EXPECT_EQ(child.numberOfHunted, 100) << "the first target choice chooses the kind";
    // A count of 0 before the first target choice keeps that choice from drawing a kind, so the
    // babyType set here stays. With the count left at 100 it would be drawn over.
    if (r.kind > 0) {
        child.numberOfHunted = 0;
        child.babyType = r.kind;
    }
    ASSERT_TRUE(StepUntil([&] { return child.hasMeat; }, 60 * 120)) << Doing(child);
    EXPECT_EQ(child.numberOfHunted, 0);
    // Rows with kind 0 accept whatever was drawn; a set kind must have survived the choice.
    EXPECT_TRUE(r.kind == 0 || child.babyType == r.kind);
    plat::GameObject* corpse = child.corpse.get();
    ASSERT_NE(corpse, nullptr);
    // Held where it lies: a ragdoll flattened by its bites may sink through the ground.
    PinCorpse(*corpse);
    // It eats what it killed or met, whatever kind it set out for.
    int k = 0;
    while (k < 3 && corpse->tag() != r.corpseTags[static_cast<size_t>(k)]) ++k;
    // Reaching 3 means that the tag matched none of the row's kinds. The test has to stop here,
    // because k is used as an array index from now on.
    ASSERT_LT(k, 3) << corpse->tag();
    const size_t kind = static_cast<size_t>(k);
    // Counts and power are taken after the kill but before the first delivery, so all later checks
    // are sums on top of them. With kind index 1 and a pay of 30, one trip gives 30 and three give
    // 90.
    const std::array<int, 3> counts = Body().meatCounts;
    const int power = Gm().powerAmount;
    ASSERT_TRUE(StepUntilCount(k, counts[kind] + 1)) << "the first piece arrives " << Doing(child);
    EXPECT_EQ(Gm().powerAmount, power + r.power[kind]);
    EXPECT_EQ(FlushedInt(r.countKeys[kind]), counts[kind] + 1) << "each delivery is saved at once";
    // The target is the starting count plus three in total, so this waits for the two trips that
    // remain.
    ASSERT_TRUE(StepUntilCount(k, counts[kind] + 3)) << Doing(child);
    EXPECT_EQ(Gm().powerAmount, power + 3 * r.power[kind]);
    EXPECT_EQ(FlushedInt(r.countKeys[kind]), counts[kind] + 3);
    // The corpse is eaten: the next target choice, in the same frame, chooses the kind again.
    EXPECT_EQ(child.numberOfHunted, 0);
    EXPECT_TRUE(child.tracking);
    // A delivery raises the count of its own kind alone; the other two must still equal the values
    // read before.
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(Body().meatCounts[i], counts[i] + (i == kind ? 3 : 0));
    // The child's pieces are its own few: one, reused for every trip, switched off once it has dropped.
    ASSERT_EQ(child.carry.pieces[kind].size(), 1u);
    // A single piece in the list after three trips shows that the same object is used again
    // instead of a new one for each trip.
    plat::GameObject* piece = child.carry.pieces[kind][0].get();
    ASSERT_NE(piece, nullptr);
    EXPECT_TRUE(piece->activeSelf()) << "still dropping";
    EXPECT_EQ(piece->transform().parent(), nullptr);
    // The drop takes about a second, so after 1.1 seconds the piece must be off.
    StepSeconds(1.1);
    EXPECT_FALSE(piece->activeSelf());
    EXPECT_EQ(Body().meatCounts[kind], counts[kind] + 3) << "an eaten corpse pays nothing more";
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    EachScene, GrownChildLoop,
    ::testing::Values(LoopRow{"Lion", kLionScene, 0, {"ZebraCorpse", "OstrichCorpse", "BuffaloCorpse"}, {25, 30, 35},
                              {"MeatCountZebra", "MeatCountOstrich", "MeatCountBuffalo"}},
                      LoopRow{"Croc", kCrocScene, 0, {"DeerCorpse", "OstrichCorpse", "BuffaloCorpse"}, {25, 30, 35},
                              {"MeatCountZebraCroc", "MeatCountOstrichCroc", "MeatCountBuffaloCroc"}},
                      // The bear's land kinds: its second kind's piece is named for the zebra.
                      LoopRow{"BearOnLand", kBearScene, 2, {"Meat1Corpse", "Meat2Corpse", "Meat3Corpse"}, {25, 30, 35},
                              {"meatCountType1Bear", "meatCountType2Bear", "meatCountType3Bear"}}),
    testkit::ParamName());
// clang-format on

}  // namespace
}  // namespace testkit

namespace testkit {
namespace {

// At extension level 0 the bear child fishes, with its catcher object switched on and its hunter
// object off. A fish is both target and meat: the caught object itself is carried home and
// delivered.
class GrownChildBear : public GrownChildScene {
protected:
    GrownChildControllerBear& OpenBear(int extension = 0) {
        // The cast to a reference throws if the scene's child is not a bear, so a wrong scene
        // fails here and not later through a bad pointer.
        return dynamic_cast<GrownChildControllerBear&>(OpenWithChild(kBearScene, extension));
    }
    FishCatcherGchild& Catcher(GrownChildControllerBear& bear) {
        return *bear.fishCatcherObject->GetComponent<FishCatcherGchild>();
    }
};

TEST_F(GrownChildBear, AtLevelZeroItFishesAndAFishPaysTypeOneWhateverItsName) {
    GrownChildControllerBear& bear = OpenBear();
    // The new name holds no word for a kind. A carried piece of land meat with such a name would
    // pay nothing, so the pay below must come from the catch being a fish.
    for (plat::GameObject* fish : Get("Fishes").children()) fish->SetName("Carp");
    const int power = Gm().powerAmount;
    ASSERT_TRUE(StepUntil([&] { return bear.tracking; }, 60 * 3));
    EXPECT_EQ(bear.babyType, 1);
    // The two range objects exclude each other: with the hunter on as well, a fishing child could
    // also pick up land prey.
    EXPECT_TRUE(bear.fishCatcherObject->activeSelf());
    EXPECT_FALSE(bear.hunterObject->activeSelf());
    ASSERT_TRUE(bear.fishTarget);
    EXPECT_EQ(bear.fishTarget->tag(), "Fish");
    ASSERT_TRUE(StepUntilCount(0, 6)) << Doing(bear);
    EXPECT_EQ(Gm().powerAmount, power + 25);
    EXPECT_EQ(FlushedInt("meatCountType1Bear"), 6);
    EXPECT_EQ(bear.numberOfHunted, 1);
    ASSERT_TRUE(bear.meatIns);
    // The name proves that meatIns is the fish from the water and not a piece made from a meat
    // template.
    EXPECT_EQ(bear.meatIns->name(), "Carp");
    StepSeconds(1.1);
    EXPECT_FALSE(bear.meatIns->activeSelf()) << "the delivered fish is switched off after its drop";
}

TEST_F(GrownChildBear, ATrackedFishTakenByAnotherCatcherSendsItToTheNext) {
    GrownChildControllerBear& bear = OpenBear();
    ASSERT_TRUE(StepUntil([&] { return bear.tracking; }, 60 * 3));
    plat::GameObject* first = bear.fishTarget.get();
    ASSERT_NE(first, nullptr);
    // Losing the "Fish" tag is how a catcher marks a fish as taken, so this stands in for another
    // catcher's success.
    first->SetTag("Untagged");
    // Two steps are enough: the loss is noticed while tracking, and the next fish is chosen
    // without the one-second wait used when there is none.
    Step(2);
    ASSERT_TRUE(bear.fishTarget);
    EXPECT_NE(bear.fishTarget.get(), first);
    EXPECT_EQ(bear.fishTarget->tag(), "Fish");
    EXPECT_TRUE(bear.tracking);
}

TEST_F(GrownChildBear, WithNoFishTaggedItLooksAgainEverySecondAndFishesOnceOneIs) {
    GrownChildControllerBear& bear = OpenBear();
    ASSERT_TRUE(StepUntil([&] { return bear.tracking; }, 60 * 3));
    // The list is copied so that the same fish can be tagged again later by pointer, whatever the
    // scene does with its children in between.
    std::vector<plat::GameObject*> school(Get("Fishes").children().begin(), Get("Fishes").children().end());
    for (plat::GameObject* fish : school) fish->SetTag("Untagged");
    // The hand-over to a new choice never runs within its own step (no recursion): the child goes on
    // looking, about once a second.
    StepSeconds(5);
    EXPECT_TRUE(bear.tracking);
    EXPECT_FALSE(bear.hasMeat);
    school.back()->SetTag("Fish");
    // Looking about once a second, the child must find the one tagged fish within two seconds.
    ASSERT_TRUE(StepUntil([&] { return bear.fishTarget.get() == school.back(); }, 60 * 2)) << Doing(bear);
    EXPECT_TRUE(bear.tracking);
}

}  // namespace
}  // namespace testkit

namespace testkit {
namespace {

// The crocodile's frame-driven child, added to a crocodile scene as a template would carry it. It has
// no agent here: the test moves it.
class FrameDrivenChild : public GrownChildScene {
protected:
    GchildControllerCroc* child = nullptr;
    void AddChild() {
        // The object is built by hand in the order a template would need: colliders and references
        // first, Spawn last. Its first frame already chooses a target, so anything set after that
        // would come too late.
        auto& o = scene().CreateObject("FrameChild");
        o.transform().SetPosition(plat::Vec3(0, 0, 40));
        auto& body = o.AddComponent<plat::Rigidbody>();
        // The kinematic body lets the test place the child by its transform while its triggers
        // still take part in physics.
        body.SetKinematic(true);
        body.SetUseGravity(false);
        auto& trigger = o.AddComponent<plat::SphereCollider>();
        // This larger sphere is the bite, which kills; the smaller one below reports corpses and
        // the hole. The code tells them apart by the two collider fields set further down, so the
        // fields must not be swapped.
        trigger.SetTrigger(true);
        trigger.SetRadius(0.8f);
        // Its body's trigger reports corpses and the hole after the bite is off.
        auto& bodyTrigger = o.AddComponent<plat::SphereCollider>();
        bodyTrigger.SetTrigger(true);
        bodyTrigger.SetRadius(0.6f);
        child = &o.AddComponent<GchildControllerCroc>();
        child->mainSensorCollider = &trigger;
        child->attackSensorCollider = &bodyTrigger;
        child->gameManagerCroc = &GmAs<GameManagerCroc>();
        // The name alone is not enough to find the herd: the object must also carry the
        // DeersManager.
        for (const auto& obj : scene().objects())
            if (obj->name() == "Deers" && obj->GetComponent<DeersManager>()) child->deers = obj.get();
        // Den, hole and meat templates are borrowed from the player's body, so child and player
        // deliver to the same place.
        child->haven = Body().haven;
        child->meatHole = Body().meatHole;
        child->carry.templates = Body().meatTemplates;
        child->gChildMouth = &scene().CreateObject("FrameChildMouth", &o).transform();
        scene().Spawn(o);
        Step();
    }
    void MoveChild(const plat::Vec3& at) {
        // The jump skips all ground in between, so only triggers at the end point count. The steps
        // after it give physics time to report the contact.
        child->transform().SetPosition(at);
        Step(3);
    }
};

TEST_F(FrameDrivenChild, ItChoosesOnceKillsAndEatsOnContactAndIsPaidOnlyAtTheHole) {
    Open(kCrocScene, LaterRun(kCrocScene, {5, 5, 5}, {{"ExtendShrineLevelCroc", 0}}));
    Step();
    AddChild();
    ASSERT_TRUE(child->preyTarget) << "its one target, chosen on its first frame";
    EXPECT_EQ(child->babyType, 1);
    EXPECT_EQ(child->numberOfHunted, 0);
    plat::GameObject* target = child->preyTarget.get();
    // The hit box sits deep in the animal's skeleton and has its own position, so the test moves
    // the child to it and not to the animal's root.
    plat::GameObject* hit = target->FindChild("Armature/Pelvis/HitBox");
    ASSERT_NE(hit, nullptr);
    MoveChild(hit->transform().position());
    EXPECT_TRUE(child->hittedPrey);
    EXPECT_EQ(hit->tag(), "DeerCorpse");
    PinCorpse(*hit);
    // Touching the corpse again (its hit box is back once it has settled) starts the meal.
    MoveChild(plat::Vec3(0, 0, 40));
    // The child waits far off while the corpse settles, so that its return makes a new contact;
    // staying on top of the hit box would not show that a second touch starts the meal.
    StepSeconds(5);
    MoveChild(hit->transform().position());
    ASSERT_TRUE(child->hasMeat);
    // The meal takes two seconds: hasMeat is true from its start, but the piece exists only at its
    // end.
    StepSeconds(2.2);
    ASSERT_TRUE(child->meatIns);
    // Standing by the den pays nothing; touching its hole pays the first kind.
    const int power = Gm().powerAmount;
    // Four from the den is near enough to see that nearness alone does not pay. Count and meat
    // must be untouched before the child moves on to the hole.
    MoveChild(Body().haven->position() + plat::Vec3(0, 0, 4));
    EXPECT_TRUE(child->hasMeat);
    EXPECT_EQ(Body().meatCounts[0], 5);
    MoveChild(Body().meatHole->position());
    EXPECT_FALSE(child->hasMeat);
    EXPECT_EQ(Body().meatCounts[0], 6);
    EXPECT_EQ(Gm().powerAmount, power + 25);
    EXPECT_EQ(child->numberOfHunted, 1);
    EXPECT_TRUE(child->trackingCorpse) << "back to the corpse";
    // After the delivery the child returns to its corpse while preyTarget still names the same
    // animal, since this child makes its choice just once.
    EXPECT_EQ(child->preyTarget.get(), target) << "the target is never chosen again";
}

}  // namespace
}  // namespace testkit

namespace testkit {
namespace {

// ---- Choosing the kind and the target ----

struct KindRow {
    const char* name;
    int extension;
    // The exact set of kinds that the children together must draw. The comparison is for equality,
    // so a missing kind fails just as a forbidden one does.
    std::set<int> kinds;
};

void PrintTo(const KindRow& r, std::ostream* os) { *os << r.name; }

class GrownChildKind : public GrownChildScene, public ::testing::WithParamInterface<KindRow> {};

TEST_P(GrownChildKind, TheFirstChoiceDrawsTheKindTheMapExtensionsAllow) {
    const KindRow& r = GetParam();
    Open(kLionScene, LaterRun(kLionScene, {5, 5, 5}, {{"ExtendShrineLevel", r.extension}}));
    Step();
    // Twelve children stand in for repeated draws, since each chooses its own kind. They are set
    // two apart in a row so that they don't start on top of each other.
    for (int i = 0; i < 12; ++i)
        scene().Instantiate(Gm().grownChild, plat::Vec3(20.0f + 2.0f * i, 0, 0), plat::Identity()).SetActive(true);
    Step();
    std::vector<GrownChildCore*> children = scene().FindObjectsOfType<GrownChildCore>();
    // The save names no grown children, so all twelve come from the loop above. Another one would
    // upset the count.
    ASSERT_EQ(children.size(), 12u);
    for (GrownChildCore* c : children) EXPECT_EQ(c->numberOfHunted, 100);
    // The first choice comes about two seconds after a child appears. Before it the count is 100,
    // and after it 0.
    StepSeconds(2.1);
    std::set<int> drawn;
    for (GrownChildCore* c : children) {
        drawn.insert(c->babyType);
        EXPECT_EQ(c->numberOfHunted, 0) << "the first choice chooses the kind";
    }
    EXPECT_EQ(drawn, r.kinds);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(ByLevel, GrownChildKind,
                         ::testing::Values(KindRow{"NoExtension", 0, {1}}, KindRow{"OneExtension", 1, {1, 2}},
                                           KindRow{"TwoExtensions", 2, {1, 2, 3}},
                                           KindRow{"ThreeExtensions", 3, {1, 2, 3}}),
                         testkit::ParamName());
// clang-format on

TEST_F(GrownChildScene, TheTargetIsTheFirstLivingAnimalInChildOrder) {
    GrownChildCore& child = OpenWithChild(kLionScene, 0);
    plat::GameObject* herd = child.preyContainers[0];
    ASSERT_NE(herd, nullptr);
    // The herd needs a second animal, because the first is killed before the child chooses.
    ASSERT_GE(herd->children().size(), 2u);
    plat::GameObject* first = herd->children()[0];
    auto& far = scene().CreateObject("FarKiller");
    far.transform().SetPosition(first->transform().position() + plat::Vec3(0, 0, 30));
    // The killer stands 30 away, so the death comes from the call and not from the child, which
    // has not chosen yet.
    first->FindChild("Armature/Pelvis/HitBox")->GetComponent<PreySensor>()->MakePreyDeadd(&far.transform());
    ASSERT_TRUE(StepUntil([&] { return child.tracking; }, 60 * 3));
    EXPECT_EQ(child.preyTarget.get(), herd->children()[1]);
    // While it tracks, the wide hunter range is on and the bite is off; the two are switched over
    // as the hunt goes on.
    EXPECT_TRUE(child.hunterCollider->enabled());
    EXPECT_FALSE(child.mainSensorCollider->enabled());
}

// ---- The chase and the kill ----

TEST_F(GrownChildScene, ALiveHitBoxOfAnotherKindInRangeStartsTheChase) {
    GrownChildCore& child = OpenWithChild(kLionScene, 1);
    // A count of 0 keeps the first choice from drawing, so the child sets out for kind 1 and the
    // ostrich is surely another kind.
    child.numberOfHunted = 0;
    child.babyType = 1;
    ASSERT_TRUE(StepUntil([&] { return child.tracking; }, 60 * 3));
    plat::GameObject* ostrich = FirstTagged(child.preyContainers[1], "Prey");
    ASSERT_NE(ostrich, nullptr);
    plat::GameObject* hit = ostrich->FindChild("Armature/Pelvis/HitBox");
    // Eight away is inside the hunter range but not yet in contact, so the chase can be seen
    // before the kill.
    ostrich->transform().SetPosition(child.transform().position() + plat::Vec3(8, 0, 0));
    // Half a second is the limit: the range must react to the animal's arrival, not to a later
    // target choice.
    ASSERT_TRUE(StepUntil([&] { return child.running; }, 30)) << Doing(child);
    EXPECT_FALSE(child.tracking);
    EXPECT_FALSE(child.hunterCollider->enabled());
    ASSERT_TRUE(StepUntil([&] { return child.corpse.get() == hit; }, 60 * 10)) << Doing(child);
    EXPECT_EQ(hit->tag(), "OstrichCorpse");
    EXPECT_TRUE(child.hittedPrey);
}

// A live hit box touching the bite is not killed after a kill, nor while the child carries meat.
struct SecondKillRow {
    const char* name;
    bool carrying;  // else just after the kill
};

void PrintTo(const SecondKillRow& r, std::ostream* os) { *os << r.name; }

class GrownChildSecondKill : public GrownChildScene, public ::testing::WithParamInterface<SecondKillRow> {};

TEST_P(GrownChildSecondKill, NoSecondKill) {
    GrownChildCore& child = OpenWithChild(kLionScene, 0);
    if (GetParam().carrying)
        ASSERT_TRUE(StepUntil([&] { return child.hasMeat; }, 60 * 120)) << Doing(child);
    else
        ASSERT_TRUE(StepUntil([&] { return child.hittedPrey; }, 60 * 120)) << Doing(child);
    plat::GameObject* other = FirstTagged(child.preyContainers[0], "Prey");
    ASSERT_NE(other, nullptr);
    plat::GameObject* hit = other->FindChild("Armature/Pelvis/HitBox");
    // The bite is switched on by hand because the child may have turned it off by now. With it on,
    // only the child's own state can prevent the second kill.
    child.mainSensorCollider->SetEnabled(true);
    other->transform().SetPosition(child.transform().position() - hit->transform().localPosition());
    Step(3);
    // "PreySensor" is the tag of a live hit box; a kill would have changed it to one of the corpse
    // tags.
    EXPECT_EQ(hit->tag(), "PreySensor");
}

INSTANTIATE_TEST_SUITE_P(Cases, GrownChildSecondKill,
                         ::testing::Values(SecondKillRow{"AfterTheKill", false}, SecondKillRow{"WhileCarrying", true}),
                         testkit::ParamName());

// ---- Corpses met in passing ----

class GrownChildPassing : public GrownChildScene {
protected:
    // A zebra killed far away and, once settled, laid a few steps from the tracking child.
    plat::GameObject& CorpseNear(GrownChildCore& child) {
        // The last animal of the herd is taken because the child tracks the first living one, so
        // its own target stays alive and the corpse is a true chance meeting.
        plat::GameObject* zebra = child.preyContainers[0]->children().back();
        plat::GameObject* hit = zebra->FindChild("Armature/Pelvis/HitBox");
        auto& far = scene().CreateObject("FarKiller");
        far.transform().SetPosition(zebra->transform().position() + plat::Vec3(0, 0, 30));
        hit->GetComponent<PreySensor>()->MakePreyDeadd(&far.transform());
        // Four seconds let the body fall and settle. Only then is it pinned, so that it can be
        // moved as a whole.
        StepSeconds(4);
        PinCorpse(*hit);
        // The fallen hit box no longer lies where the animal's root is, so the root is placed with
        // that difference taken off. With the child at (10, 0, 0) and an offset of (0.5, 0, 1),
        // the root goes to (15.5, 0, -1) and the hit box lands at (16, 0, 0), six away.
        const plat::Vec3 offset = hit->transform().position() - zebra->transform().position();
        zebra->transform().SetPosition(child.transform().position() + plat::Vec3(6, 0, 0) - offset);
        return *hit;
    }
};

TEST_F(GrownChildPassing, ACorpseEnteringTheRangeStopsTheTrackingAndIsEaten) {
    GrownChildCore& child = OpenWithChild(kLionScene, 0);
    ASSERT_TRUE(StepUntil([&] { return child.tracking; }, 60 * 3));
    plat::GameObject& hit = CorpseNear(child);
    ASSERT_TRUE(StepUntil([&] { return child.trackingCorpse; }, 30)) << Doing(child);
    EXPECT_EQ(child.corpse.get(), &hit);
    // The range goes off with the first corpse, so other animals nearby cannot draw the child away
    // from it.
    EXPECT_FALSE(child.hunterCollider->enabled());
    ASSERT_TRUE(StepUntil([&] { return child.hasMeat; }, 60 * 10)) << Doing(child);
}

TEST_F(GrownChildPassing, ACorpseTagOfNoKnownKindKeepsItStandingUntilTheTagIsLost) {
    GrownChildCore& child = OpenWithChild(kLionScene, 0);
    ASSERT_TRUE(StepUntil([&] { return child.tracking; }, 60 * 3));
    plat::GameObject& hit = CorpseNear(child);
    ASSERT_TRUE(StepUntil([&] { return child.trackingCorpse; }, 30)) << Doing(child);
    // The tag still ends in "Corpse", so the child keeps to it, but it names no kind and no meal
    // can start.
    hit.SetTag("StrangeCorpse");
    // Six seconds are well over the walk and the two-second meal, so a child still without meat is
    // really waiting.
    StepSeconds(6);
    EXPECT_TRUE(child.trackingCorpse);
    EXPECT_FALSE(child.hasMeat);
    EXPECT_LT(plat::Distance(child.transform().position(), hit.transform().position()), 2.5f);
    // Losing the corpse tag is the same sign that an eaten corpse gives, and it frees the child
    // for a new hunt.
    hit.SetTag("Untagged");
    Step(2);
    EXPECT_FALSE(child.trackingCorpse);
    EXPECT_TRUE(child.tracking);
}

// ---- The delivery ----

TEST_F(GrownChildScene, APieceWithNoWordInItsNameCountsButPaysNothing) {
    GrownChildCore& child = OpenWithChild(kLionScene, 0);
    // The kind of a delivered piece is read from its name, and this name holds no known word. The
    // trip still counts as hunted, which is why the wait below watches numberOfHunted and not the
    // meat counts.
    for (auto& t : child.carry.templates) t = scenes::MeatTemplate("Mystery");
    const int power = Gm().powerAmount;
    ASSERT_TRUE(StepUntil([&] { return child.numberOfHunted == 1; }, 60 * 120)) << Doing(child);
    EXPECT_EQ(Body().meatCounts, (std::array<int, 3>{5, 5, 5}));
    EXPECT_EQ(Gm().powerAmount, power);
}

TEST_F(GrownChildScene, ThePaymentComesAtTheStartOfTheDrop) {
    GrownChildCore& child = OpenWithChild(kLionScene, 0);
    // The wait ends on the very step of the payment, so the piece can be caught at the beginning
    // of its fall.
    ASSERT_TRUE(StepUntilCount(0, 6)) << Doing(child);
    ASSERT_TRUE(child.meatIns);
    plat::GameObject& piece = *child.meatIns;
    // The drop ends 5 below the hole. Three above that end is 2 below the hole, so the piece has
    // most of its way still to go.
    const float bottom = child.meatHole->position().y - 5;
    EXPECT_TRUE(piece.activeSelf());
    EXPECT_GT(piece.transform().position().y, bottom + 3) << "it has only begun to drop";
    // The two waits enclose the end of the one-second drop: still on at 0.9 seconds, off at 1.1.
    StepSeconds(0.9);
    EXPECT_TRUE(piece.activeSelf());
    StepSeconds(0.2);
    EXPECT_FALSE(piece.activeSelf());
    EXPECT_NEAR(piece.transform().position().y, bottom, 0.01f);
    // The count is read again after the drop, since a payment at both its start and its end would
    // show 7.
    EXPECT_EQ(Body().meatCounts[0], 6) << "paid once";
}

// ---- Bad scene data and lost targets ----

TEST_F(GrownChildScene, WithoutItsHerdItStandsWithItsRangeOnAndWarnsOnce) {
    GrownChildCore& child = OpenWithChild(kLionScene, 0);
    // The herd is removed before the first target choice. At extension level 0 only kind 1 can be
    // drawn, so that choice is sure to meet the empty entry.
    child.preyContainers[0] = nullptr;
    const plat::Vec3 at = child.transform().position();
    StepSeconds(10);
    EXPECT_EQ(WarningsWith(log(), "has no container of kind 1"), 1);
    EXPECT_TRUE(child.tracking);
    EXPECT_FALSE(child.preyTarget);
    // With the range still on, the child can take up prey or a corpse that comes by, although it
    // has no target of its own.
    EXPECT_TRUE(child.hunterCollider->enabled());
    EXPECT_LT(plat::Distance(child.transform().position(), at), 0.5f);
}

TEST_F(GrownChildScene, ATargetRemovedFromTheSceneLeavesItStanding) {
    GrownChildCore& child = OpenWithChild(kLionScene, 0);
    ASSERT_TRUE(StepUntil([&] { return child.tracking && child.preyTarget; }, 60 * 3));
    // The target disappears from the scene without dying. The handle then reads as empty, and the
    // child goes on tracking without choosing another animal.
    scene().Destroy(*child.preyTarget);
    StepSeconds(3);
    EXPECT_FALSE(child.preyTarget);
    EXPECT_TRUE(child.tracking);
    EXPECT_TRUE(child.hunterCollider->enabled());
}

TEST_F(GrownChildScene, WithoutAHavenItKeepsItsMeatWithoutAHoleItDeliversWithoutTheDrop) {
    GrownChildCore& child = OpenWithChild(kLionScene, 0);
    plat::Transform* haven = child.haven;
    // The haven is taken away before the hunt, so the kill and the meal run as usual and only the
    // way home is missing.
    child.haven = nullptr;
    ASSERT_TRUE(StepUntil([&] { return child.hasMeat; }, 60 * 120)) << Doing(child);
    // Six seconds cover the two-second meal and leave time for several tries at going home, yet
    // only one warning may be logged.
    StepSeconds(6);
    EXPECT_TRUE(child.hasMeat);
    EXPECT_EQ(Body().meatCounts[0], 5);
    EXPECT_EQ(WarningsWith(log(), "has no haven"), 1);
    // With the haven back, the waiting child sets off without a new hunt. The hole is removed at
    // the same time, so this one delivery tests the second gap as well.
    child.haven = haven;
    child.meatHole = nullptr;
    ASSERT_TRUE(StepUntilCount(0, 6)) << Doing(child);
    ASSERT_TRUE(child.meatIns);
    // Without a hole there is no end point to drop to, so the piece is off on the step of the
    // payment and not a second later.
    EXPECT_FALSE(child.meatIns->activeSelf()) << "switched off at once";
    EXPECT_EQ(WarningsWith(log(), "has no den hole"), 1);
}

}  // namespace
}  // namespace testkit

namespace testkit {
namespace {

// A lunge that touches no live hit box ends, after its second's pause, in a new target choice.
TEST_F(GrownChildScene, AMissedLungeChoosesATargetAgainAfterItsPause) {
    GrownChildCore& child = OpenWithChild(kLionScene, 0);
    // The bite collider goes on for the lunge, so its state marks the moment when the chase has
    // ended but nothing has been touched.
    ASSERT_TRUE(StepUntil([&] { return child.mainSensorCollider->enabled(); }, 60 * 120)) << Doing(child);
    EXPECT_FALSE(child.running);
    // Every animal of the herd bolts out of reach at once.
    for (plat::GameObject* zebra : child.preyContainers[0]->children())
        zebra->transform().SetPosition(zebra->transform().position() + plat::Vec3(0, 0, 60));
    // Lunge and pause together take about two seconds. The child must not track yet at 1.9 and
    // must do so within the next half second, so a pause left out or doubled fails.
    StepSeconds(1.9);
    EXPECT_FALSE(child.tracking) << "still lunging or pausing";
    ASSERT_TRUE(StepUntil([&] { return child.tracking; }, 30)) << Doing(child);
    EXPECT_FALSE(child.hittedPrey);
    EXPECT_FALSE(child.corpse);
    EXPECT_FALSE(child.mainSensorCollider->enabled());
    EXPECT_TRUE(child.hunterCollider->enabled());
}

TEST_F(GrownChildScene, WithoutMeatTemplatesItStillDeliversWhatItAte) {
    GrownChildCore& child = OpenWithChild(kLionScene, 0);
    // Empty templates leave the child with no piece to carry, so the kind must come from what it
    // ate and not from a piece's name.
    for (auto& t : child.carry.templates) t = plat::Template{};
    const int power = Gm().powerAmount;
    ASSERT_TRUE(StepUntilCount(0, 6)) << Doing(child);
    EXPECT_EQ(Gm().powerAmount, power + 25);
    EXPECT_EQ(WarningsWith(log(), "has no meat template of kind 1"), 1);
    // A second delivery goes through the missing template again, which is what shows that the
    // warning is not repeated.
    ASSERT_TRUE(StepUntilCount(0, 7)) << Doing(child);
    EXPECT_EQ(WarningsWith(log(), "has no meat template"), 1) << "one warning";
}

}  // namespace
}  // namespace testkit
