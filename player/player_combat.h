#pragma once
// The player animal's fighting: the swing that prey and vultures in reach start, the timed blows on
// dangers, the fight with an enemy, the blows that animation events deal, the floating damage
// numbers, rage and the attack sounds.
#include <vector>

#include "platform/animator.h"
#include "platform/effects.h"
#include "platform/routine.h"
#include "player/player_combat_traits.h"
#include "player/player_part.h"

class GameManagerCore;
class Growth;

// The delayed call that ends rage (the controller's name table serves it).
inline constexpr const char* kBackToNormalSituation = "BackToNormalSituation";

class Combat : public PlayerPart {
public:
    // Rage's boost goes on the stats that `growth` keeps.
    Combat(plat::Component& host, const Animal& animal, const PlayerLinks& links, Growth& growth);

    const CombatTraits& combatTraits;

    bool isAttacking = false;
    bool canHit = false;
    bool isFighting = false;
    plat::Handle<plat::GameObject> enemyTarget;    // the enemy of the present or last fight
    int hitAnimationType = 0;                      // the next danger blow: 0 or less "AttackDanger", else "Hit"
    plat::Handle<plat::GameObject> dangerTarget;   // held for the length of one blow
    plat::Handle<plat::GameObject> vultureTarget;  // never set: the body sensor strikes vultures
    int ragingTime;                                // seconds
    float normalScale = 1;
    float normalHealth = 120;
    int normalDamage = 50;
    int normalMinDamgeIndex = 0;
    int normalMaxDamageIndex = 3;

    // Scene data.
    std::vector<plat::GameObject*> damageParticles;
    plat::ParticleSystem* hitParticle = nullptr;
    plat::Transform* hitPlaceT = nullptr;
    std::vector<plat::AudioClip> audioClips;  // 0 and 1: the two attack sounds
    plat::GameObject* rageParticle = nullptr;
    plat::GameObject* rageButton = nullptr;

    // The swing: 1 s for a strike, then 3 s more before the next when something was struck.
    plat::Routine Attack();
    // A danger blow, alternating "AttackDanger" and "Hit"; a danger behind the animal is not struck
    // where the animal tests its facing.
    plat::Routine HitTheDanger(plat::Transform* danger);
    void SetEnemyTarget(plat::Transform* enemy);
    // The blows that the clips' events deal: the damage number, the damage, the hit effect.
    void HitDangerTarget();
    void HitEnemy();
    void HitVultureTarget();
    void PlayDamageParticle(plat::Transform* struck);
    // Rage: bought with a rewarded ad, it adds its boost until BackToNormalSituation.
    void RageButtonIsClicked();
    void PlayerIsInRage();
    void KeepNormalSituation();
    void BackToNormalSituation();
    void AddRageBoost();
    void MakeAttack1Sound();
    void MakeAttack2Sound();

private:
    void RestartExtensionPanel();
    void PlayHitEffect();
    void PlayClip(size_t index);

    Growth& growth_;
    const plat::WaitSeconds threeSecondDelay{3};
    const plat::WaitSeconds oneSecondDelay{1};
    const plat::WaitSeconds blowDelay;
};
