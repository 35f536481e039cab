#pragma once
// A header by another name reaches up just as well.

#include "data/physics_api.h"
