/*
 * Moves objects over time by writing interpolated positions into their transforms. Start adds a
 * state to the system's list and returns a handle to that same state, through which a caller can
 * change the easing, set a completion call or stop the tween. Step7 advances the states by the
 * frame's delta time, writes the positions and runs completion calls. Stopping or replacing a
 * tween only sets its done flag; the entry stays listed until the sweep at the end of Step7, so
 * the list never shrinks while it is being walked.
 */
#include "platform/tween.h"

#include <algorithm>
#include <cmath>

#include "platform/game.h"
#include "platform/pool.h"

namespace plat {

float Evaluate(Ease ease, float t) {
    t = Clamp01(t);
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
        // The two halves meet at 0.5: t = 0.25 gives 2 * 0.0625 = 0.125, and t = 0.75 gives 1 -
        // 0.125 = 0.875.
        case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    }
    return t;
}

namespace detail {
struct TweenState {
    Handle<GameObject> object;
    TweenProperty property = TweenProperty::Position;
    // For the single-axis properties only the matching component of the interpolated vector is
    // written.
    Vec3 start{0}, end{0};
    double duration = 0;
    double elapsed = 0;
    Ease ease = Ease::OutQuad;
    InlineFunction<void()> onComplete;
    Owner completionOwner = nullptr;
    bool done = false;  // finished or killed
};
}  // namespace detail

// ---- TweenHandle ----

TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (state_ && !state_->done) state_->ease = ease;
    return *this;
}
TweenHandle& TweenHandle::OnComplete(Owner owner, InlineFunction<void()> done) {
    if (state_ && !state_->done) {
        // Replaces an earlier completion call. Once the tween is done the new call is dropped, not
        // run late.
        state_->onComplete = std::move(done);
        state_->completionOwner = std::move(owner);
    }
    return *this;
}
void TweenHandle::Kill() {
    // The object stays where the last step put it, and the completion call does not run.
    if (state_) state_->done = true;
}
bool TweenHandle::IsActive() const { return state_ && !state_->done && state_->object.get(); }
float TweenHandle::elapsed() const { return state_ ? static_cast<float>(state_->elapsed) : 0.f; }

// ---- Values of the properties ----

namespace {
Vec3 Read(const Transform& t, TweenProperty p) {
    switch (p) {
        case TweenProperty::Position: return t.position();
        default: return t.localPosition();
    }
}

void Write(Transform& t, TweenProperty p, const Vec3& v) {
    // Starts from the current local position, so tweens on different local axes of one object can
    // run together without undoing each other.
    Vec3 local = t.localPosition();
    switch (p) {
        case TweenProperty::Position: t.SetPosition(v); return;
        case TweenProperty::LocalX: local.x = v.x; break;
        case TweenProperty::LocalY: local.y = v.y; break;
        case TweenProperty::LocalZ: local.z = v.z; break;
    }
    t.SetLocalPosition(local);
}

bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}  // namespace

// ---- TweenSystem ----

TweenHandle TweenSystem::Start(Transform& t, TweenProperty property, const Vec3& end, float duration) {
    GameObject& obj = t.gameObject();
    if (obj.destroyed()) return {};
    // A zero or negative duration is accepted and finishes on the first step that has time to
    // advance.
    if (!Finite(end) || std::isnan(duration)) {
        scene_.game().log().Warning("Tween on " + obj.name() +
                                    ": the end value or the duration is not a number; "
                                    "no tween started");
        return {};
    }
    // A new tween on the same property replaces the old one.
    for (auto& s : tweens_)
        if (!s->done && s->object.get() == &obj && s->property == property) s->done = true;
    auto s = std::allocate_shared<detail::TweenState>(pool::Allocator<detail::TweenState>{});
    s->object = Handle<GameObject>(&obj);
    s->property = property;
    // The start is read here, not on the first step, so later moves by other code do not shift the
    // path.
    s->start = Read(t, property);
    s->end = end;
    s->duration = duration;
    tweens_.push_back(s);
    return TweenHandle(s);
}

int TweenSystem::KillOn(const GameObject& obj) {
    int n = 0;
    for (auto& s : tweens_)
        if (!s->done && s->object.get() == &obj) {
            s->done = true;
            ++n;
        }
    return n;
}

int TweenSystem::activeCount() const {
    return static_cast<int>(std::count_if(tweens_.begin(), tweens_.end(), [](const auto& s) {
        return !s->done && s->object.get() && !s->object->destroyed();
    }));
}

void TweenSystem::Step7() {
    const double dt = scene_.game().time().deltaTime;
    if (dt > 0) {
        // Tweens started by completion calls wait for the next frame.
        const size_t n = tweens_.size();
        for (size_t i = 0; i < n; ++i) {
            // Holds its own reference, because a completion call may start a tween and make the
            // list move its storage.
            auto s = tweens_[i];
            if (s->done) continue;
            GameObject* obj = s->object.get();
            if (!obj || obj->destroyed()) {
                s->done = true;  // its object went away: stop without a call
                continue;
            }
            s->elapsed += dt;
            // The tolerance absorbs rounding: ten double steps of 0.1 add up to
            // 0.9999999999999999, which must still finish a duration of 1. Testing for duration <=
            // 0 first also keeps the division below away from zero.
            const bool finished = s->duration <= 0 || s->elapsed >= s->duration - 1e-9;
            const float f = finished ? 1.0f : Evaluate(s->ease, static_cast<float>(s->elapsed / s->duration));
            Write(obj->transform(), s->property, s->start + (s->end - s->start) * f);
            if (finished) {
                // Set before the call, so the completion code already sees this tween as inactive
                // and KillOn does not count it.
                s->done = true;
                if (s->onComplete && !s->completionOwner.Gone()) scene_.game().Guard("tween completion", s->onComplete);
            }
        }
    }
    // Runs even when no time passed, so killed tweens leave the list while time stands still.
    std::erase_if(tweens_, [](const auto& s) { return s->done; });
}

// ---- Tweens ----

namespace {
TweenSystem& SystemOf(Transform& t) { return t.gameObject().scene().System<TweenSystem>(); }
}  // namespace

TweenHandle Tweens::Move(Transform& t, const Vec3& end, float duration) {
    return SystemOf(t).Start(t, TweenProperty::Position, end, duration);
}
TweenHandle Tweens::LocalMoveX(Transform& t, float end, float duration) {
    // The zeros are placeholders that Write ignores for this property.
    return SystemOf(t).Start(t, TweenProperty::LocalX, Vec3(end, 0, 0), duration);
}
TweenHandle Tweens::LocalMoveY(Transform& t, float end, float duration) {
    return SystemOf(t).Start(t, TweenProperty::LocalY, Vec3(0, end, 0), duration);
}
TweenHandle Tweens::LocalMoveZ(Transform& t, float end, float duration) {
    return SystemOf(t).Start(t, TweenProperty::LocalZ, Vec3(0, 0, end), duration);
}
TweenHandle Tweens::UiMove(Transform& t, const Vec2& end, float duration) {
    return SystemOf(t).Start(t, TweenProperty::Position, Vec3(end.x, end.y, t.position().z), duration);
}
int Tweens::Kill(Transform& t) { return SystemOf(t).KillOn(t.gameObject()); }
int Tweens::ActiveCount(Scene& scene) {
    auto* s = scene.FindSystem<TweenSystem>();
    return s ? s->activeCount() : 0;
}

}  // namespace plat
