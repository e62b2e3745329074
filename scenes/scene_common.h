#pragma once
// Builders shared by the animal scenes: the ground, the main camera, the HUD with its counters,
// offers and messages, the profile, the shrine with the huge prey and the areas the map extensions
// open.
#include <string>
#include <vector>

#include "platform/effects.h"
#include "platform/physics.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "player/animal.h"
#include "progression/game_manager_core.h"
#include "progression/game_manager_profile.h"

namespace scenes {

// Adds the scene's animal's copy of a component (the lion's, the bear's or the crocodile's named
// class), seen through the core they share.
template <class Core, class Lion, class Bear, class Croc>
Core& AddNamed(plat::GameObject& o, const Animal& animal) {
    switch (animal.kind) {
        case AnimalKind::Bear: return o.AddComponent<Bear>();
        case AnimalKind::Croc: return o.AddComponent<Croc>();
        case AnimalKind::Lion: break;
    }
    return o.AddComponent<Lion>();
}

// A slot of the lion's and crocodile's unlock places: its label's name and its price.
struct SlotData {
    std::string name;
    int cost;
};

// What every animal scene has around its game manager: the manager's audio, the ground, the main
// camera and the HUD. Returns the HUD.
plat::GameObject& MakeSceneBase(plat::Scene& scene, GameManagerCore& gm);

plat::GameObject& MakeGround(plat::Scene& scene);
plat::GameObject& MakeMainCamera(plat::Scene& scene);
// An object that starts switched off (an area, a panel, a placeholder for what later comes alive).
plat::GameObject& MakeOff(plat::Scene& scene, const std::string& name, plat::GameObject* parent = nullptr);
// An object at a world point, on or switched off.
plat::GameObject& MakeAt(plat::Scene& scene, const std::string& name, const plat::Vec3& at,
                         plat::GameObject* parent = nullptr);
plat::GameObject& MakeOffAt(plat::Scene& scene, const std::string& name, const plat::Vec3& at,
                            plat::GameObject* parent = nullptr);
// An effect at a point, switched off; it plays each time it is switched on: a burst once, or a glow
// that loops until it goes off again.
plat::ParticleSystem& MakeOffEffect(plat::Scene& scene, const std::string& name, const plat::Vec3& at, bool loops,
                                    plat::GameObject* parent = nullptr);
// A model at a point, switched off: its renderer with a material of the model's name.
plat::Renderer& MakeOffModel(plat::Scene& scene, const std::string& name, const plat::Vec3& at,
                             plat::GameObject* parent = nullptr);
plat::Text& MakeText(plat::Scene& scene, const std::string& name, plat::GameObject* parent,
                     const std::string& shown = "");
// A kinematic rigid body without gravity, for what code moves and triggers must see.
plat::Rigidbody& AddKinematicBody(plat::GameObject& o);
// A trigger sphere of the given radius.
plat::SphereCollider& AddTriggerSphere(plat::GameObject& o, float radius);
// A meat piece as a corpse yields it: a small kinematic trigger tagged "Meat" named after its kind.
plat::Template MeatTemplate(const std::string& name);
// A button bound to a method of the target by name.
plat::Button& MakeButton(plat::Scene& scene, const std::string& name, plat::GameObject* parent,
                         plat::Component* target = nullptr, const std::string& method = "");

// The HUD canvas with the power, gem and breeding-price counters, the power counter's animator, the
// message panels, the joystick canvas, the gem icon, the gem shop and the start control.
plat::GameObject& MakeHud(plat::Scene& scene, GameManagerCore& gm);
// One offer that a reward button or, while tickets are held, a ticket button pays for.
void AddTicketOffer(plat::Scene& scene, plat::GameObject& hud, GameManagerCore& gm, const std::string& offer);
// The experience readout and one badge per level of the table.
void MakeProfile(plat::Scene& scene, plat::GameObject& hud, GameManagerWithProfile& gm, std::vector<int> maxXP);
// The labels and prices of the unlock slots.
void MakeSlots(plat::Scene& scene, plat::GameObject& hud, GameManagerWithProfile& gm,
               const std::vector<SlotData>& slots);
// The shrine (arc, old and new look, zone), the offers of the next extension and the three huge prey.
void MakeShrine(plat::Scene& scene, plat::GameObject& hud, GameManagerCore& gm);
// The areas that the lion's and crocodile's map extensions both switch on.
void MakeSharedAreas(plat::Scene& scene, plat::GameObject& hud, GameManagerWithProfile& gm);
// The animal chooser's panel with the bear's pay and play buttons; returns the panel for the others.
plat::GameObject& MakeAnimalButtons(plat::Scene& scene, plat::GameObject& hud, GameManagerWithProfile& gm);
// Loose meat lies on a layer of its own, which the animals' ground rays do not see.
inline constexpr int kLooseMeatLayer = 13;
// Lays a meat piece loose on the ground at a point (a danger dropping it, say): unparented, tagged
// "Meat", its collider on and solid, its own body kinematic, held at the animals' chest height above
// the point, since their bodies stand clear of the ground. The player's body takes it into the mouth
// when it walks into it.
inline constexpr float kLooseMeatHeight = 0.9f;
void LayLooseMeat(plat::GameObject& piece, const plat::Vec3& at);
// The experience table of the lion and crocodile profiles.
std::vector<int> ProfileTable();

}  // namespace scenes
