/*
 * Passes a click on the world object to its interface button's listeners; without a button nothing
 * happens.
 */
#include "progression/world_button.h"

void WorldButton::ClickTheButton() {
    if (theButton) theButton->InvokeListeners();
}

const plat::MethodTable* WorldButton::Methods() const {
    static const plat::MethodTable table = [] {
        plat::MethodTable t;
        t.Add("ClickTheButton", &WorldButton::ClickTheButton);
        return t;
    }();
    return &table;
}
