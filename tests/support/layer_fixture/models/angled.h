#pragma once
// The angled form reaches up just as well.

#include <QString>
#include <data/physics_api.h>
