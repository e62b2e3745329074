/*
 * Log lines reach the first overlay through a subscription taken in Awake and given back in
 * OnDisable; a bounded queue holds them until OnGUI joins them into one label. The second overlay
 * blends unscaled frame times into a running average in Update and formats it in OnGUI.
 */
#include "progression/developer_overlays.h"

#include <cmath>
#include <cstdio>

#include "platform/game.h"
#include "platform/log.h"

// ---- The log overlay ----

void DebugOnScreen::Awake() {
    game().DontDestroyOnLoad(gameObject());
    subscription_ = log().Subscribe(*this, [this](const plat::LogLine& line) { HandleLog(line); });
    log().Info("Started up logging.");
}

void DebugOnScreen::OnDisable() {
    if (subscription_ != 0) log().Unsubscribe(subscription_);
    // 0 stands for no subscription, so a second OnDisable does nothing.
    subscription_ = 0;
}

void DebugOnScreen::HandleLog(const plat::LogLine& line) {
    myLogQueue.push_back(std::string("[") + plat::LogTypeName(line.type) + "] : " + line.text);
    if (line.type == plat::LogType::Exception) myLogQueue.push_back(line.stackTrace);
    while (myLogQueue.size() > qsize) myLogQueue.pop_front();
}

void DebugOnScreen::OnGUI() {
    std::string shown = "\n";
    for (size_t i = 0; i < myLogQueue.size(); ++i) shown += (i ? "\n" : "") + myLogQueue[i];
    Label({10, 0, 800, static_cast<float>(ScreenHeight())}, shown, 20, plat::Color::Black());
}

// ---- The frame-time label ----

void MobileUtileScript::Update() { deltaTime += (static_cast<float>(time().unscaledDeltaTime) - deltaTime) * 0.1f; }

// Takes seconds: 0.0125 gives "12.5 ms (80 fps)". Update moves the average a tenth of the way to
// the newest frame, so one frame of 0.030 after a steady 0.020 shows as 21.0 ms.
std::string MobileUtileScript::Shown(float dt) {
    char text[64];
    std::snprintf(text, sizeof text, "%.1f ms (%.0f fps)", dt * 1000.0f, 1.0f / dt);
    return text;
}

void MobileUtileScript::OnGUI() {
    // Two percent of the height in whole pixels: 1080 gives 21.
    const int h = ScreenHeight() * 2 / 100;
    Label({0, 0, static_cast<float>(ScreenWidth()), static_cast<float>(h)}, Shown(deltaTime), h,
          plat::Color{0, 0, 0.5f, 1});
}
