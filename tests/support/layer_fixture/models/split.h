#pragma once
// Directives split over lines with backslashes.
// clang-format off
#include \
    "data/physics_api.h"
#inc\
lude <data/physics_api.h>
#include "core/json/\
json.h"
// clang-format on
