/*
 * Runs the store's review flow as a routine on the main thread, with the review manager and the
 * working flag kept in per-game state. RequestReview refuses a second run while the flag is set,
 * then ShowReview starts the routine, which requests the flow, launches it with the result and
 * clears the flag. PrepareAndDisplay takes the same two steps but checks the operations itself
 * instead of using a worker.
 */
#include "publisher/review.h"

#include <chrono>
#include <exception>
#include <memory>
#include <string>
#include <thread>

#include "platform/services.h"
#include "platform/store_review.h"
#include "platform/workers.h"
#include "publisher/settings.h"

namespace Quorvel {

namespace {

struct ReviewState : plat::GameSystem {
    std::unique_ptr<plat::ReviewManager> reviewManager;
    bool isWorking = false;  // main thread only
};

ReviewState& S(plat::Game& game) { return game.Get<ReviewState>(); }

// Creates the manager on first use and keeps it for the game, so both flows share one.
plat::ReviewManager& Manager(plat::Game& game) {
    auto& s = S(game);
    if (!s.reviewManager) s.reviewManager = plat::ServicesOf(game).storeReview().CreateReviewManager();
    return *s.reviewManager;
}

// A worker that polls the operation's done flag every 200 ms, writing the line while it waits.
// It reads only the flag and writes only the log.
plat::WorkerTask PollOnWorker(plat::Game& game, std::shared_ptr<plat::ReviewOperation> op, const char* line) {
    // The log level is taken here, on the calling thread, because finding it may search the game's
    // resources.
    AmbrelLogger::WorkerLog log = AmbrelLogger::ForWorkers(game);
    return plat::WorkersOf(game).Run([op, log, line] {
        // An operation that takes 450 ms is checked at about 0, 200, 400 and 600 ms: three lines
        // are written and the end is seen some 150 ms late.
        while (!op->IsDone()) {
            log.Info(line);
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
    });
}

constexpr const char* kRequestFailed = "Review flow request failed: ";
constexpr const char* kLaunchFailed = "Review launch flow failed: ";

// Whether the operation failed; then the error line with its code's name.
bool Failed(plat::Game& game, const plat::ReviewOperation& op, const char* what) {
    if (op.Error() == plat::ReviewErrorCode::NoError) return false;
    AmbrelLogger::Error(game, what + std::string(plat::ReviewErrorCodeName(op.Error())));
    return true;
}

plat::Routine ShowReviewRun(plat::Game* game) {
    plat::Game& g = *game;
    std::exception_ptr error;
    try {
        S(g).isWorking = true;
        auto request = Manager(g).RequestReviewFlow();
        plat::WorkerTask polling = PollOnWorker(g, request, "Waiting for review flow operation to finish");
        // The waits are named: a temporary awaited inside a try block is not safe with every compiler.
        plat::WaitUntil requested([&polling] { return polling.Done(); });
        // The error and result are read only after the worker has ended.
        co_await requested;
        if (!Failed(g, *request, kRequestFailed)) {
            auto launch = Manager(g).LaunchReviewFlow(request->Result());
            polling = PollOnWorker(g, launch, "Waiting for launch flow operation to finish");
            plat::WaitUntil launched([&polling] { return polling.Done(); });
            co_await launched;
            Failed(g, *launch, kLaunchFailed);
        }
    } catch (...) {
        error = std::current_exception();
    }
    // Placed after the catch so that a failure also clears the flag; otherwise RequestReview would
    // refuse for the rest of the run. The exception is rethrown only afterwards, inside Guard.
    S(g).isWorking = false;
    if (error) g.Guard("review", [&error] { std::rethrow_exception(error); });
}

}  // namespace

void Review::RequestReview(plat::Game& game) {
    if (S(game).isWorking) {
        AmbrelLogger::Warn(game, "Review is already working");
        return;
    }
    ShowReview(game);
}

void Review::ShowReview(plat::Game& game) { game.StartAsync(ShowReviewRun(&game)); }

plat::Routine Review::PrepareAndDisplay(plat::Game* game) {
    plat::Game& g = *game;
    auto request = Manager(g).RequestReviewFlow();
    plat::WaitUntil requested([request] { return request->IsDone(); });
    co_await requested;
    if (Failed(g, *request, kRequestFailed)) co_return;
    auto launch = Manager(g).LaunchReviewFlow(request->Result());
    plat::WaitUntil launched([launch] { return launch->IsDone(); });
    co_await launched;
    Failed(g, *launch, kLaunchFailed);
}

bool Review::isWorking(plat::Game& game) { return S(game).isWorking; }

}  // namespace Quorvel
