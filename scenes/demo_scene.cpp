// A small scene of the engine's own: a spawner that sends up fireflies on a delayed call, each
// firefly climbing in a routine and going out after a while.
#include "platform/report.h"
#include "platform/store.h"
#include "scenes/registry.h"

namespace scenes {
namespace {

// The whole life of a firefly is one routine: Start hands Climb to the runner, and Climb ends by
// destroying the object it runs on.
class Firefly : public plat::Component {
public:
    float climbSpeed = 1.5f;
    float lifetime = 3.f;

    void Start() override { StartRoutine(Climb()); }

    plat::Routine Climb() {
        float elapsed = 0;
        // Step and clock both use the frame's deltaTime, so the climb does not depend on the frame
        // rate: 1.5 units a second for 3 seconds gives about 4.5, which the cast below reports as
        // 4.
        while (elapsed < lifetime) {
            transform().Translate(plat::Vec3(0, climbSpeed * static_cast<float>(time().deltaTime), 0));
            elapsed += static_cast<float>(time().deltaTime);
            co_await plat::WaitFrame{};
        }
        plat::ReportEvent(game(), "a firefly went out at height " +
                                      std::to_string(static_cast<int>(transform().position().y)));
        Destroy(gameObject());
    }
};

class FireflySpawner : public plat::Component {
public:
    plat::Template firefly;
    float interval = 2.f;

    // The count carries on from the stored number, so a later run does not start again at firefly
    // 1.
    void Awake() override { spawned = store().GetInt("demoFirefliesSpawned"); }
    void Start() override { Invoke("SpawnOne", interval); }

    void SpawnOne() {
        float x = random().Range(-5.f, 5.f);
        scene().Instantiate(firefly, plat::Vec3(x, 0, 0), plat::Identity());
        ++spawned;
        store().SetInt("demoFirefliesSpawned", spawned);
        store().Flush();
        plat::ReportEvent(game(), "firefly " + std::to_string(spawned) + " rose");
        // Each spawn books the next one; without this line the chain would stop after the first
        // firefly.
        Invoke("SpawnOne", interval);
    }

    void Update() override {
        auto& report = game().Get<plat::Report>();
        report.Set("fireflies", std::to_string(scene().FindObjectsOfType<Firefly>().size()));
        report.Set("spawned", std::to_string(spawned));
    }

    // The delayed call names its method by a string, so the name here must match the one given to
    // Invoke.
    static const plat::MethodTable& Table() {
        static const plat::MethodTable table = plat::MethodTable().Add("SpawnOne", &FireflySpawner::SpawnOne);
        return table;
    }
    const plat::MethodTable* Methods() const override { return &Table(); }

    int spawned = 0;
};

}  // namespace

void BuildDemoScene(plat::Scene& scene) {
    plat::Template firefly{"Firefly", [](plat::Scene& s) -> plat::GameObject& {
                               auto& o = s.CreateObject("Firefly");
                               o.AddComponent<Firefly>();
                               return o;
                           }};
    auto& spawner = scene.CreateObject("Spawner");
    spawner.AddComponent<FireflySpawner>().firefly = firefly;
}

}  // namespace scenes
