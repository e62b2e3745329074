/*
 * Runs a hostile animal as frame-by-frame routines, started by role and replaced by one another as
 * its situation changes. The trigger sensors at the end feed it: a target's entry breaks off the
 * current routine for a fight, and a corpse's entry ends the patrol for a theft. The method table
 * lists what can be called by name, such as the blow, the recovery after it, the death and the
 * removal check. The handles meatIns and eatingPiece_ tell a carried piece from one being eaten,
 * and StopActivities ends the running routines before a fight starts or is left.
 */
#include "dangers/roaming_danger.h"

#include <algorithm>
#include <string>

#include "dangers/clip_events.h"
#include "dangers/danger_fighter.h"
#include "family/mother_controller.h"
#include "family/prey_dangers_manager.h"
#include "family/prey_sensor.h"
#include "platform/game.h"
#include "platform/log.h"
#include "player/cam_cam.h"
#include "player/player_controller_core.h"
#include "player/player_second_sensor_core.h"
#include "player/player_second_sensor_links.h"
#include "progression/game_manager_core.h"
#include "progression/guide_pointers.h"
#include "progression/taskbar_manager.h"

namespace {
using dangers::kDropTheMeat;
using dangers::kHitPlayer;
using dangers::kMakeDangerDead;
using dangers::kRunAgain;
constexpr const char* kRemovingProcess = "RemovingProcess";
// The crocodile's den warning, which the guides place in the HUD.
constexpr const char* kBaseWarning = "BaseWarning";
constexpr int kRaidPower = 25;
// A piece in the mouth lies turned a quarter about its own x axis.
const plat::Quat kPieceInMouth = plat::Euler(90, 0, 0);
}  // namespace

// ---- Creation and roles ----

void DangerControllerCore::Awake() {
    animator = GetComponent<plat::Animator>();
    gameManager = FindObjectOfType<GameManagerCore>();
    playerSecondSensor = FindObjectOfType<PlayerSecondSensorCore>();
    if (!playerController && playerT) playerController = playerT->gameObject().GetComponent<PlayerControllerCore>();
}

void DangerControllerCore::Start() {
    // The role flags are tested in this order and the first one set wins, so a danger marked both
    // family and prey starts as a family danger.
    if (familyDanger) {
        SetBool("IsRunning", true);
        StartRoutine(AttackFamily());
    } else if (havenDanger) {
        StartRoutine(AttackHaven());
    } else if (preyDanger) {
        StartRoutine(TrackPoints());
        // The group is fixed here from the manager's value at this moment, and the death reports
        // to that same group. Any index but 1, or no manager at all, gives the second group.
        if (preyDangersManager && preyDangersManager->lastGroupIndex == 1)
            inFirstGroup = true;
        else
            inSecondGroup = true;
    }
}

// One flag serves every message: after the first problem is logged, a different one on the same
// danger stays silent.
void DangerControllerCore::WarnOnce(const std::string& what) {
    if (!warnedOnce_) log().Warning("The danger " + gameObject().name() + " " + what);
    warnedOnce_ = true;
}

void DangerControllerCore::SetBool(const char* name, bool on) {
    if (animator) animator->SetBool(name, on);
}

void DangerControllerCore::SetTrigger(const char* name) {
    if (animator) animator->SetTrigger(name);
}

// Fights and the den raid measure from the container when there is one, while the patrol and the
// walk to a corpse measure from the danger's own transform.
plat::Vec3 DangerControllerCore::ContainerPosition() const {
    return dangerContainer ? dangerContainer->position() : transform().position();
}

void DangerControllerCore::WalkTo(const plat::Transform* target, float speed) {
    if (!agent) return;
    agent->SetSpeed(speed);
    if (target) agent->SetDestination(target->position());
}

// A missing sensor counts as no meat, so a count above zero also proves the pointer, which the den
// raid relies on when it takes the meat.
int DangerControllerCore::FirstKindCount() const { return playerSecondSensor ? playerSecondSensor->meatCounts[0] : 0; }

bool DangerControllerCore::Tutorial() const { return gameManager && gameManager->tutorial; }

// Clears fighting_, so a caller that starts a fight sets the flag after this call. A piece that is
// carried but not yet being eaten is left alone; dropping it is the caller's business.
void DangerControllerCore::StopActivities() {
    StopAllRoutines();
    fighting_ = false;
    // A piece whose eating was cut short does not stay in the mouth.
    if (plat::GameObject* piece = eatingPiece_.get()) Destroy(*piece);
    eatingPiece_.reset();
}

// ---- The family run ----

plat::Routine DangerControllerCore::AttackFamily() {
    if (!motherT || !agent) {
        WarnOnce("has no mate to run at");
        co_return;
    }
    agent->SetSpeed(runSpeed);
    agent->SetEnabled(true);
    agent->SetDestination(motherT->position());
    // The mate may move, so the destination is renewed each frame. The routine ends with the
    // attack trigger, and the next run comes from RunAgain.
    while (plat::Distance(motherT->position(), ContainerPosition()) > remainTargetDistance) {
        agent->SetDestination(motherT->position());
        co_await plat::WaitFrame{};
    }
    SetTrigger("Attack");
}

// ---- Fights ----

void DangerControllerCore::AttackPlayer() {
    if (dangerIsDead) return;
    StopActivities();
    // Set before the routine starts, because Fight itself clears the flag when it finds no target
    // or agent.
    fighting_ = true;
    StartRoutine(Fight(true));
}

void DangerControllerCore::AttackDangerFighter() {
    if (dangerIsDead) return;
    StopActivities();
    fighting_ = true;
    StartRoutine(Fight(false));
}

// Has a side effect for the kinds that turn: each call swings the container a step towards the
// player, so it belongs once in a frame. The other kinds need the player in front, within 90
// degrees of their forward direction, as well as near.
bool DangerControllerCore::PlayerInReach() {
    if (!traits.turnsToChasePlayer) {
        const plat::Vec3 toPlayer = playerT->position() - transform().position();
        return plat::Dot(transform().forward(), toPlayer) > 0 &&
               plat::Distance(playerT->position(), ContainerPosition()) < remainTargetDistance;
    }
    if (dangerContainer) {
        plat::Vec3 look = playerT->position() - transform().position();
        // A look direction of almost zero length gives no rotation, so the turn is skipped when
        // the two positions coincide. Otherwise the step is three times the frame time: at 60
        // frames a second, 0.05 of the remaining turn.
        if (plat::Dot(look, look) > 1e-8f)
            dangerContainer->SetRotation(plat::Slerp(dangerContainer->rotation(), plat::LookRotation(look),
                                                     3.0f * static_cast<float>(time().deltaTime)));
    }
    return plat::Distance(playerT->position(), ContainerPosition()) < remainTargetDistance;
}

// One loop serves both opponents. With the default reach of 1.5, a target ahead at 1.4 is struck,
// one at 4 is chased, and one beyond 8 is let go. The distance is tested before the first wait, so
// a fight begun beyond that range ends at once.
plat::Routine DangerControllerCore::Fight(bool player) {
    plat::Transform* target = player ? playerT : dangerFighterT;
    if (!target || !agent) {
        WarnOnce(player ? "has no player to fight" : "has no ally to fight");
        fighting_ = false;
        co_return;
    }
    agent->SetSpeed(runSpeed);
    agent->SetDestination(target->position());
    SetBool("IsRunning", true);
    isAttackingPlayer = player;
    // During a fight with the ally the sensor is off, so no new entry can restart or redirect it.
    // In a fight with the player it stays on, and an ally entering then takes over as the target.
    if (!player && dangerFirstSensorCollider) dangerFirstSensorCollider->SetEnabled(false);
    ActivateConCollider();
    while (true) {
        bool inReach = false;
        if (player) {
            inReach = PlayerInReach();
        } else {
            const plat::Vec3 toAlly = target->position() - transform().position();
            inReach = plat::Dot(transform().forward(), toAlly) > 0 &&
                      plat::Distance(target->position(), ContainerPosition()) < remainTargetDistance;
        }
        if (inReach) {
            agent->SetSpeed(0);
            // The flag lets the trigger fire once per blow instead of every frame. It is cleared
            // by RunAgain, or by the target getting out of reach, and the next frame in reach then
            // strikes again.
            if (!attacking) {
                attacking = true;
                SetTrigger("Attack");
            }
        } else {
            attacking = false;
            agent->SetSpeed(runSpeed);
            agent->SetDestination(target->position());
        }
        const bool far = plat::Distance(target->position(), ContainerPosition()) > kLetGoRange;
        if (player) {
            // Without a game manager only the distance ends the fight with the player.
            if ((gameManager && (!gameManager->gameIsRunning || gameManager->growingChild)) || far) {
                // LeavePlayer stops all routines, this one included, and has already started the
                // successor, so nothing may follow but the return.
                LeavePlayer();
                co_return;
            }
        } else if ((dangerFighterController && dangerFighterController->isDead) || far) {
            LeaveDangerFighter();
            co_return;
        }
        co_await plat::WaitFrame{};
    }
}

void DangerControllerCore::LeavePlayer() {
    StopActivities();
    // The routines here set IsRunning but don't set it back, so leaving the run rests on this
    // rebind. It comes before the next routine, which sets its own flags.
    if (animator) animator->Rebind();
    attacking = false;
    if (dangerFirstSensorCollider) dangerFirstSensorCollider->SetEnabled(true);
    DeactivateConCollider();
    // Only a danger whose sole role is prey goes back to its patrol; a family danger that lets the
    // player go heads for the den.
    if (preyDanger && !familyDanger && !havenDanger)
        StartRoutine(TrackPoints());
    else
        StartRoutine(AttackHaven());
}

void DangerControllerCore::LeaveDangerFighter() {
    StopActivities();
    if (animator) animator->Rebind();
    attacking = false;
    // Fight switched this sensor off for the ally, so it must come back on here or no later entry
    // would start a fight.
    if (dangerFirstSensorCollider) dangerFirstSensorCollider->SetEnabled(true);
    DeactivateConCollider();
    StartRoutine(AttackHaven());
}

void DangerControllerCore::HitPlayer() {
    if (familyDanger || dangerIsDead) return;
    // Fight records its opponent in this flag, and the blow lands on that opponent with the same
    // damage for either. The distance is not tested again at this moment.
    if (isAttackingPlayer) {
        if (playerController) playerController->PlayerLoseHealth(playerHealthReduction);
    } else if (dangerFighterController) {
        dangerFighterController->DangerFighterLoseHealth(playerHealthReduction);
    }
}

void DangerControllerCore::RunAgain() {
    if (dangerIsDead) return;
    // A family danger runs at the mate again, unless it is busy with the player or the ally.
    if (familyDanger && !fighting_) {
        StartRoutine(AttackFamily());
        return;
    }
    // Lets the running Fight loop set its attack trigger again on its next pass, if the target is
    // still in reach.
    attacking = false;
}

void DangerControllerCore::ActivateConCollider() {
    if (containerCollider) containerCollider->SetEnabled(true);
}

void DangerControllerCore::DeactivateConCollider() {
    if (containerCollider) containerCollider->SetEnabled(false);
}

void DangerControllerCore::DropTheMeat() {
    hasMeat = false;
    plat::GameObject* piece = meatIns.get();
    // A piece already being eaten is not dropped: StopActivities destroys it instead. For any
    // other piece the handle is reset, so a second call cannot drop it again.
    if (!piece || piece == eatingPiece_.get()) return;
    meatIns.reset();
    if (layLooseMeat) {
        layLooseMeat(*piece);
        return;
    }
    piece->transform().SetParent(nullptr, true);
    if (auto* c = piece->GetComponent<plat::Collider>()) c->SetEnabled(true);
    if (auto* body = piece->GetComponent<plat::Rigidbody>()) body->SetKinematic(false);
}

// ---- Death ----

void DangerControllerCore::MakeDangerDead() {
    // This guard makes a death count once for the groups and the missions, however often it is
    // called.
    if (dangerIsDead) return;
    StopActivities();
    // Set before the mate and the group manager are called, so that whatever reads the flag during
    // their checks finds this danger dead already.
    dangerIsDead = true;
    if (traits.markerAtDeath && verticalArrow) verticalArrow->SetActive(false);
    // Comes after StopActivities, which has destroyed a piece in the middle of being eaten; what
    // can still fall here is a piece that was only carried.
    if (hasMeat) DropTheMeat();
    if (familyDanger) {
        MotherController* mate = motherScript;
        if (!mate && motherT) mate = motherT->gameObject().GetComponent<MotherController>();
        if (mate) mate->CheckFamilyDangers();
    } else if (preyDanger) {
        if (preyFinder) preyFinder->SetActive(false);
        if (preyDangersManager) {
            if (inFirstGroup)
                preyDangersManager->CheckFirstGroupIsAlive();
            else
                preyDangersManager->CheckSecondGroupIsAlive();
        }
    }
    Missions();
    if (agent) {
        if (traits.agentOffAtDeath)
            agent->SetEnabled(false);
        else
            agent->SetStopped(true);
    }
}

void DangerControllerCore::Missions() {
    if (!traits.missionsAtDeath || (traits.missionsOnlyOutsideTutorial && Tutorial())) return;
    auto* bar = MissionLevelOf(taskbarManager);
    if (!bar) return;
    // A kill counts only while its mission is the current one: a type 1 death during mission 5
    // changes nothing.
    if (bar->CurrentMission() == 3 && dangerType1) bar->ProgressInTask(3);
    // The level is read again: the third mission may just have been completed.
    if (bar->CurrentMission() == 10 && dangerType2) bar->ProgressInTask(10);
}

// ---- The den raid ----

plat::GameObject* DangerControllerCore::MakePiece(const plat::Template& t, const std::string& suffix) {
    // A null result leaves meatIns as it was, and both thefts read it as having stolen nothing.
    if (!t || !dangerMouth) {
        WarnOnce("has no piece of meat to carry");
        return nullptr;
    }
    plat::GameObject& piece = scene().Instantiate(t, &dangerMouth->gameObject());
    piece.SetName(t.name + suffix);
    piece.transform().SetLocalPose(plat::Vec3(0), kPieceInMouth);
    piece.SetActive(true);
    meatIns = &piece;
    return &piece;
}

void DangerControllerCore::RaidWarning() {
    // Called in each frame of the approach, but the warned flag lets it through once in the
    // danger's life. A range of zero or less turns the warning off for that kind.
    if (traits.denWarningRange <= 0 || warned || !haven) return;
    if (plat::Distance(haven->position(), ContainerPosition()) >= traits.denWarningRange) return;
    if (!baseWarning) baseWarning = scene().Find(kBaseWarning);
    // The camera's first-danger shot, which the warning's first showing asks for, reads the raider.
    if (camCam) camCam->SetFirstDanger(&transform());
    if (baseWarning) {
        baseWarning->SetActive(true);
        if (auto* warning = baseWarning->GetComponent<BaseWarning>())
            warning->Warning();
        else
            log().Warning("No component of " + baseWarning->name() + " is a den warning");
    }
    warned = true;
}

bool DangerControllerCore::ShrinkPiece() {
    plat::GameObject* piece = eatingPiece_.get();
    if (!piece) return false;
    // The scale loses a share equal to the frame time, so a piece of scale 1 falls to 0.05 in
    // about 3 seconds at usual frame rates. The cap at 1 keeps the factor from going negative: a
    // frame of a second or more shrinks the piece to nothing at once.
    const float f = std::min(static_cast<float>(time().deltaTime), 1.0f);
    piece->transform().SetLocalScale(piece->transform().localScale() * (1.0f - f));
    if (piece->transform().localScale().x > 0.05f) return true;
    Destroy(*piece);
    eatingPiece_.reset();
    return false;
}

// Goes through the raid in order: walk to the den, pause, steal, walk to the eating place, eat,
// then wait to be removed. With nothing to steal the raider still makes the second walk.
plat::Routine DangerControllerCore::AttackHaven() {
    if (!haven || !dangerZone || !agent) {
        WarnOnce("has no den or eating place to go to");
        co_return;
    }
    SetBool("IsWalking", true);
    agent->SetSpeed(walkSpeed);
    agent->SetEnabled(true);
    agent->SetDestination(haven->position());
    while (plat::Distance(haven->position(), ContainerPosition()) > traits.denArrival) {
        agent->SetDestination(haven->position());
        RaidWarning();
        co_await plat::WaitFrame{};
    }
    agent->SetSpeed(0);
    SetBool("IsWalking", false);
    co_await oneSecondDelay;

    // The piece is made before the player is charged, so a raider without a mouth or a template
    // costs the player neither meat nor power.
    if (FirstKindCount() > 0 && MakePiece(meat, traits.stolenSuffix)) {
        hasMeat = true;
        playerSecondSensor->PlayerLoseMeat();
        if (gameManager) gameManager->PlayerGivesPower(kRaidPower, true);
        if (traits.tutorialGuide && Tutorial() && meatOnGround) meatOnGround(&meatIns->transform());
    }
    SetBool("IsWalking", true);
    WalkTo(dangerZone, walkSpeed);
    while (plat::Distance(dangerZone->position(), ContainerPosition()) > remainTargetDistance) {
        agent->SetDestination(dangerZone->position());
        co_await plat::WaitFrame{};
    }
    agent->SetSpeed(0);
    SetBool("IsEating", true);
    // In the first-run tutorial the raider waits at its eating place with the piece for the player.
    if (traits.tutorialGuide && Tutorial()) co_return;
    if (hasMeat) {
        // From here the piece counts as food, not cargo: the first sensor no longer has it
        // dropped, and an interruption destroys it through StopActivities.
        hasMeat = false;
        eatingPiece_ = meatIns;
        while (ShrinkPiece()) co_await plat::WaitFrame{};
    }
    SetBool("IsWalking", false);
    SetBool("IsEating", false);
    RemovingProcess();
}

void DangerControllerCore::RemovingProcess() {
    // The pending call outlives StopActivities, so it may arrive after the death; returning here
    // also ends the chain of checks.
    if (dangerIsDead) return;
    // With the player 6 units away the check repeats in 5 seconds; at 12 the whole container is
    // switched off, or the danger's own object if it has none. It is deactivated, not destroyed.
    if (playerT && plat::Distance(transform().position(), playerT->position()) > kRemovalRange) {
        (dangerContainer ? dangerContainer->gameObject() : gameObject()).SetActive(false);
        return;
    }
    Invoke(kRemovingProcess, kRemovalPeriod);
}

// ---- Patrol and corpse theft ----

plat::Routine DangerControllerCore::TrackPoints() {
    if (points.empty() || !agent) {
        WarnOnce("has no patrol points");
        co_return;
    }
    SetBool("IsWalking", true);
    agent->SetSpeed(walkSpeed);
    isTrackingPoints = true;
    // The count is taken once, so the list must keep its size while the patrol runs, and each
    // entry must be set, since it is used without a test.
    const int n = static_cast<int>(points.size());
    while (isTrackingPoints) {
        // The index is kept between patrols, so an interrupted one resumes at the same point. With
        // three points it goes 0, 1, 2 and back to 0.
        if (pointIndex < 0 || pointIndex >= n) pointIndex = 0;
        const plat::Vec3 point = points[pointIndex]->position();
        agent->SetDestination(point);
        if (plat::Distance(transform().position(), point) < kPatrolReach) pointIndex = (pointIndex + 1) % n;
        co_await plat::WaitFrame{};
    }
}

void DangerControllerCore::GoToCorpse(int kind, plat::Transform* corpse) {
    // The kind indexes the tags, arrival distances and meat templates, so anything outside 0 to 2
    // is refused here.
    if (chasingDeadPrey || dangerIsDead || !corpse || kind < 0 || kind > 2) return;
    // Ends the patrol loop when it next resumes; otherwise both routines would keep setting the
    // agent's destination.
    isTrackingPoints = false;
    StartRoutine(GoToCorpseIE(kind, &corpse->gameObject()));
}

// Holds the corpse by handle because it can be destroyed during any wait, and therefore looks it
// up again after each one. The tag tells whether it is still a corpse to eat from.
plat::Routine DangerControllerCore::GoToCorpseIE(int kind, plat::Handle<plat::GameObject> corpse) {
    const std::string tag = traits.corpseTags[kind];
    if (!agent) co_return;
    SetBool("IsWalking", true);
    agent->SetSpeed(walkSpeed);
    chasingDeadPrey = true;
    while (chasingDeadPrey) {
        plat::GameObject* c = corpse.get();
        if (!c) {
            chasingDeadPrey = false;
            break;
        }
        agent->SetDestination(c->transform().position());
        if (plat::Distance(c->transform().position(), transform().position()) < traits.corpseArrival[kind] ||
            !c->CompareTag(tag))
            chasingDeadPrey = false;
        co_await plat::WaitFrame{};
    }
    // The loop ends on arrival as well as on loss, and this test tells them apart: a corpse that
    // is gone or has changed its tag sends the danger back to patrol.
    if (!corpse || !corpse->CompareTag(tag)) {
        StartRoutine(TrackPoints());
        co_return;
    }
    agent->SetSpeed(0);
    SetBool("IsEating", true);
    co_await oneSecondDelay;
    // Another animal may have taken the last bite meanwhile: from an eaten corpse there is nothing.
    if (!corpse || !corpse->CompareTag(tag)) {
        SetBool("IsEating", false);
        StartRoutine(TrackPoints());
        co_return;
    }
    hasMeat = MakePiece(meatTemplates[kind], "") != nullptr;
    // Started as a routine of this danger, not of the corpse, so StopActivities here would cut it
    // short.
    if (auto* sensor = corpse->GetComponent<PreySensor>()) StartRoutine(sensor->ShineEffect(true));
    SetBool("IsEating", false);
    // The piece is carried to the point the patrol was heading for. The clamp guards against an
    // index outside the list; with no points the danger eats where it stands.
    plat::Transform* point = points.empty() ? nullptr
                                            : points[std::clamp(pointIndex, 0, static_cast<int>(points.size()) - 1)];
    WalkTo(point, walkSpeed);
    while (point && plat::Distance(transform().position(), point->position()) > kPatrolReach) {
        agent->SetDestination(point->position());
        co_await plat::WaitFrame{};
    }
    agent->SetSpeed(0);
    SetBool("IsEating", true);
    if (hasMeat) {
        // The same handover as in the den raid: from here an interruption destroys the piece
        // instead of dropping it.
        hasMeat = false;
        eatingPiece_ = meatIns;
        while (ShrinkPiece()) co_await plat::WaitFrame{};
    }
    SetBool("IsEating", false);
    StartRoutine(TrackPoints());
}

const plat::MethodTable* DangerControllerCore::Methods() const {
    // Built at the first call and shared by all dangers. The removal check is scheduled by its
    // name, so an entry's string must match the one its callers use.
    static const plat::MethodTable table = [] {
        using D = DangerControllerCore;
        plat::MethodTable t;
        t.Add(kHitPlayer, &D::HitPlayer)
            .Add(kRunAgain, &D::RunAgain)
            .Add(kMakeDangerDead, &D::MakeDangerDead)
            .Add(kRemovingProcess, &D::RemovingProcess)
            .Add(kDropTheMeat, &D::DropTheMeat)
            .AddRoutine("AttackHaven", &D::AttackHaven)
            .AddRoutine("TrackPoints", &D::TrackPoints)
            .AddRoutine("AttackFamily", &D::AttackFamily);
        return t;
    }();
    return &table;
}

// ---- Sensors ----

void EnemyFirstSensorCore::OnTriggerEnter(plat::Collider& other) {
    if (!dangerController || dangerController->dangerIsDead) return;
    const bool player = other.gameObject().CompareTag("PlayerAttacker");
    const bool ally = other.gameObject().CompareTag("DangerFighter");
    if (!player && !ally) return;
    // Must come before the attack calls: StopActivities neither drops a carried piece nor clears
    // hasMeat.
    if (dangerController->hasMeat) dangerController->DropTheMeat();
    if (player)
        dangerController->AttackPlayer();
    else
        dangerController->AttackDangerFighter();
}

void DangerPreyFinderCore::OnTriggerEnter(plat::Collider& other) {
    if (!dangerController || dangerController->hasMeat) return;
    for (int k = 0; k < 3; ++k)
        if (other.gameObject().CompareTag(dangerController->traits.corpseTags[k])) {
            // The position of the matching tag is the kind: a match at index 1 leads to the
            // arrival distance and meat template at index 1. The search stops at the first match.
            dangerController->GoToCorpse(k, &other.transform());
            return;
        }
}
