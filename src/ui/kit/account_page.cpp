/*
 * Fills a scrolling column whose last item is a stretch placed by the constructor. Tiles, gaps and
 * sections go in through addRow, which inserts just before that stretch, and clearRows takes items
 * from the front until the stretch alone is left.
 */
#include "ui/kit/account_page.h"

#include "ui/kit/gap.h"
#include "ui/kit/section_header.h"
#include "ui/pictures/menu_tile.h"
#include "ui/theme/app_spacing.h"
#include "ui/widgets/theme_lookup.h"

#include <QVBoxLayout>

namespace orva::ui {

MaterialIcon rowIcon(const char* name, bool outlined) {
    return MaterialIcon{QString::fromLatin1(name),
                        outlined ? IconStyle::outlined : IconStyle::rounded};
}

AccountPage::AccountPage(LiveText title, QWidget* parent)
    : ScrollPage(ScrollPageOptions::titled(std::move(title)), parent) {
    column()->addStretch(1);
}

void AccountPage::clearRows() {
    QVBoxLayout* rows = column();
    // Were the stretch taken too, the next row would be appended at index -1 and the one after it
    // would land at 0, above it.
    while (rows->count() > 1) {
        QLayoutItem* item = rows->takeAt(0);
        if (QWidget* w = item->widget()) {
            // Later, not now: the row may be the one whose tap caused the rebuild.
            w->hide();
            w->setParent(nullptr);
            w->deleteLater();
        }
        // takeAt hands over the item, and deleting it leaves its widget alone.
        delete item;
    }
}

void AccountPage::addRow(QWidget* row, Qt::Alignment alignment) {
    row->setParent(body());
    column()->insertWidget(column()->count() - 1, row, 0, alignment);
    // setParent hides a widget, so the row has to be shown again.
    row->show();
}

void AccountPage::addGap(int height) {
    addRow(verticalGap(height, body()));
}

MenuTile* AccountPage::addTile(const char* key, MenuTileInput input, std::function<void()> onTap) {
    auto* tile = new MenuTile(std::move(input), body());
    tile->setObjectName(QString::fromLatin1(key));
    if (onTap) {
        tile->setOnTap(std::move(onTap));
        tile->setCursor(Qt::PointingHandCursor);
    }
    addRow(tile);
    return tile;
}

MenuTile* AccountPage::addLiveTile(const char* key, std::function<MenuTileInput()> input,
                                   std::function<void()> onTap) {
    // The first texts are asked for here, before the function is moved into the live binding.
    auto* tile = addTile(key, input(), std::move(onTap));
    setLiveInput(tile, std::move(input));
    return tile;
}

void AccountPage::addSection(const char* key) {
    addGap(AppSpacing::md);
    addRow(new SectionHeader(LiveText(key), false, {}, {}, body()));
    addGap(AppSpacing::xs);
}

const AppTheme& AccountPage::theme() const {
    return themeOf(this);
}

} // namespace orva::ui
