/*
 * Tracks two groups of rivals, giving a new group the first free slot and freeing the slot when
 * its count falls to zero.
 */
#include "family/prey_dangers_manager.h"

void PreyDangersManager::GroupMade() {
    if (!firstGroupIsAlive) {
        firstGroupIsAlive = true;
        numberOfFirstGroup = howMany;
        lastGroupIndex = 1;
    } else if (!secondGroupIsAlive) {
        secondGroupIsAlive = true;
        numberOfSecondGroup = howMany;
        lastGroupIndex = 2;
    }
}

void PreyDangersManager::CheckFirstGroupIsAlive() {
    // A group of 3 frees its slot on the third call.
    numberOfFirstGroup -= 1;
    if (numberOfFirstGroup <= 0) firstGroupIsAlive = false;
}

void PreyDangersManager::CheckSecondGroupIsAlive() {
    numberOfSecondGroup -= 1;
    if (numberOfSecondGroup <= 0) secondGroupIsAlive = false;
}
