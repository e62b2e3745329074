#pragma once
// The hit box of a prey animal: hunters kill the animal through it, and eaters take the corpse's
// bites from it. Its tag tells others what it is: "PreySensor" while the animal lives, the corpse tag
// of its kind while bites remain, "Untagged" once eaten. One class serves every scene; the scene flags
// choose which game manager a rival's bite charges.
#include <memory>
#include <string>

#include "platform/effects.h"
#include "platform/object.h"
#include "platform/routine.h"
#include "player/animal.h"

class PreyController;
class RagdollMaker;
class GameManagerCore;
class GameManager;
class GameManagerCroc;
class GameManagerBear;

class PreySensor : public plat::Component {
public:
    // Scene data.
    PreyController* preyController = nullptr;
    RagdollMaker* ragdollMaker = nullptr;
    std::string corpseTag;             // the tag the hit box takes at the kill
    int meatPower = 0;                 // what a rival's bite costs the player
    float forceAmount = 0;             // upward push on the spine at each bite
    float firstScale = 1;              // the root's x and z scale after a bite
    plat::Transform* spine = nullptr;  // carries a rigid body
    plat::Renderer* modelRederer = nullptr;
    std::shared_ptr<plat::Material> shineMaterial;
    std::shared_ptr<plat::Material> normalMaterial;
    const Animal* animal = &kLion;  // the scene's animal, whose game manager it finds (none: any)

    int numberOfRemainMeat = 3;  // bites left
    GameManager* gameManager = nullptr;
    GameManagerCroc* gameManagerCroc = nullptr;
    GameManagerBear* gameManagerBear = nullptr;
    const plat::WaitSeconds threeSecondDelay{3};
    const plat::WaitSeconds pointTwoSecondDelay{0.2};

    void Awake() override;

    // Kills the animal; the attacker's position sets the direction of the push.
    void MakePreyDeadd(plat::Transform* attackerT);
    // One bite, run by the eater on its own component. A warning bite (a rival's) costs the player
    // meatPower when the player's power covers it.
    plat::Routine ShineEffect(bool warning);

private:
    // Freezes the corpse and sinks it into the ground, then switches the animal off.
    plat::Routine DisappearTheCorpse();
    // The manager a bite charges: the one the scene flags name, or, where the flags do not match the
    // scene, the one the scene has.
    GameManagerCore* SceneManager() const;
    plat::GameObject* Root() const;

    GameManagerCore* manager_ = nullptr;
};
