/*
 * Turns scripted presses, moves and releases into one steady record of input per frame. The touch,
 * mouse and pause calls change only the source state, and FrameBegin copies that into the record
 * that the getters read, so every reader within a frame sees the same thing. Keys skip this step:
 * SetKey writes the map that GetKey reads. The Pointer methods hide the platform, using the
 * mouse's button 0 on desktop and touches elsewhere.
 */
#include "platform/input.h"

#include <algorithm>
#include <cmath>

namespace plat {

const char* TouchPhaseName(TouchPhase p) {
    switch (p) {
        case TouchPhase::Began: return "Began";
        case TouchPhase::Moved: return "Moved";
        case TouchPhase::Stationary: return "Stationary";
        case TouchPhase::Ended: return "Ended";
        case TouchPhase::Canceled: return "Canceled";
    }
    return "?";
}

// ---- The frame's record ----

Touch Input::GetTouch(int i) const {
    // An index out of range is logged and gives a default Touch, so callers should stay below
    // touchCount().
    if (i < 0 || i >= touchCount()) {
        game_.log().Warning("GetTouch(" + std::to_string(i) + "): only " + std::to_string(touchCount()) +
                            " touches in this frame");
        return {};
    }
    return touches_[static_cast<size_t>(i)];
}

// Guards the three entries of mouse_; the getters test it first and answer false for any other
// button.
static bool ButtonInRange(int b) { return b >= 0 && b < 3; }

bool Input::GetMouseButton(int b) const { return ButtonInRange(b) && mouse_[b].held; }
bool Input::GetMouseButtonDown(int b) const { return ButtonInRange(b) && mouse_[b].wentDown; }
bool Input::GetMouseButtonUp(int b) const { return ButtonInRange(b) && mouse_[b].wentUp; }

bool Input::GetKey(const std::string& key) const {
    auto it = keys_.find(key);
    return it != keys_.end() && it->second;
}

bool Input::TouchPrimary() const { return game_.platform() != RuntimePlatform::Desktop; }

bool Input::PointerDown() const {
    if (!TouchPrimary()) return GetMouseButtonDown(0);
    // The first touch in the record is the one that has been down longest, whatever its finger id.
    return !touches_.empty() && touches_[0].phase == TouchPhase::Began;
}
bool Input::PointerHeld() const {
    if (!TouchPrimary()) return GetMouseButton(0);
    // In the frame that reports the lift, the touch is still in the record but counts as up, not
    // held.
    return !touches_.empty() && touches_[0].phase != TouchPhase::Ended && touches_[0].phase != TouchPhase::Canceled;
}
bool Input::PointerUp() const {
    if (!TouchPrimary()) return GetMouseButtonUp(0);
    return !touches_.empty() && (touches_[0].phase == TouchPhase::Ended || touches_[0].phase == TouchPhase::Canceled);
}
Vec2 Input::PointerPosition() const {
    if (!TouchPrimary()) return mousePosition_;
    return touches_.empty() ? Vec2(0, 0) : touches_[0].position;
}

int Input::AddPauseListener(std::function<void(bool)> listener) {
    int id = nextPauseId_++;
    pauseListeners_.emplace_back(id, std::move(listener));
    return id;
}
void Input::RemovePauseListener(int id) {
    std::erase_if(pauseListeners_, [&](const auto& p) { return p.first == id; });
}

// ---- The scripted source ----

bool Input::Valid(const Vec2& p, const char* what) const {
    if (std::isfinite(p.x) && std::isfinite(p.y)) return true;
    game_.log().Warning(std::string(what) + ": the position is not a finite number; ignored");
    return false;
}

// Lifted fingers are passed over, so an id can go down again before its lift has been recorded.
// The pointer goes into fingers_ and is not valid after a finger is added.
Input::Finger* Input::FindFinger(int id) {
    for (auto& f : fingers_)
        if (f.id == id && !f.lifted) return &f;
    return nullptr;
}

bool Input::FingerDown(int finger) const {
    return std::any_of(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.id == finger && !f.lifted; });
}

void Input::TouchDown(int finger, const Vec2& p) {
    if (!Valid(p, "TouchDown")) return;
    if (FindFinger(finger)) {
        game_.log().Warning("TouchDown: finger " + std::to_string(finger) + " is already down");
        return;
    }
    fingers_.push_back({finger, p, p, true, false, false});
}

void Input::TouchMove(int finger, const Vec2& p) {
    if (!Valid(p, "TouchMove")) return;
    if (Finger* f = FindFinger(finger))
        f->position = p;
    else
        game_.log().Warning("TouchMove: finger " + std::to_string(finger) + " is not down");
}

void Input::TouchUp(int finger) {
    // The finger is only marked; its entry stays until FrameBegin has reported the end.
    if (Finger* f = FindFinger(finger))
        f->lifted = true;
    else
        game_.log().Warning("TouchUp: finger " + std::to_string(finger) + " is not down");
}

void Input::TouchCancel(int finger) {
    if (Finger* f = FindFinger(finger)) {
        f->lifted = true;
        f->cancelled = true;
    }
}

void Input::MouseDown(int b, const Vec2& p) {
    if (!ButtonInRange(b) || !Valid(p, "MouseDown")) return;
    // The position is taken even when the button is already down, but such a repeat makes no new
    // press.
    mouseSource_ = p;
    if (mouse_[b].down) return;
    mouse_[b].down = true;
    mouse_[b].pressed = true;
}

void Input::MouseMove(const Vec2& p) {
    if (Valid(p, "MouseMove")) mouseSource_ = p;
}

void Input::MouseUp(int b) {
    if (!ButtonInRange(b) || !mouse_[b].down) return;
    mouse_[b].down = false;
    mouse_[b].released = true;
}

void Input::SetKey(const std::string& key, bool held) { keys_[key] = held; }
// Listeners hear of it at the next FrameBegin, so pausing and resuming between two frames goes
// unheard.
void Input::SetPaused(bool paused) { pauseSource_ = paused; }

void Input::PointerPress(const Vec2& p) {
    if (TouchPrimary())
        TouchDown(0, p);
    else
        MouseDown(0, p);
}
void Input::PointerMove(const Vec2& p) {
    if (TouchPrimary())
        TouchMove(0, p);
    else
        MouseMove(p);
}
void Input::PointerRelease() {
    if (TouchPrimary())
        TouchUp(0);
    else
        MouseUp(0);
}

// Reads the source and not the record, so it is true straight after PointerPress, before the next
// FrameBegin.
bool Input::SourcePointerDown() const { return TouchPrimary() ? FingerDown(0) : mouse_[0].down; }

// ---- Step 1: the record ----

void Input::FrameBegin() {
    // Touches that ended in the previous record are gone now.
    std::vector<Touch>& next = nextTouches_;
    std::vector<Finger>& keep = keptFingers_;
    // These buffers are swapped with the live ones at the end, so their storage is reused and they
    // still hold an older frame's entries here.
    next.clear();
    keep.clear();
    for (auto& f : fingers_) {
        Touch t;
        t.fingerId = f.id;
        t.position = f.position;
        if (f.began) {
            // A press shows as began even when the finger was lifted before this frame; the lift
            // then shows in the next frame.
            t.phase = TouchPhase::Began;
            t.deltaPosition = Vec2(0, 0);
            // A finger pressed and lifted between two frames is kept this once. The next frame
            // finds began false and lifted true, reports Ended and drops it, and the frame after
            // has no such touch.
            f.began = false;
            f.reported = f.position;
            next.push_back(t);
            keep.push_back(f);
            continue;
        }
        // Measured from the last reported position, so moves between two frames add up: from 10 to
        // 14 and back to 13 gives a delta of 3.
        t.deltaPosition = f.position - f.reported;
        f.reported = f.position;
        if (f.lifted)
            t.phase = f.cancelled ? TouchPhase::Canceled : TouchPhase::Ended;
        else
            t.phase = t.deltaPosition != Vec2(0, 0) ? TouchPhase::Moved : TouchPhase::Stationary;
        next.push_back(t);
        if (!f.lifted) keep.push_back(f);
    }
    fingers_.swap(keep);
    touches_.swap(next);

    mousePosition_ = mouseSource_;
    for (auto& m : mouse_) {
        // A press and a release between two frames: down in this record, up in the next.
        m.wentDown = m.pressed;
        // For a press and release between frames, this frame sets wentDown and held and leaves
        // released on; the next finds pressed off, so it sets wentUp and then clears released. The
        // order matters: released is rewritten only after wentUp has read it, and pressed is
        // cleared last.
        m.wentUp = m.released && !m.pressed;
        m.held = m.pressed || m.down;
        m.released = m.released && m.pressed;
        m.pressed = false;
    }

    if (pauseSource_ != paused_) {
        paused_ = pauseSource_;
        // Listeners may add or remove listeners while being called, so the loop runs over a copy.
        // One removed during the loop is still called for this change.
        auto listeners = pauseListeners_;
        for (auto& [id, fn] : listeners)
            if (fn) game_.Guard("pause listener", [&] { fn(paused_); });
    }
}

}  // namespace plat
