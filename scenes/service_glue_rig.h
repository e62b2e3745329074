#pragma once
// The game's service glue in the scenes: revenue to analytics, the analytics check and the reminders
// in the loader; the audio logo's anchor on each animal scene's HUD; the crocodile's rate-us panel;
// and a scene with the SDK test panel for trying the publisher layer by hand.
#include "platform/scene.h"
#include "progression/game_manager_croc.h"

class GameManager;
class GameManagerBear;

namespace scenes {

// The loader's "Services" object with Rev, firebase and notifManager (after the FirstSceneManager).
void AddServiceGlue(plat::Scene& scene);
// An animal scene's audio-logo anchor ("HUD/PlayOnAnchor", top left).
void AddServiceGlue(plat::Scene& scene, plat::GameObject& hud);
// The lion's and the bear's scenes: the anchor only.
void AddServiceGlue(plat::Scene& scene, plat::GameObject& hud, GameManager& gm);
void AddServiceGlue(plat::Scene& scene, plat::GameObject& hud, GameManagerBear& gm);
// The crocodile scene's anchor and its rate-us panel ("HUD/RateUsPanel", off) whose "RateUsButton"
// asks for the store review.
void AddServiceGlue(plat::Scene& scene, plat::GameObject& hud, GameManagerCroc& gm);

// The SDK test panel with the game banner, the rewarded sample button, the interstitial trigger and
// both in-world starters. No index of the game opens it; tests register it.
void BuildSdkTestScene(plat::Scene& scene);

}  // namespace scenes
