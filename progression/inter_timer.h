#pragma once
// The countdown before an interstitial. Others mark a paced moment by switching its object on; it
// decides whether a countdown runs (not within 65 s of the last ad, not after a rewarded ad was asked
// for, not during the first-run guide), shows 0:03 to 0:00 and then asks for one interstitial, if
// the network answers.
#include "platform/object.h"
#include "platform/ui.h"

class InternetCheck;

class InterTimerController : public plat::Component {
public:
    plat::Text* timerText = nullptr;
    int interCoolDown = 65;  // seconds of game time after an interstitial before the next countdown
    float n = 4;             // the countdown value
    float timerSpeed = 1.5f;
    float timeCount = 0;  // game time of the last interstitial or skip
    InternetCheck* internetCheck = nullptr;

    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    bool RewardedAdAsked();
    bool GuideLetsItRun();
};
