#pragma once
// Two overlays for developers, made only when the developer setting asks for them: the newest log
// messages on screen, and the smoothed frame time with its frame rate.
#include <cstdint>
#include <deque>
#include <string>

#include "platform/debug_draw.h"

// Keeps the 15 newest log entries (an exception's stack trace is an entry of its own) and draws them.
class DebugOnScreen : public plat::GuiBehaviour {
public:
    const uint32_t qsize = 15;
    std::deque<std::string> myLogQueue;

    void Awake() override;
    void OnDisable() override;
    void OnGUI() override;

    void HandleLog(const plat::LogLine& line);

private:
    int subscription_ = 0;
};

// The frame time, smoothed, in milliseconds and frames per second.
class MobileUtileScript : public plat::GuiBehaviour {
public:
    float deltaTime = 0;

    void Update() override;
    void OnGUI() override;

    // "12.3 ms (81 fps)".
    static std::string Shown(float deltaTime);
};
