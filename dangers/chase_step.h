#pragma once
// The step that tribesmen and villagers share each frame while they are after the player: inside the
// fighting distance they stop and turn to it; beyond it by more than half a unit they run at it;
// within that half unit they keep what they were doing.
#include "platform/animator.h"
#include "platform/navigation.h"
#include "platform/object.h"

namespace dangers {

enum class ChaseChange { None, StartedFighting, StartedRunning };

ChaseChange ChaseOrFight(plat::Component& self, plat::NavMeshAgent* agent, plat::Animator* animator,
                         const plat::Vec3& target, float fightDis, float runSpeed, bool& isFighting, bool& isRunning);

}  // namespace dangers
