// The body sensor at the den: the delivery into the hole, the power collection's icons and the
// seven-fold offer's clicks; the counts are the wallet's (meat_wallet.cpp).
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
#include "progression/taskbar_manager.h"
#include "publisher/ads_manager.h"

using plat::Vec3;

// ---- Den delivery ----

void PlayerSecondSensorCore::Deliver() {
    hasMeat = false;
    // The first kind's count is handed over before wallet.Add below can change it, so the hook
    // sees the stock without this piece.
    BeforeDelivery(meatCounts[0]);

    plat::GameObject* piece = meatIns.get();
    // hasMeat is already false and the hook has run by now; with no piece the call ends without
    // meat, power or mission progress.
    if (!piece) return;
    // The piece sinks into the hole and goes back to the pool when it is down.
    piece->transform().SetParent(nullptr, true);
    const Vec3 bottom = meatHole ? meatHole->position() - plat::WorldUp() * 5.0f : piece->transform().position();
    // The move takes a second, so a handle is captured instead of the pointer: PieceLanded can
    // then tell whether the piece still exists.
    plat::Handle<plat::GameObject> landed(piece);
    plat::Tweens::Move(piece->transform(), bottom, 1).OnComplete(this, [this, landed] { PieceLanded(landed); });

    const std::string& name = piece->name();
    for (int k = 0; k < 3; ++k) {
        const MeatKindTraits& kind = traits.kinds[k];
        // The kind is read from the object's name. The first pieceWord found wins and the break
        // below ends the search, so a piece is paid once; a name with none of the three words pays
        // nothing, though the piece still sinks.
        if (name.find(kind.pieceWord) == std::string::npos) continue;
        wallet.Add(k, capacityLevel);
        CollectPower(kind.deliveryPower, haven);
        if (OffersAfterDelivery()) {
            SetActive(multipleMeatCons[k], true);
            auto* bar = MissionLevelOf(taskbar);
            // Only the running mission moves on: a lion's buffalo piece (14) advances nothing
            // while mission 8 is current. The bear's zeros fail the first test.
            if (kind.deliveryMission > 0 && bar && bar->CurrentMission() == kind.deliveryMission) {
                bar->ProgressInTask(kind.deliveryMission);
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

// ---- Power collection ----

void PlayerSecondSensorCore::CollectPower(int amount, plat::Transform* firstPosT) {
    GameManagerCore* gm = Manager();
    if (!gm) return;
    // The ledger gets the amount whether or not icons can be shown; the number it returns is what
    // CollectPowerIcons polls to know when to stop.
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
            // The icons are used in turn: with five of them the index runs 3, 4, 0. Testing with
            // >= also covers a list that has become shorter than the index.
            if (powerCollectingIndex >= static_cast<int>(powerIcons.size())) powerCollectingIndex = 0;
            if (plat::Transform* icon = powerIcons[powerCollectingIndex]) {
                // Only x and y come from the projection; the icon keeps its own z.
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
    wallet.Multiply(kind);
    // The hook runs between the multiplication and the save, so it meets the new count and its own
    // changes precede the save.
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
