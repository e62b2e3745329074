#pragma once
// Touch, mouse and keyboard input. Each frame's record is fixed at the start of step 1 from the
// input source; every call of that frame reads the same record. Headless, the source is scripted:
// tests and the autopilot press, move and lift fingers (or the mouse) between frames.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/game.h"
#include "platform/mathx.h"

namespace plat {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

const char* TouchPhaseName(TouchPhase p);

struct Touch {
    int fingerId = 0;
    Vec2 position{0, 0};       // screen pixels, origin at the bottom-left corner
    Vec2 deltaPosition{0, 0};  // since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

class Input : public GameSystem {
public:
    explicit Input(Game& game) : game_(game) {}

    // --- The frame's record ---
    int touchCount() const { return static_cast<int>(touches_.size()); }
    // Touch i of the frame (in the order the fingers went down); out of range gives a default touch
    // and a warning.
    Touch GetTouch(int i) const;
    const std::vector<Touch>& touches() const { return touches_; }

    // Mouse buttons: 0 left, 1 right, 2 middle.
    bool GetMouseButton(int button) const;
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButtonUp(int button) const;
    Vec2 mousePosition() const { return mousePosition_; }

    // Keys read as not held unless a test holds them.
    bool GetKey(const std::string& key) const;

    // The primary pointer of the running platform: touch 0 on Android and iOS (the mouse ignored),
    // the left mouse button on the desktop.
    bool PointerDown() const;  // went down in this frame
    bool PointerHeld() const;  // down, and not ended or cancelled
    bool PointerUp() const;    // went up (or was cancelled) in this frame
    Vec2 PointerPosition() const;

    // App pause and resume, reported at step 1 to those that ask.
    bool paused() const { return paused_; }
    int AddPauseListener(std::function<void(bool paused)> listener);
    void RemovePauseListener(int id);

    // --- The scripted source: changes show in the record of the next frame ---
    // A NaN or infinite position is refused with a warning.
    void TouchDown(int finger, const Vec2& position);
    void TouchMove(int finger, const Vec2& position);
    void TouchUp(int finger);
    void TouchCancel(int finger);
    bool FingerDown(int finger) const;

    void MouseDown(int button, const Vec2& position);
    void MouseMove(const Vec2& position);
    void MouseUp(int button);

    void SetKey(const std::string& key, bool held);
    void SetPaused(bool paused);

    // Whichever of touch 0 or the left mouse button the platform reads as its primary pointer.
    void PointerPress(const Vec2& position);
    void PointerMove(const Vec2& position);
    void PointerRelease();
    // Whether the scripted primary pointer is down now (it may not be in the record yet).
    bool SourcePointerDown() const;

    void FrameBegin() override;

private:
    struct Finger {
        int id;
        Vec2 position;
        Vec2 reported;      // position in the last record
        bool began = true;  // not yet reported
        bool lifted = false;
        bool cancelled = false;
    };
    bool TouchPrimary() const;
    bool Valid(const Vec2& p, const char* what) const;
    Finger* FindFinger(int id);

    Game& game_;
    std::vector<Finger> fingers_;
    std::vector<Touch> touches_;
    std::vector<Finger> keptFingers_;  // the next record's storage, reused from frame to frame
    std::vector<Touch> nextTouches_;
    struct MouseButton {
        bool down = false;                                    // source
        bool pressed = false;                                 // a press not yet reported
        bool released = false;                                // a release not yet reported
        bool held = false, wentDown = false, wentUp = false;  // record
    };
    MouseButton mouse_[3];
    Vec2 mouseSource_{0, 0};
    Vec2 mousePosition_{0, 0};
    std::map<std::string, bool> keys_;
    bool paused_ = false;
    bool pauseSource_ = false;
    std::vector<std::pair<int, std::function<void(bool)>>> pauseListeners_;
    int nextPauseId_ = 1;
};

}  // namespace plat
