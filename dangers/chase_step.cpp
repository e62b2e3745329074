/*
 * Chooses between standing to fight and running by the distance to the target, and keeps the
 * outcome in the caller's two flags. Entering either state clears the other's flag, so the agent
 * is stopped or released once per change, and the return value is None on calls that change
 * nothing.
 */
#include "dangers/chase_step.h"

#include "platform/game.h"

namespace dangers {

ChaseChange ChaseOrFight(plat::Component& self, plat::NavMeshAgent* agent, plat::Animator* animator,
                         const plat::Vec3& target, float fightDis, float runSpeed, bool& isFighting, bool& isRunning) {
    plat::Transform& t = self.transform();
    const float d = plat::Distance(t.position(), target);
    ChaseChange change = ChaseChange::None;
    if (d < fightDis) {
        if (!isFighting) {
            if (agent) agent->SetStopped(true);
            isFighting = true;
            if (animator) {
                animator->SetBool("isFighting", true);
                animator->SetBool("isRunning", true);
            }
            isRunning = false;
            change = ChaseChange::StartedFighting;
        }
        const plat::Vec3 dir = target - t.position();
        // With the target at the same spot there is no direction to look along, so the rotation is
        // left alone.
        if (plat::Magnitude(dir) > 1e-5f) {
            // This is a share of the remaining turn: a 0.02 s frame gives 0.1, so the turn slows
            // as it closes.
            const float step = 5 * static_cast<float>(self.time().deltaTime);
            t.SetRotation(plat::Slerp(t.rotation(), plat::LookRotation(dir), step));
        }
    } else if (d > fightDis + 0.5f) {
        if (!isRunning) {
            if (agent) {
                agent->SetStopped(false);
                agent->SetSpeed(runSpeed);
            }
            isFighting = false;
            isRunning = true;
            if (animator) {
                animator->SetBool("isFighting", false);
                animator->SetBool("isRunning", true);
            }
            change = ChaseChange::StartedRunning;
        }
        // Set again on each call out here, since the target moves.
        if (agent) agent->SetDestination(target);
    }
    return change;
}

}  // namespace dangers
