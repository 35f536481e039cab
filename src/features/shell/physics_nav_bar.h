#pragma once
// The floating bottom bar of the shell: three round items (home, library, more) in a
// rounded bar at most 560 wide, kept clear of the window's side and bottom insets.

#include "ui/navigation/app_page.h"
#include "ui/text/icon_paint.h"
#include "ui/theme/decoration.h"
#include "ui/widgets/choice_access.h"

#include <QAbstractButton>
#include <QMargins>
#include <QPixmap>
#include <QRectF>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>

class QVariantAnimation;

namespace orva::features::shell {

struct NavBarState {
    QRectF bar;                                 // the painted bar, in the widget
    std::array<QRectF, ui::kAppTabCount> items; // in tab order, mirrored right to left
    qreal height = 0;                           // the widget's height: insets and bar
};

// The height the bar takes for these window insets (8 above, 64, then the bottom gap).
qreal navBarHeightFor(const QMargins& insets);
NavBarState layoutNavBar(qreal width, const QMargins& insets, Qt::LayoutDirection direction);

namespace detail {

// One item: a 52 px indicator disc behind the tab's icon; the disc fades and grows in when
// the item is selected.
class NavItem : public QAbstractButton {
    Q_OBJECT
public:
    NavItem(ui::AppTab tab, QWidget* parent = nullptr);
    ui::AppTab tab() const { return m_tab; }
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    // 0 not selected … 1 selected, as painted now.
    qreal indicator() const { return m_shown; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;
    void nextCheckState() override {} // selection follows the shell, not the click

private:
    ui::AppTab m_tab;
    bool m_selected = false;
    qreal m_shown = 0;
    QVariantAnimation* m_tween;
    // The icon shaped once for each state: the item repaints on every frame of the tween.
    std::array<std::optional<ui::MaterialIconGlyphs>, 2> m_icons;
};

} // namespace detail

class PhysicsNavBar : public QWidget, public ui::ChoiceRowAccess {
    Q_OBJECT
public:
    PhysicsNavBar(int index, std::function<void(int)> onSelect, QWidget* parent = nullptr);
    // "shell.nav." and the tab's name: the object name of its item.
    static QString itemKey(ui::AppTab tab);

    void setIndex(int index);
    int index() const { return m_index; }
    detail::NavItem* item(ui::AppTab tab) const;
    NavBarState state() const;

    // For screen readers: the tabs are one choice, pressing one opens it.
    int choiceCount() const override { return ui::kAppTabCount; }
    QString choiceLabel(int index) const override;
    bool choiceChosen(int index) const override { return index == m_index; }
    void pressChoice(int index) override;
    QRect choiceRect(int index) const override;
    QWidget* choiceWidget(int index) const override;
    bool choicesArePageTabs() const override { return true; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    void applyInsets();
    void placeItems();

    int m_index = 0;
    std::function<void(int)> m_onSelect;
    std::array<detail::NavItem*, ui::kAppTabCount> m_items{};
    QVariantAnimation* m_height;
    // The bar with its shadows as last drawn, and what it was drawn for: an item's tween
    // repaints the bar beneath it on every frame.
    QPixmap m_picture;
    ui::BoxDecoration m_pictureLook;
    QRectF m_pictureBar;
};

} // namespace orva::features::shell
