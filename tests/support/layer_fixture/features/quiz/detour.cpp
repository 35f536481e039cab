// A path that names its own feature first and climbs into another.
#include "features/quiz/../unit/unit_screen.h"
