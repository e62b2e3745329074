#pragma once
// The names under which the big game's animation clips call their controllers.
namespace dangers {

inline constexpr const char* kHitAttacker = "HitAttacker";                  // the giraffe's sideways strike
inline constexpr const char* kRhinoHitsAttacker = "RhinoHitsAttacker";      // the rhino's strike
inline constexpr const char* kElephantHitAttacker = "ElephantHitAttacker";  // the elephant's strike
inline constexpr const char* kHitPlayer = "HitPlayer";                      // the bear scene's huge prey
inline constexpr const char* kHitPlayerCroc = "HitPlayerCroc";              // the lion's crocodile's bite
inline constexpr const char* kRunAgain = "RunAgain";                        // a strike or bite is over

}  // namespace dangers
