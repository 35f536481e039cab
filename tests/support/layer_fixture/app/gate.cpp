// The shipped app reaching into the screen catalogue, by the path beside it.
#include "catalogue/screen_catalogue.h"
#include "gate_screens.h"
