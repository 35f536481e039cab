#pragma once
// An include through a macro the file defines, and one through a macro it does not.
#define ORVA_RECORD_API "data/physics_api.h"
#include ORVA_RECORD_API
#include ORVA_SOMEWHERE_ELSE
// A system header through a macro is never named.
#define ORVA_STRING_HEADER <QString>
#include ORVA_STRING_HEADER
