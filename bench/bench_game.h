#pragma once
// A running game for benchmarks: one scene built by the given function, loaded and played for a few
// frames so that first-frame work is out of the way before anything is measured.
#include <memory>

#include "platform/game.h"

namespace bench {

inline std::unique_ptr<plat::Game> MakeGame(const plat::SceneBuilder& builder, int warmFrames) {
    plat::SceneRegistry registry;
    registry.Register(1, "bench", builder);
    plat::GameOptions options;
    options.clock = std::make_unique<plat::FakeClock>(plat::DateTime::Make(2026, 1, 1));
    auto game = std::make_unique<plat::Game>(std::move(options), std::move(registry));
    game->LoadFirstScene(1);
    game->StepFrames(warmFrames);
    return game;
}

}  // namespace bench
