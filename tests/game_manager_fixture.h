#pragma once
// Plays the animal scenes headless with a fresh save in a temporary folder.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/store.h"
#include "platform/ui.h"
#include "progression/game_manager.h"
#include "progression/game_manager_bear.h"
#include "progression/game_manager_croc.h"
#include "scenes/registry.h"
#include "tests/harness.h"

namespace testkit {

using Keys = std::vector<std::pair<std::string, int>>;

class AnimalSceneTest : public GameTest {
protected:
    // Opens a scene as the first scene of a running game; the save may be seeded first.
    void Open(int index, const Keys& saved = {}) {
        if (!game_) StartGame(scenes::GameScenes());
        for (const auto& [key, value] : saved) store().SetInt(key, value);
        if (!saved.empty()) store().Flush();  // a save as the last run left it
        if (!game().LoadFirstScene(index)) throw std::runtime_error("scene did not load");
    }
    // Ends the game, if any, and opens a scene on a new save.
    void OpenFresh(int index, const Keys& saved = {}) {
        DeleteSave();
        Open(index, saved);
    }
    // Ends the game in order and opens a scene on the same save.
    void Reopen(int index) {
        Restart(scenes::GameScenes());
        Open(index);
    }

    GameManagerCore& Gm() {
        auto* gm = scene().FindObjectOfType<GameManagerCore>();
        if (!gm) throw std::runtime_error("the scene has no game manager");
        return *gm;
    }
    template <class T>
    T& GmAs() {
        auto* gm = scene().FindObjectOfType<T>();
        if (!gm) throw std::runtime_error("the scene has no game manager of that animal");
        return *gm;
    }

    std::string TextOf(const std::string& name) { return Get<plat::Text>(name).text(); }
    bool IsOn(const std::string& name) { return Get(name).activeSelf(); }

    // What the save file holds right now, without the unflushed writes.
    std::unique_ptr<plat::KeyValueStore> Flushed() {
        auto view = plat::KeyValueStore::OpenFlushedView(savePath(), log());
        if (!view) throw std::runtime_error("the save cannot be read");
        return view;
    }
};

}  // namespace testkit
