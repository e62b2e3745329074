// The publisher layer's store review run and its event tracker.
#include "platform/workers.h"
#include "publisher/event_tracker.h"
#include "publisher/review.h"
#include "tests/publisher_fixture.h"

namespace {

using plat::ReviewErrorCode;
using Quorvel::EventTracker;
using Quorvel::Review;

class ReviewRun : public pubtest::PublisherTest {
protected:
    // Hides the fixture's key-value store of the same name inside the review tests. The fixture's
    // own start code still uses the other one.
    plat::LocalStoreReview& store() { return plat::LocalStoreReviewOf(game()); }
};

struct ReviewCase {
    const char* name;
    ReviewErrorCode requestError, launchError;
    int requestPolls;  // the request is done at this read of its flag (0: at once)
    bool throws;
    int launches;
    const char* errorLine;  // nullptr: none
    // One waiting line is logged for each read that finds the request unfinished. With
    // requestPolls at 3, reads one and two each log a line and the third finds it done, so 2 are
    // expected; with 0 there are none.
    int waitingLines;
};

class ReviewOutcomes : public ReviewRun, public ::testing::WithParamInterface<ReviewCase> {};

// Whatever the outcome, the flag is down and no worker is left after half a second. A failed
// request ends the run before the launch, while a failed launch has still been journaled once.
TEST_P(ReviewOutcomes, RequestsThenLaunchesAndEndsIdle) {
    const ReviewCase& c = GetParam();
    Start(false);
    store().requestError = c.requestError;
    store().launchError = c.launchError;
    store().requestDoneAtPoll = c.requestPolls;
    store().throwOnRequest = c.throws;
    Review::RequestReview(game());
    // A throwing store fails inside this very call, so the flag is already clear when it returns;
    // in the other rows the run is still going.
    EXPECT_EQ(Review::isWorking(game()), !c.throws);
    StepSeconds(0.5);
    EXPECT_FALSE(Review::isWorking(game()));
    EXPECT_EQ(plat::WorkersOf(game()).running(), 0u);
    EXPECT_EQ(journal().Count("storeReview", "LaunchReviewFlow"), c.launches);
    EXPECT_EQ(log().Count(plat::LogType::Error), c.errorLine ? 1u : 0u);
    if (c.errorLine) {
        EXPECT_TRUE(log().Contains(plat::LogType::Error, c.errorLine));
    }
    // An exception is logged under its own type, not as an error, so the row where the store
    // throws expects no error line.
    EXPECT_EQ(log().Count(plat::LogType::Exception), c.throws ? 1u : 0u);
    EXPECT_EQ(CountLines("Waiting for review flow operation to finish"), c.waitingLines);
    EXPECT_EQ(CountLines("Waiting for launch flow operation to finish"), 0);

    // The next request starts a new run.
    store().throwOnRequest = false;
    Review::RequestReview(game());
    StepSeconds(0.5);
    EXPECT_EQ(journal().Count("storeReview", "RequestReviewFlow"), 2);
    EXPECT_EQ(CountLines("Review is already working"), 0);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, ReviewOutcomes,
    ::testing::Values(
        ReviewCase{"BothSucceed", ReviewErrorCode::NoError, ReviewErrorCode::NoError, 0, false, 1, nullptr, 0},
        ReviewCase{"RequestFails", ReviewErrorCode::ErrorNoInternet, ReviewErrorCode::NoError, 0, false, 0,
                   "[AMBREL][ERROR] Review flow request failed: ErrorNoInternet", 0},
        ReviewCase{"LaunchFails", ReviewErrorCode::NoError, ReviewErrorCode::ErrorLaunchFlow, 0, false, 1,
                   "[AMBREL][ERROR] Review launch flow failed: ErrorLaunchFlow", 0},
        ReviewCase{"TwoPollsBeforeDone", ReviewErrorCode::NoError, ReviewErrorCode::NoError, 3, false, 1, nullptr, 2},
        ReviewCase{"TheStoreThrows", ReviewErrorCode::NoError, ReviewErrorCode::NoError, 0, true, 0, nullptr, 0}),
    testkit::ParamName());
// clang-format on

TEST_F(ReviewRun, ASecondRequestWhileOneRunsOnlyWarns) {
    Start(false);
    // The launch is done at the second read, so exactly one waiting line is expected from it.
    store().launchDoneAtPoll = 2;
    Review::RequestReview(game());
    Review::RequestReview(game());
    StepSeconds(1);
    EXPECT_EQ(CountLines("[AMBREL][WARN] Review is already working"), 1);
    EXPECT_EQ(journal().Count("storeReview", "RequestReviewFlow"), 1);
    EXPECT_EQ(journal().Count("storeReview", "LaunchReviewFlow"), 1);
    EXPECT_EQ(CountLines("Waiting for launch flow operation to finish"), 1);
    EXPECT_EQ(store().managersMade, 1);  // one client for the run
}

// The routine is started directly, without RequestReview. It logs the failed request and returns
// before the launch, and the working flag is not left raised.
TEST_F(ReviewRun, TheRoutineFormStopsAtAFailedRequestAndLeavesTheFlagAlone) {
    Start(false);
    store().requestError = ReviewErrorCode::PlayStoreNotFound;
    game().StartAsync(Review::PrepareAndDisplay(&game()));
    StepSeconds(0.2);
    EXPECT_TRUE(log().Contains(plat::LogType::Error, "Review flow request failed: PlayStoreNotFound"));
    EXPECT_EQ(journal().Count("storeReview", "LaunchReviewFlow"), 0);
    EXPECT_FALSE(Review::isWorking(game()));
}

// ---- the event tracker ----

struct StageCase {
    const char* name;
    bool initialized;
    bool clear;  // ClearStage, else TryStage
    int stage;
    // Events expected at attribution; each name is the given prefix followed by the stage number,
    // such as Stage20.
    std::vector<std::string> events;
    const char* line;
};

class EventTrackerStages : public pubtest::PublisherTest, public ::testing::WithParamInterface<StageCase> {};

// Clearing stage 20 sends Stage20, while clearing 15 sends nothing, as it is not a multiple of
// ten. Trying a stage sends nothing even for 10. The event for a cleared stage goes out even when
// the tracker is not initialized, and the log then holds the not-initialized line in place of the
// tracker's own.
TEST_P(EventTrackerStages, LogTheStageAndSendTheTenthsToAttribution) {
    const StageCase& c = GetParam();
    // The load hooks are what initialize the tracker, so starting without them gives the
    // uninitialized rows.
    Start(c.initialized);
    if (c.clear)
        EventTracker::ClearStage(game(), c.stage, "Stage");
    else
        EventTracker::TryStage(game(), c.stage, "Stage");
    EXPECT_EQ(plat::LocalAttributionOf(game()).events, c.events);
    EXPECT_EQ(CountLines(c.line), 1);
    EXPECT_EQ(CountLines("Default Event Tracker"), c.initialized ? 1 : 0);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, EventTrackerStages,
    ::testing::Values(StageCase{"Clear20", true, true, 20, {"Stage20"}, "[AMBREL][INFO] Default Event Tracker: Cleared Stage 20"},
                      StageCase{"Clear15", true, true, 15, {}, "Default Event Tracker: Cleared Stage 15"},
                      StageCase{"Clear30", true, true, 30, {"Stage30"}, "Default Event Tracker: Cleared Stage 30"},
                      StageCase{"Clear10BeforeInitialisation", false, true, 10, {"Stage10"}, "Event Tracker is NOT initialized!"},
                      StageCase{"Try10", true, false, 10, {}, "Default Event Tracker: Trying Stage 10"},
                      StageCase{"TryBeforeInitialisation", false, false, 20, {}, "Event Tracker is NOT initialized!"}),
    testkit::ParamName());
// clang-format on

struct CustomEventCase {
    const char* name;
    // No value and an empty map are different inputs: the first logs that there are no parameters,
    // the second logs the heading with nothing under it.
    std::optional<EventTracker::Parameters> parameters;
    const char* line;
};

class CustomEvents : public pubtest::PublisherTest, public ::testing::WithParamInterface<CustomEventCase> {};

// Parameters are written in the order they were given. The first row lists prey before meat, so a
// container sorted by key would swap the two lines and fail the match.
TEST_P(CustomEvents, ListTheParametersInOrder) {
    const CustomEventCase& c = GetParam();
    Start(true);
    EventTracker::LogCustomEvent(game(), "Hunt", c.parameters);
    EXPECT_TRUE(log().Contains(c.line)) << c.line;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, CustomEvents,
    ::testing::Values(
        CustomEventCase{"TwoParameters", EventTracker::Parameters{{"prey", "zebra"}, {"meat", "3"}},
                        "[AMBREL][INFO] Default Event Tracker: Hunt logged with parameters: \nprey : zebra\nmeat : 3\n"},
        CustomEventCase{"EmptyMap", EventTracker::Parameters{}, "Default Event Tracker: Hunt logged with parameters: \n"},
        CustomEventCase{"NoMap", std::nullopt, "Default Event Tracker: Hunt logged without any parameters"}),
    testkit::ParamName());
// clang-format on

}  // namespace
