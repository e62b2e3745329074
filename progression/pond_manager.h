#pragma once
// The lion's pond: an unlock place (slot 3). While locked its model lies lowered in the ground and its
// water is off; once paid, a fountain plays, the pond rises out of the ground and its water comes on.
// Its water collider's object name holds "Pond", which makes drinking there twice as fast.
#include "platform/effects.h"
#include "platform/physics.h"
#include "platform/routine.h"
#include "progression/unlock_place.h"

class PondManager : public UnlockPlaceCore {
public:
    PondManager() : UnlockPlaceCore(kLionManager) {}

    // Scene data.
    plat::GameObject* fillingCanvas = nullptr;  // the payment display, hidden once paid
    plat::Transform* pondModel = nullptr;       // lowered into the ground while locked
    plat::ParticleSystem* fountainParticle = nullptr;
    plat::Collider* waterCollider = nullptr;  // off while locked

    const plat::WaitSeconds oneSecondDelay{1};
    const plat::WaitSeconds fiveSecondDelay{5};
    plat::Collider* thisCollider = nullptr;

    // The rise of the model.
    static constexpr float kRiseSeconds = 4.0f;

    void Awake() override;

    // The opening, run by the game manager when the last unit is paid: it outlasts the zone.
    plat::Routine PlaceGetsUnlocked();
    void Open(GameManagerCore& manager) override;

    const plat::MethodTable* Methods() const override;

protected:
    void OpenLook() override;
};
