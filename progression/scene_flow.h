#pragma once
// Scene flow: the loader's one component, the chooser's zone at the den, the portal's travel panel
// and the death panel's reset buttons.
#include "platform/game.h"
#include "platform/physics.h"

class GameManagerCore;
class GameManager;
class GameManagerBear;
class GameManagerCroc;

// The scene indices the game stores under "LevelNumber" (the portal's sub-scene among them).
bool IsStoredSceneIndex(int index);

// The loader scene's one component: opens the scene the player was last in.
class FirstSceneManager : public plat::Component {
public:
    void Start() override;
};

// A trigger zone at the den that shows the animal chooser's button while the player stands in it.
class AnimalChoser : public plat::Component {
public:
    plat::Handle<plat::GameObject> animalChoserButton;
    plat::Handle<plat::GameObject> handTut;  // optional pointing hand

    void OnTriggerEnter(plat::Collider& other) override;
    void OnTriggerExit(plat::Collider& other) override;
};

// Buttons bound by name in the scenes.
inline constexpr const char* kChangeScene = "ChangeScene";
inline constexpr const char* kResetTheGameInPanel = "ResetTheGameInPanel";

// The travel panel of the crocodile scenes (the portal and the sub-scene's way back).
class ChangeScenePanel : public plat::Component {
public:
    int sceneIndex = 4;
    int afterPortalPos = 0;
    bool itsMainScene = false;

    void ChangeScene();

    static const plat::MethodTable& Table();
    const plat::MethodTable* Methods() const override { return &Table(); }
};

// The death panel's reset button: resets the scene's player for power, then switches the interstitial
// countdown on. The crocodile's also travels back to the main scene from the sub-scene.
class ResetPanelManagerCore : public plat::Component {
public:
    plat::GameObject* interTimer = nullptr;  // the interstitial countdown's object

    void ResetTheGameInPanel();
    void DisablePanel();

    static const plat::MethodTable& Table();
    const plat::MethodTable* Methods() const override { return &Table(); }

protected:
    virtual void AfterReset() {}
    virtual GameManagerCore* Manager() const = 0;
};

class ResetPanelManager : public ResetPanelManagerCore {
public:
    GameManager* gameManager = nullptr;

protected:
    GameManagerCore* Manager() const override;
};

class ResetPanelManagerBear : public ResetPanelManagerCore {
public:
    GameManagerBear* gameManagerBear = nullptr;

protected:
    GameManagerCore* Manager() const override;
};

class ResetPanelManagerCroc : public ResetPanelManagerCore {
public:
    GameManagerCroc* gameManagerCroc = nullptr;
    bool itsMainScene = true;
    ChangeScenePanel* changeScenePanel = nullptr;  // the way back from the sub-scene

protected:
    GameManagerCore* Manager() const override;
    void AfterReset() override;
};
