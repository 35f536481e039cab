// The shell builds its tab's root screen, and no other feature's screen.
#include "../more/more_screen.h"
#include "features/about/about_screen.h"
#include "features/more/more_screen.h"
