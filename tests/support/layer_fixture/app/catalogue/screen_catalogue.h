#pragma once
// The catalogue reads the app's screens.

#include "app/gate_screens.h"
