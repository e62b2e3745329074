// Tweens: start and end captured at the start, the default ease, completion calls, replacement on
// the same property, time scale, and objects that go away.
#include <cmath>
#include <string>
#include <vector>

#include "platform/tween.h"
#include "tests/harness.h"

namespace {

using plat::Tweens;
using plat::Vec3;

// Starts a tween from its per-frame call on the first frame (as a meat piece flies to the hole).
class Starter : public plat::Component {
public:
    Vec3 target{0, 0, 0};
    float duration = 1;
    // Update runs each frame. Without this flag every frame would start a new tween on the same
    // property, killing the one before, and the piece would keep starting over.
    bool started = false;
    // A counter instead of a flag, so that a completion called twice is noticed.
    int completed = 0;
    void Update() override {
        if (started) return;
        started = true;
        // No ease is set, so this runs with the default one, which the position test relies on.
        Tweens::Move(transform(), target, duration).OnComplete(this, [this] { ++completed; });
    }
};

class TweenTest : public testkit::GameTest {
protected:
    // Builds a loose "Meat" at the given start and a "Water" under a parent at x = 10. For the
    // water, local and world positions therefore differ, which the local axis test needs.
    void PlayPiece(Vec3 start = {0, 0, 0}) {
        Play([=](plat::Scene& s) {
            auto& o = s.CreateObject("Meat");
            o.transform().SetPosition(start);
            auto& parent = s.CreateObject("Pond");
            parent.transform().SetPosition({10, 0, 0});
            s.CreateObject("Water", &parent);
        });
    }
    plat::Transform& T(const std::string& name) { return Get(name).transform(); }
};

TEST_F(TweenTest, EaseValuesAtKnownPoints) {
    struct Case {
        plat::Ease ease;
        float t, value;
    };
    // The values follow from the curves: OutQuad at 0.5 is 1 - 0.5 * 0.5 = 0.75, and InOutQuad at
    // 0.25 is 2 * 0.25 * 0.25 = 0.125. The last two rows show that t is held to 0..1: the bare
    // OutQuad formula would give 0 at t = 2 and -3 at t = -1.
    const std::vector<Case> cases = {
        {plat::Ease::OutQuad, 0, 0},
        {plat::Ease::OutQuad, 0.5f, 0.75f},
        {plat::Ease::OutQuad, 1, 1},
        {plat::Ease::Linear, 0.3f, 0.3f},
        {plat::Ease::InQuad, 0.5f, 0.25f},
        {plat::Ease::InOutQuad, 0.25f, 0.125f},
        {plat::Ease::InOutQuad, 0.75f, 0.875f},
        {plat::Ease::OutQuad, 2, 1},
        {plat::Ease::OutQuad, -1, 0},
    };
    for (const auto& c : cases) EXPECT_FLOAT_EQ(plat::Evaluate(c.ease, c.t), c.value) << c.t;
}

TEST_F(TweenTest, PositionAtStartHalfTimeAndEndWithTheDefaultEase) {
    Play([](plat::Scene& s) {
        auto& o = s.CreateObject("Meat");
        o.transform().SetPosition({0, 0, 0});
        auto& st = o.AddComponent<Starter>();
        // Easy to trace: at half time OutQuad has covered 0.75 of the way, so x is 8 * 0.75 = 6
        // and z is -4 * 0.75 = -3.
        st.target = Vec3(8, 0, -4);
        st.duration = 1;
    });
    auto& starter = Get<Starter>("Meat");
    Step(1);  // started in step 4, first advanced in step 7 of the same frame
    ASSERT_TRUE(starter.started);
    // One frame of a one-second tween is t = 1/60, where OutQuad gives about 0.033. The piece has
    // thus moved about 0.26 in the very frame that started it.
    const float f1 = plat::Evaluate(plat::Ease::OutQuad, 1.0f / 60);
    EXPECT_NEAR(T("Meat").position().x, 8 * f1, 1e-4f);
    // With the frame above this makes 30 frames, half a second.
    Step(29);  // half time
    EXPECT_NEAR(T("Meat").position().x, 6.0f, 1e-3f);
    EXPECT_NEAR(T("Meat").position().z, -3.0f, 1e-3f);
    EXPECT_EQ(starter.completed, 0);
    Step(30);
    // Compared exactly: the tween has to finish on its target and not merely close to it.
    EXPECT_EQ(T("Meat").position(), Vec3(8, 0, -4));
    EXPECT_EQ(starter.completed, 1);
    // Further frames must neither call the completion again nor keep the finished tween in the
    // list.
    Step(10);
    EXPECT_EQ(starter.completed, 1);
    EXPECT_EQ(Tweens::ActiveCount(scene()), 0);
}

TEST_F(TweenTest, StartAndEndAreCapturedWhenTheTweenStarts) {
    PlayPiece({2, 0, 0});
    Tweens::Move(T("Meat"), {12, 0, 0}, 1).SetEase(plat::Ease::Linear);
    T("Meat").SetPosition({100, 0, 0});  // moved by code after the start: the tween still runs from 2
    // Half of a linear way from 2 to 12 is 7. A tween that started from the new position would be
    // at 56.
    Step(30);
    EXPECT_NEAR(T("Meat").position().x, 7.0f, 1e-3f);
}

TEST_F(TweenTest, LocalAxisTweenMovesOnlyThatAxis) {
    PlayPiece();
    plat::Transform& water = T("Water");
    water.SetLocalPosition({1, 2, 3});
    // From 2 to -2 in four seconds, so after the 120 frames below, two seconds, y is 0.
    Tweens::LocalMoveY(water, -2, 4).SetEase(plat::Ease::Linear);
    Step(120);
    EXPECT_NEAR(water.localPosition().y, 0.0f, 1e-3f);
    EXPECT_FLOAT_EQ(water.localPosition().x, 1);
    EXPECT_FLOAT_EQ(water.localPosition().z, 3);
    // The parent's 10 plus the local 1: the tween worked in local space and left the parent's
    // offset alone.
    EXPECT_NEAR(water.position().x, 11, 1e-4f);
}

TEST_F(TweenTest, UiTweenMovesTheScreenPositionAndKeepsZ) {
    PlayPiece({100, 200, 5});
    // The target has only x and y; the 5 given as the start's z must come through unchanged.
    Tweens::UiMove(T("Meat"), {900, 1800}, 1);
    Step(60);
    EXPECT_EQ(T("Meat").position(), Vec3(900, 1800, 5));
}

TEST_F(TweenTest, NewTweenOnTheSamePropertyKillsTheOldOneOtherPropertiesRunOn) {
    PlayPiece();
    int firstDone = 0, secondDone = 0, axisDone = 0;
    auto first = Tweens::Move(T("Meat"), {10, 0, 0}, 1).OnComplete(plat::Owner::RunningGame(), [&] { ++firstDone; });
    // Another object and another property, so the replacement below must leave it running to its
    // end.
    Tweens::LocalMoveY(T("Water"), 5, 0.5f).OnComplete(plat::Owner::RunningGame(), [&] { ++axisDone; });
    Step(10);
    // Starts while the first tween is a sixth of the way along and takes over from where the piece
    // is then.
    auto second =
        Tweens::Move(T("Meat"), {0, 0, 10}, 0.5f).OnComplete(plat::Owner::RunningGame(), [&] { ++secondDone; });
    // Checked before any step: the old tween is dead as soon as the new one has been started.
    EXPECT_FALSE(first.IsActive());
    EXPECT_TRUE(second.IsActive());
    // Long enough for the first tween to have ended as well, so a count of 0 shows that its
    // completion was dropped and not just late.
    Step(60);
    EXPECT_EQ(firstDone, 0);
    EXPECT_EQ(secondDone, 1);
    EXPECT_EQ(axisDone, 1);
    EXPECT_EQ(T("Meat").position(), Vec3(0, 0, 10));
}

TEST_F(TweenTest, KilledTweenStopsWhereItIsWithoutItsCompletion) {
    PlayPiece();
    int done = 0;
    auto h = Tweens::Move(T("Meat"), {10, 0, 0}, 1).OnComplete(plat::Owner::RunningGame(), [&] { ++done; });
    Step(30);
    // Read before the kill, as the position the piece must still have a second later.
    float x = T("Meat").position().x;
    h.Kill();
    Step(60);
    EXPECT_FLOAT_EQ(T("Meat").position().x, x);
    EXPECT_EQ(done, 0);
}

TEST_F(TweenTest, TweenGoesOnWhileItsObjectIsInactive) {
    PlayPiece();
    Tweens::Move(T("Meat"), {10, 0, 0}, 0.5f);
    // An inactive object gets no per-frame calls, so the tween must not depend on its object being
    // active.
    Get("Meat").SetActive(false);
    Step(30);
    EXPECT_EQ(T("Meat").position(), Vec3(10, 0, 0));
}

TEST_F(TweenTest, TweenWhoseObjectIsDestroyedStopsWithoutError) {
    PlayPiece();
    int done = 0;
    auto h = Tweens::Move(T("Meat"), {10, 0, 0}, 1).OnComplete(plat::Owner::RunningGame(), [&] { ++done; });
    Step(10);
    scene().Destroy(Get("Meat"));
    Step(1);  // the object is gone after this frame's step 9
    EXPECT_EQ(Find("Meat"), nullptr);
    // Runs past the tween's planned end, where a completion would have been called.
    Step(60);
    EXPECT_EQ(done, 0);
    EXPECT_FALSE(h.IsActive());
    h.Kill();  // a stale handle does nothing
    EXPECT_EQ(log().Count(plat::LogType::Exception), 0u);
}

TEST_F(TweenTest, NothingMovesAtTimeScaleZero) {
    PlayPiece();
    Tweens::Move(T("Meat"), {10, 0, 0}, 1);
    game().SetTimeScale(0);
    Step(1);  // this frame still runs at scale 1
    // Read only after the frame that still moved the piece, so that it holds the position at which
    // time stopped.
    float x = T("Meat").position().x;
    Step(120);
    EXPECT_FLOAT_EQ(T("Meat").position().x, x);
    game().SetTimeScale(1);
    // The change back also takes effect a frame late: the first of these frames stands still, and
    // the other 59 with the one before the stop make up the full second.
    Step(60);
    EXPECT_EQ(T("Meat").position(), Vec3(10, 0, 0));
}

TEST_F(TweenTest, BadValuesStartNothingAndZeroDurationEndsAtTheNextAdvance) {
    PlayPiece();
    // A target that is not a number is refused at the call: the handle that comes back is
    // inactive, a warning is logged and the piece does not move.
    auto bad = Tweens::Move(T("Meat"), {std::nanf(""), 0, 0}, 1);
    EXPECT_FALSE(bad.IsActive());
    EXPECT_TRUE(log().Contains(plat::LogType::Warning, "not a number"));
    int done = 0;
    // Even without a duration, the move and its completion come with the next advance of the
    // tweens, hence the step before the checks.
    Tweens::Move(T("Meat"), {3, 0, 0}, 0).OnComplete(plat::Owner::RunningGame(), [&] { ++done; });
    Step(1);
    EXPECT_EQ(T("Meat").position(), Vec3(3, 0, 0));
    EXPECT_EQ(done, 1);
}

}  // namespace
