// The body sensor's contacts: kills, meals, dangers, vultures, enemies, the den hole and water.
#include "player/contact_hub.h"

#include "family/prey_sensor.h"
#include "platform/game.h"
#include "platform/null_safe.h"
#include "platform/scene.h"
#include "player/cam_cam.h"
#include "player/meat_wallet.h"
#include "player/player_combat_targets.h"
#include "player/player_controller_core.h"

using plat::SetActive;

ContactHub::ContactHub(plat::Component& host, const SecondSensorTraits& traits, ContactHooks& hooks, MeatWallet& wallet,
                       plat::Transform* const& mouth, CamCam* const& camCam)
    : timeToShowInterstitial(traits.timeToShowInterstitial),
      host_(host),
      traits_(traits),
      hooks_(hooks),
      wallet_(wallet),
      mouth_(mouth),
      camCam_(camCam) {}

// ---- Contacts ----

void ContactHub::Entered(plat::Collider& other) {
    plat::GameObject& o = other.gameObject();
    PlayerControllerCore* pc = controller;

    // Prey and corpses. A prey touched outside a swing is left alone.
    if (o.CompareTag("PreySensor")) {
        if (pc && pc->canHit) Kill(other);
    } else {
        for (int k = 0; k < 3; ++k) {
            if (!o.CompareTag(traits_.kinds[k].corpseTag)) continue;
            host_.StartRoutine(Fill(k, &other));
            SwitchInterTimerOn();
            break;
        }
    }

    // Dangers and vultures.
    if (o.CompareTag("DangerSensor")) {
        if (pc) host_.StartRoutine(pc->HitTheDanger(&o.transform()));
        host_.StartRoutine(FightCount());
        hooks_.DangerTouched();
    } else if (o.CompareTag("Vulture")) {
        if (pc && pc->canHit) StrikeVulture(other);
    }

    // Enemies: the fight's blows come from its animation; the body trigger waits till it ends.
    if (o.CompareTag("Enemy")) {
        if (body) body->SetEnabled(false);
        if (pc) pc->SetEnemyTarget(&o.transform());
    } else {
        hooks_.PropEntered(other);
    }

    if (o.CompareTag("Hole") && hooks_.CarriesMeat()) hooks_.Deliver();

    if (o.CompareTag("Water")) hooks_.WaterEntered(other);
}

void ContactHub::Left(plat::Collider& other) {
    plat::GameObject& o = other.gameObject();
    for (const MeatKindTraits& kind : traits_.kinds) {
        if (!o.CompareTag(kind.corpseTag)) continue;
        // The meal goes on; the circle starts again from empty at its next step.
        fillingAmount = 0;
        SetActive(fillingCanvas, false);
        break;
    }
    if (o.CompareTag("Hole") && (!traits_.leavingHoleNeedsPiece || hooks_.HoldsPiece())) {
        for (plat::GameObject* offer : wallet_.multipleMeatCons) SetActive(offer, false);
        SwitchInterTimerOn();
    }
}

void ContactHub::Kill(plat::Collider& other) {
    // One swing kills one prey at most.
    controller->canHit = false;
    if (auto* prey = other.gameObject().GetComponent<PreySensor>()) prey->MakePreyDeadd(&host_.transform());
    // The corpse switches its hit box on again once it has settled; a meal starts from that contact.
    other.SetEnabled(false);
    HitFeedback(true);
}

void ContactHub::StrikeVulture(plat::Collider& other) {
    controller->canHit = false;
    controller->MakeAttack1Sound();
    if (auto* vulture = other.gameObject().GetComponent<VultureHealth>())
        vulture->DangerTakesDamage(&host_.transform(), 1000);
    other.SetEnabled(false);
    HitFeedback(false);
    SwitchInterTimerOn();
}

void ContactHub::HitFeedback(bool haptic) {
    plat::Transform* place = traits_.hitAtMouth ? mouth_ : hitPlaceT;
    if (hitParticle) {
        if (place) hitParticle->transform().SetPosition(place->position());
        hitParticle->Play();
    }
    if (plat::GameObject* cam = host_.scene().MainCamera())
        if (auto* shake = cam->GetComponent<plat::CameraShake>()) shake->AddStress(0.7f);
    if (haptic) host_.game().Get<plat::Haptics>().MediumImpact();
}

// ---- Meals ----

plat::Routine ContactHub::Fill(int kind, plat::Handle<plat::Collider> corpse) {
    while (!hooks_.CarriesMeat()) {
        isEating = true;
        if (controller) controller->GrabMeat();
        SetActive(fillingCanvas, true);
        fillingAmount += fillingSpeed * static_cast<float>(host_.time().deltaTime);
        plat::SetFill(fillingCircle, fillingAmount);
        if (fillingAmount > 0.99f && !CompleteMeal(kind, corpse.get())) co_return;
        co_await plat::WaitFrame{};
    }
}

bool ContactHub::CompleteMeal(int kind, plat::Collider* corpse) {
    PreySensor* prey = corpse ? corpse->gameObject().GetComponent<PreySensor>() : nullptr;
    // A corpse eaten up meanwhile (a rival took the last bite) gives nothing; the meal still ends.
    const bool biteLeft = prey && prey->numberOfRemainMeat > 0;
    if (biteLeft) hooks_.MealCompleted(kind);
    isEating = false;
    if (controller) controller->MeatIsGrabbed();
    fillingAmount = 0;
    SetActive(fillingCanvas, false);
    return biteLeft && hooks_.TakePiece(kind, *prey);
}

void ContactHub::ResetEating() {
    isEating = traits_.deathBlocksPickUp;
    SetActive(fillingCanvas, false);
    fillingAmount = 0;
}

// ---- The fight count ----

plat::Routine ContactHub::FightCount() {
    // A count already running (or one cut short by a death) starts over from 0 and this one ends.
    if (normalizedFightTime > 0) {
        normalizedFightTime = 0;
        co_return;
    }
    while (normalizedFightTime <= 1) {
        normalizedFightTime += static_cast<float>(host_.time().deltaTime) / timeToShowInterstitial;
        co_await plat::WaitFrame{};
    }
    normalizedFightTime = 0;
    if (!camCam_ || !camCam_->playerIsInFight) SwitchInterTimerOn();
}

void ContactHub::SwitchInterTimerOn() { SetActive(interTimer, true); }
