#pragma once
// An unbalanced bracket [ in a comment does not hide the next lines; nor does a ; here.
constexpr int kGap[] = {1, 2};
#include "data/physics_api.h"
