#pragma once
// What every unlock place component shares. The player's attack collider entering the locked place
// starts a payment in the game manager's ledger, shown by the player's body sensor; leaving stops it
// and stores what has been paid; the ledger opens the place (Open, which runs PlaceGetsUnlocked; the
// bear's StoneGetsUnlocked and its siblings are the same) when the last unit is paid, and the place's
// flag opens it, without sound or effects, at every later load. The upgrade stones, shrines, allies' stones, tribe
// houses and the crocodile's areas add what they show when open and what their opening does.
#include <string>
#include <vector>

#include "platform/null_safe.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "progression/game_manager_traits.h"

class GameManagerCore;
class UnlockPayer;

class UnlockPlaceCore : public plat::Component {
public:
    // The scene's table holds the place's name, flag and waits.
    explicit UnlockPlaceCore(const GameManagerTraits& scene);

    bool isUnlocked = false;
    plat::Transform* powerPlace = nullptr;  // where the payment's icons fly
    std::string placeName;                  // scene data in the lion and crocodile scenes
    UnlockPayer* playerSecondSensor = nullptr;
    GameManagerCore* gameManager = nullptr;

    void Awake() override;
    // Switched on again after it opened (a guide bringing a place that a save already opened): it
    // shows its open look once more and goes, as at load.
    void OnEnable() override;
    void Start() override;
    void OnTriggerEnter(plat::Collider& other) override;
    void OnTriggerExit(plat::Collider& other) override;

    // The place opens: its opening steps, the flag, the appear sound, its own object off.
    void PlaceGetsUnlocked();
    // What the ledger calls on the last unit: the opening, on the game manager when it must outlast
    // the place's own object.
    virtual void Open(GameManagerCore& manager) {
        (void)manager;
        PlaceGetsUnlocked();
    }

    // The place's index in the scene's table (its slot), or -1; looked up once.
    int Index() const;
    std::string FlagKey() const;

    const plat::MethodTable* Methods() const override { return &Table(); }
    static const plat::MethodTable& Table();

protected:
    // What the open place shows; at load it is all there is.
    virtual void OpenLook() = 0;
    // What opening it does, the open look included.
    virtual void OpeningSteps() { OpenLook(); }
    // Starts the payment into this place.
    void StartPayment();
    // The ledger that keeps the payment: the place's game manager's, else the sensor's.
    GameManagerCore* Ledger() const;
    // After a visit that left the place unpaid.
    virtual void LeftUnpaid() {}
    // When the flag has never been written.
    virtual void FlagMissing() {}

    void OpenSilently();

    const GameManagerTraits& scene_;

private:
    mutable int slot_ = -2;  // -2 until looked up
};

// Missions that opening a place advances. A mission counts as passed when the bar is already beyond
// it (or there is no bar); MissionNotPassed gives the bar otherwise.
class MissionLevel;
MissionLevel* MissionNotPassed(plat::Component* taskbar, int mission);
void AdvanceMission(plat::Component* taskbar, int mission);

// An open area: its content and open border on, the closed border off, and the given pieces put
// under the open border.
void ShowOpenArea(plat::GameObject* content, plat::GameObject* bound, plat::GameObject* boundNoAnim);
void PutUnder(const std::vector<plat::Transform*>& pieces, plat::GameObject* bound);

// The crocodile's and the bear's components name their sensor and game manager after their animal.
template <class Place>
class CrocNamed : public Place {
public:
    using Place::Place;
    UnlockPayer*& playerSecondSensorCroc = this->playerSecondSensor;
    GameManagerCore*& gameManagerCroc = this->gameManager;
};

template <class Place>
class BearNamed : public Place {
public:
    using Place::Place;
    UnlockPayer*& playerSecondSensorBear = this->playerSecondSensor;
    GameManagerCore*& gameManagerBear = this->gameManager;
};

// The crocodile's tribe house and areas close their own trigger when the player leaves them unpaid;
// the area gate in front opens it again.
class SelfClosingPlace : public UnlockPlaceCore {
public:
    using UnlockPlaceCore::UnlockPlaceCore;
    plat::Collider* thisCollider = nullptr;

    void Awake() override;

protected:
    void LeftUnpaid() override;
};
