// Searches by type read the scene's lists by type: after any sequence of changes they find what a scan
// of every object finds, in the same order (objects in creation order, each object's components in
// order), active and live ones only. Searches by name or path keep their answers, and searches by tag
// read the scene's lists by tag: after any sequence of changes they find what a scan finds.
#include <random>
#include <string>
#include <vector>

#include "tests/harness.h"

using plat::Component;
using plat::GameObject;
using plat::Scene;

namespace {

struct Marker : Component {};
struct Tracker : Marker {};  // found by searches for its base too
struct Counter : Component {
    int frames = 0;
    void Update() override { ++frames; }
};
// Makes a component of a searched type inside its creation call, and destroys one inside its destroy
// call: searches made from game code in the middle of changes see them.
struct Maker : Component {
    std::vector<size_t>* seen = nullptr;
    void Awake() override {
        gameObject().AddComponent<Tracker>();
        if (seen) seen->push_back(scene().FindObjectsOfType<Marker>().size());
    }
    void OnDestroy() override {
        if (auto* m = gameObject().GetComponent<Marker>()) scene().Destroy(*m);
        if (seen) seen->push_back(scene().FindObjectsOfType<Marker>().size());
    }
};

// The search as a scan of every object.
template <class T>
std::vector<T*> Scan(const Scene& s) {
    std::vector<T*> out;
    for (auto& o : s.objects())
        if (!o->destroyed() && o->activeInHierarchy())
            for (auto* t : o->GetComponents<T>()) out.push_back(t);
    return out;
}

// The search by name or path as a scan: the first live root of that name holding the rest of the path,
// else the first live object of that name holding it (or the first live object of a lone name).
GameObject* ScanByName(const Scene& s, const std::string& path) {
    const auto slash = path.find('/');
    const std::string head = path.substr(0, slash);
    const std::string rest = slash == std::string::npos ? "" : path.substr(slash + 1);
    for (auto& o : s.objects()) {
        if (o->destroyed() || o->name() != head) continue;
        if (slash == std::string::npos) return o.get();
        if (!o->parent())
            if (auto* r = o->FindChild(rest)) return r;
    }
    if (slash != std::string::npos)
        for (auto& o : s.objects())
            if (!o->destroyed() && o->name() == head)
                if (auto* r = o->FindChild(rest)) return r;
    return nullptr;
}

// Names objects are renamed to, so that paths collide and answers move between objects; tags given.
const char* const kNames[] = {"A", "B", "C"};
const char* const kTags[] = {"Untagged", "Meat", "Water"};

std::vector<GameObject*> ScanByTag(const Scene& s, const std::string& tag) {
    std::vector<GameObject*> out;
    for (auto& o : s.objects())
        if (!o->destroyed() && o->activeInHierarchy() && o->tag() == tag) out.push_back(o.get());
    return out;
}

class EngineSearchTest : public testkit::GameTest {
protected:
    void ExpectSameAsScan(const std::string& when) {
        SCOPED_TRACE(when);
        const Scene& s = scene();
        // Paths asked for every round (their kept answers must follow the changes), and the paths
        // of objects as they stand now.
        std::vector<std::string> paths = {"Start0", "Start3", "Made2", "Missing", "A/B", "B/C/A", "Start1/A"};
        for (const char* a : kNames) {
            paths.push_back(a);
            for (const char* b : kNames) paths.push_back(std::string(a) + "/" + b);
        }
        for (size_t i = 0; i < s.objects().size(); i += 3) paths.push_back(s.objects()[i]->Path());
        for (const auto& p : paths) EXPECT_EQ(s.Find(p), ScanByName(s, p)) << p;
        for (const char* tag : kTags) {
            const auto tagged = ScanByTag(s, tag);
            EXPECT_EQ(s.FindGameObjectsWithTag(tag), tagged) << tag;
            EXPECT_EQ(s.FindWithTag(tag), tagged.empty() ? nullptr : tagged.front()) << tag;
        }
        EXPECT_EQ(s.FindObjectsOfType<Marker>(), Scan<Marker>(s));
        EXPECT_EQ(s.FindObjectsOfType<Tracker>(), Scan<Tracker>(s));
        EXPECT_EQ(s.FindObjectsOfType<Counter>(), Scan<Counter>(s));
        const auto markers = Scan<Marker>(s);
        EXPECT_EQ(s.FindObjectOfType<Marker>(), markers.empty() ? nullptr : markers.front());
        const auto counters = Scan<Counter>(s);
        EXPECT_EQ(s.FindObjectOfType<Counter>(), counters.empty() ? nullptr : counters.front());
    }
};

TEST_F(EngineSearchTest, SearchesByTypeFindWhatAScanFindsAfterEveryKindOfChange) {
    Play([](Scene& s) {
        for (int i = 0; i < 6; ++i) {
            auto& o = s.CreateObject("Start" + std::to_string(i));
            if (i % 2)
                o.AddComponent<Marker>();
            else
                o.AddComponent<Tracker>();
            if (i % 3 == 0) o.AddComponent<Counter>();
        }
    });
    std::mt19937 rng(18);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    int made = 0;
    for (int round = 0; round < 1500; ++round) {
        Scene& s = scene();
        std::vector<GameObject*> objects;
        for (auto& o : s.objects())
            if (!o->destroyed()) objects.push_back(o.get());
        GameObject* o = objects.empty() ? nullptr
                                        : objects[static_cast<size_t>(pick(static_cast<int>(objects.size())))];
        std::string what;
        switch (pick(15)) {
            case 0:
            case 1: {
                auto& n = s.CreateObject("Made" + std::to_string(++made), pick(2) && o ? o : nullptr);
                if (pick(2)) n.AddComponent<Marker>();
                if (pick(2)) n.AddComponent<Tracker>();
                if (pick(3) == 0) n.AddComponent<Maker>();
                s.Spawn(n);
                what = "made " + n.name();
                break;
            }
            case 2:
                if (!o) break;
                if (pick(2))
                    o->AddComponent<Tracker>();
                else
                    o->AddComponent<Counter>();
                what = "added a component to " + o->name();
                break;
            case 3:
            case 4:
                if (!o) break;
                o->SetActive(!o->activeSelf());
                what = "switched " + o->name();
                break;
            case 5:
                if (!o || objects.size() < 2) break;
                o->transform().SetParent(pick(3) ? objects[static_cast<size_t>(pick(static_cast<int>(objects.size())))]
                                                 : nullptr);
                what = "reparented " + o->name();
                break;
            case 6:
                if (!o) break;
                s.Destroy(*o);
                what = "destroyed " + o->name();
                break;
            case 7:
                if (!o || o->components().empty()) break;
                s.Destroy(*o->components()[static_cast<size_t>(pick(static_cast<int>(o->components().size())))]);
                what = "destroyed a component of " + o->name();
                break;
            case 8:
                if (!o || !o->destroyed()) break;
                what = "nothing";
                break;
            case 9:
            case 10:
                if (!o) break;
                what = "renamed " + o->name();
                o->SetName(kNames[pick(3)]);
                break;
            case 11:
            case 12:
                if (!o) break;
                o->SetTag(kTags[pick(3)]);
                what = "tagged " + o->name() + " " + o->tag();
                break;
            default:
                Step();
                what = "stepped a frame";
                break;
        }
        ExpectSameAsScan("round " + std::to_string(round) + ": " + what);
        if (HasFailure()) return;
    }
}

TEST_F(EngineSearchTest, SearchesFromInsideCreationAndDestroyCallsSeeTheChangesMadeSoFar) {
    std::vector<size_t> seen;
    Play([&](Scene& s) {
        s.CreateObject("Plain").AddComponent<Marker>();
        s.CreateObject("Maker").AddComponent<Maker>().seen = &seen;
    });
    ASSERT_EQ(seen, (std::vector<size_t>{2}));  // the marker made in the creation call is found
    ExpectSameAsScan("after the load");
    scene().Destroy(Get("Maker"));
    ExpectSameAsScan("after the destroy call was asked for");
    Step();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1], 1u);  // the object going is no more found by its destroy call's search
    ExpectSameAsScan("after the frame");

    // A kept object moves into the next scene with its components, and is found there.
    ASSERT_NE(scene().Find("Plain"), nullptr);
    auto& kept = scene().CreateObject("Kept");
    kept.AddComponent<Counter>();
    kept.SetTag("Meat");
    scene().Spawn(kept);
    game().DontDestroyOnLoad(kept);
    Play([](Scene& s) { s.CreateObject("Next").AddComponent<Counter>(); });
    ASSERT_EQ(scene().FindObjectsOfType<Counter>().size(), 2u);
    EXPECT_EQ(scene().FindObjectsOfType<Counter>()[0]->gameObject().name(), "Kept");
    ExpectSameAsScan("after a load with a kept object");
    EXPECT_EQ(scene().Find("Kept"), &kept);
    EXPECT_EQ(scene().FindWithTag("Meat"), &kept);
    EXPECT_EQ(scene().Find("Plain"), nullptr);  // the last scene's, found there before the load
}

}  // namespace
