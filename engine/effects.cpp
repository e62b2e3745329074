/*
 * Keeps sounds, particles, materials, haptics, camera shake and breakable props as small records
 * of state that the game can ask about. Particle playback and shake stress are worked out from the
 * game clock when they are read, so nothing here has to run each frame to keep them current.
 */
#include "platform/effects.h"

#include <algorithm>
#include <cmath>

namespace plat {

// ---- AudioSource ----

void AudioSource::PlayOneShot(const AudioClip& clip, float) {
    if (clip.name.empty()) {
        log().Warning("PlayOneShot on " + gameObject().name() + ": no clip");
        return;
    }
    if (!isActiveAndEnabled()) return;
    played_.push_back(clip.name);
}

int AudioSource::PlayCount(const std::string& clipName) const {
    return static_cast<int>(std::count(played_.begin(), played_.end(), clipName));
}

// ---- ParticleSystem ----

void ParticleSystem::Play() {
    if (destroyed() || !gameObject().activeInHierarchy()) return;
    playing_ = true;
    startedAt_ = time().time;
    ++playCount_;
}

void ParticleSystem::Stop() { playing_ = false; }

bool ParticleSystem::isPlaying() const {
    if (!playing_) return false;
    if (loop) return true;
    // The 1e-9 absorbs rounding in the clock, so an effect reads as finished on the frame that
    // reaches its duration and not one frame later.
    return time().time - startedAt_ < static_cast<double>(duration) - 1e-9;
}

void ParticleSystem::EngineLive() {
    if (playOnAwake && gameObject().activeInHierarchy()) Play();
}

void ParticleSystem::EngineActiveChanged(bool active) {
    if (!active)
        Stop();
    else if (playOnAwake)
        Play();
}

// ---- Material ----

float Material::GetFloat(const std::string& property) const {
    auto it = floats_.find(property);
    return it == floats_.end() ? 0.f : it->second;
}

void Material::Lerp(const Material& a, const Material& b, float t) {
    // Read both first: a or b may be this material.
    std::map<std::string, float> out = a.floats_;
    for (const auto& [name, vb] : b.floats_) {
        auto it = out.find(name);
        // A property found only in b takes b's value whole, whatever t is; one found only in a
        // stays as copied.
        out[name] = it == out.end() ? vb : plat::Lerp(it->second, vb, t);
    }
    // Properties that neither input has keep the value this material already held.
    for (const auto& [name, v] : floats_)
        if (!out.count(name)) out[name] = v;
    floats_ = std::move(out);
}

// ---- Renderer ----

void Renderer::SetSharedMaterial(std::shared_ptr<Material> m) {
    shared_ = std::move(m);
    ownsCopy_ = false;
}

Material* Renderer::material() {
    if (!shared_) return nullptr;
    // The first call after SetSharedMaterial makes the copy, so edits through the returned pointer
    // do not reach other holders of the shared material. Later calls return that same copy.
    if (!ownsCopy_) {
        shared_ = std::make_shared<Material>(*shared_);
        ownsCopy_ = true;
    }
    return shared_.get();
}

std::string Renderer::materialName() const { return shared_ ? shared_->name() : std::string(); }

// ---- Haptics ----

int Haptics::Count(HapticImpact kind) const {
    return static_cast<int>(std::count(impacts_.begin(), impacts_.end(), kind));
}

// ---- CameraShake ----

float CameraShake::stress() const {
    double elapsed = time().time - mark_;
    return std::max(0.0f, stressAtMark_ - decayPerSecond * static_cast<float>(std::max(0.0, elapsed)));
}

void CameraShake::AddStress(float amount) {
    if (!std::isfinite(amount)) {
        log().Warning("CameraShake on " + gameObject().name() + ": stress is not a number; ignored");
        return;
    }
    // The old stress is decayed to this moment before the mark moves. With 0.8 stored, a decay of
    // 1 per second and half a second gone, adding 0.4 stores 0.3 + 0.4 = 0.7.
    float now = stress();
    mark_ = time().time;
    stressAtMark_ = Clamp01(now + amount);
    // Counts the full amount, including what the clamp cut off.
    totalAdded_ += amount;
}

// ---- BreakableProp ----

std::vector<Rigidbody*> BreakableProp::pieces() const {
    std::vector<Rigidbody*> out;
    for (GameObject* child : gameObject().children())
        for (Rigidbody* body : child->GetComponentsInChildren<Rigidbody>(true)) out.push_back(body);
    return out;
}

void BreakableProp::Break(const Vec3& blastPoint, float force) {
    if (broken_ || destroyed()) return;
    if (!std::isfinite(force) || !std::isfinite(blastPoint.x) || !std::isfinite(blastPoint.y) ||
        !std::isfinite(blastPoint.z)) {
        log().Warning("BreakableProp on " + gameObject().name() + ": the blast is not a number; not broken");
        return;
    }
    // Set before anything else happens, so a second Break made during this one returns at once.
    broken_ = true;
    gameObject().SetActive(true);
    for (Rigidbody* body : pieces()) {
        // A kinematic body does not respond to forces, so it is released before the impulse.
        body->SetKinematic(false);
        body->AddForce((body->transform().position() - blastPoint) * force, ForceMode::Impulse);
    }
}

}  // namespace plat
