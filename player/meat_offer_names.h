#pragma once
// The body sensor's meat offer and claim handlers that the HUD's buttons call by name, each written
// once for the sensor's name table and the scene's buttons. The rewarded seven-fold offers are named
// by the hunt (HuntNames::offerMethods, hunt_traits.h).
#include <array>

// The seven-fold offer paid with a ticket, by meat kind.
inline constexpr std::array<const char*, 3> kAddMultipleMeatWithTicket{
    "AddMultipleMeatType1WithTicket", "AddMultipleMeatType2WithTicket", "AddMultipleMeatType3WithTicket"};
// The two gift slots' claim buttons.
inline constexpr std::array<const char*, 2> kClaimAddingMeat{"ClaimAddingMeatA", "ClaimAddingMeatB"};
