/*
 * Ties a panel to the game's time scale: CheckInternet shows it and stops time when no network is
 * reachable, and CheckInternetButton undoes both once one is.
 */
#include "publisher/internet_check.h"

#include "platform/network.h"
#include "platform/services.h"

bool InternetCheck::Reachable() const { return plat::IsReachable(plat::ServicesOf(game()).network().Reachability()); }

bool InternetCheck::CheckInternet() {
    if (Reachable()) return true;
    // A missing panel skips only the display; time stops all the same.
    if (noInternetPanel) noInternetPanel->SetActive(true);
    game().SetTimeScale(0);
    return false;
}

void InternetCheck::CheckInternetButton() {
    if (!Reachable()) return;
    if (noInternetPanel) noInternetPanel->SetActive(false);
    game().SetTimeScale(1);
}

const plat::MethodTable* InternetCheck::Methods() const {
    static const plat::MethodTable table = [] {
        plat::MethodTable t;
        t.Add(kCheckInternetButton, &InternetCheck::CheckInternetButton);
        return t;
    }();
    return &table;
}
