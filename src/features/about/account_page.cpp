/*
 * Builds a fixed bar above a scroll area whose inner column starts out with a single stretch, and
 * fills that column one row at a time. Tiles, gaps and section headers all go through addRow,
 * which places the new row just before the stretch, so rows keep the order of the calls and stay
 * packed at the top. Clearing leaves only the stretch, after which the rows can be added again.
 * Whether the back arrow appears is decided afresh at each show, from the nearest page-back
 * handler.
 */
#include "features/about/account_page.h"

#include "features/auth/widgets/auth_fields.h"
#include "ui/kit/gap.h"
#include "ui/kit/kit_text.h"
#include "ui/kit/section_header.h"
#include "ui/pictures/menu_tile.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/page_back.h"
#include "ui/widgets/theme_lookup.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace orva::features::about {

ui::MaterialIcon rowIcon(const char* name, bool outlined) {
    return ui::MaterialIcon{QString::fromLatin1(name),
                            outlined ? ui::IconStyle::outlined : ui::IconStyle::rounded};
}

AccountPage::AccountPage(const QString& title, QWidget* parent)
    : QWidget(parent) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto* appBar = new QWidget(this);
    appBar->setFixedHeight(56);
    auto* row = new QHBoxLayout(appBar);
    row->setContentsMargins(4, 0, 4, 0);
    auto* back =
        new auth::AuthIconButton(ui::MaterialIcon{QStringLiteral("arrow_back")}, 24, appBar);
    back->setAccessibleName(QStringLiteral("back"));
    // The handler is looked up at the click and not kept from construction, when the page may not
    // have its final place in the widget tree yet.
    connect(back, &QAbstractButton::clicked, this, [this] {
        if (const auto handler = ui::nearestPageBack(this))
            handler->goBack();
    });
    m_back = back;
    m_title = new ui::KitText(
        ui::LiveText::literal(title),
        [](const ui::AppTheme& t) {
            return t.controls.appBar.title.withColor(t.controls.appBar.foreground);
        },
        appBar);
    m_title->setRole(ui::TextRole::header);
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setMaxLines(1);
    // A spacer as wide as the arrow keeps the title centred.
    m_balance = new QWidget(appBar);
    m_balance->setFixedSize(48, 48);
    row->addWidget(m_back);
    row->addWidget(m_title, 1);
    row->addWidget(m_balance);
    outer->addWidget(appBar);

    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_body = new QWidget;
    m_column = new QVBoxLayout(m_body);
    m_column->setContentsMargins(16, 8, 16, 24);
    m_column->setSpacing(0);
    // The one permanent item: clearRows and addRow both count on it being last.
    m_column->addStretch(1);
    m_scroll->setWidget(m_body);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_body->setAutoFillBackground(false);
    outer->addWidget(m_scroll, 1);
}

// Arrow and spacer switch together, so with both hidden the title is still centred. No handler, or
// one with canGoBack unset, counts as no way back.
void AccountPage::showEvent(QShowEvent* event) {
    const auto handler = ui::nearestPageBack(this);
    const bool canGoBack = handler && handler->canGoBack && handler->canGoBack();
    m_back->setVisible(canGoBack);
    m_balance->setVisible(canGoBack);
    QWidget::showEvent(event);
}

void AccountPage::clearRows() {
    while (m_column->count() > 1) {
        QLayoutItem* item = m_column->takeAt(0);
        if (QWidget* w = item->widget()) {
            // Later, not now: the row may be the one whose tap caused the rebuild.
            w->hide();
            w->setParent(nullptr);
            w->deleteLater();
        }
        // takeAt passes ownership of the layout item to the caller; deleting the item leaves its
        // widget alone, hence the separate deleteLater.
        delete item;
    }
}

void AccountPage::addRow(QWidget* row, Qt::Alignment alignment) {
    row->setParent(m_body);
    // With two rows the count is 3, so the new one goes in at index 2, ahead of the stretch.
    m_column->insertWidget(m_column->count() - 1, row, 0, alignment);
    row->show();
}

void AccountPage::addGap(int height) {
    addRow(ui::verticalGap(height, m_body));
}

ui::MenuTile* AccountPage::addTile(const char* key, ui::MenuTileInput input,
                                   std::function<void()> onTap) {
    auto* tile = new ui::MenuTile(std::move(input), m_body);
    tile->setObjectName(QString::fromLatin1(key));
    if (onTap) {
        tile->setOnTap(std::move(onTap));
        tile->setCursor(Qt::PointingHandCursor);
    }
    addRow(tile);
    return tile;
}

void AccountPage::addSection(const QString& title) {
    addGap(12);
    addRow(new ui::SectionHeader(title, false, {}, {}, m_body));
    addGap(4);
}

const ui::AppTheme& AccountPage::theme() const {
    return ui::themeOf(this);
}

} // namespace orva::features::about
