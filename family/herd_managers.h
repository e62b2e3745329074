#pragma once
// Prey herds. A herd manager sits on the herd's parent object and holds its animals: one alarm makes
// the whole herd run until the hunter is more than 30 units away, killed animals are dropped once
// their corpse has settled, and a shrunken herd is refilled with copies of its template out of the
// player's sight. The five named managers share one mechanism (HerdManager); what differs between
// them (the name of the refill check, the empty-herd rule, what the alarm watch measures, the
// starting target and threshold) is a HerdKind, and the five kinds stand side by side below.
#include <string>
#include <vector>

#include "platform/handle.h"
#include "platform/object.h"
#include "platform/routine.h"
#include "platform/scene.h"

class PreyController;

struct HerdKind {
    const char* checkName;    // the refill check, called by name
    int refillAtManagerSize;  // a herd this small refills at the manager at once, wherever the player is
    bool refillAtManagerClearsAlarm;
    bool watchFirstMember;  // the alarm watch measures to the herd's first member, not the alarmed one
    int startTarget;        // maxNumberOfPreys before the first refill
    int startThreshold;     // minNumberOfPreys before the first refill
};

inline constexpr HerdKind kZebraHerd{
    .checkName = "CheckNumberOfZebras",
    .refillAtManagerSize = 0,
    .refillAtManagerClearsAlarm = true,
    .watchFirstMember = false,
    .startTarget = 7,
    .startThreshold = 3,
};
inline constexpr HerdKind kOstrichHerd{
    .checkName = "CheckNumberOfOstriches",
    .refillAtManagerSize = 0,
    .refillAtManagerClearsAlarm = true,
    .watchFirstMember = false,
    .startTarget = 7,
    .startThreshold = 3,
};
inline constexpr HerdKind kBuffaloHerd{
    .checkName = "CheckNumberOfBuffalos",
    .refillAtManagerSize = 0,
    .refillAtManagerClearsAlarm = true,
    .watchFirstMember = false,
    .startTarget = 7,
    .startThreshold = 3,
};
inline constexpr HerdKind kDeerHerd{
    .checkName = "CheckNumberOfDeers",
    .refillAtManagerSize = 1,
    .refillAtManagerClearsAlarm = false,
    .watchFirstMember = false,
    .startTarget = 0,
    .startThreshold = 0,
};
inline constexpr HerdKind kPreyHerd{
    .checkName = "CheckNumberOfPreys",
    .refillAtManagerSize = 0,
    .refillAtManagerClearsAlarm = true,
    .watchFirstMember = true,
    .startTarget = 7,
    .startThreshold = 3,
};

// The delayed call that sets a refilled herd walking (the herd's name table serves it).
inline constexpr const char* kMakeThemWalk = "MakeThemWalk";

class HerdManager : public plat::Component {
public:
    const HerdKind& kind;

    // Scene data: the animals the herd starts with, the template of new members, the player.
    std::vector<plat::Handle<PreyController>> members;
    plat::Template preyTemplate;
    plat::GameObject* lastClone = nullptr;
    plat::Transform* playerT = nullptr;

    int maxNumberOfPreys;  // the refill target
    int minNumberOfPreys;  // the refill threshold
    int numberWeNeed = 0;
    bool managerIsWarned = false;

    // The alarm ends: every member walks again.
    void AttackerIsAway();
    // Draws the next refill target and threshold and how many to clone now.
    void HowManyWeNeed();
    // Called by name 1 s after a refill: the alarm ends and the herd walks off.
    void MakeThemWalk();

    const plat::MethodTable* Methods() const override;

protected:
    explicit HerdManager(const HerdKind& kind);

    // An alarm from a member's alarm trigger. The watch measures from the attacker to `measured`, or
    // to the herd's first member when the kind says so.
    void Alarm(plat::Transform* attacker, plat::Transform* measured);
    // Drops every member that is no longer alive and checks the numbers 2 s later.
    void RemoveDead();
    // The refill check.
    void CheckNumbers();

    plat::Routine CheckDanger(plat::Handle<plat::GameObject> attacker, plat::Handle<plat::GameObject> measured);

private:
    static plat::MethodTable MakeTable(const char* checkName);
    void MakeClones(const plat::Vec3& where);
    void ForEachMember(void (PreyController::*step)());
};

class ZebrasManager : public HerdManager {
public:
    ZebrasManager() : HerdManager(kZebraHerd) {}
    std::vector<plat::Handle<PreyController>>& zebraControllers = members;
    plat::Template& zebra = preyTemplate;
    plat::GameObject*& zebraIns = lastClone;

    void AttackerIsNearForZebras(plat::Transform* attacker, plat::Transform* theZebra) { Alarm(attacker, theZebra); }
    void ZebraRemover() { RemoveDead(); }
    void CheckNumberOfZebras() { CheckNumbers(); }
};

class OstrichesManager : public HerdManager {
public:
    OstrichesManager() : HerdManager(kOstrichHerd) {}
    std::vector<plat::Handle<PreyController>>& ostrichControllers = members;
    plat::Template& ostrich = preyTemplate;
    plat::GameObject*& ostrichIns = lastClone;

    void AttackerIsNearForOstrich(plat::Transform* attacker, plat::Transform* theOstrich) {
        Alarm(attacker, theOstrich);
    }
    void OstrichRemover() { RemoveDead(); }
    void CheckNumberOfOstriches() { CheckNumbers(); }
};

class BuffalosManager : public HerdManager {
public:
    BuffalosManager() : HerdManager(kBuffaloHerd) {}
    std::vector<plat::Handle<PreyController>>& buffaloControllers = members;
    plat::Template& buffalo = preyTemplate;
    plat::GameObject*& buffaloIns = lastClone;

    void AttackerIsNearForBuffalos(plat::Transform* attacker, plat::Transform* theBuffalo) {
        Alarm(attacker, theBuffalo);
    }
    void BuffaloRemover() { RemoveDead(); }
    void CheckNumberOfBuffalos() { CheckNumbers(); }
};

// The crocodile scene's herds; their target and threshold are scene data from the start, and a herd
// of one is refilled at the manager like an empty one.
class DeersManager : public HerdManager {
public:
    DeersManager() : HerdManager(kDeerHerd) {}
    std::vector<plat::Handle<PreyController>>& deerControllers = members;
    plat::Template& deer = preyTemplate;
    plat::GameObject*& deerIns = lastClone;

    void AttackerIsNearForDeers(plat::Transform* attacker, plat::Transform* theZebra) { Alarm(attacker, theZebra); }
    void DeerRemover() { RemoveDead(); }
    void CheckNumberOfDeers() { CheckNumbers(); }
};

// The generic herd: its alarm watch measures to the herd's first member and ends when none is left.
class PreysManager : public HerdManager {
public:
    PreysManager() : HerdManager(kPreyHerd) {}
    std::vector<plat::Handle<PreyController>>& preyControllers = members;
    plat::Template& preyForIns = preyTemplate;
    plat::GameObject*& preyIns = lastClone;

    void AttackerIsNearPreys(plat::Transform* attacker) { Alarm(attacker, nullptr); }
    void PreyRemover() { RemoveDead(); }
    void CheckNumberOfPreys() { CheckNumbers(); }
};
