#pragma once
// The names under which the dangers' animation clips and parts call their controllers.
namespace dangers {

inline constexpr const char* kHitAttacker = "HitAttacker";                  // the giraffe's sideways strike
inline constexpr const char* kRhinoHitsAttacker = "RhinoHitsAttacker";      // the rhino's strike
inline constexpr const char* kElephantHitAttacker = "ElephantHitAttacker";  // the elephant's strike
inline constexpr const char* kHitPlayer = "HitPlayer";          // the bear's huge prey, the giraffe, hippo and snakes
inline constexpr const char* kHitPlayerCroc = "HitPlayerCroc";  // the lion's crocodile's bite
inline constexpr const char* kRunAgain = "RunAgain";            // a strike or bite is over
inline constexpr const char* kDropTheMeat =
    "DropTheMeat";  // a raider, the ground-fitting enemy or a vulture lets go of its piece

// Called by name between a danger's parts: its health tells its controller it has died.
inline constexpr const char* kMakeDangerDead = "MakeDangerDead";

// The big animals' and the snakes' clips.
inline constexpr const char* kJumpStarted = "JumpStarted";        // the gorilla leaves the ground
inline constexpr const char* kEnableImpact = "EnableImpact";      // the gorilla lands its slam
inline constexpr const char* kAttackIsDone = "AttackIsDone";      // a gorilla's, rhino's or snake's attack is over
inline constexpr const char* kEnableParticle = "EnableParticle";  // the rhino's spikes
inline constexpr const char* kShoot = "Shoot";                    // the monkey lets go of a coconut
inline constexpr const char* kShootingIsDone = "ShootingIsDone";  // the monkey may aim again

}  // namespace dangers
