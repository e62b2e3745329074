/*
 * Opening an area splits in two: OpenLook, which also serves a silent load, and OpeningSteps,
 * which adds the mission and camera shot.
 */
#include "progression/unlock_areas.h"

#include "player/cam_cam.h"

void AreaUnlockerCore::AddSomeStones() { PutUnder(addingStones, bound); }

void AreaUnlockerCore::OpenLook() {
    ShowOpenArea(env, bound, boundNoAnim);
    if (rules.stones) AddSomeStones();
}

void AreaUnlockerCore::OpeningSteps() {
    OpenLook();
    if (rules.cameraFirst) ShowArea();
    AdvanceMission(taskbarManagerCroc, rules.mission);
    if (!rules.cameraFirst) ShowArea();
}

void AreaUnlockerCore::ShowArea() {
    // With cameraAlways, even a null place reaches the camera.
    if (camCam && (cameraPlace || rules.cameraAlways)) camCam->ShowUnlockPlace(cameraPlace);
}
