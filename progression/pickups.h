#pragma once
// Pickups that, once switched on, fly to a counter or a card slot and pay on arrival, then switch
// themselves off ready for the next time: the gem of each scene and the crocodile's card pickup wait
// 2 s at their start point first; the crocodile's power sparks and the experience sparks of the
// crocodile and the lion fly from the first frame.
#include "platform/animator.h"
#include "platform/object.h"
#include "platform/routine.h"

class GameManagerCore;
class GameManagerWithProfile;
class GameManagerCroc;

// The gem and the card pickup.
class WaitingPickup : public plat::Component {
public:
    plat::Vec3 firstPos{0};
    plat::Vec3 firstScale{1};
    plat::Transform* target = nullptr;
    bool moving = false;
    plat::Animator* animator = nullptr;

    void Awake() override;
    void OnEnable() override;
    void Update() override;

protected:
    struct Flight {
        float arrival;  // arrived when closer than this
        bool eases;     // the gem eases toward its target; the card goes straight
        float speed;    // units per second of the straight flight
    };
    explicit WaitingPickup(const Flight& flight) : flight_(flight) {}
    virtual void Pay() = 0;

private:
    plat::Routine Fly();
    const Flight flight_;
};

// The gem: one more gem in the scene's counter.
class GemPickup : public WaitingPickup {
public:
    GameManagerCore* gameManager = nullptr;

protected:
    GemPickup() : WaitingPickup({50, true, 0}) {}
    void Pay() override;
};

class GemController : public GemPickup {};

class GemControllerBear : public GemPickup {
public:
    GameManagerCore*& gameManagerBear = gameManager;
};

class GemControllerCroc : public GemPickup {
public:
    GameManagerCore*& gameManagerCroc = gameManager;
};

// The crocodile's card pickup: the card of its index (0 Spike, 1 Tail, 2 Rage) is shown and kept.
class AchieveAnObject : public WaitingPickup {
public:
    AchieveAnObject() : WaitingPickup({10, false, 1200}) {}
    int index = 0;
    GameManagerCroc* gameManagerCroc = nullptr;

protected:
    void Pay() override;
};

// A spark flying straight to its counter at its speed from the first frame.
class SparkPickup : public plat::Component {
public:
    static constexpr float kArrival = 1;

    plat::Transform* target = nullptr;
    float speed = 0;
    plat::Vec3 firstPlace{0};

    void Start() override;
    void Update() override;

protected:
    virtual void Pay() = 0;
};

// One unit of power, unsaved until the manager next saves it.
class RandomPower : public SparkPickup {
public:
    GameManagerCore* gameManagerCroc = nullptr;

protected:
    void Pay() override;
};

// Five experience points.
class ExperienceSpark : public SparkPickup {
protected:
    virtual GameManagerWithProfile* Manager() const = 0;
    void Pay() override;
};

class RandomXp : public ExperienceSpark {
public:
    GameManagerWithProfile* gameManagerCroc = nullptr;

protected:
    GameManagerWithProfile* Manager() const override { return gameManagerCroc; }
};

class RandomXpLion : public ExperienceSpark {
public:
    GameManagerWithProfile* gameManager = nullptr;

protected:
    GameManagerWithProfile* Manager() const override { return gameManager; }
};
