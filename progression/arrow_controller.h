#pragma once
// The first-run guide of the lion and crocodile scenes: an arrow that turns toward the current
// target every frame, a row of step texts (one shown at a time), marker arrows over the goals and
// camera shots. The game's components advance it by its step operations; the stored step lets a
// restart resume, the replay restores what the finished steps did, and the shrine's key gives the
// finished state. One engine over the courses in guide_traits.h.
#include <vector>

#include "platform/handle.h"
#include "platform/object.h"
#include "player/player_second_sensor_links.h"
#include "progression/guide_steps.h"
#include "progression/guide_traits.h"

class CamCam;
class GameManagerWithProfile;
class MotherController;
class PlayerControllerCore;
class SavannaSensorCore;

class ArrowControllerCore : public plat::Component, public HuntGuideFlags, public GuideSteps {
public:
    explicit ArrowControllerCore(const GuideTraits& traits) : traits(traits) {}

    const GuideTraits& traits;

    // Scene data.
    plat::Transform* firstPrey = nullptr;         // what the arrow points at after the first delivery
    plat::GameObject* firstPreyObject = nullptr;  // the lone prey of the first hunt
    plat::Transform* firstDanger = nullptr;       // lion
    plat::GameObject* upgradeStone = nullptr;     // the upgrade stone's unlock place
    plat::Transform* herd = nullptr;              // one prey of the herd; its parent holds the herd
    plat::Transform* mother = nullptr;
    plat::GameObject* firstFamilyDangers = nullptr;
    plat::GameObject* extendedShrineManager = nullptr;
    plat::GameObject* crocodiles = nullptr;  // lion
    plat::GameObject* interTimer = nullptr;
    plat::GameObject* breedHandTut = nullptr;
    plat::GameObject* closeHandTut = nullptr;
    plat::GameObject* strengthHandTut = nullptr;
    std::vector<plat::Transform*> targets;
    std::vector<plat::GameObject*> stepTexts;
    std::vector<plat::GameObject*> verticalArrows;
    CamCam* camCam = nullptr;
    SavannaSensorCore* sensor = nullptr;  // the body sensor and wallet
    plat::GameObject* breedSensor = nullptr;
    plat::GameObject* meatPlaceSensor = nullptr;  // crocodile
    plat::GameObject* arrowModel = nullptr;
    MotherController* motherController = nullptr;
    GameManagerWithProfile* manager = nullptr;
    PlayerControllerCore* controller = nullptr;
    plat::Transform* breedCam = nullptr;  // lion: what the breeding-place shot shows
    bool notInMainScene = false;          // crocodile: this scene does not use the guide
    plat::GameObject* stepTextParent = nullptr;

    // Run time.
    int targetIndex = 0;
    bool breedPlaceIsShown = false;

    void Awake() override;
    void Start() override;
    void Update() override;

    void EnableStepText(int n) override;
    void ArrowModelActivation(bool on) override;
    void TutorialIsDone();
    void TargetIsHaven(int textIndex) override;
    void TargetIsPrey() override { Run(GuideOp::Prey); }
    void TargetIsUpgradeStone() override { Run(GuideOp::UpgradeStone); }
    void TargetIsUpgradeZone() override { Run(GuideOp::UpgradeZone); }
    void ShowCloseHandTut() override { Run(GuideOp::CloseHandTut); }
    void TargetIsMother() override { Run(GuideOp::Mother); }
    void TargetIsMotherInFollowing() override { Run(GuideOp::MotherInFollowing); }
    void TargetIsBreedPlace() override { Run(GuideOp::BreedPlace); }
    void TargetIsMeatPlace() override { Run(GuideOp::MeatPlace); }
    void TargetIsMeatPlaceAgain() override { Run(GuideOp::MeatPlaceAgain); }
    void TargetIsShrine() override { Run(GuideOp::Shrine); }
    // The lone prey of the first hunt, shown by the camera.
    void ShowLonelyPrey();

    // What the arrow points at now (null when that is gone).
    plat::Transform* Target() const;
    // The meat that a den raider dropped or carries, which the meat step points at. Raiders of the
    // tutorial write it; the guide only reads it when that step comes.
    void SetTheMeat(plat::Transform* meat);
    plat::Transform* MeatOnGround() const;

    const plat::MethodTable* Methods() const override;

protected:
    static const plat::MethodTable& Table();
    // A step operation of the course; a course without it logs one warning.
    void Run(GuideOp op);
    // What only the lion's sensor keeps: the flags of its lake and first-danger steps.
    virtual void SensorSawEverything() {}
    virtual void SensorSawTheLake() {}

    plat::Handle<plat::GameObject> target_;

private:
    void Apply(uint32_t effects);
    void Text(int index, bool on);
    void Marker(int index, bool on);
    void Store(int step);
    int ReadStoredStep();
    plat::Transform* Slot(int index);
    void PointAt(plat::Transform* t);
    void Shot(GuideShot shot, int slot);
    void SetTheMeatByName(plat::Handle<plat::GameObject> meat);

    plat::Handle<plat::GameObject> meatOnGround_;
};

class PlayerSecondSensor;

// The lion scene's guide.
class ArrowController : public ArrowControllerCore {
public:
    ArrowController() : ArrowControllerCore(kLionGuide) {}

    plat::Transform*& zebras = herd;
    plat::GameObject*& firstZebra = firstPreyObject;
    PlayerSecondSensor* playerSecondSensor = nullptr;

    void TargetIsLake() override { Run(GuideOp::Lake); }
    void TargetIsFirstDanger() override { Run(GuideOp::FirstDanger); }
    void TargetIsMeat() override { Run(GuideOp::Meat); }
    void TargetIsZebras() override { Run(GuideOp::Herd); }
    void HideHavenArrow() override { Run(GuideOp::HideHavenArrow); }
    void ShowLonelyZebra() { ShowLonelyPrey(); }

    const plat::MethodTable* Methods() const override;

protected:
    void SensorSawEverything() override;
    void SensorSawTheLake() override;
};

// The crocodile main scene's guide; the sub-scene holds one with notInMainScene set.
class ArrowControllerFullCroc : public ArrowControllerCore {
public:
    ArrowControllerFullCroc() : ArrowControllerCore(kCrocGuide) {}

    plat::Transform*& deers = herd;
    plat::GameObject*& firstDeer = firstPreyObject;

    void TargetIsDeers() override { Run(GuideOp::Herd); }
    void ShowLonelyDeer() { ShowLonelyPrey(); }
    // The missions' den step: the den as target, nothing else.
    void TargetIsHavenInMissions();

    const plat::MethodTable* Methods() const override;
};
