#pragma once
// Small steps on the scene's bars and panels that the vitals take again and again; a reference the
// scene left empty is skipped.
#include "platform/null_safe.h"

namespace vitals {

using plat::SetActive;
using plat::SetFill;

}  // namespace vitals
