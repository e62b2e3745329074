#pragma once
// The crocodile's player controller (the crocodile main scene and the sub-scene behind the portal):
// no run effects, a turn value for the animation, swimming.
#include "player/player_controller_core.h"

// The special cards' buttons, bound by name in the scene.
inline constexpr const char* kSpecialCardSpikeIsClicked = "SpecialCardSpikeIsClicked";
inline constexpr const char* kSpecialCardTailIsClicked = "SpecialCardTailIsClicked";
inline constexpr const char* kSpecialCardRageIsClicked = "SpecialCardRageIsClicked";
inline constexpr const char* kResetReuseTimerSpikeIsClicked = "ResetReuseTimerSpikeIsClicked";
inline constexpr const char* kResetReuseTimerTailIsClicked = "ResetReuseTimerTailIsClicked";
inline constexpr const char* kResetReuseTimerRageIsClicked = "ResetReuseTimerRageIsClicked";

class PlayerControllerCroc : public PlayerControllerCore {
public:
    PlayerControllerCroc() : PlayerControllerCore(kCroc) {}

    const plat::WaitSeconds& pointEightSecondDelay = thirdDelay;
    float& DisToHidePlace = hidePlaceArrival;
    bool swimming = false;
    float valueRot = 0;
    float VelocityX = 0;
    bool itsMainScene = true;  // scene flag: false in the sub-scene, where health starts full
    plat::Transform* waterExplosionPlace = nullptr;
    // The hit receiver (CrocRecieverSensor), told by name to take its place for the body's size.
    plat::Component*& recieverSensor = growth.hitReceiver;
    static constexpr const char* kSetMinHeight = Growth::kSetMinHeight;
    plat::Component* arrowControllerFullCroc = nullptr;

    void StopMovement() override;
    void StartMovementAfterBirth() override;
    void CheckMotherTut();
    void Swimming();
    void NotSwimming();
    void ExplodeWater();
    // Energy on land: drained every physics step out of the water; refilled while swimming.
    void ConsumeEnergy() { energy.ConsumeEnergy(static_cast<float>(time().deltaTime)); }
    plat::Routine DrinkWater() { return energy.RefillWhileSwimming(swimming); }

    // The bite on the safari jeep and the breaking of props (player_combat_croc.cpp).
    std::vector<plat::GameObject*> metalParticles;
    int metalParticleIndex = 0;
    std::vector<plat::GameObject*> randomPowers;
    int randomPowerIndex = 0;
    plat::Handle<plat::GameObject> prop;
    void BiteSafari();
    void SetProp(plat::GameObject* breakable);
    void BreakProp();
    void EnableSecondCollider();
    static void AddCrocCombatMethods(plat::MethodTable& t);

    // The ability cards (player_cards_croc.cpp). Every list is indexed by card: 0 Spike, 1 Tail, 2 Rage.
    static constexpr int kSpikeCard = 0, kTailCard = 1, kRageCard = 2, kCards = 3;
    std::vector<plat::GameObject*> specialCardGlows;  // shown while the card is active
    std::vector<plat::GameObject*> timerBGs;          // the cooldown's background, countdown and skip button
    std::vector<plat::Image*> goldenOutlines;         // its fill shows the active time left
    std::vector<plat::Button*> specialButtons;
    std::vector<plat::GameObject*> tailTrials;
    plat::GameObject* tailDamager = nullptr;
    plat::GameObject* spikeParticle = nullptr;
    std::vector<plat::Text*> reuseTimerTexts;
    std::vector<bool> enableTimerIsOn;
    std::vector<bool> reuseTimerIsOn;
    std::vector<float> timersForCards;  // the active time left, 1 down to below 0
    std::vector<float> reuseDelta;      // the cooldown left, in seconds
    std::vector<float> reuseTimes;      // each card's cooldown, in seconds

    void SpecialCardSpikeIsClicked() { SpecialCardIsClicked(kSpikeCard); }
    void SpecialCardTailIsClicked() { SpecialCardIsClicked(kTailCard); }
    void SpecialCardRageIsClicked() { SpecialCardIsClicked(kRageCard); }
    plat::Routine StartTimerToEndSpecialCardSpike() { return StartTimerToEndSpecialCard(kSpikeCard); }
    plat::Routine StartTimerToEndSpecialCardTail() { return StartTimerToEndSpecialCard(kTailCard); }
    plat::Routine StartTimerToEndSpecialCardRage() { return StartTimerToEndSpecialCard(kRageCard); }
    plat::Routine StartReuseTimerSpike() { return StartReuseTimer(kSpikeCard); }
    plat::Routine StartReuseTimerTail() { return StartReuseTimer(kTailCard); }
    plat::Routine StartReuseTimerRage() { return StartReuseTimer(kRageCard); }
    void ResetReuseTimerSpikeIsClicked() { ResetReuseTimerIsClicked(kSpikeCard); }
    void ResetReuseTimerTailIsClicked() { ResetReuseTimerIsClicked(kTailCard); }
    void ResetReuseTimerRageIsClicked() { ResetReuseTimerIsClicked(kRageCard); }
    void ResetReuseTimerSpike() { ResetReuseTimer(kSpikeCard); }
    void ResetReuseTimerTail() { ResetReuseTimer(kTailCard); }
    void ResetReuseTimerRage() { ResetReuseTimer(kRageCard); }
    // Events of the tail-attack animation.
    void EnableTailDamager();
    void DisableTailDamager();
    void SpeacialTailIsDone();
    static void AddCardMethods(plat::MethodTable& t);

    // The turn value: the angle between the crocodile's rotation and the look along the joystick
    // direction, over 180, negative when that direction lies to its left.
    static float TurnValue(const plat::Quat& rotation, const plat::Vec3& direction);

    const plat::MethodTable* Methods() const override;

protected:
    GameManagerCore* FindGameManager() const override;
    void LoadHealth() override;
    void VitalsLoaded() override;
    void BeforeFitting() override;
    void SlowDown(float dt) override;
    void Steered(float dt) override;
    void RunOrWalk(bool running, float dt) override;

private:
    // One card mechanism for the three cards; only the abilities differ.
    void SpecialCardIsClicked(int card);
    plat::Routine StartTimerToEndSpecialCard(int card);
    plat::Routine StartReuseTimer(int card);
    void ResetReuseTimerIsClicked(int card);
    void ResetReuseTimer(int card);
    // Whether the card exists and the scene gave every card list its three entries (one warning if not).
    bool CardIsUsable(int card);
    bool cardListsWarned_ = false;
    bool tailUnderway_ = false;  // the tail card's attack has not ended yet
};
