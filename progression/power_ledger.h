#pragma once
// The scene's power book, kept by the game manager: the one home of the power total and of what each
// unlock place has been paid, of the den collections that count a prize into the total tick by tick,
// of the payment that moves the total into a place unit by unit, and of the rule of what reaches the
// store when.
//
// A collection and a payment are plain values ticked by the ledger's own routine, which runs on the
// game manager: a collection is paid in full and a payment ends with what it moved stored, whatever
// happens to the body sensor meanwhile (a death switches it off), and any number of collections may
// overlap. The body sensor only shows them: its icons fly while they run.
//
// What is stored when:
// - nothing per unit or per tick;
// - the power total, flushed, at the end of each collection;
// - the place's progress and the power total, in one flush, whenever a payment ends: on leaving, when
//   the power runs out, when the sensor's object goes off, and with the place's flag on the last unit.
//   Each key is written once per ending.
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/handle.h"
#include "platform/routine.h"

class GameManagerCore;
class UnlockPayer;
class UnlockPlaceCore;
namespace plat {
class Transform;
}

class PowerLedger {
public:
    explicit PowerLedger(GameManagerCore& owner);
    PowerLedger(const PowerLedger&) = delete;
    PowerLedger& operator=(const PowerLedger&) = delete;

    int power = 0;                 // the power total
    std::vector<int> paid;         // what each place of the scene's table has been paid, by its slot
    bool collectingPower = false;  // while any collection counts
    int currentCollected = 0;      // units counted so far by the collections that run

    // ---- The total ----
    void Receive(int amount);             // added and saved
    void Give(int amount, bool warning);  // taken and saved, only when there is that much
    void Set(int amount);                 // an absolute total, saved
    void AddUnits(int units);             // added unsaved, with the tick sound
    void SavePower();

    // ---- Collections (the sensor's deliveries and rewards) ----
    // Counts `amount` into the total, one unit per frame up to 50, two above; the total is saved when
    // the count ends. The first tick is counted at once. Returns the collection's number, which reads
    // as collecting until its count ends.
    int CollectPower(int amount);
    bool Collecting(int collection) const;

    // ---- Payments (place -> ledger -> place) ----
    // The place's slot in the scene's table, or -1.
    int PlaceIndex(const std::string& placeName) const;
    // Starts paying into the place of that slot at its unit wait, shown by the payer's icons toward
    // target; `from` is the place that asked, which opens with the last unit. With no power left the
    // no-power message instead, and nothing starts. A payment that runs is replaced.
    void GivePowerToUnlock(int place, plat::Transform* target, UnlockPayer* payer, UnlockPlaceCore* from);
    // The unit steps of a payment alone, without icons.
    void PayUnits(int place, UnlockPayer* payer, UnlockPlaceCore* from);
    // Ends the payment that runs, switches the icons of `shownBy` (else of the last payer) off and
    // stores the power with the progress of the place paid last.
    void StopGivingPower(UnlockPayer* shownBy = nullptr);
    // The player leaves an unpaid place: the payment ends, and its progress and the power are stored.
    void LeavePlace(int place, UnlockPayer* shownBy = nullptr);
    bool Paying() const;
    // One unit into the place; the last unit ends the payment, stores the flag and opens the place.
    void UpdatePowerLoss(int place);
    bool PlaceIsPaid(int place) const;
    bool HasPlace(int place) const;
    // The place's progress, stored and flushed.
    void SavePlaceProgress(int place);
    // The place's progress (none for -1) and the power total, in one flush.
    void SavePayment(int place);

private:
    // A wait as the engine measures one: it ends in the first later frame whose time reached it.
    struct Wait {
        int64_t sinceFrame = 0;
        double until = 0;
    };
    enum class Kind { Collection, Payment };
    struct Entry {
        Kind kind;
        Wait wait;
        // A collection.
        int number = 0;
        int prize = 0;
        int counted = 0;
        // A payment. One that was stopped stays until its next step, for the no-power message.
        int place = -1;
        bool running = false;
        plat::Handle<UnlockPlaceCore> from;
        bool done = false;
    };

    Wait WaitOf(double seconds) const;
    bool Due(const Wait& w) const;
    // Keeps an entry (whose reference stays good while others are added) and runs the routine.
    Entry& Keep(Entry entry);
    plat::Routine Run();
    void Tick();
    void CountCollection(Entry& e);
    void StepPayment(Entry& e);
    // Ends the running payment without storing; its payer's icons go.
    void EndPayment(UnlockPayer* shownBy);
    void Open(int place, const plat::Handle<UnlockPlaceCore>& from);
    Entry* RunningPayment();

    GameManagerCore& owner_;
    std::deque<Entry> entries_;
    plat::RoutineHandle routine_;
    int nextCollection_ = 0;
    int collectionsRunning_ = 0;
    int payingPlace_ = -1;             // the place of the payment started last
    plat::Handle<UnlockPayer> payer_;  // who showed it
};
