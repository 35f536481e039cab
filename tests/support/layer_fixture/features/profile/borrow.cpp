// A feature that borrows from two others, by full and by relative path.
#include "features/profile/profile_screen.h"

#include "../about/account_page.h"
#include "features/auth/login_screen.h"
#include <features/profile/profile_screen.h>
