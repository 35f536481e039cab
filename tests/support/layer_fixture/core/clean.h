#pragma once
// Core reads nothing above it.

#include "core/json/json.h"
