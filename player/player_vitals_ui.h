#pragma once
// Small steps on the scene's bars and panels that the vitals take again and again; a reference the
// scene left empty is skipped.
#include "platform/object.h"
#include "platform/ui.h"

namespace vitals {

inline void SetFill(plat::Image* image, float fill) {
    if (image) image->SetFillAmount(fill);
}

inline void SetActive(plat::GameObject* obj, bool on) {
    if (obj) obj->SetActive(on);
}

}  // namespace vitals
