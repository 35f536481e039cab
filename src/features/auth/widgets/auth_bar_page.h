#pragma once
// The frame of the password-reset pages: the kit's app bar with the title and the back button
// over a scrolling column, centred and at most 480 wide.

#include "ui/kit/scroll_page.h"

namespace orva::features::auth {

class AuthBarPage : public ui::ScrollPage {
    Q_OBJECT
public:
    AuthBarPage(ui::LiveText title, QWidget* body, QWidget* parent = nullptr);
};

} // namespace orva::features::auth
