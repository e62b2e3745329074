/*
 * Runs each herd as a cycle of delayed named calls around one watch routine. An alarm sets the
 * warned flag, makes the members run and starts a routine that compares distances once a frame
 * until the hunter is far enough, then lets them walk. A removal prunes the list and schedules the
 * refill check, which either leaves the herd alone, tries again later or clones new members and
 * schedules the walk call. Those calls go by name, so the table from Methods has to hold every
 * name given to Invoke.
 */
#include "family/herd_managers.h"

#include <algorithm>

#include "family/prey_controller.h"
#include "platform/pool.h"
#include "platform/random.h"

namespace {
constexpr float kAlarmRange = 30.0f;       // the hunter must be farther than this for the alarm to end
constexpr float kPlayerNearRange = 30.0f;  // a herd this close to the player waits with its refill
constexpr double kCheckAfterRemoval = 2.0;
constexpr double kCheckRetry = 5.0;
constexpr double kWalkAfterRefill = 1.0;
}  // namespace

HerdManager::HerdManager(const HerdKind& k)
    : kind(k), maxNumberOfPreys(k.startTarget), minNumberOfPreys(k.startThreshold) {}

void HerdManager::ForEachMember(void (PreyController::*step)()) {
    // A step may not change the list, but copy anyway: the list is scene data others may touch. The
    // copy's storage is reused.
    const plat::pool::Vector<plat::Handle<PreyController>> now(members.begin(), members.end());
    for (const auto& m : now)
        if (m) (m.get()->*step)();
}

void HerdManager::Alarm(plat::Transform* attacker, plat::Transform* measured) {
    // While the flag is set further alarms are dropped, so a second animal noticing the same
    // hunter starts no second watch.
    if (managerIsWarned || !attacker) return;
    managerIsWarned = true;
    ForEachMember(&PreyController::PreysRunAway);
    plat::Handle<plat::GameObject> measuredObject;
    if (measured) measuredObject = &measured->gameObject();
    // The watch outlives this call by many frames, so it takes handles, which it can test for a
    // vanished object.
    StartRoutine(CheckDanger(&attacker->gameObject(), measuredObject));
}

plat::Routine HerdManager::CheckDanger(plat::Handle<plat::GameObject> attacker,
                                       plat::Handle<plat::GameObject> measured) {
    while (true) {
        plat::GameObject* target = nullptr;
        if (kind.watchFirstMember) {
            if (members.empty()) break;
            // An empty first handle leaves target null, which ends the watch below just as an
            // empty list does.
            if (members.front()) target = &members.front()->gameObject();
        } else {
            target = measured.get();
        }
        // A hunter or an animal that is gone can no longer be near.
        if (!attacker || !target) break;
        if (plat::Distance(attacker->transform().position(), target->transform().position()) > kAlarmRange) break;
        co_await plat::WaitFrame{};
    }
    AttackerIsAway();
}

void HerdManager::AttackerIsAway() {
    managerIsWarned = false;
    ForEachMember(&PreyController::PreysWalk);
}

void HerdManager::RemoveDead() {
    std::erase_if(members,
                  [](const plat::Handle<PreyController>& m) { return !m || !m->gameObject().CompareTag("Prey"); });
    Invoke(kind.checkName, kCheckAfterRemoval);
}

void HerdManager::CheckNumbers() {
    // Clears empty handles so that members.front() can be dereferenced below.
    std::erase_if(members, [](const plat::Handle<PreyController>& m) { return !m; });
    const int count = static_cast<int>(members.size());
    // With a threshold of 3, a herd of 4 is left alone and a herd of 3 goes on to a refill.
    if (count > minNumberOfPreys) return;
    // The deer kind comes here with 0 or 1 members, the others with 0, so the else branch has a
    // first member to read.
    if (count <= kind.refillAtManagerSize) {
        if (kind.refillAtManagerClearsAlarm) managerIsWarned = false;
        HowManyWeNeed();
        MakeClones(transform().position());
    } else {
        const plat::Vec3 first = members.front()->transform().position();
        if (playerT && plat::Distance(first, playerT->position()) <= kPlayerNearRange) {
            Invoke(kind.checkName, kCheckRetry);
            return;
        }
        HowManyWeNeed();
        MakeClones(first);
    }
    Invoke(kMakeThemWalk, kWalkAfterRefill);
}

void HerdManager::HowManyWeNeed() {
    maxNumberOfPreys = random().Range(5, 8);
    minNumberOfPreys = random().Range(2, 5);
    // With 2 members and a target of 7 this gives 5. Zero or less makes MakeClones add nothing.
    numberWeNeed = maxNumberOfPreys - static_cast<int>(members.size());
}

void HerdManager::MakeClones(const plat::Vec3& where) {
    if (!preyTemplate) return;
    for (int i = 0; i < numberWeNeed; ++i) {
        lastClone = &scene().Instantiate(preyTemplate, where, plat::Identity(), &gameObject());
        lastClone->SetActive(true);
        if (auto* prey = lastClone->GetComponent<PreyController>()) members.emplace_back(prey);
    }
}

void HerdManager::MakeThemWalk() {
    managerIsWarned = false;
    // Ends a watch still running; left alone, it could later clear the flag of a newer alarm.
    StopAllRoutines();
    ForEachMember(&PreyController::PreysWalk);
}

const plat::MethodTable* HerdManager::Methods() const {
    // One table per kind: the refill check goes by the kind's own name.
    static const plat::MethodTable zebras = MakeTable(kZebraHerd.checkName);
    static const plat::MethodTable ostriches = MakeTable(kOstrichHerd.checkName);
    static const plat::MethodTable buffalos = MakeTable(kBuffaloHerd.checkName);
    static const plat::MethodTable deers = MakeTable(kDeerHerd.checkName);
    static const plat::MethodTable preys = MakeTable(kPreyHerd.checkName);
    // Kinds are told apart by address, so a manager must be built on the named constant itself,
    // not on a copy; a copy would get the prey table.
    if (&kind == &kZebraHerd) return &zebras;
    if (&kind == &kOstrichHerd) return &ostriches;
    if (&kind == &kBuffaloHerd) return &buffalos;
    if (&kind == &kDeerHerd) return &deers;
    return &preys;
}

plat::MethodTable HerdManager::MakeTable(const char* checkName) {
    return plat::MethodTable()
        .Add(checkName, &HerdManager::CheckNumbers)
        .Add(kMakeThemWalk, &HerdManager::MakeThemWalk);
}
