// The bear's fish strike and its standing pose at a beehive.
#include "player/player_controller_bear.h"

#include "player/player_second_sensor_core.h"

// Opens a strike: isAttacking stays set and the catcher collider stays off until
// EnableFishCatcherCollider turns both back, a call that GrabFish schedules.
void PlayerControllerBear::AttackFish() {
    isAttacking = true;
    if (animator) animator->SetTrigger("AttackFish");
    if (fishCatcherCollider) fishCatcherCollider->SetEnabled(false);
}

void PlayerControllerBear::GrabFish() {
    // The handle is read once, and everything done to the fish depends on it; with no target only
    // the delayed call at the end still happens.
    if (plat::GameObject* fish = targetFish.get()) {
        fish->SetTag("Meat");
        fish->SendMessage("FishIsGrabbed");
        if (fishPlace) {
            fish->transform().SetParent(&fishPlace->gameObject(), true);
            // Written after the parenting, so the fish ends up exactly at fishPlace's position and
            // rotation.
            fish->transform().SetPositionAndRotation(fishPlace->position(), fishPlace->rotation());
        }
        if (attackFishParticle && fishPlace) {
            const plat::Vec3 at = fishPlace->position();
            // One of two fixed heights, chosen by the bear's own height: at y = -0.5 the splash
            // plays at -1, at y = 0 or above it plays at 2.3. Only x and z follow fishPlace.
            const float splashHeight = transform().position().y < 0 ? -1.0f : 2.3f;
            attackFishParticle->transform().SetPosition(plat::Vec3(at.x, splashHeight, at.z));
            attackFishParticle->Play();
        }
        if (playerSecondSensor) playerSecondSensor->SetMeatInsForFish(fish);
    }
    // Outside the fish check, so a grab that finds no fish still ends the strike.
    Invoke(kEnableFishCatcherCollider, 1);
}

void PlayerControllerBear::EnableFishCatcherCollider() {
    isAttacking = false;
    if (fishCatcherCollider) fishCatcherCollider->SetEnabled(true);
}

void PlayerControllerBear::SetTargetFish(plat::Transform* fish) { targetFish = fish ? &fish->gameObject() : nullptr; }

void PlayerControllerBear::EatingHoneyState(bool state) {
    IsStanding = state;
    if (animator) animator->SetBool("IsStanding", state);
}

const plat::MethodTable* PlayerControllerBear::Methods() const {
    static const plat::MethodTable table = [] {
        using P = PlayerControllerBear;
        plat::MethodTable t(&PlayerControllerCore::Table());
        t.Add("AttackFish", &P::AttackFish)
            .Add("GrabFish", &P::GrabFish)
            .Add(kEnableFishCatcherCollider, &P::EnableFishCatcherCollider)
            .Add("EatingHoneyState", &P::EatingHoneyState);
        return t;
    }();
    return &table;
}
