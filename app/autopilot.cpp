#include "app/autopilot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "family/fishing.h"
#include "family/honey_and_bees.h"
#include "family/mother_controller.h"
#include "family/prey_controller.h"
#include "family/prey_sensor.h"
#include "dangers/roaming_danger.h"
#include "dangers/snake.h"
#include "platform/camera.h"
#include "platform/input.h"
#include "platform/ui.h"
#include "player/joystick_manager.h"
#include "player/player_controller_bear.h"
#include "player/player_controller_core.h"
#include "player/player_controller_croc.h"
#include "player/player_second_sensor.h"
#include "player/player_second_sensor_core.h"
#include "player/player_second_sensor_croc.h"
#include "progression/arrow_controller.h"
#include "progression/game_manager.h"
#include "progression/game_manager_core.h"
#include "progression/game_manager_croc.h"
#include "progression/game_manager_profile.h"
#include "progression/guide_pointers.h"
#include "progression/pond_manager.h"
#include "progression/scene_flow.h"
#include "progression/unlock_place.h"

namespace app {

namespace {

using plat::Vec3;

float FlatDistance(const Vec3& a, const Vec3& b) {
    Vec3 d = b - a;
    d.y = 0;
    return plat::Magnitude(d);
}

bool ActiveInScene(plat::Scene& scene, std::string_view path) {
    plat::GameObject* o = scene.Find(path);
    return o && o->activeInHierarchy();
}

constexpr const char* kCorpseTags[] = {"ZebraCorpse", "OstrichCorpse", "BuffaloCorpse", "DeerCorpse",
                                       "Meat1Corpse", "Meat2Corpse",   "Meat3Corpse"};

// The panels a step clicks through, and what the autopilot walks into.
constexpr const char* kBonusOffer = "HUD/MoreBonusCanvas";
constexpr const char* kBreedOffer = "HUD/BreedOffer";
constexpr const char* kExtendOffer = "HUD/ExtendOffer";
constexpr const char* kShop = "HUD/UpgradeShop";
constexpr const char* kPortalTravelButton = "HUD/PortalPanel/TravelButton";
constexpr const char* kRateUsButton = "HUD/RateUsPanel/RateUsButton";
constexpr const char* kBreedZone = "BreedSensor";
constexpr const char* kShrineZone = "ShrineOfferZone";
constexpr const char* kUpgradeZone = "UpgradeZoneGlow";
constexpr const char* kPortalEntrance = "PortalEntrance";
constexpr const char* kHoneyTag = "Honey";  // a hive still full
constexpr const char* kWaterTag = "Water";
constexpr const char* kWaterfallTag = "Waterfall";
constexpr const char* kPondWater = "PondWater";
constexpr const char* kBackTravelButton = "HUD/BackPanel/TravelButton";  // the sub-scene's way back
// The reach of the crocodile's spike burst (its zone's radius is 4, about the crocodile) and of its
// tail's sweep behind it, from the crocodile to a foe's middle.
constexpr float kSpikeReach = 3.5f;
constexpr float kTailReach = 2.5f;
constexpr const char* kAnimalChooserPanel = "HUD/AnimalChooserPanel";
constexpr const char* kPayButtonSuffix = "PayButton";
constexpr const char* kPlayButtonSuffix = "PlayButton";

// The first active child of `parent` whose name starts with `prefix`.
plat::GameObject* ActiveChild(plat::GameObject* parent, std::string_view prefix) {
    if (!parent || !parent->activeInHierarchy()) return nullptr;
    for (plat::GameObject* c : parent->children())
        if (c->name().starts_with(prefix) && c->activeInHierarchy()) return c;
    return nullptr;
}

}  // namespace

bool Pursuit::LeftAlone(const plat::GameObject* target, int64_t frame) {
    std::erase_if(leftAlone_, [frame](auto& e) { return !e.first || e.second <= frame; });
    for (auto& e : leftAlone_)
        if (e.first.get() == target) return true;
    return false;
}

bool Pursuit::Follow(plat::GameObject* target, int64_t frame) {
    if (LeftAlone(target, frame)) {
        if (target_.get() == target) target_.reset();
        return false;
    }
    if (target_.get() != target) {
        target_ = target;
        since_ = frame;
    }
    if (frame - since_ > kGiveUpFrames) {
        LeaveAlone(frame);
        return false;
    }
    return true;
}

void Pursuit::LeaveAlone(int64_t frame) {
    if (target_) leftAlone_.emplace_back(target_, frame + kLeftAloneFrames);
    target_.reset();
}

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

bool Autopilot::Click(std::string_view path) {
    if (!ActiveInScene(*scene_, path)) return false;
    if (game_.time().frameCount < clickCooldownUntil_) return true;
    LetGo();
    scene_->System<plat::EventSystem>().QueueClick(std::string(path));
    clickCooldownUntil_ = game_.time().frameCount + 30;
    return true;
}

bool Autopilot::Approach(Pursuit& pursuit, plat::GameObject& target, const char* intent, float stopWithin) {
    if (!pursuit.Follow(&target, game_.time().frameCount)) return false;
    intent_ = intent;
    Steer(target.transform().position(), stopWithin);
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
            if (!offer->name().starts_with("MultipleMeatCon") || !offer->activeInHierarchy()) continue;
            for (plat::GameObject* button : offer->children())
                if (button->name().starts_with("MultipleMeatRewardButton") && button->activeInHierarchy() &&
                    Click(button->Path())) {
                    intent_ = "taking the meat offer";
                    return true;
                }
        }
    return TryOffers();
}

// The panels that show on their own or where the animal stands: a ticket is spent while one is
// held, power where the price is held, an ad for the bonus power; the travel panel is taken, the
// rate-us panel closed.
bool Autopilot::TryOffers() {
    const bool ticket = gm_->ticketsCount > 0;
    plat::GameObject* bonus = scene_->Find(kBonusOffer);
    plat::GameObject* b = ticket ? ActiveChild(bonus, "MoreBonusTicketButton") : nullptr;
    if (!b) b = ActiveChild(bonus, "MoreBonusRewardButton");
    if (b && Click(b->Path())) {
        intent_ = "taking the bonus power";
        return true;
    }
    if (Click(kPortalTravelButton) || Click(kBackTravelButton)) {
        intent_ = "travelling through the portal";
        return true;
    }
    // The rate-us panel has no way to close it: its button is pressed once while it shows (the store's
    // review is asked for) and then the panel is left where it is.
    plat::GameObject* rateUs = scene_->Find(kRateUsButton);
    if (rateUs && rateUs->activeInHierarchy() && rateUsPressed_.get() != rateUs) {
        if (Click(kRateUsButton) && game_.time().frameCount + 30 == clickCooldownUntil_) rateUsPressed_ = rateUs;
        intent_ = "rating the game";
        return true;
    }
    if (rateUs && !rateUs->activeInHierarchy()) rateUsPressed_.reset();
    struct Offer {
        const char* panel;
        const char* ticketButton;
        const char* powerButton;
        int price;
        const char* intent;
        bool ticketFirst;  // a ticket goes before power (an extension keeps the ticket for breeding)
    };
    const int extension = gm_->extendShrineLevel;
    const int extensionCost = extension == 0   ? gm_->level1ExtensionCost
                              : extension == 1 ? gm_->level2ExtensionCost
                                               : gm_->level3ExtensionCost;
    const Offer offers[] = {
        {kBreedOffer, "BreedTicketButton", "BreedPowerButton", gm_->childCost, "breeding", true},
        {kExtendOffer, "ExtendTicketButton", "ExtendPowerButton", extensionCost, "extending the map", false},
    };
    for (const Offer& o : offers) {
        plat::GameObject* panel = scene_->Find(o.panel);
        plat::GameObject* byPower = gm_->powerAmount >= o.price ? ActiveChild(panel, o.powerButton) : nullptr;
        plat::GameObject* button = ticket && (o.ticketFirst || !byPower) ? ActiveChild(panel, o.ticketButton) : nullptr;
        if (!button) button = byPower;
        if (button && Click(button->Path())) {
            intent_ = o.intent;
            return true;
        }
    }
    return false;
}

// A danger or enemy within 15 units is fought while health is above half, else the animal runs to
// the den (a huge prey only once the animal is strong enough for it). One that takes no blow in 20 s (or is run from
// that long) is left alone for a minute.
bool Autopilot::TryDanger() {
    const Vec3 at = player_->transform().position();
    const int64_t frame = game_.time().frameCount;
    plat::GameObject* best = nullptr;
    float bestHealth = 0;
    float bestDistance = 15;
    auto consider = [&](plat::GameObject& o, float health) {
        const float d = FlatDistance(at, o.transform().position());
        if (d < bestDistance && !danger_.LeftAlone(&o, frame)) {
            bestDistance = d;
            best = &o;
            bestHealth = health;
        }
    };
    const DangerControllerCore* raider = GuideRaiderToSteal();
    ForEachActive(view_.dangers, [&](DangerSensorCore& d) {
        if (!d.isDead && (!d.itsHugePey || (!d.itsCroc && StrongEnoughFor(d.hugePreyNumber))) &&
            (!raider || d.dangerController.get() != raider))
            consider(d.gameObject(), d.health);
    });
    ForEachActive(view_.enemies, [&](HealthControllerEnemyCore& e) {
        if (!e.isDead && (!e.itsHugePrey || StrongEnoughFor(e.hugePreyNumber))) consider(e.gameObject(), e.health);
    });
    if (!best) {
        danger_.Drop();
        return false;
    }
    const bool same = danger_.target() == best;
    if (!danger_.Follow(best, frame)) return false;
    if (same && bestHealth < dangerHealth_) danger_.Progress(frame);
    dangerHealth_ = bestHealth;
    if (player_->healthAmount > 0.5f) {
        if (UseCard(*best)) return true;
        intent_ = "fighting a " + OutermostName(*best);
        Steer(best->transform().position(), 0);
        return true;
    }
    // Home is the den; the sub-scene has none, and its way back is the refuge there.
    if (sensor_ && sensor_->meatHole) {
        intent_ = "running home from a " + OutermostName(*best);
        Steer(sensor_->meatHole->position(), 1.0f);
        return true;
    }
    plat::GameObject* wayBack = scene_->Find(kPortalEntrance);
    if (!wayBack || !wayBack->activeInHierarchy()) return false;
    intent_ = "running to the way back from a " + OutermostName(*best);
    Steer(wayBack->transform().position(), 0);
    return true;
}

// The crocodile's ability cards, once collected, against the foe it fights: the spike burst while the
// foe stands within the burst, the tail's sweep while it is close behind, the rage while it is near.
bool Autopilot::UseCard(const plat::GameObject& foe) {
    auto* croc = dynamic_cast<PlayerControllerCroc*>(player_);
    if (!croc || croc->specialButtons.size() < static_cast<size_t>(PlayerControllerCroc::kCards)) return false;
    const Vec3 at = croc->transform().position();
    const float d = FlatDistance(at, foe.transform().position());
    auto ready = [croc](int card) {
        const plat::Button* b = croc->specialButtons[static_cast<size_t>(card)];
        return b && b->IsInteractable();
    };
    int card = -1;
    if (d < kSpikeReach && ready(PlayerControllerCroc::kSpikeCard))
        card = PlayerControllerCroc::kSpikeCard;
    else if (d < kTailReach && plat::Dot(foe.transform().position() - at, croc->transform().forward()) < 0 &&
             ready(PlayerControllerCroc::kTailCard))
        card = PlayerControllerCroc::kTailCard;
    else if (d < kSpikeReach && ready(PlayerControllerCroc::kRageCard))
        card = PlayerControllerCroc::kRageCard;
    if (card < 0 || !Click(croc->specialButtons[static_cast<size_t>(card)]->gameObject().Path())) return false;
    static const char* const kIntents[] = {"striking with the spike card", "sweeping with the tail card", "raging"};
    intent_ = kIntents[card];
    return true;
}

DangerControllerCore* Autopilot::GuideRaiderToSteal() {
    ArrowController* guide = view_.lionGuide.get();
    auto* lion = dynamic_cast<PlayerSecondSensor*>(sensor_);
    if (!guide || !lion || LionGuideStep() != 2 || !lion->lakeIsSeen || !lion->dontShowFirstDanger ||
        !guide->firstDanger)
        return nullptr;
    plat::GameObject& danger = guide->firstDanger->gameObject();
    auto* raider = danger.GetComponent<DangerControllerCore>();
    if (!raider || !danger.activeInHierarchy() || raider->dangerIsDead || raider->hasMeat ||
        lion->meatCountZebra <= 0 || guide_.LeftAlone(&danger, game_.time().frameCount))
        return nullptr;
    return raider;
}

int Autopilot::LionGuideStep() const {
    const ArrowController* guide = view_.lionGuide.get();
    if (!guide || !guide->manager || !guide->manager->tutorial) return -1;
    return game_.store().GetInt(guide->traits.stepKey);
}

bool Autopilot::GuideAtTheShop() const { return LionGuideStep() == 5; }

// The lion guide's course from the lake to the upgrade stone, as its arrow leads: into the water
// (with two zebra meat held), back toward the den until the first-danger warner lets the danger go,
// then the danger left alone while it walks to the den and steals one piece, then walked after while
// it carries the piece away (the dangers' step fights it once near). The piece it drops is picked up
// and brought home with one meat left, which brings the stone. Then strength is bought in its shop. No meat is eaten or
// brought home on the way, since the course counts the meat held.
bool Autopilot::TryLionGuide() {
    ArrowController* guide = view_.lionGuide.get();
    auto* lion = dynamic_cast<PlayerSecondSensor*>(sensor_);
    if (!guide || !lion) return false;
    // The open stone's step: strength bought before the next meal, with power kept for it (meat spent
    // in the shop would take the guide's count of zebra meat back to its first steps).
    if (GuideAtTheShop()) return TryUpgrade("Strength");
    if (LionGuideStep() != 2 || !lion->lakeIsSeen) return false;
    const int64_t frame = game_.time().frameCount;
    if (!lion->dontShowFirstDanger) {
        plat::Transform* lake = guide->Target();
        return lake && lion->meatCountZebra >= 2 &&
               Approach(guide_, lake->gameObject(), "following the guide to the lake");
    }
    plat::GameObject* warner = lion->firstDangerWarner;
    const plat::Collider* warnerZone = warner ? warner->GetComponent<plat::Collider>() : nullptr;
    if (warner && warner->activeInHierarchy() && warnerZone && warnerZone->enabled())
        return Approach(guide_, *warner, "following the guide to the den");
    if (!guide->firstDanger) return false;
    plat::GameObject& danger = guide->firstDanger->gameObject();
    auto* raider = danger.GetComponent<DangerControllerCore>();
    if (!raider || !danger.activeInHierarchy() || raider->dangerIsDead) return false;
    if (GuideRaiderToSteal()) {
        // Its clock runs while it walks to the den: a danger that steals nothing in 20 s is fought.
        if (!guide_.Follow(&danger, frame)) return false;
        intent_ = "watching the first danger";
        LetGo();
        return true;
    }
    if (!raider->hasMeat) return false;
    // The stolen piece, where the guide points once it is taken.
    plat::Transform* piece = guide->MeatOnGround();
    return Approach(guide_, piece ? piece->gameObject() : danger, "going after the stolen meat");
}

bool Autopilot::TryDeliver() {
    if (!sensor_->hasMeat || !sensor_->meatHole) return false;
    intent_ = "carrying meat home";
    // The den takes a piece as the animal comes into it: one picked up inside it (dropped there by a
    // danger) goes in only after a step out and back, taken once a second at the hole brought nothing.
    const int64_t frame = game_.time().frameCount;
    const Vec3 at = player_->transform().position();
    const Vec3 hole = sensor_->meatHole->position();
    const float d = FlatDistance(at, hole);
    if (d > 2) atHoleSince_ = frame;
    if (frame - atHoleSince_ > 60) leavingHole_ = true;
    if (leavingHole_ && d < 4) {
        Vec3 out = at - hole;
        out.y = 0;
        out = plat::Magnitude(out) > 1e-3f ? plat::Normalize(out) : Vec3(1, 0, 0);
        Steer(hole + out * 6.0f, 0);
        return true;
    }
    leavingHole_ = false;
    Steer(hole, 0);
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
    if (gm_->powerAmount < 30 || frame < placeGiveUpUntil_ || GuideAtTheShop()) {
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
    plat::GameObject* water = DrinkingWater();
    if (!water) {
        drinking_ = false;
        return false;
    }
    intent_ = "drinking";
    // In the water the finger comes off: the animal drinks while it stands.
    if (FlatDistance(player_->transform().position(), water->transform().position()) < 1.5f)
        LetGo();
    else
        Steer(water->transform().position(), 0);
    return true;
}

// The water the animal drinks from: the lion's pond once it is open (it gives twice the water), else
// the scene's first water. (A drink switches its water's trigger off until it ends.)
plat::GameObject* Autopilot::DrinkingWater() {
    plat::GameObject* first = nullptr;
    for (plat::GameObject* w : scene_->FindGameObjectsWithTag(kWaterTag)) {
        if (w->name() != kPondWater) {
            if (!first) first = w;
            continue;
        }
        if (auto* pond = scene_->FindObjectOfType<PondManager>(); pond && pond->isUnlocked) return w;
    }
    return first;
}

// The mate: while her dangers attack her she is walked to (the fight is the dangers' step), and while
// she follows she is led to the breeding place. Once she sleeps there, with the breeding place paid
// and the price held, the animal walks into the breeding zone, where the offer's buttons are taken.
bool Autopilot::TryFamily() {
    if (MotherController* mother = view_.mother.get();
        mother && mother->gameObject().activeInHierarchy() && mother->motherSensor) {
        if (!mother->motherSensor->dontFight) {
            plat::Transform& her = mother->motherContainer ? *mother->motherContainer : mother->transform();
            return Approach(family_, her.gameObject(), "going to the mate", 3);
        }
        if (mother->motherSensor->following && mother->breedPlace)
            return Approach(family_, mother->breedPlace->gameObject(), "leading the mate home");
    }
    plat::GameObject* zone = scene_->Find(kBreedZone);
    if (!zone || !zone->activeInHierarchy()) return false;
    if (gm_->powerAmount < gm_->childCost && gm_->ticketsCount <= 0) return false;
    return Approach(family_, *zone, "going to breed");
}

// The bear takes honey from a full hive, and fishes while it carries nothing and the river is nearer
// than any prey (every other trip, while the herds have prey): the nearest fish swimming free within 25 units is walked
// over slowly, so that the eating circle fills and the strike takes it. The lion drinks at its pond, once open, before
// it is tired: the pond gives twice the water.
bool Autopilot::TryForage() {
    if (sensor_->hasMeat) return false;
    if (TryHive()) return true;
    if (plat::GameObject* water = DrinkingWater();
        water && water->name() == kPondWater && player_->energyAmount < 0.5f) {
        drinking_ = true;
        return TryDrink();
    }
    const Vec3 at = player_->transform().position();
    const int64_t frame = game_.time().frameCount;
    FishController* best = nullptr;
    float bestDistance = 25;
    bool prey = false;
    ForEachActive(view_.prey, [&](PreyController& p) {
        if (p.preyIsDead) return;
        prey = true;
        bestDistance = std::min(bestDistance, FlatDistance(at, p.transform().position()));
    });
    // After a fish, the next trip goes after the herds (their meat is worth more).
    if (fishedLast_ && prey) return false;
    ForEachActive(view_.fish, [&](FishController& f) {
        const float d = FlatDistance(at, f.transform().position());
        if (!f.isGrabbed && d < bestDistance && !forage_.LeftAlone(&f.gameObject(), frame)) {
            bestDistance = d;
            best = &f;
        }
    });
    if (!best || !forage_.Follow(&best->gameObject(), frame)) return false;
    intent_ = "fishing";
    Steer(best->transform().position(), 0, true);
    return true;
}

// The nearest hive still full, taken with health enough for the bees: the bear walks into it and
// stands still there, so that the circle fills and it rears up to eat; the eating keeps the clock
// going until the hive is empty or the stings have taken too much. A swarm on the bear's back is then
// shaken off at the waterfall.
bool Autopilot::TryHive() {
    auto* bear = dynamic_cast<PlayerControllerBear*>(player_);
    if (!bear) return false;
    const Vec3 at = player_->transform().position();
    const int64_t frame = game_.time().frameCount;
    const bool eating = bear->IsStanding && player_->healthAmount > 0.3f;
    HiveManager* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    ForEachActive(view_.hives, [&](HiveManager& h) {
        if (!h.gameObject().CompareTag(kHoneyTag) || hive_.LeftAlone(&h.gameObject(), frame)) return;
        const float d = FlatDistance(at, h.transform().position());
        if (d < bestDistance) {
            bestDistance = d;
            best = &h;
        }
    });
    if (best && (eating || player_->healthAmount >= 0.8f) && hive_.Follow(&best->gameObject(), frame)) {
        if (eating) hive_.Progress(frame);
        if (eating || bestDistance < 0.8f) {
            intent_ = "taking honey";
            LetGo();
            return true;
        }
        intent_ = "going to a hive";
        Steer(best->transform().position(), 0, true);
        return true;
    }
    bool stung = false;
    ForEachActive(view_.swarms, [&](BeesManager& b) { stung = stung || b.theyAreAttacking; });
    plat::GameObject* waterfall = stung ? scene_->FindWithTag(kWaterfallTag) : nullptr;
    if (!waterfall) return false;
    intent_ = "shaking the bees off";
    Steer(waterfall->transform().position(), 0);
    return true;
}

// The shrine's offer of the next map extension, while one is left and its price (or a ticket) held.
bool Autopilot::TryExtension() {
    plat::GameObject* zone = scene_->Find(kShrineZone);
    const int level = gm_->extendShrineLevel;
    if (!zone || !zone->activeInHierarchy() || level < 0 || level > 2) return false;
    const int cost = level == 0   ? gm_->level1ExtensionCost
                     : level == 1 ? gm_->level2ExtensionCost
                                  : gm_->level3ExtensionCost;
    if (gm_->powerAmount < cost && gm_->ticketsCount <= 0) return false;
    return Approach(extension_, *zone, "going to the shrine");
}

// The upgrade stone open and enough for the cheapest step (50 power for strength, or three of the
// first meat kind): the animal stands in the upgrade zone and clicks the shop's pay buttons that
// show, each once a visit; then the zone is left alone for a minute.
bool Autopilot::TryUpgrade(const char* onlyStat) {
    plat::GameObject* zone = scene_->Find(kUpgradeZone);
    const int64_t frame = game_.time().frameCount;
    if (!zone || !zone->activeInHierarchy() || upgrade_.LeftAlone(zone, frame)) return false;
    // The crocodile's guide before its breeding-place step: meat spent in the shop sends its den step
    // back to the stone or the prey, and its mate step comes only as the animal leaves the shop after
    // its first strength level. There the shop sells strength for power, one level a visit.
    const auto* croc = dynamic_cast<const PlayerSecondSensorCroc*>(sensor_);
    const bool guided = croc && gm_->tutorial && !croc->meatAndHoleTutisDone;
    if (guided) onlyStat = "Strength";
    const bool enough = gm_->powerAmount >= 50 || (!onlyStat && sensor_->meatCounts[0] >= 3);
    plat::GameObject* shop = scene_->Find(kShop);
    if (shop && shop->activeInHierarchy()) {
        // Walked into by chance without the means: the zone is left alone.
        if (!enough) {
            upgrade_.Follow(zone, frame);
            upgrade_.LeaveAlone(frame);
            return false;
        }
        if (!upgrade_.Follow(zone, frame)) return false;
        LetGo();
        if (frame < clickCooldownUntil_) {
            intent_ = "buying an upgrade";
            return true;
        }
        std::erase_if(triedPayButtons_, [](auto& h) { return !h; });
        for (plat::GameObject* group : shop->children())
            for (plat::GameObject* set : group->children()) {
                plat::GameObject* pay =
                    ActiveChild(set, set->name().substr(0, set->name().find("PaySet")) + "PayButton");
                if (!set->activeInHierarchy() || !pay || (onlyStat && set->name().rfind(onlyStat, 0) != 0)) continue;
                if (std::any_of(triedPayButtons_.begin(), triedPayButtons_.end(),
                                [pay](auto& h) { return h.get() == pay; }))
                    continue;
                triedPayButtons_.emplace_back(pay);
                upgrade_.Progress(frame);
                Click(pay->Path());
                intent_ = "buying an upgrade";
                if (guided) upgrade_.LeaveAlone(frame);
                return true;
            }
        upgrade_.LeaveAlone(frame);
        return false;
    }
    triedPayButtons_.clear();
    if (!enough) return false;
    return Approach(upgrade_, *zone, "going to the upgrade stone");
}

// An arrow that leads somewhere (a mission's, the mate's, a one-target guide's): its target is
// walked to and, once reached, left alone for a minute.
bool Autopilot::TryMission() {
    const int64_t frame = game_.time().frameCount;
    const Vec3 at = player_->transform().position();
    plat::GameObject* target = nullptr;
    ForEachActive(view_.arrows, [&](PointingArrow& a) {
        if (!target && a.target && a.target->gameObject().activeInHierarchy() &&
            !mission_.LeftAlone(&a.target->gameObject(), frame))
            target = &a.target->gameObject();
    });
    if (!target) return false;
    if (FlatDistance(at, target->transform().position()) < 2) {
        mission_.Follow(target, frame);
        mission_.LeaveAlone(frame);
        return false;
    }
    return Approach(mission_, *target, "following the arrow");
}

// The crocodile's portal, once open, is walked into; the travel panel it opens is taken by the
// offers. In the main scene that comes before the hunt's errands (the portal shows only until the
// scene is left); the sub-scene's way back waits until nothing else is left to do there.
bool Autopilot::TryPortal(bool wayBackToo) {
    auto* croc = dynamic_cast<GameManagerCroc*>(gm_);
    if (!wayBackToo && croc && croc->notInMainScene) return false;
    plat::GameObject* portal = scene_->Find(kPortalEntrance);
    return portal && portal->activeInHierarchy() && Approach(travel_, *portal, "going to the portal");
}

// The portal shows once the snake island's king is dead: while the island is open and he lives, he
// is sought out with health enough (near him, the dangers' step fights him). Otherwise, with the
// price of another animal held and nothing left to buy here, the animal walks into the chooser, buys
// the next animal there and plays it.
bool Autopilot::TryTravel() {
    if (TryPortal(true)) return true;
    auto* king = scene_->FindObjectOfType<SnakeKingController>();
    if (king && king->portal && !king->triggerDeath && king->gameObject().activeInHierarchy() &&
        player_->healthAmount > 0.5f && Approach(travel_, king->gameObject(), "going to the snake king"))
        return true;
    return TryNextAnimal();
}

// The price of each other animal in this scene (the bear buys none).
int Autopilot::AnimalPrice() const {
    if (auto* lion = dynamic_cast<GameManager*>(gm_)) return lion->bearLevelCost;
    if (auto* croc = dynamic_cast<GameManagerCroc*>(gm_)) return croc->lionLevelCost;
    return -1;
}

// Whether a place still locked, or a map extension, waits to be paid for here.
bool Autopilot::SomethingLeftToBuy() {
    bool left = false;
    ForEachActive(view_.places, [&](UnlockPlaceCore& p) { left = left || (!p.isUnlocked && p.enabled()); });
    const int extension = gm_->extendShrineLevel;
    return left || (ActiveInScene(*scene_, kShrineZone) && extension >= 0 && extension <= 2);
}

bool Autopilot::TryNextAnimal() {
    if (game_.loadCount() != boughtInLoad_) boughtAnimal_.clear();
    plat::GameObject* panel = scene_->Find(kAnimalChooserPanel);
    auto* chooser = scene_->FindObjectOfType<AnimalChoser>();
    const int price = AnimalPrice();
    if (!panel || !chooser || price < 0) return false;
    // The next animal's pay button, the first the chooser still shows (the ad buttons are left alone).
    plat::GameObject* pay = nullptr;
    for (plat::GameObject* b : panel->children())
        if (!pay && b->activeSelf() && b->name().ends_with(kPayButtonSuffix)) pay = b;
    if (panel->activeInHierarchy()) {
        if (!boughtAnimal_.empty()) {
            if (!Click(panel->Path() + "/" + boughtAnimal_ + kPlayButtonSuffix)) return false;
            intent_ = "playing the " + boughtAnimal_;
            return true;
        }
        if (!pay || gm_->powerAmount < price || !Click(pay->Path())) return false;
        boughtAnimal_ = pay->name().substr(0, pay->name().size() - std::string(kPayButtonSuffix).size());
        boughtInLoad_ = game_.loadCount();
        intent_ = "buying the " + boughtAnimal_;
        return true;
    }
    if (!chooser->gameObject().activeInHierarchy() || (boughtAnimal_.empty() && (!pay || gm_->powerAmount < price)) ||
        SomethingLeftToBuy())
        return false;
    return Approach(travel_, chooser->gameObject(), "going to the animal chooser");
}

// Whether the animal's strength has reached the turn of huge prey `number` (1 to 3): the first at a
// third of the strength levels, the second at two thirds, the third at the top.
bool Autopilot::StrongEnoughFor(int number) const {
    return sensor_ && 3 * sensor_->strengthLevel >= std::clamp(number, 1, 3) * std::max(sensor_->strengthMaxLevel, 1);
}

// The nearest huge prey the animal is strong enough for, alive and not left alone, while health is
// above half (near, the dangers' step fights it).
plat::GameObject* Autopilot::HugePreyInReach() {
    if (player_->healthAmount <= 0.5f) return nullptr;
    const int64_t frame = game_.time().frameCount;
    const Vec3 at = player_->transform().position();
    plat::GameObject* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    auto consider = [&](plat::GameObject& o, int number) {
        const float d = FlatDistance(at, o.transform().position());
        if (StrongEnoughFor(number) && d < bestDistance && !danger_.LeftAlone(&o, frame)) {
            bestDistance = d;
            best = &o;
        }
    };
    ForEachActive(view_.dangers, [&](DangerSensorCore& d) {
        if (!d.isDead && d.itsHugePey && !d.itsCroc) consider(d.gameObject(), d.hugePreyNumber);
    });
    ForEachActive(view_.enemies, [&](HealthControllerEnemyCore& e) {
        if (!e.isDead && e.itsHugePrey) consider(e.gameObject(), e.hugePreyNumber);
    });
    return best;
}

void Autopilot::Hunt() {
    if (plat::GameObject* huge = HugePreyInReach(); huge && Approach(hugePrey_, *huge, "going to a huge prey")) return;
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
    if (!gm_ || !player_) {
        intent_ = "waiting";
        return;
    }
    // What the last piece picked up came from.
    if (sensor_ && sensor_->hasMeat && !hadMeat_) fishedLast_ = intent_ == "fishing";
    hadMeat_ = sensor_ && sensor_->hasMeat;
    if (TryButtons()) return;
    if (!gm_->gameIsRunning) {
        intent_ = "waiting";
        LetGo();
        return;
    }
    if (TryDanger()) return;
    if (sensor_ && TryLionGuide()) return;
    // The steps of the hunt, the den and the shop need the animal's body sensor.
    // A place that comes up during the play (the crocodile's guide brings its stone) is paid before
    // the next meal, as a player follows the guide's arrow.
    const bool hunter = sensor_ != nullptr;
    if (TryPortal()) return;
    if (hunter && (TryDeliver() || TryDrink() || TryPickUp() || TryPlace() || TryEat())) return;
    if (TryFamily() || (hunter && (TryForage() || TryUpgrade())) || TryExtension() || TryMission() || TryTravel())
        return;
    Hunt();
}

}  // namespace app
