#pragma once
// The store's in-app review flow, asked for by the publisher layer: request the flow, wait for it on a
// worker that polls every 200 ms, launch it, wait the same way. One review at a time.
#include "platform/game.h"
#include "platform/routine.h"

namespace Quorvel {

class Review {
public:
    static void RequestReview(plat::Game& game);
    // The review run (RequestReview starts it).
    static void ShowReview(plat::Game& game);
    // The same flow as a routine for the caller to run; it leaves the working flag alone.
    static plat::Routine PrepareAndDisplay(plat::Game* game);
    static bool isWorking(plat::Game& game);
};

}  // namespace Quorvel
