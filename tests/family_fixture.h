#pragma once
// Plays the family in the animal scenes: the den's meat place and its stocks, the mate, breeding and
// the cubs, on saves seeded as a later run left them.
#include <array>
#include <ostream>
#include <string>

#include "family/child_controller.h"
#include "family/den_meat_stock.h"
#include "family/mother_controller.h"
#include "platform/physics.h"
#include "platform/resources.h"
#include "publisher/ads_manager.h"
#include "publisher/ambrel.h"
#include "player/player_second_sensor_core.h"
#include "scenes/family_rig.h"
#include "scenes/hunt_rig.h"
#include "tests/unlock_fixture.h"

namespace testkit {

// One of the nine den stocks: its scene, meat kind, key and feeding zone.
struct StockCase {
    const char* name;
    AnimalScene scene;
    int kind;
    const char* key;
    const char* zone;
};

inline const StockCase kStocks[] = {
    {"LionZebra", kLionScene, 0, "GrowMeatAmount", "ZebraGrowManager"},
    {"LionOstrich", kLionScene, 1, "ostrichGrowMeatAmount", "OstrichGrowManager"},
    {"LionBuffalo", kLionScene, 2, "buffaloGrowMeatAmount", "BuffaloGrowManager"},
    {"CrocZebra", kCrocScene, 0, "GrowMeatAmountCroc", "ZebraGrowManager"},
    {"CrocOstrich", kCrocScene, 1, "ostrichGrowMeatAmountCroc", "OstrichGrowManager"},
    {"CrocBuffalo", kCrocScene, 2, "buffaloGrowMeatAmountCroc", "BuffaloGrowManager"},
    {"BearType1", kBearScene, 0, "growMeatType1AmountBear", "MeatType1GrowManager"},
    {"BearType2", kBearScene, 1, "growMeatType2AmountBear", "SecondPreyGrowManager"},
    {"BearType3", kBearScene, 2, "growMeatType3AmountBear", "ThirdPreyGrowManager"},
};

inline void PrintTo(const StockCase& c, std::ostream* os) { *os << c.name; }

// The body sensor's count keys and the keys that mark a scene and its sensor as saved before.
inline const char* CountKey(const AnimalScene& s, int kind) {
    static const char* lion[] = {"MeatCountZebra", "MeatCountOstrich", "MeatCountBuffalo"};
    static const char* bear[] = {"meatCountType1Bear", "meatCountType2Bear", "meatCountType3Bear"};
    static const char* croc[] = {"MeatCountZebraCroc", "MeatCountOstrichCroc", "MeatCountBuffaloCroc"};
    const std::string a = s.animal;
    return (a == "Lion" ? lion : a == "Bear" ? bear : croc)[kind];
}

class FamilySceneTest : public UnlockSceneTest {
protected:
    // A later run's save: power, every map extension but the last (so all three stocks stand), the
    // sensor's counts and levels, and the given keys.
    Keys LaterRun(const AnimalScene& s, std::array<int, 3> counts, Keys more = {}) {
        const std::string a = s.animal;
        Keys k{{s.powerKey, 1000}, {s.extensionKey, 2}};
        for (int i = 0; i < 3; ++i) k.emplace_back(CountKey(s, i), counts[static_cast<size_t>(i)]);
        k.emplace_back(a == "Lion" ? "CapacityLevel" : a == "Bear" ? "capacityLevelBear" : "CapacityLevelCroc", 1);
        k.emplace_back(a == "Lion" ? "StrengthLevel" : a == "Bear" ? "strengthLevelBear" : "StrengthLevelCroc", 1);
        for (auto& kv : more) k.push_back(kv);
        return k;
    }
    // Starts the game with the publisher layer, so that rewarded ads pay; call before Open.
    void WithAds() {
        StartGame(Scenes());
        game().Get<plat::Resources>().AddFolder(std::string(VANTARO_SOURCE_DIR) + "/app/resources");
        Quorvel::InstallLoadHooks(game());
    }
    PlayerSecondSensorCore& Body() { return Get<PlayerSecondSensorCore>("PlayerAndCamera/Player/PlayerSecondSensor"); }
    // Opens the den's meat place as the first newborn's arrival would.
    void OpenMeatPlace() {
        Get<MeatPlaceManager>("MeatPlace").MeetPlaceGetsUnlocked();
        Step();
    }
    MeatCatcherCore& Catcher(const std::string& zone) { return Get<MeatCatcherCore>(zone + "/" + zone + "DropPoint"); }
    // Which display pieces of a stock are shown, as 0/1 from the first.
    std::string Shown(const std::string& zone) {
        std::string out;
        for (int i = 1; i <= scenes::kStockCapacity; ++i)
            out += Get(zone + "/" + zone + "Meat" + std::to_string(i)).activeSelf() ? '1' : '0';
        return out;
    }
    // Stands the player in a zone (or anywhere) and steps until the physics has seen it there.
    void StandIn(const std::string& zone) { PutPlayerAt(Get(zone).transform().position()); }
    // Moves the rig so that the player, wherever it has walked inside it, stands at the point.
    void PutPlayerAt(const plat::Vec3& at) {
        plat::Transform& rig = Get("PlayerAndCamera").transform();
        const plat::Vec3 offset = Get("PlayerAndCamera/Player").transform().position() - rig.position();
        WalkTo(at - offset);
    }
    int FlushedInt(const std::string& key) { return Flushed()->GetInt(key, -1); }
    // A piece of meat in the mouth, as a meal leaves it.
    plat::GameObject& CarryPiece(const std::string& name) {
        plat::GameObject& piece = scene().Instantiate(scenes::MeatTemplate(name));
        Body().PickUpTheMeat(&piece);
        return piece;
    }
};

}  // namespace testkit
