#pragma once
// The crocodile's portal to the sub-scene: the entrance that opens the travel panel, and the
// two-hour wall-clock cooldown after each trip, kept across restarts under "expirydate" and skipped
// by a rewarded ad or a ticket. After a skip the next cooldown offers no ad skip.
#include <optional>
#include <string>
#include <string_view>

#include "platform/clock.h"
#include "platform/physics.h"
#include "platform/ui.h"

class GameManagerCroc;
class PlayerControllerCroc;

// The stored form of a local instant: the decimal text of a signed 64-bit number whose bit 63 is set
// and bit 62 clear, with the instant in UTC as 100-ns ticks in bits 0 to 61 (a negative number).
std::string LocalInstantToText(const plat::WallClock& clock, plat::DateTime local);
// The local instant of such a text in the clock's zone today; nullopt for anything else: no number,
// bit 63 clear, bit 62 set, or ticks beyond the last representable date.
std::optional<plat::DateTime> LocalInstantFromText(const plat::WallClock& clock, std::string_view text);

// The portal's entrance: the crocodile walking in stops and sees the travel panel.
class PortalController : public plat::Component {
public:
    plat::GameObject* portalPanel = nullptr;
    PlayerControllerCroc* playerController = nullptr;

    void OnTriggerEnter(plat::Collider& other) override;
};

// The portal timer's buttons, bound by name in the scene.
inline constexpr const char* kResetTimerIsClicked = "ResetTimerIsClicked";
inline constexpr const char* kResetTimerWithTicket = "ResetTimerWithTicket";

// The cooldown, on the HUD object that shows the time left and the skip buttons.
class PortalTimer : public plat::Component {
public:
    static constexpr int64_t kCooldownTicks = 2 * plat::kTicksPerHour;

    plat::DateTime expirydate;  // local time
    plat::Text* timerText = nullptr;
    plat::GameObject* portalController = nullptr;  // the entrance: off while cooling down
    plat::GameObject* portalCollider = nullptr;    // the barrier: on while cooling down
    plat::GameObject* rewardButton = nullptr;      // the ad skip
    GameManagerCroc* gameManager = nullptr;

    void Awake() override;
    void Update() override;

    // The ad skip's button and its reward; the ticket skip.
    void ResetTimerIsClicked();
    void ResetTimer();
    void ResetTimerWithTicket();

    // Whether the stored expiry could be read.
    bool LoadExpiaryDate();
    void SaveExpiaryDate();

    // "H:M:S" of a span, each part without leading zeros; whole days are left out.
    static std::string RemainingText(int64_t ticks);

    const plat::MethodTable* Methods() const override;

private:
    // The portal free again: the cooldown keys cleared (the skip flag as given), entrance on, barrier
    // off, this timer off.
    void OpenPortal(int resetOnce);
};
