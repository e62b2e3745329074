// The autopilot's finger on a small hunting ground: what it walks to when nothing else calls.
#include <gtest/gtest.h>

#include "app/autopilot.h"
#include "app/scene_view.h"
#include "tests/hunt_fixture.h"

namespace hunttest {
namespace {

class AutopilotTest : public HuntTest {
protected:
    // A piece lying loose on the ground, as a danger drops it.
    static plat::GameObject& LoosePiece(plat::Scene& s, const std::string& name, const Vec3& at) {
        auto& o = s.CreateObject(name);
        o.AddComponent<plat::BoxCollider>().SetSize(Vec3(0.5f));
        scenes::LayLooseMeat(o, at);
        return o;
    }
    // Plays frames with the autopilot's finger until `done` or the seconds run out.
    bool PlayUntil(const std::function<bool()>& done, double seconds) {
        app::SceneView view(game());
        app::Autopilot pilot(game(), view);
        for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
            pilot.BeforeFrame();
            Step(1);
            if (done()) return true;
        }
        return false;
    }
};

TEST_F(AutopilotTest, WalksToMeatLyingOnTheGroundAndCarriesItHome) {
    Build(Animal::Bear, [&](plat::Scene& s) { LoosePiece(s, "Dropped", Vec3(-6, 0, 6)); });
    ASSERT_TRUE(PlayUntil([&] { return sensor().hasMeat; }, 20));
    EXPECT_EQ(sensor().meatIns.get(), &Get("Dropped"));
    // With the piece in its mouth it heads for the den.
    const float before = plat::Distance(player().position(), Hole());
    PlayUntil([] { return false; }, 1);
    EXPECT_LT(plat::Distance(player().position(), Hole()), before);
}

TEST_F(AutopilotTest, LeavesMeatThatHangsFromACarrier) {
    Build(Animal::Bear, [&](plat::Scene& s) {
        auto& beak = s.CreateObject("Beak");
        beak.transform().SetPosition(Vec3(-6, 0, 6));
        auto& piece = LoosePiece(s, "Carried", Vec3(-6, 0, 6));
        piece.transform().SetParent(&beak, true);
    });
    const Vec3 start = player().position();
    PlayUntil([] { return false; }, 3);
    EXPECT_FALSE(sensor().hasMeat);
    EXPECT_LT(plat::Distance(player().position(), start), 1.0f);
}

}  // namespace
}  // namespace hunttest
