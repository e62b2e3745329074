/*
 * Reads an animal's saved numbers within given bounds and turns a fraction of a maximum into whole
 * points.
 */
#include "player/player_part.h"

#include <algorithm>
#include <cmath>

#include "platform/log.h"
#include "platform/store.h"
#include "progression/amounts.h"

float PlayerPart::ReadStat(const char* name, float def, float lowest, float highest) const {
    const std::string key = Key(name);
    const float stored = host_.store().GetFloat(key, def);
    // A value out of range gives way to def instead of being clamped, and the save is not
    // rewritten.
    if (std::isfinite(stored) && stored >= lowest && stored <= highest) return stored;
    host_.log().Warning("The stored \"" + key + "\" is not a number from " + std::to_string(lowest) + " to " +
                        std::to_string(highest) + "; it reads as " + std::to_string(def));
    return def;
}

int PlayerPart::ReadLevel(const char* name, int lowest, int highest) const {
    // A highest below lowest is raised to it, so the range is not empty: 1 to 0 becomes 1 to 1.
    return ReadClamped(host_.store(), host_.log(), Key(name), lowest, std::max(highest, lowest));
}

int PlayerPart::ShownPoints(float fraction, float maximum) {
    // Rounded up, so a sliver still shows: 0.001 of 120 is 0.12 and reads as 1.
    const float points = std::ceil(fraction * maximum);
    return std::isfinite(points) ? static_cast<int>(std::clamp(points, 0.0f, static_cast<float>(kMaxAmount))) : 0;
}
