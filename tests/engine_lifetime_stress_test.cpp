// Lifetime under load: a scene of many objects whose disable and destroy calls make loot and
// effects, start routines and post calls, while objects are destroyed, kept, reparented, switched
// and reached through handles and the scene is loaded again; a seeded run, twice, to the same account.
// And the game's own round trip through the crocodile's portal, a hundred times, with a kept object
// that follows the player from scene to scene.
#include <random>
#include <string>
#include <vector>

#include "platform/physics.h"
#include "platform/services.h"
#include "player/player_controller_core.h"
#include "scenes/registry.h"
#include "tests/harness.h"

using namespace testkit;
using plat::GameObject;
using plat::Scene;

namespace {

class Churner;

// What the run shares across its scenes: the seeded choices, the handles it holds, and the account.
struct Churn {
    std::mt19937 rng;
    std::vector<plat::Handle<GameObject>> objects;
    long calls = 0, loot = 0, routineSteps = 0, posted = 0, pings = 0, contacts = 0;

    explicit Churn(uint32_t seed) : rng(seed) {}
    int Roll(int n) { return static_cast<int>(rng() % static_cast<uint32_t>(n)); }
    bool Chance(int percent) { return Roll(100) < percent; }
    // A handle from the ones held: often empty or destroyed, which is the point.
    plat::Handle<GameObject> Any() {
        if (objects.empty()) return {};
        return objects[static_cast<size_t>(Roll(static_cast<int>(objects.size())))];
    }
    void Hold(GameObject& o) {
        if (objects.size() < 400)
            objects.emplace_back(&o);
        else
            objects[static_cast<size_t>(Roll(400))] = plat::Handle<GameObject>(&o);
    }
    GameObject& Make(Scene& s, const std::string& name, GameObject* parent);
    void Act(Churner& self, const char* where);
};

class Churner : public plat::Component {
public:
    Churn* churn = nullptr;
    void Update() override {
        ++churn->calls;
        if (churn->Chance(3)) churn->Act(*this, "Update");
    }
    void OnDisable() override {
        ++churn->calls;
        if (churn->Chance(30)) churn->Act(*this, "OnDisable");
    }
    void OnDestroy() override {
        ++churn->calls;
        if (churn->Chance(50)) churn->Act(*this, "OnDestroy");
    }
    void OnTriggerEnter(plat::Collider& other) override {
        ++churn->contacts;
        if (churn->Chance(10))
            scene().Destroy(other.gameObject());
        else if (churn->Chance(5))
            gameObject().SetActive(false);
    }
    void Ping() { ++churn->pings; }
    plat::Routine Work(plat::Handle<GameObject> watched, int steps) {
        auto settled = [this, watched] { return !watched || churn->Chance(50); };
        for (int i = 0; i < steps; ++i) {
            ++churn->routineSteps;
            if (i % 3 == 0)
                co_await plat::WaitSeconds(0.05);
            else if (i % 3 == 1)
                co_await plat::WaitUntil(settled);
            else
                co_await plat::WaitFrame{};
            if (watched && churn->Chance(5)) watched->SetActive(!watched->activeSelf());
        }
    }
    static const plat::MethodTable& Table() {
        static const plat::MethodTable t = plat::MethodTable().Add("Ping", &Churner::Ping);
        return t;
    }
    const plat::MethodTable* Methods() const override { return &Table(); }
};

GameObject& Churn::Make(Scene& s, const std::string& name, GameObject* parent) {
    auto& o = s.CreateObject(name, parent);
    o.transform().SetPosition(plat::Vec3(static_cast<float>(Roll(8)), 0, static_cast<float>(Roll(8))));
    o.AddComponent<Churner>().churn = this;
    if (Chance(40)) {
        o.AddComponent<plat::SphereCollider>().SetTrigger(true);
        o.AddComponent<plat::Rigidbody>().SetKinematic(true);
    }
    Hold(o);
    return o;
}

// One random act of game code, from inside a call or between frames.
void Churn::Act(Churner& self, const char* where) {
    Scene& s = self.scene();
    plat::Handle<GameObject> target = Any();
    switch (Roll(10)) {
        case 0: {  // loot and an effect where the object was
            ++loot;
            auto& drop = Make(s, std::string("Loot from ") + where, nullptr);
            s.Spawn(drop);
            if (Chance(50)) Make(s, "Effect", &self.gameObject());
            break;
        }
        case 1: self.StartRoutine(self.Work(target, 1 + Roll(6))); break;
        case 2:
            if (target && target->GetComponent<Churner>())
                target->GetComponent<Churner>()->StartRoutine(self.Work(self.gameObject(), 1 + Roll(6)));
            break;
        case 3: self.game().Post(&self, [this] { ++posted; }); break;
        case 4: self.Invoke("Ping", Roll(3) * 0.05); break;
        case 5:
            if (target) s.Destroy(*target);
            break;
        case 6:
            if (target) target->transform().SetParent(Chance(30) ? nullptr : &self.gameObject());
            break;
        case 7:
            if (target) target->SetActive(!target->activeSelf());
            break;
        case 8:
            if (target) {
                if (Chance(50))
                    self.game().DontDestroyOnLoad(*target);
                else if (auto* c = target->GetComponent<Churner>())
                    s.Destroy(*c);
            }
            break;
        case 9:
            target->SetName("reached");  // through a handle that may be empty: one warning, no harm
            if (Chance(50)) target->AddComponent<Churner>().churn = this;
            break;
    }
}

class LifetimeStress : public GameTest {
protected:
    std::string RunChurn(uint32_t seed);
};

// Runs the churn for some thousands of frames with a load every few hundred and returns its account.
std::string LifetimeStress::RunChurn(uint32_t seed) {
    LifetimeStress& t = *this;
    Churn churn(seed);
    auto build = [&churn](Scene& s) {
        std::vector<GameObject*> made;
        for (int i = 0; i < 60; ++i) {
            GameObject* parent = made.empty() || churn.Chance(50)
                                     ? nullptr
                                     : made[static_cast<size_t>(churn.Roll(static_cast<int>(made.size())))];
            made.push_back(&churn.Make(s, "Thing" + std::to_string(i), parent));
            if (churn.Chance(10)) made.back()->SetActive(false);
        }
    };
    plat::SceneRegistry registry;
    registry.Register(1, "one", build);
    registry.Register(2, "two", build);
    t.StartGame(std::move(registry));
    t.game().LoadFirstScene(1);
    std::string account;
    for (int frame = 1; frame <= 3000; ++frame) {
        if (frame % 250 == 0) t.game().LoadScene(frame % 500 == 0 ? 1 : 2);
        for (int i = 0; i < 3; ++i) {
            auto target = churn.Any();
            if (!target || target->destroyed()) continue;
            if (auto* c = target->GetComponent<Churner>(); c && !c->destroyed())
                t.game().Guard("between frames", [&] { churn.Act(*c, "between"); });
        }
        t.Step();
        if (frame % 100 == 0)
            account += std::to_string(t.scene().objects().size()) + ":" + std::to_string(churn.calls) + ":" +
                       std::to_string(churn.routineSteps) + ":" + std::to_string(churn.posted) + ":" +
                       std::to_string(churn.pings) + ":" + std::to_string(churn.contacts) + ":" +
                       std::to_string(t.log().Count(plat::LogType::Warning)) + " ";
    }
    EXPECT_EQ(t.log().Count(plat::LogType::Exception), 0u);
    EXPECT_GT(churn.loot, 0);
    EXPECT_GT(churn.contacts, 0);
    t.EndGame();
    return account;
}

TEST_F(LifetimeStress, ASeededChurnOfMakingDestroyingKeepingAndLoadingRunsCleanAndTwiceTheSame) {
    const std::string first = RunChurn(20261226);
    const std::string second = RunChurn(20261226);
    EXPECT_EQ(first, second);
    EXPECT_FALSE(first.empty());
}

// Kept across every load; follows the scene's player through handles, as kept game code must.
class Follower : public plat::Component {
public:
    plat::Handle<PlayerControllerCore> player;
    int emptyAfterLoad = 0, frames = 0;
    void Update() override {
        ++frames;
        if (!player) {
            if (player.WasSet()) ++emptyAfterLoad;  // its reference into the old scene reads empty
            player = scene().FindObjectOfType<PlayerControllerCore>();
        }
        if (player) transform().SetPosition(player->transform().position());
    }
};

TEST_F(LifetimeStress, TheCrocodileGoesThroughThePortalAndBackAHundredTimesWithAKeptFollower) {
    StartGame(scenes::GameScenes());
    ASSERT_TRUE(game().LoadFirstScene(scenes::kCrocSceneIndex));
    auto& keeper = scene().CreateObject("Follower");
    auto& follower = keeper.AddComponent<Follower>();
    scene().Spawn(keeper);
    game().DontDestroyOnLoad(keeper);
    Step();
    for (int trip = 0; trip < 100; ++trip) {
        Get("HUD/PortalPanel").SetActive(true);
        ASSERT_TRUE(ClickButton("HUD/PortalPanel/TravelButton")) << trip;
        Step();
        ASSERT_EQ(game().sceneIndex(), scenes::kCrocSubSceneIndex) << trip;
        Step(3);
        Get("HUD/BackPanel").SetActive(true);
        ASSERT_TRUE(ClickButton("HUD/BackPanel/TravelButton")) << trip;
        Step();
        ASSERT_EQ(game().sceneIndex(), scenes::kCrocSceneIndex) << trip;
        Step(3);
    }
    EXPECT_EQ(scene().FindObjectOfType<Follower>(), &follower);
    EXPECT_EQ(follower.emptyAfterLoad, 200);
    EXPECT_GT(follower.frames, 800);
    EXPECT_EQ(log().Count(plat::LogType::Exception), 0u);
}

}  // namespace
