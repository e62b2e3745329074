#include "progression/arrow_controller.h"

#include <string>

#include "family/mother_controller.h"
#include "platform/log.h"
#include "platform/null_safe.h"
#include "platform/store.h"
#include "player/cam_cam.h"
#include "player/player_controller_core.h"
#include "player/player_second_sensor.h"
#include "player/player_second_sensor_savanna.h"
#include "progression/game_manager_profile.h"
#include "progression/guide_pointers.h"
#include "progression/guide_steps.h"

namespace {

using plat::SetActive;

}  // namespace

// ---- Creation and the first frame ----

void ArrowControllerCore::Awake() {
    if (notInMainScene) {
        SetActive(stepTextParent, false);
        gameObject().SetActive(false);
        return;
    }
    if (store().GetInt(traits.finishedKey) > 0) {
        TutorialIsDone();
        return;
    }
    if (!store().HasKey(traits.stepKey)) {
        targetIndex = 0;
        Store(0);
        PointAt(Slot(0));
        Text(0, true);
        Invoke(traits.firstShot, 2);
        return;
    }
    targetIndex = ReadStoredStep();
    PointAt(Slot(targetIndex));
    for (const GuideReplay& row : traits.replay)
        if (targetIndex >= row.atLeast) Apply(row.effects);
}

void ArrowControllerCore::Start() {
    if (notInMainScene) return;
    if (targetIndex == 0) {
        Marker(0, true);
        if (sensor && sensor->meatCounts[0] != 0) {
            Text(2, true);
        } else {
            Text(0, true);
            Invoke(traits.firstShot, 2);
        }
    }
    for (const GuideView& view : traits.views) {
        if (view.step != targetIndex) continue;
        if (view.text >= 0) Text(view.text, true);
        Apply(view.effects);
        if (view.arrowPower >= 0 && sensor) sensor->SetMeatAndPowerForArrow(2, view.arrowPower);
        if (view.marker >= 0) Marker(view.marker, true);
    }
    if (manager && !manager->tutorial) gameObject().SetActive(false);
}

void ArrowControllerCore::Update() { TurnLevelToward(transform(), Target()); }

int ArrowControllerCore::ReadStoredStep() {
    const int stored = store().GetInt(traits.stepKey);
    int read = traits.storedSteps.front();
    for (int s : traits.storedSteps)
        if (s <= stored) read = s;
    if (read != stored)
        log().Warning("The guide's stored step " + std::to_string(stored) + " is not one it stores; read as " +
                      std::to_string(read));
    return read;
}

// ---- Operations ----

void ArrowControllerCore::EnableStepText(int n) {
    Text(n - 1, false);
    Text(n, true);
}

void ArrowControllerCore::ArrowModelActivation(bool on) { SetActive(arrowModel, on); }

void ArrowControllerCore::TutorialIsDone() { Apply(traits.finished); }

void ArrowControllerCore::TargetIsHaven(int textIndex) {
    EnableStepText(textIndex);
    targetIndex = 1;
    PointAt(Slot(1));
    Marker(1, true);
    for (int8_t m : traits.havenMarkersOff)
        if (m >= 0) Marker(m, false);
}

void ArrowControllerFullCroc::TargetIsHavenInMissions() {
    targetIndex = 1;
    if (targets.size() > 1 && targets[1]) target_ = &targets[1]->gameObject();
}

void ArrowControllerCore::ShowLonelyPrey() {
    if (camCam && firstPreyObject) StartRoutine(camCam->ShowTarget(&firstPreyObject->transform(), 0));
}

plat::Transform* ArrowControllerCore::Target() const {
    plat::GameObject* o = target_.get();
    return o ? &o->transform() : nullptr;
}

void ArrowControllerCore::SetTheMeat(plat::Transform* meat) { meatOnGround_ = meat ? &meat->gameObject() : nullptr; }

void ArrowControllerCore::SetTheMeatByName(plat::Handle<plat::GameObject> meat) { meatOnGround_ = meat; }

plat::Transform* ArrowControllerCore::MeatOnGround() const {
    plat::GameObject* o = meatOnGround_.get();
    return o ? &o->transform() : nullptr;
}

void ArrowControllerCore::Run(GuideOp op) {
    const GuideStep* found = nullptr;
    for (const GuideStep& s : traits.steps)
        if (s.op == op) found = &s;
    if (!found) {
        log().Warning("This scene's guide has no step " + std::to_string(static_cast<int>(op)));
        return;
    }
    const GuideStep& step = *found;
    for (const TextChange& c : step.texts)
        if (c.text >= 0) Text(c.text, c.on);
    if (step.storeStep >= 0) {
        targetIndex = step.storeStep;
        Store(step.storeStep);
    }
    switch (step.target) {
        case GuideTarget::Slot: PointAt(Slot(step.slot)); break;
        case GuideTarget::FirstPrey: PointAt(firstPrey); break;
        case GuideTarget::FirstDanger: PointAt(firstDanger); break;
        case GuideTarget::MeatOnGround: PointAt(MeatOnGround()); break;
        case GuideTarget::Mother: PointAt(mother); break;
        case GuideTarget::Keep: break;
    }
    for (int8_t m : step.markersOn)
        if (m >= 0) Marker(m, true);
    for (int8_t m : step.markersOff)
        if (m >= 0) Marker(m, false);
    Apply(step.effects);
    Shot(step.shot, step.shotSlot);
}

void ArrowControllerCore::PointAt(plat::Transform* t) {
    if (!t) {
        log().Warning("The guide's step has no target to point at; the arrow keeps its target");
        return;
    }
    target_ = &t->gameObject();
}

void ArrowControllerCore::Shot(GuideShot shot, int slot) {
    if (shot == GuideShot::None || !camCam) return;
    switch (shot) {
        case GuideShot::Slot:
            if (plat::Transform* t = Slot(slot)) StartRoutine(camCam->ShowTarget(t, 2));
            break;
        case GuideShot::FollowMother:
            if (mother) StartRoutine(camCam->FollowMother(mother));
            break;
        case GuideShot::BreedPlaceOnce:
            if (breedPlaceIsShown) break;
            breedPlaceIsShown = true;
            if (plat::Transform* t = breedCam ? breedCam : Slot(slot)) StartRoutine(camCam->ShowTarget(t, 2));
            break;
        case GuideShot::Herd:
            if (herd) StartRoutine(camCam->ShowTarget(herd, 2));
            break;
        case GuideShot::None: break;
    }
}

// ---- Effects ----

void ArrowControllerCore::Apply(uint32_t effects) {
    auto has = [effects](uint32_t bit) { return (effects & bit) != 0; };
    if (has(kSensorDangerFlags)) SensorSawEverything();
    if (has(kLakeIsSeen)) SensorSawTheLake();
    if (has(kMeatAndHoleDone) && sensor) sensor->meatAndHoleTutisDone = true;
    if (has(kUpgradeStoneOn)) SetActive(upgradeStone, true);
    if (has(kCrocodilesOn)) SetActive(crocodiles, true);
    if (has(kFirstPreyOff)) SetActive(firstPreyObject, false);
    if (has(kFirstPreyOn)) SetActive(firstPreyObject, true);
    if (has(kMotherOn) && mother) mother->gameObject().SetActive(true);
    if (has(kMotherTutDone) && controller) controller->motherTutIsDone = true;
    if (has(kFamilyDangersOn)) SetActive(firstFamilyDangers, true);
    if (has(kFamilyDangersOff)) SetActive(firstFamilyDangers, false);
    if (has(kMotherAsleep)) {
        if (motherController)
            motherController->SetMotherNextToBreedPlace();
        else
            log().Warning("The guide has no mate to put asleep at the breeding place");
    }
    if (has(kFirstChildBorn) && controller) controller->firstChildIsBorn = true;
    if (has(kSetChilds) && manager) manager->SetChilds();
    if (has(kBreedHandOff)) SetActive(breedHandTut, false);
    if (has(kBreedSensorOff)) SetActive(breedSensor, false);
    if (has(kMeatPlaceSensorOn)) SetActive(meatPlaceSensor, true);
    if (has(kChildTutDone)) childTutIsDone = true;
    if (has(kHerdOn) && herd) {
        plat::GameObject* parent = herd->parent();
        SetActive(parent ? parent : &herd->gameObject(), true);
    }
    if (has(kLastMeatTut)) lastMeatTut = true;
    if (has(kBreedSensorOn)) SetActive(breedSensor, true);
    if (has(kShrineOn)) SetActive(extendedShrineManager, true);
    if (has(kManagerChildTutDone) && manager) manager->childTutIsDone = true;
    if (has(kInterTimerOn)) SetActive(interTimer, true);
    if (has(kCloseHandOn)) SetActive(closeHandTut, true);
    if (has(kCloseHandOff)) SetActive(closeHandTut, false);
    if (has(kStrengthHandOff)) SetActive(strengthHandTut, false);
    if (has(kGuideOff)) gameObject().SetActive(false);
}

void ArrowControllerCore::Text(int index, bool on) {
    if (index >= 0 && static_cast<size_t>(index) < stepTexts.size() && stepTexts[static_cast<size_t>(index)]) {
        stepTexts[static_cast<size_t>(index)]->SetActive(on);
        return;
    }
    log().Warning("The guide has no step text " + std::to_string(index));
}

void ArrowControllerCore::Marker(int index, bool on) {
    if (index >= 0 && static_cast<size_t>(index) < verticalArrows.size() &&
        verticalArrows[static_cast<size_t>(index)]) {
        verticalArrows[static_cast<size_t>(index)]->SetActive(on);
        return;
    }
    log().Warning("The guide has no marker " + std::to_string(index));
}

plat::Transform* ArrowControllerCore::Slot(int index) {
    if (index >= 0 && static_cast<size_t>(index) < targets.size() && targets[static_cast<size_t>(index)])
        return targets[static_cast<size_t>(index)];
    log().Warning("The guide has no target " + std::to_string(index));
    return nullptr;
}

void ArrowControllerCore::Store(int step) {
    store().SetInt(traits.stepKey, step);
    store().Flush();
}

// ---- The lion's sensor flags ----

void ArrowController::SensorSawEverything() {
    if (!playerSecondSensor) return;
    playerSecondSensor->dontShowFirstDanger = true;
    playerSecondSensor->lakeIsSeen = true;
    playerSecondSensor->meatOnGroundIsSeen = true;
}

void ArrowController::SensorSawTheLake() {
    if (playerSecondSensor) playerSecondSensor->lakeIsSeen = true;
}

// ---- Names ----

const plat::MethodTable& ArrowControllerCore::Table() {
    static const plat::MethodTable table = [] {
        using A = ArrowControllerCore;
        plat::MethodTable t;
        t.Add(kEnableStepText, &A::EnableStepText)
            .Add(kArrowModelActivation, &A::ArrowModelActivation)
            .Add(kTutorialIsDone, &A::TutorialIsDone)
            .Add(kGuideHavenStep, &A::TargetIsHaven)
            .Add(kTargetIsPrey, &A::TargetIsPrey)
            .Add(kTargetIsUpgradeStone, &A::TargetIsUpgradeStone)
            .Add(kTargetIsUpgradeZone, &A::TargetIsUpgradeZone)
            .Add(kShowCloseHandTut, &A::ShowCloseHandTut)
            .Add(kTargetIsMother, &A::TargetIsMother)
            .Add(kTargetIsMotherInFollowing, &A::TargetIsMotherInFollowing)
            .Add(kTargetIsBreedPlace, &A::TargetIsBreedPlace)
            .Add(kTargetIsMeatPlace, &A::TargetIsMeatPlace)
            .Add(kTargetIsMeatPlaceAgain, &A::TargetIsMeatPlaceAgain)
            .Add(kTargetIsShrine, &A::TargetIsShrine)
            .Add(kSetTheMeat, &A::SetTheMeatByName);
        return t;
    }();
    return table;
}

const plat::MethodTable* ArrowControllerCore::Methods() const { return &Table(); }

const plat::MethodTable* ArrowController::Methods() const {
    static const plat::MethodTable table = [] {
        using A = ArrowController;
        plat::MethodTable t(&Table());
        t.Add(kTargetIsLake, &A::TargetIsLake)
            .Add(kTargetIsFirstDanger, &A::TargetIsFirstDanger)
            .Add(kTargetIsMeat, &A::TargetIsMeat)
            .Add(kTargetIsZebras, &A::TargetIsZebras)
            .Add(kHideHavenArrow, &A::HideHavenArrow)
            .Add(kLionGuide.firstShot, &A::ShowLonelyZebra);
        return t;
    }();
    return &table;
}

const plat::MethodTable* ArrowControllerFullCroc::Methods() const {
    static const plat::MethodTable table = [] {
        using A = ArrowControllerFullCroc;
        plat::MethodTable t(&Table());
        t.Add(kTargetIsDeers, &A::TargetIsDeers)
            .Add(kTargetIsHavenInMissions, &A::TargetIsHavenInMissions)
            .Add(kCrocGuide.firstShot, &A::ShowLonelyDeer);
        return t;
    }();
    return &table;
}
