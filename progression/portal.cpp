/*
 * A cooldown that lives in the store, so it goes on while the game is closed. Awake reads the
 * stored keys and either switches the timer off, starts a new cooldown and saves its end, or reads
 * back the end of a running one. Update then shows the time left and compares the clock with that
 * end. Running out, the ad reward and the ticket all finish in OpenPortal, which clears the keys
 * and swaps entrance and barrier.
 */
#include "progression/portal.h"

#include <charconv>
#include <cstdint>

#include "platform/null_safe.h"
#include "platform/scene.h"
#include "platform/store.h"
#include "player/player_controller_croc.h"
#include "progression/game_manager_croc.h"
#include "publisher/ads_manager.h"

namespace {

constexpr const char* kTimerIsOnKey = "dungeonTimerIsOn";
constexpr const char* kTimerHasStartedKey = "dungeonTimerHasStarted";
constexpr const char* kResetOnceKey = "dungeonTimerResetOnceCroc";
constexpr const char* kExpiryKey = "expirydate";

constexpr uint64_t kLocalKindBit = uint64_t{1} << 63;
constexpr uint64_t kSpareKindBit = uint64_t{1} << 62;
constexpr uint64_t kTicksMask = kSpareKindBit - 1;

using plat::SetActive;

}  // namespace

std::string LocalInstantToText(const plat::WallClock& clock, plat::DateTime local) {
    // Saved in UTC, so a change of time zone between two sessions does not move the end of the
    // cooldown.
    const uint64_t ticks = static_cast<uint64_t>(clock.LocalToUtc(local).ticks) & kTicksMask;
    // Bit 63 is the sign bit, hence the negative text: a tick count of 1 becomes
    // -9223372036854775807.
    return std::to_string(static_cast<int64_t>(kLocalKindBit | ticks));
}

std::optional<plat::DateTime> LocalInstantFromText(const plat::WallClock& clock, std::string_view text) {
    int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The whole text has to be a number: an empty text fails in from_chars, and "12x" stops before
    // the end.
    if (ec != std::errc() || ptr != end) return std::nullopt;
    const auto bits = static_cast<uint64_t>(value);
    if (!(bits & kLocalKindBit) || (bits & kSpareKindBit)) return std::nullopt;
    const auto ticks = static_cast<int64_t>(bits & kTicksMask);
    // The 62 bits can hold more than a date can, so the range is checked before the conversion.
    if (ticks > plat::DateTime::kMaxTicks) return std::nullopt;
    return clock.UtcToLocal(plat::DateTime{ticks});
}

// ---- The entrance ----

void PortalController::OnTriggerEnter(plat::Collider& other) {
    if (!other.gameObject().CompareTag("PlayerAttacker")) return;
    if (playerController) playerController->StopMovement();
    SetActive(portalPanel, true);
}

// ---- The cooldown ----

void PortalTimer::Awake() {
    // The flag stays set through the whole cooldown after a skip, so a restart in the middle of it
    // hides the ad button again.
    if (store().GetInt(kResetOnceKey) > 0) SetActive(rewardButton, false);
    if (store().GetInt(kTimerIsOnKey) <= 0) {
        // With no cooldown on, entrance and barrier keep the state the scene gave them.
        gameObject().SetActive(false);
        return;
    }
    // Only the first Awake of a cooldown sets its end; later ones load it, so restarting does not
    // lengthen the wait.
    if (store().GetInt(kTimerHasStartedKey) <= 0) {
        expirydate = game().clock().NowLocal().AddTicks(kCooldownTicks);
        SaveExpiaryDate();
    } else if (!LoadExpiaryDate()) {
        // A cooldown without a readable end is over: the portal must not stay shut for good.
        log().Warning("PortalTimer: the stored cooldown end \"" + store().GetString(kExpiryKey) +
                      "\" cannot be read; the portal opens");
        OpenPortal(0);
        return;
    }
    SetActive(portalController, false);
    SetActive(portalCollider, true);
}

void PortalTimer::Update() {
    const plat::DateTime now = game().clock().NowLocal();
    if (timerText) timerText->SetText(RemainingText(expirydate.ticks - now.ticks));
    if (now > expirydate) OpenPortal(0);
}

std::string PortalTimer::RemainingText(int64_t ticks) {
    // Integer division truncates toward zero, so a span just past its end reads 0:0:0.
    const int64_t hours = ticks / plat::kTicksPerHour % 24;
    // The remainder drops what the larger part already shows: 3909 s is 65 whole minutes, which
    // leaves 5, and the text reads 1:5:9.
    const int64_t minutes = ticks / plat::kTicksPerMinute % 60;
    const int64_t seconds = ticks / plat::kTicksPerSecond % 60;
    return std::to_string(hours) + ":" + std::to_string(minutes) + ":" + std::to_string(seconds);
}

bool PortalTimer::LoadExpiaryDate() {
    const auto read = LocalInstantFromText(game().clock(), store().GetString(kExpiryKey));
    if (!read) return false;
    expirydate = *read;
    return true;
}

void PortalTimer::SaveExpiaryDate() {
    // The started flag and the end go out in one flush, as the flag makes the next Awake read the
    // end.
    store().SetInt(kTimerHasStartedKey, 1);
    store().SetString(kExpiryKey, LocalInstantToText(game().clock(), expirydate));
    store().Flush();
}

void PortalTimer::OpenPortal(int resetOnce) {
    store().SetInt(kTimerIsOnKey, 0);
    store().SetInt(kTimerHasStartedKey, 0);
    // 1 after either skip, 0 when the cooldown ran out or could not be read; the next cooldown's
    // Awake uses it to decide on the ad button.
    store().SetInt(kResetOnceKey, resetOnce);
    SetActive(portalController, true);
    SetActive(portalCollider, false);
    // Also ends the Update calls, so the portal is not opened again each frame.
    gameObject().SetActive(false);
}

void PortalTimer::ResetTimerIsClicked() {
    Quorvel::AdsManager::ShowRewarded(*this, [this] { ResetTimer(); });
}

void PortalTimer::ResetTimer() { OpenPortal(1); }

void PortalTimer::ResetTimerWithTicket() {
    // The ticket is spent first: without one in stock there is no skip.
    if (!gameManager || !gameManager->ConsumeTicket()) return;
    OpenPortal(1);
    // OpenPortal only sets its keys; this writes the skip out at once.
    store().Flush();
}

const plat::MethodTable* PortalTimer::Methods() const {
    static const plat::MethodTable table = plat::MethodTable()
                                               .Add(kResetTimerIsClicked, &PortalTimer::ResetTimerIsClicked)
                                               .Add("ResetTimer", &PortalTimer::ResetTimer)
                                               .Add(kResetTimerWithTicket, &PortalTimer::ResetTimerWithTicket);
    return &table;
}
