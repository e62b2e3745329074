#pragma once
// Audio, particle effects, trails, renderers and materials, haptics, camera shake and the spine
// bender. Nothing is rendered or heard headless: each keeps its state so that a test can read it.
// Effects that run over time (particle bursts, shake decay) follow the scaled game time, so they
// stand still at time scale 0.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/game.h"
#include "platform/object.h"
#include "platform/physics.h"

namespace plat {

// ---- Audio ----

struct AudioClip {
    std::string name;
    float length = 1;  // seconds
};

class AudioSource : public Component {
public:
    float volume = 1;
    // Plays a clip once over whatever plays. An empty clip logs a warning; a source that is not
    // active and enabled plays nothing, as a muted one would.
    void PlayOneShot(const AudioClip& clip, float volumeScale = 1);
    // Every clip played, by name, in order (the record tests read).
    const std::vector<std::string>& played() const { return played_; }
    int PlayCount(const std::string& clipName) const;

private:
    std::vector<std::string> played_;
};

// ---- Particles and trails ----

class ParticleSystem : public Component {
public:
    float duration = 1;       // seconds of one burst
    bool loop = false;        // a looping effect plays until stopped
    bool playOnAwake = true;  // plays when its object comes to life or is switched on

    // Starts (again) from the beginning. Playing an effect whose object is not active does nothing.
    void Play();
    void Stop();
    // Playing, and (unless looping) its burst not yet over in game time.
    bool isPlaying() const;
    int playCount() const { return playCount_; }

    void EngineLive() override;
    void EngineActiveChanged(bool active) override;

private:
    bool playing_ = false;
    double startedAt_ = 0;
    int playCount_ = 0;
};

class TrailRenderer : public Component {
public:
    bool emitting = true;
};

// ---- Materials and renderers ----

// A material is a shared object: every renderer and component holding it sees its changes.
class Material {
public:
    explicit Material(std::string name = "Material") : name_(std::move(name)) {}
    const std::string& name() const { return name_; }

    void SetFloat(const std::string& property, float v) { floats_[property] = v; }
    // A property the material lacks reads as 0.
    float GetFloat(const std::string& property) const;
    bool HasProperty(const std::string& property) const { return floats_.count(property) != 0; }
    const std::map<std::string, float>& floats() const { return floats_; }

    // Sets every property to lerp(a, b, t), t clamped to 0..1; a property only one of them has keeps
    // that one's value. a or b may be this material itself. The result stays.
    void Lerp(const Material& a, const Material& b, float t);

private:
    std::string name_;
    std::map<std::string, float> floats_;
};

class Renderer : public Component {
public:
    // The material shared with others.
    const std::shared_ptr<Material>& sharedMaterial() const { return shared_; }
    void SetSharedMaterial(std::shared_ptr<Material> m);
    // Assigning a material makes the renderer show that shared material.
    void SetMaterial(std::shared_ptr<Material> m) { SetSharedMaterial(std::move(m)); }
    // This renderer's own copy: made from the shared material on first use after an assignment, so
    // changing it changes no other renderer. Null when the renderer has no material.
    Material* material();
    // The name of what it shows (for tests).
    std::string materialName() const;

private:
    std::shared_ptr<Material> shared_;
    bool ownsCopy_ = false;
};

// ---- Haptics ----

enum class HapticImpact { Light, Medium };

// The phone's haptic impacts, recorded.
class Haptics : public GameSystem {
public:
    void Impact(HapticImpact kind) { impacts_.push_back(kind); }
    void LightImpact() { Impact(HapticImpact::Light); }
    void MediumImpact() { Impact(HapticImpact::Medium); }
    const std::vector<HapticImpact>& impacts() const { return impacts_; }
    int Count(HapticImpact kind) const;
    void Clear() { impacts_.clear(); }

private:
    std::vector<HapticImpact> impacts_;
};

// ---- Camera shake ----

// Shake driven by a stress value: stress added by hits (capped at 1) decays linearly in game time;
// the shake's strength is the square of the stress.
class CameraShake : public Component {
public:
    float decayPerSecond = 1.5f;

    void AddStress(float amount);
    float stress() const;
    float shakeStrength() const {
        float s = stress();
        return s * s;
    }
    float totalStressAdded() const { return totalAdded_; }

private:
    float stressAtMark_ = 0;
    double mark_ = 0;
    float totalAdded_ = 0;
};

// ---- Spine bender ----

// The procedural spine bending of some animals: how fast the spine returns to the animated pose and
// how much it slithers, each 0..1 (values set outside are clamped when read), and its enabled flag.
class SpineBender : public Component {
public:
    float returnToPoseSpeed = 0;
    float slitherAmount = 1;
    float ReturnToPose() const { return Clamp01(returnToPoseSpeed); }
    float Slither() const { return Clamp01(slitherAmount); }
};

// ---- Breakable props ----

// The pre-broken copy of a prop: this object, kept switched off while the prop is whole, holds the
// pieces as children, each with a collider and a rigid body. Breaking switches the copy on, makes
// every piece dynamic and pushes it away from the blast point.
class BreakableProp : public Component {
public:
    // The pieces' rigid bodies, in child order.
    std::vector<Rigidbody*> pieces() const;
    // Each piece gets an impulse of force x (its position - blastPoint), not normalised, so pieces
    // farther from the blast fly harder. A second break does nothing.
    void Break(const Vec3& blastPoint, float force);
    bool broken() const { return broken_; }

private:
    bool broken_ = false;
};

}  // namespace plat
