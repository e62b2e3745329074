#pragma once
// The herd-alarm triggers that every prey animal carries: a hunter's attack collider coming near
// makes the animal's whole herd run. The four species triggers count any collider whose tag contains
// attackerTag (the player's "PlayerAttacker" and the grown children's "ChildAttacker" both contain
// "Attacker"); the generic herd's trigger counts exactly those two tags.
#include <string>

#include "platform/object.h"

class ZebrasManager;
class OstrichesManager;
class BuffalosManager;
class DeersManager;
class PreysManager;

// What the four species triggers share: the tag test. Each names its herd manager and its alarm.
class HuntingSensor : public plat::Component {
public:
    std::string attackerTag = "Attacker";  // scene data

    void OnTriggerEnter(plat::Collider& other) override;

protected:
    virtual void Alarm(plat::Transform& attacker) = 0;
};

class HuntingSensorZebra : public HuntingSensor {
public:
    ZebrasManager* zebrasManager = nullptr;  // scene data
    plat::Collider* thisCollider = nullptr;  // scene data: the trigger itself
    void Start() override;

protected:
    void Alarm(plat::Transform& attacker) override;
};

class HuntingSensorOstrich : public HuntingSensor {
public:
    OstrichesManager* ostrichesManager = nullptr;

protected:
    void Alarm(plat::Transform& attacker) override;
};

class HuntingSensorBuffalo : public HuntingSensor {
public:
    BuffalosManager* buffalosManager = nullptr;

protected:
    void Alarm(plat::Transform& attacker) override;
};

class HuntingSensorDeer : public HuntingSensor {
public:
    DeersManager* deersManager = nullptr;

protected:
    void Alarm(plat::Transform& attacker) override;
};

class HuntingPreySensor : public plat::Component {
public:
    PreysManager* preysManager = nullptr;    // scene data
    plat::Collider* thisCollider = nullptr;  // scene data: the trigger itself

    void Start() override;
    void OnTriggerEnter(plat::Collider& other) override;
};
