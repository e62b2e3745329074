#include "app/autopilot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "family/prey_controller.h"
#include "family/prey_sensor.h"
#include "platform/camera.h"
#include "platform/input.h"
#include "platform/ui.h"
#include "player/joystick_manager.h"
#include "player/player_controller_core.h"
#include "player/player_second_sensor_core.h"
#include "progression/game_manager_core.h"
#include "progression/unlock_place.h"

namespace app {

namespace {

using plat::Vec3;

float FlatDistance(const Vec3& a, const Vec3& b) {
    Vec3 d = b - a;
    d.y = 0;
    return plat::Magnitude(d);
}

bool ActiveInScene(plat::Scene& scene, const std::string& path) {
    plat::GameObject* o = scene.Find(path);
    return o && o->activeInHierarchy();
}

constexpr const char* kCorpseTags[] = {"ZebraCorpse", "OstrichCorpse", "BuffaloCorpse", "DeerCorpse",
                                       "Meat1Corpse", "Meat2Corpse", "Meat3Corpse"};

}  // namespace

void Autopilot::LetGo() {
    auto& input = game_.Get<plat::Input>();
    if (input.SourcePointerDown()) input.PointerRelease();
}

void Autopilot::Steer(const Vec3& to, float stopWithin, bool slowNear) {
    auto& input = game_.Get<plat::Input>();
    const Vec3 from = player_->transform().position();
    if (FlatDistance(from, to) <= stopWithin) {
        LetGo();
        return;
    }
    // The joystick works in the screen's frame as the camera shows the ground: screen right is the
    // camera's right and screen up its up, both laid flat (a camera rolled over turns them round).
    Vec3 forward(0, 0, 1), right(1, 0, 0);
    if (plat::Camera* cam = plat::Camera::main(*scene_)) {
        Vec3 r = cam->transform().right();
        r.y = 0;
        if (plat::Magnitude(r) > 1e-5f) {
            right = plat::Normalize(r);
            forward = Vec3(-right.z, 0, right.x);
        }
    }
    Vec3 d = to - from;
    plat::Vec2 dir(plat::Dot(d, right), plat::Dot(d, forward));
    float len = glm::length(dir);
    if (len < 1e-5f) return;
    dir /= len;
    if (!input.SourcePointerDown()) {
        input.PointerPress(anchor_);
        return;  // the joystick takes the press point first
    }
    const float distance = FlatDistance(from, to);
    const float reach = slowNear && distance < 3.0f ? 100.f * std::max(0.3f, distance / 3.0f) : 300.f;
    input.PointerMove(anchor_ + dir * reach);
}

bool Autopilot::Click(const std::string& path) {
    if (!ActiveInScene(*scene_, path)) return false;
    if (game_.time().frameCount < clickCooldownUntil_) return true;
    LetGo();
    scene_->System<plat::EventSystem>().QueueClick(path);
    clickCooldownUntil_ = game_.time().frameCount + 30;
    return true;
}

bool Autopilot::TryButtons() {
    // The start of a scene, the revive offer, the reset after a death, offers worth taking.
    // The start button shows until the game starts; the joystick appears with the start.
    if (!scene_->FindObjectOfType<JoystickManager>() && !ActiveInScene(*scene_, "HUD/RevivePanel") &&
        !ActiveInScene(*scene_, "HUD/ResetPanel") && Click("HUD/StartButton")) {
        intent_ = "starting";
        return true;
    }
    if (Click("HUD/RevivePanel/ReviveButton")) {
        intent_ = "reviving";
        return true;
    }
    if (Click("HUD/ResetPanel/ResetButton")) {
        intent_ = "resetting";
        return true;
    }
    if (Click("HUD/FullEnergyCanvas/FullEnergyButton")) {
        intent_ = "refilling energy";
        return true;
    }
    // A rewarded offer of more meat after a delivery is always taken.
    if (plat::GameObject* hud = scene_->Find("HUD"))
        for (plat::GameObject* offer : hud->children()) {
            if (!offer->activeInHierarchy() || offer->name().rfind("MultipleMeatCon", 0) != 0) continue;
            for (plat::GameObject* button : offer->children())
                if (button->activeInHierarchy() && button->name().rfind("MultipleMeatRewardButton", 0) == 0 &&
                    Click(button->Path())) {
                    intent_ = "taking the meat offer";
                    return true;
                }
        }
    return false;
}

bool Autopilot::TryDeliver() {
    if (!sensor_->hasMeat || !sensor_->meatHole) return false;
    intent_ = "carrying meat home";
    Steer(sensor_->meatHole->position(), 0);
    return true;
}

bool Autopilot::TryEat() {
    if (sensor_->hasMeat) return false;
    const Vec3 at = player_->transform().position();
    const int64_t frame = game_.time().frameCount;
    std::erase_if(ignoredCorpses_, [frame](auto& e) { return !e.first || e.second <= frame; });
    auto ignored = [this](const plat::GameObject* o) {
        for (auto& e : ignoredCorpses_)
            if (e.first.get() == o) return true;
        return false;
    };
    PreySensor* best = nullptr;
    float bestDistance = 60;
    ForEachActive(view_.corpses, [&](PreySensor& s) {
        if (s.numberOfRemainMeat <= 0 || ignored(&s.gameObject())) return;
        bool corpse = false;
        for (const char* tag : kCorpseTags) corpse = corpse || s.gameObject().CompareTag(tag);
        if (!corpse) return;
        float d = FlatDistance(at, s.transform().position());
        if (d < bestDistance) {
            bestDistance = d;
            best = &s;
        }
    });
    if (!best) return false;
    // A corpse it cannot get a meal from within 20 s is left alone for a minute.
    if (corpseTarget_.get() != &best->gameObject()) {
        corpseTarget_ = &best->gameObject();
        corpseSince_ = frame;
    } else if (!sensor_->isEating && frame - corpseSince_ > 20 * 60) {
        ignoredCorpses_.emplace_back(corpseTarget_, frame + 60 * 60);
        corpseTarget_.reset();
        return false;
    }
    if (sensor_->isEating) corpseSince_ = frame;
    intent_ = sensor_->isEating ? "eating" : "going to a corpse";
    Steer(best->transform().position(), 0.6f);
    return true;
}

bool Autopilot::TryPickUp() {
    if (sensor_->hasMeat) return false;
    // Meat lying loose nearby is taken into the mouth by walking into it.
    const Vec3 at = player_->transform().position();
    plat::GameObject* best = nullptr;
    float bestDistance = 40;
    for (auto& h : view_.meat) {
        plat::GameObject* m = h.get();
        if (!m || !m->activeInHierarchy() || !PlayerSecondSensorCore::IsLooseMeat(*m)) continue;
        const plat::Collider* c = m->GetComponent<plat::Collider>();
        if (!c || !c->enabled() || c->isTrigger()) continue;
        const float d = FlatDistance(at, m->transform().position());
        if (d < bestDistance) {
            bestDistance = d;
            best = m;
        }
    }
    if (!best) return false;
    intent_ = "picking up meat";
    Steer(best->transform().position(), 0, true);
    return true;
}

bool Autopilot::TryPlace() {
    const int64_t frame = game_.time().frameCount;
    if (gm_->powerAmount < 30 || frame < placeGiveUpUntil_) {
        placeTarget_.reset();
        return false;
    }
    if (!placeTarget_ || !placeTarget_->activeInHierarchy()) {
        // The nearest place still locked.
        const Vec3 at = player_->transform().position();
        float bestDistance = std::numeric_limits<float>::max();
        placeTarget_.reset();
        ForEachActive(view_.places, [&](UnlockPlaceCore& p) {
            if (p.isUnlocked || !p.enabled()) return;
            float d = FlatDistance(at, p.transform().position());
            if (d < bestDistance) {
                bestDistance = d;
                placeTarget_ = &p.gameObject();
            }
        });
        if (!placeTarget_) return false;
        stuckSince_ = frame;
    }
    // A place that cannot be reached in 20 s is left alone for a minute.
    if (frame - stuckSince_ > 20 * 60) {
        placeGiveUpUntil_ = frame + 60 * 60;
        placeTarget_.reset();
        return false;
    }
    intent_ = sensor_->givingPower ? "paying into a place" : "going to a place";
    Steer(placeTarget_->transform().position(), sensor_->givingPower ? 1e9f : 0.3f);
    return true;
}

bool Autopilot::TryDrink() {
    if (player_->energyAmount > 0.25f && !drinking_) return false;
    drinking_ = player_->energyAmount < 0.95f;
    if (!drinking_) return false;
    plat::GameObject* water = scene_->FindWithTag("Water");
    if (!water) {
        drinking_ = false;
        return false;
    }
    intent_ = "drinking";
    // In the water the finger comes off: the animal drinks while it stands.
    if (FlatDistance(player_->transform().position(), water->transform().position()) < 1.5f) LetGo();
    else Steer(water->transform().position(), 0);
    return true;
}

bool Autopilot::TryUpgrade() { return false; }

void Autopilot::Hunt() {
    const Vec3 at = player_->transform().position();
    PreyController* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    ForEachActive(view_.prey, [&](PreyController& p) {
        if (p.preyIsDead) return;
        float d = FlatDistance(at, p.transform().position());
        if (d < bestDistance) {
            bestDistance = d;
            best = &p;
        }
    });
    if (!best) {
        intent_ = "looking for prey";
        LetGo();
        return;
    }
    intent_ = "hunting a " + best->gameObject().name();
    Steer(best->transform().position(), 0);
}

void Autopilot::BeforeFrame() {
    scene_ = game_.scene();
    if (!scene_) return;
    view_.Refresh();
    gm_ = view_.gm.get();
    player_ = view_.player.get();
    sensor_ = view_.sensor.get();
    if (!gm_ || !player_ || !sensor_) {
        intent_ = "waiting";
        return;
    }
    if (TryButtons()) return;
    if (!gm_->gameIsRunning) {
        intent_ = "waiting";
        LetGo();
        return;
    }
    // A place that comes up during the play (the crocodile's guide brings its stone) is paid before
    // the next meal, as a player follows the guide's arrow.
    if (TryDeliver() || TryDrink() || TryPickUp() || TryPlace() || TryEat() || TryUpgrade()) return;
    Hunt();
}

}  // namespace app
