#include "player/player_second_sensor_core.h"

#include "family/prey_sensor.h"
#include "platform/game.h"
#include "platform/physics.h"
#include "platform/scene.h"
#include "platform/store.h"
#include "player/cam_cam.h"
#include "player/player_combat_targets.h"
#include "player/player_controller_core.h"
#include "progression/amounts.h"
#include "progression/game_manager_core.h"

using plat::Vec3;

PlayerSecondSensorCore::PlayerSecondSensorCore(const Animal& a)
    : animal(a), timeToShowInterstitial(a.sensor.timeToShowInterstitial) {}

// ---- Creation ----

void PlayerSecondSensorCore::Awake() {
    manager_ = FindManager();
    wallet.manager = manager_;
    upgradeShop.manager = manager_;
    upgradeShop.controller = Controller();
    if (traits.cameraOnMainCamera)
        if (plat::GameObject* cam = scene().MainCamera()) camCam = cam->GetComponent<CamCam>();
    _collider = GetComponent<plat::Collider>();
    StateLoaded(!wallet.Load());
    SetPayButtonForCapacity(capacityLevel);
    SetPayButtonForStrength(strengthLevel);
    wallet.LoadGiftSlots();
}

// ---- Contacts ----

void PlayerSecondSensorCore::OnTriggerEnter(plat::Collider& other) {
    plat::GameObject& o = other.gameObject();
    PlayerControllerCore* pc = Controller();

    // Prey and corpses. A prey touched outside a swing is left alone.
    if (o.CompareTag("PreySensor")) {
        if (pc && pc->canHit) Kill(other);
    } else {
        for (int k = 0; k < 3; ++k) {
            if (!o.CompareTag(traits.kinds[k].corpseTag)) continue;
            StartRoutine(StartFilling(k, &other));
            SwitchInterTimerOn();
            break;
        }
    }

    // Dangers and vultures.
    if (o.CompareTag("DangerSensor")) {
        if (pc) StartRoutine(pc->HitTheDanger(&o.transform()));
        StartRoutine(CheckFightToShowInterstitial());
        DangerTouched();
    } else if (o.CompareTag("Vulture")) {
        if (pc && pc->canHit) StrikeVulture(other);
    }

    // Enemies: the fight's blows come from its animation; the body trigger waits till it ends.
    if (o.CompareTag("Enemy")) {
        if (_collider) _collider->SetEnabled(false);
        if (pc) pc->SetEnemyTarget(&o.transform());
    } else {
        PropEntered(other);
    }

    if (o.CompareTag("Hole") && hasMeat) Deliver();

    if (o.CompareTag("Water")) WaterEntered(other);
}

void PlayerSecondSensorCore::OnTriggerExit(plat::Collider& other) {
    plat::GameObject& o = other.gameObject();
    for (const MeatKindTraits& kind : traits.kinds) {
        if (!o.CompareTag(kind.corpseTag)) continue;
        // The meal goes on; the circle starts again from empty at its next step.
        fillingAmount = 0;
        SetActive(fillingCanvas, false);
        break;
    }
    if (o.CompareTag("Hole") && (!traits.leavingHoleNeedsPiece || meatIns)) {
        for (plat::GameObject* offer : multipleMeatCons) SetActive(offer, false);
        SwitchInterTimerOn();
    }
}

void PlayerSecondSensorCore::Kill(plat::Collider& other) {
    // One swing kills one prey at most.
    Controller()->canHit = false;
    if (auto* prey = other.gameObject().GetComponent<PreySensor>()) prey->MakePreyDeadd(&transform());
    // The corpse switches its hit box on again once it has settled; a meal starts from that contact.
    other.SetEnabled(false);
    HitFeedback(true);
}

void PlayerSecondSensorCore::StrikeVulture(plat::Collider& other) {
    PlayerControllerCore* pc = Controller();
    pc->canHit = false;
    pc->MakeAttack1Sound();
    if (auto* vulture = other.gameObject().GetComponent<VultureHealth>()) vulture->DangerTakesDamage(&transform(), 1000);
    other.SetEnabled(false);
    HitFeedback(false);
    SwitchInterTimerOn();
}

void PlayerSecondSensorCore::HitFeedback(bool haptic) {
    plat::Transform* place = traits.hitAtMouth ? mouth : hitPlaceT;
    if (hitParticle) {
        if (place) hitParticle->transform().SetPosition(place->position());
        hitParticle->Play();
    }
    if (plat::GameObject* cam = scene().MainCamera())
        if (auto* shake = cam->GetComponent<plat::CameraShake>()) shake->AddStress(0.7f);
    if (haptic) game().Get<plat::Haptics>().MediumImpact();
}

// ---- Meals ----

plat::Routine PlayerSecondSensorCore::StartFilling(int kind, plat::Handle<plat::Collider> corpse) {
    while (!hasMeat) {
        isEating = true;
        if (PlayerControllerCore* pc = Controller()) pc->GrabMeat();
        SetActive(fillingCanvas, true);
        fillingAmount += fillingSpeed * static_cast<float>(time().deltaTime);
        if (fillingCircle) fillingCircle->SetFillAmount(fillingAmount);
        if (fillingAmount > 0.99f && !CompleteMeal(kind, corpse.get())) co_return;
        co_await plat::WaitFrame{};
    }
}

bool PlayerSecondSensorCore::CompleteMeal(int kind, plat::Collider* corpse) {
    PreySensor* prey = corpse ? corpse->gameObject().GetComponent<PreySensor>() : nullptr;
    // A corpse eaten up meanwhile (a rival took the last bite) gives nothing; the meal still ends.
    const bool biteLeft = prey && prey->numberOfRemainMeat > 0;
    if (biteLeft) MealCompleted(kind);
    isEating = false;
    if (PlayerControllerCore* pc = Controller()) pc->MeatIsGrabbed();
    fillingAmount = 0;
    SetActive(fillingCanvas, false);
    plat::GameObject* piece = biteLeft ? CutPiece(kind) : nullptr;
    if (!piece) return false;
    hasMeat = true;
    meatIns = piece;
    StartRoutine(prey->ShineEffect(false));
    return true;
}

plat::GameObject* PlayerSecondSensorCore::CutPiece(int kind) {
    const float factor = 1.0f + 0.2f * static_cast<float>(capacityLevel - 1);
    std::erase_if(pieces_, [](const Piece& p) { return !p.object; });
    Piece* piece = nullptr;
    for (Piece& p : pieces_)
        if (p.free && p.kind == kind) {
            piece = &p;
            break;
        }
    if (!piece) {
        if (!meatTemplates[kind]) return nullptr;
        plat::GameObject& made = scene().Instantiate(meatTemplates[kind]);
        pieces_.push_back({&made, kind, made.transform().localScale(), false});
        piece = &pieces_.back();
    }
    piece->free = false;
    plat::GameObject& obj = *piece->object;
    obj.transform().SetParent(mouth ? &mouth->gameObject() : nullptr, false);
    obj.transform().SetLocalPose(Vec3(0.0f), plat::Euler(90, 0, 0));
    obj.transform().SetLocalScale(piece->baseScale * factor);
    // A piece in the mouth is no meat for the den's catchers until it is dropped at a grow place.
    if (auto* collider = obj.GetComponent<plat::Collider>()) collider->SetEnabled(false);
    obj.SetActive(true);
    return &obj;
}

// ---- The fight count ----

plat::Routine PlayerSecondSensorCore::CheckFightToShowInterstitial() {
    // A count already running (or one cut short by a death) starts over from 0 and this one ends.
    if (normalizedFightTime > 0) {
        normalizedFightTime = 0;
        co_return;
    }
    while (normalizedFightTime <= 1) {
        normalizedFightTime += static_cast<float>(time().deltaTime) / timeToShowInterstitial;
        co_await plat::WaitFrame{};
    }
    normalizedFightTime = 0;
    if (!camCam || !camCam->playerIsInFight) SwitchInterTimerOn();
}

// ---- Small operations ----

void PlayerSecondSensorCore::ResetEating() {
    isEating = traits.deathBlocksPickUp;
    SetActive(fillingCanvas, false);
    fillingAmount = 0;
}

namespace {

bool Carried(const plat::GameObject& piece) {
    const plat::Rigidbody* body = piece.GetComponent<plat::Rigidbody>();
    return piece.transform().parent() && body && body->isKinematic();
}

}  // namespace

bool PlayerSecondSensorCore::IsLooseMeat(const plat::GameObject& obj) {
    return obj.CompareTag("Meat") && !obj.destroyed() && obj.GetComponent<plat::Rigidbody>() && !Carried(obj);
}

void PlayerSecondSensorCore::PickUpTheMeat(plat::GameObject* meat) {
    if (!meat || meat->destroyed() || Carried(*meat)) return;
    hasMeat = true;
    meatIns = meat;
    if (auto* body = meat->GetComponent<plat::Rigidbody>()) body->SetKinematic(true);
    if (auto* collider = meat->GetComponent<plat::Collider>()) collider->SetEnabled(false);
    meat->transform().SetParent(mouth ? &mouth->gameObject() : nullptr, false);
    meat->transform().SetLocalPose(Vec3(0.0f), plat::Euler(90, 0, 0));
}

void PlayerSecondSensorCore::CheckHasMeat() {
    if (!hasMeat) return;
    if (plat::GameObject* piece = meatIns.get()) Destroy(*piece);
    hasMeat = false;
}

float PlayerSecondSensorCore::DisToHaven() const {
    return haven ? plat::Distance(transform().position(), haven->position()) : 0.0f;
}

void PlayerSecondSensorCore::DisableSecondCollider() {
    if (_collider) _collider->SetEnabled(false);
}

void PlayerSecondSensorCore::EnableSecondCollider() {
    if (_collider) _collider->SetEnabled(true);
}

// ---- Helpers ----

void PlayerSecondSensorCore::RunHere(plat::Routine routine) { StartRoutine(std::move(routine)); }

void PlayerSecondSensorCore::DrinkAt(plat::Collider& water) {
    PlayerControllerCore* pc = Controller();
    if (!pc) return;
    water.SetEnabled(false);
    StartRoutine(pc->DrinkWater(plat::Handle<plat::GameObject>(&water.gameObject())));
}

HuntGuideFlags* PlayerSecondSensorCore::GuideFlags() const { return dynamic_cast<HuntGuideFlags*>(guide); }

void PlayerSecondSensorCore::CallGuide(const char* step) const {
    if (guide) guide->CallByName(step);
}

void PlayerSecondSensorCore::CallGuide(const char* step, int value) const {
    if (guide) guide->CallByName(step, value);
}

void PlayerSecondSensorCore::SwitchInterTimerOn() { SetActive(interTimer, true); }

void PlayerSecondSensorCore::SetActive(plat::GameObject* obj, bool on) {
    if (obj) obj->SetActive(on);
}

void PlayerSecondSensorCore::ShowText(plat::Text* text, const std::string& value) {
    if (text) text->SetText(value);
}

const plat::MethodTable& PlayerSecondSensorCore::Table() {
    static const plat::MethodTable table = [] {
        using S = PlayerSecondSensorCore;
        plat::MethodTable t(&UnlockPayer::Table());
        t.Add("DisableSecondCollider", &S::DisableSecondCollider)
            .Add("EnableSecondCollider", &S::EnableSecondCollider)
            .Add("ResetEating", &S::ResetEating)
            .Add("CheckHasMeat", &S::CheckHasMeat)
            .Add("PickUpTheMeat", &S::PickUpTheMeat)
            .Add("PlayerLoseMeat", &S::PlayerLoseMeat)
            .Add("NoMeatPanelAppear", &S::NoMeatPanelAppear)
            .Add("AddMultipleMeatType1WithTicket", &S::AddMultipleMeatType1WithTicket)
            .Add("AddMultipleMeatType2WithTicket", &S::AddMultipleMeatType2WithTicket)
            .Add("AddMultipleMeatType3WithTicket", &S::AddMultipleMeatType3WithTicket)
            .Add("PlayerReciveMeatAndPowerFromZebra", &S::PlayerReciveMeatAndPowerFromZebra)
            .Add("PlayerReciveMeatAndPowerFromOstrich", &S::PlayerReciveMeatAndPowerFromOstrich)
            .Add("PlayerReciveMeatAndPowerFromBuffalo", &S::PlayerReciveMeatAndPowerFromBuffalo)
            .Add("ClaimAddingMeatA", &S::ClaimAddingMeatA)
            .Add("ClaimAddingMeatB", &S::ClaimAddingMeatB)
            .AddRoutine("CheckFightToShowInterstitial", &S::CheckFightToShowInterstitial);
        return t;
    }();
    return table;
}
