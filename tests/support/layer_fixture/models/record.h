#pragma once
// A record that reaches up into the data layer: the layer check must name this line.

#include "core/json/json.h"
#include "data/physics_api.h"
