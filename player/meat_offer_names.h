#pragma once
// The body sensor's meat handlers called by name, each written once for the sensor's name table and
// its callers: the HUD's offer and claim buttons, and the wallet's changes that the ally's revival
// pays with. The rewarded seven-fold offers are named by the hunt (HuntNames::offerMethods,
// hunt_traits.h).
#include <array>

// The seven-fold offer paid with a ticket, by meat kind.
inline constexpr std::array<const char*, 3> kAddMultipleMeatWithTicket{"AddMultipleMeatType1WithTicket",
                                                                       "AddMultipleMeatType2WithTicket",
                                                                       "AddMultipleMeatType3WithTicket"};
// The two gift slots' claim buttons.
inline constexpr std::array<const char*, 2> kClaimAddingMeat{"ClaimAddingMeatA", "ClaimAddingMeatB"};
// A change of the count of each meat kind by n: the lion's and crocodile's sensor, the bear's.
using MeatChangeNames = std::array<const char*, 3>;
inline constexpr MeatChangeNames kSavannaMeatChanges{"ChangeZebraMeatAmount", "ChangeOstrichMeatAmount",
                                                     "ChangeBuffaloMeatAmount"};
inline constexpr MeatChangeNames kBearMeatChanges{"ChangeMeatType1Amount", "ChangeMeatAmountType2",
                                                  "ChangeMeatAmountType3"};
