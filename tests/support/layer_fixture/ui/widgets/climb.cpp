// A relative path that climbs out of the ui layer into a feature.
#include <memory>

#include "../../features/more/more_screen.h"
