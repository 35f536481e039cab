#pragma once
// The cards page of the gallery: chips and badges, the soft kit, progress views, covers and
// the cover card, the header and pager bars, segmented tabs, the news ticker and the cards.

#include <QImage>
#include <Qt>

namespace orva::ui {
class ThemeHost;
}

QImage cardsSheet(orva::ui::ThemeHost& host, Qt::LayoutDirection dir);
