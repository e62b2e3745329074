#include "tests/harness.h"

#include <cstdlib>
#include <stdexcept>

namespace testkit {

TempDir::TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "vantaro-test-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("cannot make a temporary folder");
    path_ = tmpl;
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

plat::DateTime DefaultStart() { return plat::DateTime::Make(2026, 6, 1, 9, 0, 0); }

void GameTest::StartGame(plat::SceneRegistry registry, GameSetup setup) {
    setup_ = setup;
    game_.reset();
    auto clock = std::make_unique<plat::FakeClock>(setup.start, setup.zone);
    clock_ = clock.get();
    plat::GameOptions options;
    options.savePath = setup.persistent ? savePath() : std::string();
    options.seed = setup.seed;
    options.clock = std::move(clock);
    options.platform = setup.platform;
    game_ = std::make_unique<plat::Game>(std::move(options), std::move(registry));
}

plat::Scene& GameTest::Play(const plat::SceneBuilder& builder) {
    if (!game_) StartGame();
    game_->scenes().Register(kTestScene, "test", builder);
    if (!game_->LoadFirstScene(kTestScene)) throw std::runtime_error("test scene did not load");
    return scene();
}

void GameTest::Restart(plat::SceneRegistry registry) {
    game_.reset();
    StartGame(std::move(registry), setup_);
}

plat::GameObject& GameTest::Get(const std::string& nameOrPath) {
    plat::GameObject* o = scene().Find(nameOrPath);
    if (!o) throw std::runtime_error("no object named " + nameOrPath);
    return *o;
}

}  // namespace testkit
