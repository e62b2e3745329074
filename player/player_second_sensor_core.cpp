/*
 * Sets up the body sensor, forwards trigger contacts to the contact hub and manages the meat piece
 * in the mouth. For a meal, TakePiece gets a reused or new piece from CutPiece; hasMeat and
 * meatIns then record it, as they do for a piece picked up by PickUpTheMeat. Awake has to run
 * first, since it links the wallet, shop and contacts to the manager, controller and collider they
 * share.
 */
#include "player/player_second_sensor_core.h"

#include "family/prey_sensor.h"
#include "platform/game.h"
#include "platform/physics.h"
#include "platform/scene.h"
#include "platform/store.h"
#include "player/cam_cam.h"
#include "player/meat_offer_names.h"
#include "player/player_combat_targets.h"
#include "player/player_controller_core.h"
#include "progression/amounts.h"
#include "progression/game_manager_core.h"

using plat::Vec3;

// The traits and shop members refer into a, so the Animal has to outlive the sensor.
PlayerSecondSensorCore::PlayerSecondSensorCore(const Animal& a) : animal(a) {}

// ---- Creation ----

void PlayerSecondSensorCore::Awake() {
    manager_ = FindManager();
    wallet.manager = manager_;
    upgradeShop.manager = manager_;
    upgradeShop.controller = Controller();
    if (traits.cameraOnMainCamera)
        if (plat::GameObject* cam = scene().MainCamera()) camCam = cam->GetComponent<CamCam>();
    _collider = GetComponent<plat::Collider>();
    contacts.controller = Controller();
    contacts.body = _collider;
    // A failed load means a first run, hence the negation. The pay buttons follow because they are
    // chosen from the capacity and strength levels, which loading may change.
    StateLoaded(!wallet.Load());
    SetPayButtonForCapacity(capacityLevel);
    SetPayButtonForStrength(strengthLevel);
    wallet.LoadGiftSlots();
}

// ---- Contacts ----

void PlayerSecondSensorCore::OnTriggerEnter(plat::Collider& other) { contacts.Entered(other); }

void PlayerSecondSensorCore::OnTriggerExit(plat::Collider& other) { contacts.Left(other); }

// ---- Meals ----

bool PlayerSecondSensorCore::TakePiece(int kind, PreySensor& corpse) {
    // When no piece can be made, hasMeat and meatIns stay as they were, so a failed cut does not
    // count as carrying.
    plat::GameObject* piece = CutPiece(kind);
    if (!piece) return false;
    hasMeat = true;
    meatIns = piece;
    StartRoutine(corpse.ShineEffect(false));
    return true;
}

plat::GameObject* PlayerSecondSensorCore::CutPiece(int kind) {
    // Each capacity level above 1 adds 20% of the base size: level 1 gives 1.0, level 3 gives 1.4.
    const float factor = 1.0f + 0.2f * static_cast<float>(capacityLevel - 1);
    // Pieces can be destroyed while recorded here, for instance by CheckHasMeat. Their records go
    // first, so that the search below cannot pick a dead object.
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
        // The scale is recorded before a factor is applied. Reuse multiplies this base, so at
        // level 3 a piece is 1.4 times its base again, not 1.96.
        pieces_.push_back({&made, kind, made.transform().localScale(), false});
        piece = &pieces_.back();
    }
    // Keeps a meal that starts before this piece has landed from taking the same object.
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

// ---- Small operations ----

namespace {

bool Carried(const plat::GameObject& piece) {
    const plat::Rigidbody* body = piece.GetComponent<plat::Rigidbody>();
    // Both conditions count: a piece merely parented under a scene object is still loose while its
    // body is not kinematic.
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
    // Together with the mouth as parent, this makes Carried true, so IsLooseMeat then rejects the
    // piece and a repeated pickup returns early.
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
    // Tested before the water is switched off, so without a controller its collider stays as it
    // was.
    if (!pc) return;
    water.SetEnabled(false);
    StartRoutine(pc->DrinkWater(plat::Handle<plat::GameObject>(&water.gameObject())));
}

const plat::MethodTable& PlayerSecondSensorCore::Table() {
    static const plat::MethodTable table = [] {
        using S = PlayerSecondSensorCore;
        // Extends the payer's table. It is static because the savanna table is in turn built on
        // its address.
        plat::MethodTable t(&UnlockPayer::Table());
        t.Add("DisableSecondCollider", &S::DisableSecondCollider)
            .Add("EnableSecondCollider", &S::EnableSecondCollider)
            .Add("ResetEating", &S::ResetEating)
            .Add("CheckHasMeat", &S::CheckHasMeat)
            .Add("PickUpTheMeat", &S::PickUpTheMeat)
            .Add("PlayerLoseMeat", &S::PlayerLoseMeat)
            .Add("NoMeatPanelAppear", &S::NoMeatPanelAppear)
            .Add(kAddMultipleMeatWithTicket[0], &S::AddMultipleMeatType1WithTicket)
            .Add(kAddMultipleMeatWithTicket[1], &S::AddMultipleMeatType2WithTicket)
            .Add(kAddMultipleMeatWithTicket[2], &S::AddMultipleMeatType3WithTicket)
            .Add("PlayerReciveMeatAndPowerFromZebra", &S::PlayerReciveMeatAndPowerFromZebra)
            .Add("PlayerReciveMeatAndPowerFromOstrich", &S::PlayerReciveMeatAndPowerFromOstrich)
            .Add("PlayerReciveMeatAndPowerFromBuffalo", &S::PlayerReciveMeatAndPowerFromBuffalo)
            .Add(kClaimAddingMeat[0], &S::ClaimAddingMeatA)
            .Add(kClaimAddingMeat[1], &S::ClaimAddingMeatB)
            .AddRoutine("CheckFightToShowInterstitial", &S::CheckFightToShowInterstitial);
        return t;
    }();
    return table;
}
