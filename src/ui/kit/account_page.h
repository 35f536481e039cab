#pragma once
// The frame of the list pages of the More tab (more, profile, about): the kit's app bar with
// the centred title over a scrolling column of rows.

#include "ui/kit/scroll_page.h"
#include "ui/theme/app_icons.h"

#include <functional>

namespace orva::ui {

struct AppTheme;
class MenuTile;
struct MenuTileInput;

// A row icon in the rounded or outlined cut.
MaterialIcon rowIcon(const char* name, bool outlined = false);

class AccountPage : public ScrollPage {
    Q_OBJECT
public:
    explicit AccountPage(LiveText title, QWidget* parent = nullptr);
    KitText* titleText() const { return appBar()->titleText(); }

    // Empties the column (a rebuild after a change of the watched values).
    void clearRows();
    // Rows go above the stretch that stays below them.
    void addRow(QWidget* row, Qt::Alignment alignment = {});
    void addGap(int height);
    // A menu row named `key` for tests; `onTap` null: not tappable.
    MenuTile* addTile(const char* key, MenuTileInput input, std::function<void()> onTap = {});
    // A menu row whose texts are asked of `input` again on each language change.
    MenuTile* addLiveTile(const char* key, std::function<MenuTileInput()> input,
                          std::function<void()> onTap = {});
    // A section title read again on each language change, with its gaps.
    void addSection(const char* key);
    const AppTheme& theme() const;
};

} // namespace orva::ui
