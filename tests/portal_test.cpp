// The crocodile's portal: the trip, the two-hour wall-clock cooldown across restarts, its skips by
// rewarded ad and by ticket, damaged stored ends, and the stored form of the end in two zones.
#include <cstdint>
#include <limits>

#include "dangers/health_controller_enemy.h"
#include "platform/resources.h"
#include "platform/store.h"
#include "player/player_controller_croc.h"
#include "progression/game_manager_croc.h"
#include "progression/portal.h"
#include "publisher/ambrel.h"
#include "scenes/registry.h"
#include "tests/harness.h"

namespace testkit {
namespace {

// Tests drive the portal through the store, the fake clock and the HUD. SetUp only starts the game
// and loads no scene, so a test can first seed the store or install the ads and then call
// LoadMain.
class Portal : public GameTest {
protected:
    void SetUp() override { StartGame(scenes::GameScenes()); }

    void LoadMain() {
        ASSERT_TRUE(game().LoadFirstScene(scenes::kCrocSceneIndex));
        Step();
    }
    // Through the portal to the sub-scene and back by its travel panel.
    void TakeTrip() {
        // The panel is switched on by hand, so a trip needs no walk to the portal and works
        // whatever state the portal is in.
        Get("HUD/PortalPanel").SetActive(true);
        ASSERT_TRUE(ClickButton("HUD/PortalPanel/TravelButton"));
        Step();
        ASSERT_EQ(game().sceneIndex(), scenes::kCrocSubSceneIndex);
        Get("HUD/BackPanel").SetActive(true);
        ASSERT_TRUE(ClickButton("HUD/BackPanel/TravelButton"));
        Step();
        ASSERT_EQ(game().sceneIndex(), scenes::kCrocSceneIndex);
    }
    // Restarts the app later by the given wall-clock seconds, into the main scene.
    void RestartLater(double seconds) {
        // The new start time is taken from the running clock before the restart, so the next run
        // begins exactly that much later.
        setup_.start = clock().NowUtc().AddSeconds(seconds);
        Restart(scenes::GameScenes());
        LoadMain();
    }
    // Call this before LoadMain, so that the hooks are in place when the first scene loads.
    void WithAds() {
        game().Get<plat::Resources>().AddFolder(std::string(VANTARO_SOURCE_DIR) + "/app/resources");
        Quorvel::InstallLoadHooks(game());
    }
    // Leaves the store as a run that ended during a cooldown would, with both flags on. Call it
    // before LoadMain.
    void StoreCooldown(const std::string& expiry) {
        store().SetInt("dungeonTimerIsOn", 1);
        store().SetInt("dungeonTimerHasStarted", 1);
        store().SetString("expirydate", expiry);
        store().Flush();
    }

    std::string Shown() { return TextOf("HUD/PortalTimer/TimerText"); }
    // Entrance and barrier are checked by their own active flag, which ignores hidden parents.
    // That matters before the snake king's death, when the entrance can be switched on and still
    // not be visible.
    bool Closed() {
        return !Get("PortalEntrance").activeSelf() && Get("PortalBarrier").activeSelf() && IsActive("HUD/PortalTimer");
    }
    // This is stricter than the opposite of Closed: a mixed state, such as the entrance and the
    // barrier both on, fails both checks.
    bool Open() {
        return Get("PortalEntrance").activeSelf() && !Get("PortalBarrier").activeSelf() && !IsActive("HUD/PortalTimer");
    }
    // Cleared means stored as 0. The default of -1 makes a key that is missing altogether fail the
    // check.
    void ExpectKeysCleared() {
        for (const char* key : {"dungeonTimerIsOn", "dungeonTimerHasStarted", "dungeonTimerResetOnceCroc"})
            EXPECT_EQ(store().GetInt(key, -1), 0) << key;
    }
    // Reads the save on disk; -99 marks a key that was never flushed, so it cannot pass for a
    // stored 0.
    int Flushed(const std::string& key) {
        return plat::KeyValueStore::OpenFlushedView(savePath(), log())->GetInt(key, -99);
    }
    int Warnings() {
        int n = 0;
        for (const auto& line : log().Lines())
            if (line.type == plat::LogType::Warning && line.text.find("PortalTimer") != std::string::npos) ++n;
        return n;
    }
};

TEST_F(Portal, IsOpenOnAFreshInstall) {
    LoadMain();
    EXPECT_TRUE(Open());
    EXPECT_FALSE(store().HasKey("dungeonTimerHasStarted"));
}

TEST_F(Portal, TheFirstReturnStartsTwoHoursThatARestartHalfAnHourLaterReadsBack) {
    LoadMain();
    TakeTrip();
    Step();
    // A frame has already passed since the cooldown began, so slightly less than two hours remain,
    // and the part of a second is dropped: 7199.98 s shows as 1:59:59.
    EXPECT_EQ(Shown(), "1:59:59");
    EXPECT_EQ(Flushed("dungeonTimerHasStarted"), 1);
    EXPECT_TRUE(Closed());

    RestartLater(30 * 60);
    Step();
    // Half an hour off two hours leaves 1:30:00 less the few frames played; a second of slack
    // covers the frames around the restart.
    EXPECT_TRUE(Shown() == "1:29:59" || Shown() == "1:29:58") << Shown();
    EXPECT_TRUE(Closed());
}

TEST_F(Portal, RunningOutInPlayOpensThePortalInThatFrameAndClearsTheKeys) {
    LoadMain();
    TakeTrip();
    Step();
    // Leaves a little under one second, which already shows as 0:0:0 although the portal must stay
    // closed until the time has really run out.
    clock().AdvanceSeconds(2 * 3600 - 1);
    Step();
    EXPECT_EQ(Shown(), "0:0:0");
    EXPECT_TRUE(Closed());
    // Stops at the first frame in which the timer is hidden. No further step follows, so the
    // portal and the keys must have changed in that same frame.
    StepUntil([&] { return !IsActive("HUD/PortalTimer"); }, 61);
    EXPECT_TRUE(Open());
    ExpectKeysCleared();
}

TEST_F(Portal, MovingTheClockBackAnHourLengthensTheCooldown) {
    LoadMain();
    TakeTrip();
    Step();
    // The end is a fixed wall-clock time, so setting the clock back adds to what remains: 1:59:59
    // becomes 2:59:59.
    clock().AdvanceSeconds(-3600);
    Step();
    EXPECT_EQ(Shown(), "2:59:59");
    EXPECT_TRUE(Closed());
}

TEST_F(Portal, TheAdSkipOpensItAndIsHiddenUntilACooldownRunsOutByItself) {
    WithAds();
    LoadMain();
    StepSeconds(6);  // the ad layer starts up
    TakeTrip();
    Step();
    ASSERT_TRUE(IsActive("HUD/PortalTimer/PortalOffer/PortalRewardButton"));
    ASSERT_TRUE(ClickButton("HUD/PortalTimer/PortalOffer/PortalRewardButton"));
    ASSERT_TRUE(StepUntil([&] { return !IsActive("HUD/PortalTimer"); }, 600));
    EXPECT_TRUE(Open());
    // This mark outlives the skip and is what the next cooldown is checked against: while it is 1,
    // the ad button stays off.
    EXPECT_EQ(store().GetInt("dungeonTimerResetOnceCroc"), 1);

    // The next cooldown offers no ad skip; it runs out by itself, and the one after offers it again.
    TakeTrip();
    Step();
    EXPECT_TRUE(Closed());
    EXPECT_FALSE(Get("HUD/PortalTimer/PortalOffer/PortalRewardButton").activeSelf());
    // A few frames of this cooldown have passed, so two full hours go beyond its end. Running out
    // this way also clears the skip mark, which brings the ad button back for the third trip.
    clock().AdvanceSeconds(2 * 3600);
    Step();
    ExpectKeysCleared();
    TakeTrip();
    Step();
    EXPECT_TRUE(Closed());
    EXPECT_TRUE(Get("HUD/PortalTimer/PortalOffer/PortalRewardButton").activeSelf());
}

struct TicketCase {
    const char* name;
    int tickets;
    bool skips;
};

class PortalTicket : public Portal, public ::testing::WithParamInterface<TicketCase> {};

TEST_P(PortalTicket, SkipsOnlyWhenATicketIsSpent) {
    const auto& c = GetParam();
    LoadMain();
    TakeTrip();
    Step();
    auto& gm = *scene().FindObjectOfType<GameManagerCroc>();
    // The count is raised only after the trip, so the ticket arrives while the cooldown is already
    // running.
    if (c.tickets > 0) gm.PlayerRecivesTickets(c.tickets);
    Step();
    // With no ticket the button is hidden; its handler is called as a stray click would.
    Get<PortalTimer>("HUD/PortalTimer").ResetTimerWithTicket();
    Step();
    // Zero is right in both cases: the one ticket was spent, or there was none and the count did
    // not go below zero.
    EXPECT_EQ(gm.ticketsCount, 0);
    EXPECT_EQ(Flushed("ticketsCount"), 0);
    if (c.skips) {
        EXPECT_TRUE(Open());
        EXPECT_EQ(Flushed("dungeonTimerIsOn"), 0);  // the ticket skip reaches the disk at once
        // A ticket skip leaves the same mark as an ad skip.
        EXPECT_EQ(Flushed("dungeonTimerResetOnceCroc"), 1);
        // The ticket buttons turned back into reward buttons.
        EXPECT_TRUE(Get("HUD/PortalTimer/PortalOffer/PortalRewardButton").activeSelf());
        EXPECT_FALSE(Get("HUD/PortalTimer/PortalOffer/PortalTicketButton").activeSelf());
    } else {
        EXPECT_TRUE(Closed());
        EXPECT_EQ(store().GetInt("dungeonTimerIsOn"), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Stock, PortalTicket,
                         ::testing::Values(TicketCase{"OneTicket", 1, true}, TicketCase{"NoTicket", 0, false}),
                         testkit::ParamName());

// Each row is a stored end that cannot be used. A valid one is a negative 64-bit number with the
// top bit set, the next bit clear and the ticks below. So -1 fails on the second bit,
// -4611686018427387905 has good flag bits but ticks past the last date, and -99999999999999999999
// does not fit in 64 bits.
struct DamagedCase {
    const char* name;
    const char* expiry;  // nullptr: no key
};

class PortalDamagedEnd : public Portal, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(PortalDamagedEnd, CountsAsRunOutWithOneWarning) {
    // A null expiry cannot be turned into a string, so the missing case stores an empty one and
    // then deletes the key, leaving the two cooldown flags on.
    if (GetParam().expiry)
        StoreCooldown(GetParam().expiry);
    else {
        StoreCooldown("");
        store().DeleteKey("expirydate");
        store().Flush();
    }
    LoadMain();
    // Several frames are played so that a warning repeated on each frame would raise the count
    // above one.
    Step(3);
    EXPECT_TRUE(Open());
    ExpectKeysCleared();
    EXPECT_EQ(Warnings(), 1);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Ends, PortalDamagedEnd,
    ::testing::Values(DamagedCase{"Missing", nullptr}, DamagedCase{"Empty", ""}, DamagedCase{"NotANumber", "soon"},
                      DamagedCase{"TrailingText", "-8585000000000000000x"},
                      DamagedCase{"Bit63Clear", "638531820000000000"},  // a plain positive tick count
                      DamagedCase{"Bit62Set", "-1"},
                      DamagedCase{"BeyondTheLastDate", "-4611686018427387905"},  // every tick bit set
                      DamagedCase{"Overflow", "-99999999999999999999"}),
    testkit::ParamName());
// clang-format on

TEST(PortalEnd, TheStoredFormIsNegativeAndReadsBackInItsZoneAndAsTheSameInstantInAnother) {
    // Half past eleven at night in UTC is 0:30 on the next day in Berlin and 18:30 on the same day
    // in New York, so a mix-up of zones would change the date as well as the hour.
    const auto utc = plat::DateTime::Make(2026, 12, 26, 23, 30, 0);
    const plat::FakeClock berlin(utc, *plat::TimeZone::FromPosix("CET-1CEST,M3.5.0,M10.5.0/3"));
    const plat::FakeClock newYork(utc, *plat::TimeZone::FromPosix("EST5EDT,M3.2.0,M11.1.0"));
    const auto localBerlin = plat::DateTime::Make(2026, 12, 27, 0, 30, 0);

    const std::string text = LocalInstantToText(berlin, localBerlin);
    // Adding the lowest 64-bit value to the positive UTC ticks sets just the sign bit, so the text
    // is negative while the ticks stay whole in the lower bits. The local time itself is not
    // stored.
    EXPECT_EQ(text, std::to_string(utc.ticks + std::numeric_limits<int64_t>::min()));
    EXPECT_EQ(LocalInstantFromText(berlin, text), localBerlin);
    EXPECT_EQ(LocalInstantFromText(newYork, text), plat::DateTime::Make(2026, 12, 26, 18, 30, 0));
    // Both zones write the same text for the same instant, so a change of zone between runs does
    // not move the end.
    EXPECT_EQ(LocalInstantToText(newYork, *LocalInstantFromText(newYork, text)), text);
}

TEST(PortalEnd, RemainingTimeShowsHoursMinutesSecondsWithoutLeadingZerosOrDays) {
    // The third case is 26 hours and one second: the whole day is dropped and 2:0:1 remains.
    const struct {
        int64_t seconds;
        const char* shown;
    } cases[] = {{3600 + 5 * 60 + 9, "1:5:9"}, {2 * 3600 - 1, "1:59:59"}, {26 * 3600 + 1, "2:0:1"}, {0, "0:0:0"}};
    for (const auto& c : cases)
        EXPECT_EQ(PortalTimer::RemainingText(c.seconds * plat::kTicksPerSecond), c.shown) << c.seconds;
    // Half a second past the end still shows zeros, with no minus sign.
    EXPECT_EQ(PortalTimer::RemainingText(plat::kTicksPerSecond / 2 * -1), "0:0:0");
}

TEST_F(Portal, WalkingIntoTheOpenPortalStopsTheCrocodileAndShowsTheTravelPanel) {
    // Seeded before the scene loads, so that the snake island comes up unlocked.
    store().SetInt("SnakeIslandUnlockedCroc", 1);
    store().Flush();
    LoadMain();
    ASSERT_TRUE(ClickButton("HUD/StartButton"));
    auto& croc = *scene().FindObjectOfType<PlayerControllerCroc>();
    // The portal shows once the snake king has died.
    ASSERT_FALSE(IsActive("PortalEntrance"));
    // The damage is passed with the crocodile as its source and is large enough to kill in one
    // call, which the check on the entrance below confirms.
    Get<HealthControllerEnemyCore>("SnakeIslandEnv/SnakeKing").ReduceHealth(&croc.transform(), 100000);
    Step(1);
    ASSERT_TRUE(IsActive("PortalEntrance"));
    // Places the crocodile's rig four units short of the entrance. The panel must still be hidden
    // there, so that only the walk can bring it up.
    Get("PlayerAndCamera").transform().SetPosition(Get("PortalEntrance").transform().position() + plat::Vec3(0, 0, -4));
    Step(2);
    ASSERT_FALSE(IsActive("HUD/PortalPanel"));
    // The direction is worked out once from where the crocodile stands now; the stick is then held
    // for up to five seconds of frames.
    HoldJoystickToward(croc.transform().position(), Get("PortalEntrance").transform().position());
    ASSERT_TRUE(StepUntil([&] { return IsActive("HUD/PortalPanel"); }, 60 * 5));
    EXPECT_TRUE(croc.stopMoving);
}

}  // namespace
}  // namespace testkit
