/*
 * Builds the player's parts so that tests can drive them directly. A test calls Build first: it
 * creates the scene objects, then the parts, then fills in the pointers to the objects they show
 * on. Control runs in a loop, because movement calls its hooks on the host, and the host passes
 * most of those calls back to movement or on to energy. The fixture owns the parts but keeps only
 * a plain pointer to the host, which lives in the scene.
 */
#pragma once
// A small scene for the player's parts: one object with a bare host component, the bars, texts and
// panels the parts show on, and the five parts made for one animal's traits and wired as the
// controller wires them.
#include <memory>
#include <string>

#include "platform/effects.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "player/ground_mover.h"
#include "player/player_combat.h"
#include "player/player_energy.h"
#include "player/player_growth.h"
#include "player/player_movement.h"
#include "player/player_vitals.h"
#include "tests/game_manager_fixture.h"

namespace testkit {

// The body the parts move, and the movement's hooks handed straight back to the parts.
class PartHost : public GroundMover, public MovementHooks {
public:
    // Both pointers stay null until Build has made the parts, and the hooks below use them
    // unchecked, so no hook may run before that.
    Movement* movement = nullptr;
    Energy* energy = nullptr;
    void SlowDown(float dt) override { movement->SlowDown(dt); }
    void SpeedChanged(bool steering) override { movement->SpeedChanged(steering); }
    void Steered(float) override {}
    void RunOrWalk(bool running, float dt) override { movement->RunOrWalk(running, dt); }
    void StopRunEffects() override { movement->StopRunEffects(); }
    // The hook brings only the time step; the second argument is fixed at true for every test.
    void DrainEnergy(float dt) override { energy->DrainEnergy(dt, true); }
};

class PlayerPartsTest : public AnimalSceneTest {
protected:
    struct Parts {
        // The host goes in several times because it serves both as the body and as the receiver of
        // the movement hooks. Later parts take references to earlier ones, for example growth to
        // movement, health and energy.
        Parts(PartHost& host, const Animal& t)
            : movement(host, t, links, host, host),
              energy(host, t, links, movement),
              health(host, t, links),
              growth(host, t, links, movement, health, energy),
              combat(host, t, links, growth) {}
        // Members are constructed in the order they are declared, so the links must stay first and
        // each part must stay below the parts it is given.
        PlayerLinks links;
        Movement movement;
        Energy energy;
        Vitals health;
        Growth growth;
        Combat combat;
    };

    // Members are destroyed after this body has run, so the parts still exist while the game is
    // ending.
    ~PlayerPartsTest() override { EndGame(); }

    // Plays the small scene and makes the parts for the animal.
    void Build(const Animal& animal) {
        Play([this](plat::Scene& s) {
            plat::GameObject& player = s.CreateObject("Player");
            host_ = &player.AddComponent<PartHost>();
            auto& hud = s.CreateObject("Hud");
            Fill(s, "HealthLine", hud);
            Fill(s, "RedLine", hud);
            Fill(s, "EnergyLine", hud);
            Off(s, "EnergyCanvas", hud);
            // The ring sits under the canvas, so the canvas has to be created before this lookup
            // can find it.
            Fill(s, "EnergyRing", *s.Find("Hud/EnergyCanvas"));
            Off(s, "FullEnergyCanvas", hud);
            Off(s, "LowEnergyParticle", player);
            for (const char* text :
                 {"HealthNumberText", "EnergyNumberText", "SpeedLevelText", "HealthLevelText", "EnergyLevelText"})
                s.CreateObject(text, &hud).AddComponent<plat::Text>();
            s.CreateObject("Model", &player).AddComponent<plat::Renderer>();
            s.CreateObject("HealParticle", &player).AddComponent<plat::ParticleSystem>().playOnAwake = false;
        });
        // The parts need the host that the scene callback above stored, and the host needs the
        // parts' addresses, so the two are joined in two steps.
        parts_ = std::make_unique<Parts>(*host_, animal);
        host_->movement = &parts_->movement;
        host_->energy = &parts_->energy;
        Vitals& h = parts_->health;
        h.healthLineImage = &Get<plat::Image>("Hud/HealthLine");
        h.redLine = &Get<plat::Image>("Hud/RedLine");
        h.healthNumberText = &Get<plat::Text>("Hud/HealthNumberText");
        h.modelRederer = &Get<plat::Renderer>("Player/Model");
        h.normalMaterial = std::make_shared<plat::Material>("Normal");
        h.shineMaterial = std::make_shared<plat::Material>("Shine");
        h.modelRederer->SetSharedMaterial(h.normalMaterial);
        h.healParticle = &Get<plat::ParticleSystem>("Player/HealParticle");
        Energy& e = parts_->energy;
        e.energyLineImage = &Get<plat::Image>("Hud/EnergyLine");
        e.energyRingImage = &Get<plat::Image>("Hud/EnergyCanvas/EnergyRing");
        e.energyCanvas = &Get("Hud/EnergyCanvas");
        e.fullEnergyCanvas = &Get("Hud/FullEnergyCanvas");
        e.lowEnergyParticle = &Get("Player/LowEnergyParticle");
        e.energyNumberText = &Get<plat::Text>("Hud/EnergyNumberText");
        Growth& g = parts_->growth;
        g.speedLevelText = &Get<plat::Text>("Hud/SpeedLevelText");
        g.healthLevelText = &Get<plat::Text>("Hud/HealthLevelText");
        g.energyLevelText = &Get<plat::Text>("Hud/EnergyLevelText");
        // These two calls come last, once every bar, text and panel pointer is set.
        parts_->movement.KeepBoughtSpeed();
        g.KeepBoughtStats();
    }

    Parts& P() { return *parts_; }
    PartHost& Host() { return *host_; }
    // A fresh object with a component of type T, spawned.
    template <class T, class... A>
    T& Spawned(const std::string& name, A&&... args) {
        // The component is added before the spawn, so the object is already complete when it
        // enters the scene.
        plat::GameObject& o = scene().CreateObject(name);
        T& c = o.AddComponent<T>(std::forward<A>(args)...);
        scene().Spawn(o);
        return c;
    }

private:
    static void Fill(plat::Scene& s, const char* name, plat::GameObject& parent) {
        auto& image = s.CreateObject(name, &parent).AddComponent<plat::Image>();
        image.type = plat::Image::Type::Filled;
    }
    static void Off(plat::Scene& s, const char* name, plat::GameObject& parent) {
        s.CreateObject(name, &parent).SetActive(false);
    }

    PartHost* host_ = nullptr;
    std::unique_ptr<Parts> parts_;
};

}  // namespace testkit
