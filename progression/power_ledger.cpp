#include "progression/power_ledger.h"

#include <utility>

#include "platform/animator.h"
#include "platform/game.h"
#include "platform/store.h"
#include "progression/amounts.h"
#include "progression/game_manager_core.h"
#include "progression/unlock_payment.h"
#include "progression/unlock_place.h"

namespace {

// A count ticks one unit for prizes up to this, two above.
constexpr int kSingleTickPrize = 50;
constexpr double kCollectionTick = 0.01;

}  // namespace

PowerLedger::PowerLedger(GameManagerCore& owner) : paid(owner.traits.places.size(), 0), owner_(owner) {}

// ---- The total ----

void PowerLedger::Receive(int amount) {
    power = AddAmount(power, amount);
    owner_.ShowPower();
    SavePower();
}

void PowerLedger::Give(int amount, bool warning) {
    if (power < amount) return;
    power -= amount;
    owner_.ShowPower();
    if (warning && owner_.powerConAnimator) owner_.powerConAnimator->SetTrigger("PowerLost");
    SavePower();
}

void PowerLedger::Set(int amount) {
    power = AddAmount(amount, 0);
    owner_.ShowPower();
    SavePower();
}

void PowerLedger::AddUnits(int units) {
    power = AddAmount(power, units);
    owner_.ShowPower();
    owner_.MakePowerSound(0.1f);
}

void PowerLedger::SavePower() {
    owner_.store().SetInt(owner_.traits.powerKey, power);
    owner_.store().Flush();
    owner_.PowerSaved();
}

// ---- The routine ----

PowerLedger::Wait PowerLedger::WaitOf(double seconds) const {
    const auto& t = owner_.time();
    return {t.frameCount, t.time + seconds - 1e-6};
}

bool PowerLedger::Due(const Wait& w) const {
    const auto& t = owner_.time();
    return t.frameCount > w.sinceFrame && t.time >= w.until;
}

PowerLedger::Entry& PowerLedger::Keep(Entry entry) {
    entries_.push_back(std::move(entry));
    if (!routine_.Running()) routine_ = owner_.StartRoutine(Run());
    return entries_.back();
}

plat::Routine PowerLedger::Run() {
    while (!entries_.empty()) {
        co_await plat::WaitFrame{};
        Tick();
    }
}

void PowerLedger::Tick() {
    // In the order they started; what starts meanwhile waits for a later frame.
    const size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
        Entry& e = entries_[i];
        if (e.done || !Due(e.wait)) continue;
        if (e.kind == Kind::Collection)
            CountCollection(e);
        else
            StepPayment(e);
    }
    std::erase_if(entries_, [](const Entry& e) { return e.done; });
}

// ---- Collections ----

int PowerLedger::CollectPower(int amount) {
    ++collectionsRunning_;
    collectingPower = true;
    Entry e{.kind = Kind::Collection,
            .wait = {},
            .number = ++nextCollection_,
            .prize = amount,
            .counted = 0,
            .place = -1,
            .running = false,
            .from = nullptr,
            .done = false};
    Entry& kept = Keep(std::move(e));
    CountCollection(kept);
    return kept.number;
}

bool PowerLedger::Collecting(int collection) const {
    for (const Entry& e : entries_)
        if (e.kind == Kind::Collection && e.number == collection) return !e.done;
    return false;
}

void PowerLedger::CountCollection(Entry& e) {
    if (e.counted >= e.prize) {
        SavePower();
        e.done = true;
        if (--collectionsRunning_ <= 0) {
            collectionsRunning_ = 0;
            collectingPower = false;
            currentCollected = 0;
        }
        return;
    }
    const int units = e.prize <= kSingleTickPrize ? 1 : 2;
    e.counted += units;
    currentCollected += units;
    AddUnits(units);
    e.wait = WaitOf(kCollectionTick);
}

// ---- Payments ----

int PowerLedger::PlaceIndex(const std::string& placeName) const {
    const auto& places = owner_.traits.places;
    for (size_t i = 0; i < places.size(); ++i)
        if (placeName == places[i].name) return static_cast<int>(i);
    return -1;
}

bool PowerLedger::HasPlace(int place) const {
    return place >= 0 && static_cast<size_t>(place) < owner_.traits.places.size() &&
           static_cast<size_t>(place) < paid.size();
}

PowerLedger::Entry* PowerLedger::RunningPayment() {
    for (Entry& e : entries_)
        if (e.kind == Kind::Payment && e.running) return &e;
    return nullptr;
}

bool PowerLedger::Paying() const {
    for (const Entry& e : entries_)
        if (e.kind == Kind::Payment && e.running) return true;
    return false;
}

void PowerLedger::GivePowerToUnlock(int place, plat::Transform* target, UnlockPayer* payer, UnlockPlaceCore* from) {
    if (power <= 0) {
        owner_.NoPowerPanelAppear();
        return;
    }
    if (payer) payer->PaymentStarted(target);
    PayUnits(place, payer, from);
}

void PowerLedger::PayUnits(int place, UnlockPayer* payer, UnlockPlaceCore* from) {
    // Coming back before the last payment's next unit starts this one in its place.
    if (Entry* running = RunningPayment()) running->running = false;
    payingPlace_ = place;
    payer_ = payer;
    if (!HasPlace(place)) {
        owner_.log().Warning("No unlock place of slot " + std::to_string(place) + " in this scene");
        return;
    }
    Entry e{.kind = Kind::Payment,
            .wait = {},
            .number = 0,
            .prize = 0,
            .counted = 0,
            .place = place,
            .running = true,
            .from = from,
            .done = false};
    StepPayment(Keep(std::move(e)));
}

void PowerLedger::StepPayment(Entry& e) {
    if (power <= 0 || !e.running) {
        // A place that opened with the last unit has nothing more to say.
        const UnlockPlaceTraits& row = owner_.traits.places[e.place];
        if (power <= 0 && row.tellsNoPower && owner_.store().GetInt(row.flagKey) <= 0) owner_.NoPowerPanelAppear();
        if (e.running) {
            // The power ran out: the payment ends here, and what it moved is kept at once. The icons
            // shown so far stay until the player leaves.
            e.running = false;
            if (UnlockPayer* payer = payer_.get()) payer->PaymentEnded(false);
            SavePayment(e.place);
        }
        e.done = true;
        return;
    }
    UpdatePowerLoss(e.place);
    e.wait = WaitOf(owner_.traits.places[e.place].unitWait);
}

void PowerLedger::EndPayment(UnlockPayer* shownBy) {
    if (Entry* e = RunningPayment()) e->running = false;
    if (UnlockPayer* payer = shownBy ? shownBy : payer_.get()) payer->PaymentEnded(true);
}

void PowerLedger::StopGivingPower(UnlockPayer* shownBy) {
    EndPayment(shownBy);
    SavePayment(payingPlace_);
}

void PowerLedger::LeavePlace(int place, UnlockPayer* shownBy) {
    payingPlace_ = place;
    StopGivingPower(shownBy);
}

void PowerLedger::UpdatePowerLoss(int place) {
    if (!HasPlace(place) || power <= 0) return;
    const int was = paid[place];
    const int cost = owner_.PlaceCost(place);
    if (was >= cost) return;
    power -= 1;
    owner_.ShowPower();
    paid[place] = was + 1;
    owner_.ShowPlaceAmount(place);
    if (was + 1 < cost) return;
    // The last unit, the power it leaves and the open flag reach the disk in one flush: a place paid
    // in full is open at the next start, whenever the app dies after this step.
    owner_.store().SetInt(owner_.traits.places[place].flagKey, 1);
    Entry* running = RunningPayment();
    plat::Handle<UnlockPlaceCore> from = running && running->place == place ? running->from : nullptr;
    EndPayment(payer_ ? nullptr : owner_.playerSecondSensor);
    SavePayment(place);
    Open(place, from);
}

void PowerLedger::Open(int place, const plat::Handle<UnlockPlaceCore>& from) {
    // The place that asked for the payment opens by its own call when it is the scene's place of that
    // slot; anything else the scene put there is opened by its operation's name.
    UnlockPlaceCore* asked = from.get();
    if (asked && owner_.PlaceComponent(place) == asked)
        asked->Open(owner_);
    else
        owner_.OpenPlace(place);
}

bool PowerLedger::PlaceIsPaid(int place) const { return HasPlace(place) && paid[place] > owner_.PlaceCost(place) - 1; }

void PowerLedger::SavePlaceProgress(int place) {
    if (!HasPlace(place)) return;
    owner_.store().SetInt(owner_.PlaceProgressKey(place), paid[place]);
    owner_.store().Flush();
}

void PowerLedger::SavePayment(int place) {
    if (HasPlace(place)) owner_.store().SetInt(owner_.PlaceProgressKey(place), paid[place]);
    SavePower();
}
