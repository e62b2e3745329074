#pragma once
// The body sensor's contacts (ContactHub), a part of the body sensor: what the animal's body trigger
// meets and what follows. A prey touched during a swing is killed; a corpse starts a meal, whose circle
// fills until a piece is in the mouth; a danger takes a blow and starts the fight count; a vulture
// touched during a swing takes a killing blow; an enemy starts a fight with the body trigger off until
// it ends; the den hole takes the carried piece; water is drunk. Leaving a corpse empties the circle and
// leaving the den hides the seven-fold offers. The carried piece, the delivery and what only one animal
// does with a contact stay the body sensor's, reached through ContactHooks.
#include <string>

#include "platform/effects.h"
#include "platform/handle.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "platform/routine.h"
#include "platform/ui.h"
#include "player/player_second_sensor_traits.h"

class CamCam;
class MeatWallet;
class PlayerControllerCore;
class PreySensor;

// What the contacts hand back to the body sensor.
class ContactHooks {
public:
    // A piece is in the mouth.
    virtual bool CarriesMeat() const = 0;
    // The piece carried now, or the last one carried, is still there.
    virtual bool HoldsPiece() const = 0;
    // A meal of that kind ended with a bite left on the corpse: the sensor puts a piece into the mouth.
    // False when no piece could be made, which ends the meal empty-handed.
    virtual bool TakePiece(int kind, PreySensor& corpse) = 0;
    // The den hole was entered with a piece in the mouth.
    virtual void Deliver() = 0;
    // What one animal adds: water, a prop it may bite (true when taken), a danger's touch, a meal.
    virtual void WaterEntered(plat::Collider& water) = 0;
    virtual bool PropEntered(plat::Collider& other) = 0;
    virtual void DangerTouched() = 0;
    virtual void MealCompleted(int kind) = 0;

protected:
    ~ContactHooks() = default;
};

class ContactHub {
public:
    // `host` runs the hub's routines (the body sensor); `mouth` and `camCam` are the sensor's scene data.
    ContactHub(plat::Component& host, const SecondSensorTraits& traits, ContactHooks& hooks, MeatWallet& wallet,
               plat::Transform* const& mouth, CamCam* const& camCam);
    ContactHub(const ContactHub&) = delete;
    ContactHub& operator=(const ContactHub&) = delete;

    PlayerControllerCore* controller = nullptr;  // given at the sensor's creation
    plat::Collider* body = nullptr;              // the body trigger, given at the sensor's creation

    // The meal.
    bool isEating = false;
    float fillingAmount = 0;
    float fillingSpeed = 1;
    plat::GameObject* fillingCanvas = nullptr;
    plat::Image* fillingCircle = nullptr;

    // The fight count that switches the interstitial countdown on after a fight.
    float normalizedFightTime = 0;
    float timeToShowInterstitial;
    plat::GameObject* interTimer = nullptr;  // the interstitial countdown's object

    // Where a kill's hit effect plays (unless at the mouth) and the effect.
    plat::Transform* hitPlaceT = nullptr;
    plat::ParticleSystem* hitParticle = nullptr;

    // The body trigger's contacts.
    void Entered(plat::Collider& other);
    void Left(plat::Collider& other);

    // A meal from a corpse of the given kind; runs until a piece is in the mouth.
    plat::Routine Fill(int kind, plat::Handle<plat::Collider> corpse);
    // The fight count: started again by each contact, it switches the interstitial countdown on once
    // it runs its full length, unless the camera shows a fight then.
    plat::Routine FightCount();
    // The meal stops (a death): the circle empties and hides.
    void ResetEating();
    void SwitchInterTimerOn();

private:
    void Kill(plat::Collider& other);
    void StrikeVulture(plat::Collider& other);
    void HitFeedback(bool haptic);
    // Ends the meal; false when the corpse had no bite left or no piece was made.
    bool CompleteMeal(int kind, plat::Collider* corpse);

    plat::Component& host_;
    const SecondSensorTraits& traits_;
    ContactHooks& hooks_;
    MeatWallet& wallet_;
    plat::Transform* const& mouth_;
    CamCam* const& camCam_;
};
