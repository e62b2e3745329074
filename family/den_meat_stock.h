#pragma once
// The den's meat stocks. Each scene keeps three, one per meat kind, at the den's meat place: a feeding
// zone where the player stands to lay meat down (the grow-meat manager, which also shows the stack of
// display pieces) and a catcher at the zone's drop point that counts every piece flying into it, keeps
// the amount in the store and tells the cubs whether meat lies there. A stock is the part of the
// player's count of that kind laid down for the cubs, so it never holds more than the count.
//
// The nine zones and nine catchers are thin classes over one zone core and one catcher core; their
// kinds and keys stand side by side in den_meat_stock_traits.h.
#include <vector>

#include "family/den_meat_stock_traits.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "platform/ui.h"
#include "player/player_second_sensor_links.h"

class PlayerSecondSensorCore;

// The feeding zone of one stock.
class GrowMeatManagerCore : public plat::Component {
public:
    explicit GrowMeatManagerCore(const DenMeatStockTraits& traits) : traits(traits) {}

    const DenMeatStockTraits& traits;

    // Scene data.
    PlayerSecondSensorCore* playerSecondSensor = nullptr;
    plat::Transform* powerPlace = nullptr;  // the drop point; the catcher's trigger lies there
    std::vector<plat::GameObject*> meats;   // the display pieces, shown from the first upward
    // How many display pieces are shown; the position of the next one.
    int meatIndex = 0;

    void OnTriggerEnter(plat::Collider& other) override;
    void OnTriggerExit(plat::Collider& other) override;

    // The catcher's calls.
    void ActivateMeat();
    void DisableMeat();
    void SetMeatsOnLoad(int meatAmount);
    void SetMeatAgain(int meatAmount);
    // The most pieces the stock holds: one per display piece.
    int Capacity() const { return static_cast<int>(meats.size()); }

private:
    bool IsPlayer(const plat::Collider& other) const;
};

// The catcher of one stock.
class MeatCatcherCore : public plat::Component, public DenMeatStock {
public:
    explicit MeatCatcherCore(const DenMeatStockTraits& traits) : traits(traits) {}

    const DenMeatStockTraits& traits;

    int amount = 0;  // the pieces in the stock
    // Scene data.
    GrowMeatManagerCore* growMeatManager = nullptr;
    plat::Text* growMeatText = nullptr;

    void Awake() override;
    void OnTriggerEnter(plat::Collider& other) override;

    int GrowMeatStock() const override { return amount; }
    void ReduceGrowMeat() override;
    void SetGrowMeatAmount(int n) override;
    void SetGrowMeatAmountOnLoad();

private:
    int Capacity() const;
    void Show();
    void Save();
};

// ---- The lion's stocks ----

class ZebraGrowMeatManager : public GrowMeatManagerCore {
public:
    ZebraGrowMeatManager() : GrowMeatManagerCore(kZebraStock) {}
};
class OstrichGrowMeatManager : public GrowMeatManagerCore {
public:
    OstrichGrowMeatManager() : GrowMeatManagerCore(kOstrichStock) {}
};
class BuffaloGrowMeatManager : public GrowMeatManagerCore {
public:
    BuffaloGrowMeatManager() : GrowMeatManagerCore(kBuffaloStock) {}
};
class ZebraMeatCatcher : public MeatCatcherCore {
public:
    ZebraMeatCatcher() : MeatCatcherCore(kZebraStock) {}
    int& growMeatAmount = amount;
    GrowMeatManagerCore*& zebraGrowMeatManager = growMeatManager;
};
class OstrichMeatCatcher : public MeatCatcherCore {
public:
    OstrichMeatCatcher() : MeatCatcherCore(kOstrichStock) {}
    int& ostrichGrowMeatAmount = amount;
    GrowMeatManagerCore*& ostrichGrowMeatManager = growMeatManager;
};
class BuffaloMeatCatcher : public MeatCatcherCore {
public:
    BuffaloMeatCatcher() : MeatCatcherCore(kBuffaloStock) {}
    int& buffaloGrowMeatAmount = amount;
    GrowMeatManagerCore*& buffaloGrowMeatManager = growMeatManager;
};

// ---- The crocodile's stocks ----

class CrocGrowMeatManagerCore : public GrowMeatManagerCore {
public:
    using GrowMeatManagerCore::GrowMeatManagerCore;
    PlayerSecondSensorCore*& playerSecondSensorCroc = playerSecondSensor;
};
class ZebraGrowMeatManagerCroc : public CrocGrowMeatManagerCore {
public:
    ZebraGrowMeatManagerCroc() : CrocGrowMeatManagerCore(kZebraStockCroc) {}
};
class OstrichGrowMeatManagerCroc : public CrocGrowMeatManagerCore {
public:
    OstrichGrowMeatManagerCroc() : CrocGrowMeatManagerCore(kOstrichStockCroc) {}
};
class BuffaloGrowMeatManagerCroc : public CrocGrowMeatManagerCore {
public:
    BuffaloGrowMeatManagerCroc() : CrocGrowMeatManagerCore(kBuffaloStockCroc) {}
};
class ZebraMeatCatcherCroc : public MeatCatcherCore {
public:
    ZebraMeatCatcherCroc() : MeatCatcherCore(kZebraStockCroc) {}
    int& growMeatAmountCroc = amount;
    GrowMeatManagerCore*& zebraGrowMeatManagerCroc = growMeatManager;
};
class OstrichMeatCatcherCroc : public MeatCatcherCore {
public:
    OstrichMeatCatcherCroc() : MeatCatcherCore(kOstrichStockCroc) {}
    int& ostrichGrowMeatAmountCroc = amount;
    GrowMeatManagerCore*& ostrichGrowMeatManagerCroc = growMeatManager;
};
class BuffaloMeatCatcherCroc : public MeatCatcherCore {
public:
    BuffaloMeatCatcherCroc() : MeatCatcherCore(kBuffaloStockCroc) {}
    int& buffaloGrowMeatAmountCroc = amount;
    GrowMeatManagerCore*& buffaloGrowMeatManagerCroc = growMeatManager;
};

// ---- The bear's stocks: fish, then two kinds of meat ----

class BearGrowMeatManagerCore : public GrowMeatManagerCore {
public:
    using GrowMeatManagerCore::GrowMeatManagerCore;
    PlayerSecondSensorCore*& playerSecondSensorBear = playerSecondSensor;
};
class MeatType1ManagerBear : public BearGrowMeatManagerCore {
public:
    MeatType1ManagerBear() : BearGrowMeatManagerCore(kMeatType1StockBear) {}
};
class MeatType2ManagerBear : public BearGrowMeatManagerCore {
public:
    MeatType2ManagerBear() : BearGrowMeatManagerCore(kMeatType2StockBear) {}
};
class MeatType3ManagerBear : public BearGrowMeatManagerCore {
public:
    MeatType3ManagerBear() : BearGrowMeatManagerCore(kMeatType3StockBear) {}
};
class MeatType1CatcherBear : public MeatCatcherCore {
public:
    MeatType1CatcherBear() : MeatCatcherCore(kMeatType1StockBear) {}
    int& growMeatType1AmountBear = amount;
    GrowMeatManagerCore*& meatType1ManagerBear = growMeatManager;
};
class MeatType2CatcherBear : public MeatCatcherCore {
public:
    MeatType2CatcherBear() : MeatCatcherCore(kMeatType2StockBear) {}
    int& growMeatType2AmountBear = amount;
    GrowMeatManagerCore*& meatType2ManagerBear = growMeatManager;
};
class MeatType3CatcherBear : public MeatCatcherCore {
public:
    MeatType3CatcherBear() : MeatCatcherCore(kMeatType3StockBear) {}
    int& growMeatType3AmountBear = amount;
    GrowMeatManagerCore*& meatType3ManagerBear = growMeatManager;
};

// The den's meat place: a see-through look until the family needs it, then the built place with its
// three feeding zones. The game managers remember whether it is open.
class MeatPlaceManager : public plat::Component {
public:
    plat::GameObject* unlockParticle = nullptr;
    plat::GameObject* realModel = nullptr;
    plat::GameObject* transModel = nullptr;
    plat::GameObject* growMeatManager = nullptr;  // holds the three feeding zones

    void MeetPlaceGetsUnlocked();
};

// A decorative piece of meat that flies once to its target, then goes back and switches itself off.
class RandomMeat : public plat::Component {
public:
    plat::Transform* target = nullptr;
    float speed = 1;
    plat::Vec3 firstPlace{0, 0, 0};

    void Start() override;
    void Update() override;
};
