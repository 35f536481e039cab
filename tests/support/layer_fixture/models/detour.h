#pragma once
// A path that names its own layer first and climbs out of it.

#include "models/../ui/kit/app_bar.h"
