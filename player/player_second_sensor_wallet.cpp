// The body sensor's meat wallet: den delivery, power collection, the seven-fold offer, raids, the
// grown children's meat, gem purchases, gift slots and the not-enough-meat message.
#include <algorithm>
#include <string>

#include "platform/camera.h"
#include "platform/game.h"
#include "platform/scene.h"
#include "platform/store.h"
#include "platform/tween.h"
#include "player/player_second_sensor_core.h"
#include "progression/amounts.h"
#include "progression/game_manager_core.h"
#include "publisher/ads_manager.h"

using plat::Vec3;

// ---- Den delivery ----

void PlayerSecondSensorCore::Deliver() {
    hasMeat = false;
    BeforeDelivery(meatCounts[0]);

    plat::GameObject* piece = meatIns.get();
    if (!piece) return;
    // The piece sinks into the hole and goes back to the pool when it is down.
    piece->transform().SetParent(nullptr, true);
    const Vec3 bottom = meatHole ? meatHole->position() - plat::WorldUp() * 5.0f : piece->transform().position();
    plat::Handle<plat::GameObject> landed(piece);
    plat::Tweens::Move(piece->transform(), bottom, 1).OnComplete(this, [this, landed] { PieceLanded(landed); });

    const std::string& name = piece->name();
    for (int k = 0; k < 3; ++k) {
        const MeatKindTraits& kind = traits.kinds[k];
        if (name.find(kind.pieceWord) == std::string::npos) continue;
        meatCounts[k] = AddAmount(meatCounts[k], capacityLevel);
        ShowCount(k);
        CollectPower(kind.deliveryPower, haven);
        if (OffersAfterDelivery()) {
            SetActive(multipleMeatCons[k], true);
            auto* bar = dynamic_cast<MissionLevel*>(taskbar);
            if (kind.deliveryMission > 0 && bar && bar->CurrentMission() == kind.deliveryMission) {
                taskbar->CallByName("ProgressInTask" + std::to_string(kind.deliveryMission));
                MissionAdvanced(kind.deliveryMission);
            }
        }
        Delivered(k);
        SaveMeatCount(k);
        break;
    }
}

void PlayerSecondSensorCore::PieceLanded(plat::Handle<plat::GameObject> piece) {
    if (!piece) return;
    piece->SetActive(false);
    for (Piece& p : pieces_)
        if (p.object == piece) p.free = true;
}

void PlayerSecondSensorCore::SaveMeatCount(int kind) {
    store().SetInt(traits.kinds[kind].countKey, meatCounts[kind]);
    store().Flush();
}

// ---- Power collection ----

void PlayerSecondSensorCore::CollectPower(int amount, plat::Transform* firstPosT) {
    GameManagerCore* gm = Manager();
    if (!gm) return;
    const int collection = gm->ledger.CollectPower(amount);
    // The icons are the sensor's own show; a sensor switched off (a dead animal) shows none.
    if (gameObject().activeInHierarchy())
        StartRoutine(CollectPowerIcons(firstPosT ? &firstPosT->gameObject() : nullptr, collection));
}

plat::Routine PlayerSecondSensorCore::CollectPowerIcons(plat::Handle<plat::GameObject> from, int collection) {
    while (manager_ && manager_->ledger.Collecting(collection)) {
        plat::Camera* camera = plat::Camera::main(scene());
        if (from && camera && !powerIcons.empty()) {
            const Vec3 screen = camera->WorldToScreenPoint(from->transform().position());
            powerCollectingIndex += 1;
            if (powerCollectingIndex >= static_cast<int>(powerIcons.size())) powerCollectingIndex = 0;
            if (plat::Transform* icon = powerIcons[powerCollectingIndex]) {
                icon->SetPosition(Vec3(screen.x, screen.y, icon->position().z));
                icon->gameObject().SetActive(true);
                if (powerIconUI) {
                    plat::Handle<plat::GameObject> shown(&icon->gameObject());
                    const Vec3 counter = powerIconUI->position();
                    plat::Tweens::UiMove(*icon, plat::Vec2(counter.x, counter.y), 1).OnComplete(this, [shown] {
                        if (shown) shown->SetActive(false);
                    });
                }
            }
        }
        co_await pointOneSecondDelay;
    }
}

// ---- The seven-fold offer ----

void PlayerSecondSensorCore::MultipleMeatWithRewardIsClicked(int kind) {
    Quorvel::AdsManager::ShowRewarded(*this, [this, kind] { AddMultipleMeat(kind); });
}

void PlayerSecondSensorCore::AddMultipleMeat(int kind) {
    meatCounts[kind] = AddAmount(meatCounts[kind], capacityLevel * (meatMultiplier - 1));
    ShowCount(kind);
    SetActive(multipleMeatCons[kind], false);
    MultipliedMeat(kind);
    SaveMeatCount(kind);
}

void PlayerSecondSensorCore::AddMultipleMeatWithTicket(int kind) {
    // A ticket button left up after the last ticket went gives nothing.
    GameManagerCore* gm = Manager();
    if (!gm || gm->ticketsCount <= 0) return;
    AddMultipleMeat(kind);
    gm->ConsumeTicket();
}

// ---- Meat from and to others ----

void PlayerSecondSensorCore::HoldDenStockAtCount(int kind) {
    meatCounts[kind] = std::max(meatCounts[kind], 0);
    DenMeatStock* stock = meatCatchers[kind];
    if (stock && stock->GrowMeatStock() > meatCounts[kind]) stock->SetGrowMeatAmount(meatCounts[kind]);
}

void PlayerSecondSensorCore::PlayerLoseMeat() {
    if (meatCounts[0] <= 0) return;
    meatCounts[0] -= 1;
    HoldDenStockAtCount(0);
    ShowCount(0);
    SaveMeatCount(0);
}

void PlayerSecondSensorCore::PlayerReciveMeatAndPower(int kind) {
    meatCounts[kind] = AddAmount(meatCounts[kind], 1);
    ShowCount(kind);
    if (GameManagerCore* gm = Manager()) gm->PlayerRecivePower(traits.kinds[kind].grownChildPower);
    SaveMeatCount(kind);
}

void PlayerSecondSensorCore::SetMeatAndPowerForArrow(int meatAmount, int powerAmount) {
    meatCounts[0] = AddAmount(meatAmount, 0);
    HoldDenStockAtCount(0);
    ShowCount(0);
    if (GameManagerCore* gm = Manager()) gm->SetPowerForArrow(powerAmount);
    SaveMeatCount(0);
}

void PlayerSecondSensorCore::ChangeAllOfMeatsAmount(int amount, bool typeA) {
    // Written without a flush: the gem purchase that follows flushes.
    plat::KeyValueStore& s = store();
    for (int k = 0; k < 3; ++k) {
        meatCounts[k] = AddAmount(meatCounts[k], amount);
        HoldDenStockAtCount(k);
        ShowCount(k);
        s.SetInt(traits.kinds[k].countKey, meatCounts[k]);
    }
    const char* gift = traits.giftKeys[typeA ? 0 : 1];
    s.SetInt(gift, AddAmount(amount, ReadAmount(s, log(), gift)));
}

void PlayerSecondSensorCore::ClaimAddingMeat(int slot) {
    SetActive(claimMeatButtons[slot], false);
    plat::KeyValueStore& s = store();
    for (int k = 0; k < 3; ++k) {
        meatCounts[k] = AddAmount(meatCounts[k], addingMeat[slot]);
        ShowCount(k);
        s.SetInt(traits.kinds[k].countKey, meatCounts[k]);
    }
    addingMeat[slot] = 0;
    s.SetInt(traits.stashKeys[slot], 0);
    s.Flush();
}

// ---- The not-enough-meat message ----

void PlayerSecondSensorCore::NoMeatPanelAppear() {
    if (GameManagerCore* gm = Manager()) gm->StartRoutine(NoMeatPanel());
}

plat::Routine PlayerSecondSensorCore::NoMeatPanel() {
    if (panelIsShowing) co_return;
    panelIsShowing = true;
    SetActive(notEnoughMeatPanel, true);
    co_await twoSecondDelay;
    SetActive(notEnoughMeatPanel, false);
    panelIsShowing = false;
}
