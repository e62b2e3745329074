#pragma once
// Tweens: a position (world, one local axis, or a UI element's screen position) moved from its value
// at the start to an end value over a duration. They advance in step 7 by the scaled frame time
// (after navigation agents, before animators), first in the frame they start in if step 7 has not
// begun; they go on while their object is inactive, stop without a call when it is destroyed, and a
// new tween on the same property of the same object kills the old one first.
#include <memory>
#include <vector>

#include "platform/inline_function.h"
#include "platform/mathx.h"
#include "platform/object.h"
#include "platform/scene.h"

namespace plat {

enum class Ease { Linear, InQuad, OutQuad, InOutQuad };

// The eased fraction of t in 0..1.
float Evaluate(Ease ease, float t);

enum class TweenProperty { Position, LocalX, LocalY, LocalZ };

namespace detail {
struct TweenState;
}

// A handle to a running tween; empty or finished handles do nothing.
class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(std::shared_ptr<detail::TweenState> s) : state_(std::move(s)) {}
    // Both return the handle so that calls chain: Tweens::Move(...).SetEase(...).OnComplete(...).
    TweenHandle& SetEase(Ease ease);
    // The completion call is dropped without a call once its owner is gone.
    TweenHandle& OnComplete(Owner owner, InlineFunction<void()> done);
    // Stops it where it is, without its completion call.
    void Kill();
    bool IsActive() const;  // started, and neither finished nor killed
    float elapsed() const;

private:
    std::shared_ptr<detail::TweenState> state_;
};

// Starting tweens. The start value is read when the tween is made; a duration of 0 or less ends it
// at its next advance.
class Tweens {
public:
    // The object's world position toward `end`.
    static TweenHandle Move(Transform& t, const Vec3& end, float duration);
    // One axis of the local position.
    static TweenHandle LocalMoveX(Transform& t, float end, float duration);
    static TweenHandle LocalMoveY(Transform& t, float end, float duration);
    static TweenHandle LocalMoveZ(Transform& t, float end, float duration);
    // A UI element's screen position (pixels), keeping its z.
    static TweenHandle UiMove(Transform& t, const Vec2& end, float duration);
    // Kills every tween on the object (without completion calls); returns how many.
    static int Kill(Transform& t);
    static int ActiveCount(Scene& scene);
};

// The tweens of one scene.
class TweenSystem : public SceneSystem {
public:
    explicit TweenSystem(Scene& scene) : scene_(scene) {}
    TweenHandle Start(Transform& t, TweenProperty property, const Vec3& end, float duration);
    int KillOn(const GameObject& obj);
    int activeCount() const;
    void Step7() override;
    int Step7Order() const override { return 20; }

private:
    Scene& scene_;
    std::vector<std::shared_ptr<detail::TweenState>> tweens_;
};

}  // namespace plat
