/*
 * Sizes, places and paints a toolbar with a title, a leading widget and actions. geometryAt
 * gathers the size hints of the visible parts, layoutAppBar turns them into rectangles without
 * touching a widget, and relayout applies them; heightForWidth takes the same path, so the
 * reported height and the placed children agree. Resizing, showing, a new title, a change of the
 * back button and style, language or safe-area events end in relayout. m_groundShown, from 0 to 1,
 * ties the painted ground to the title's opacity.
 */
#include "ui/kit/app_bar.h"

#include "ui/kit/kit_button.h"
#include "ui/kit/kit_icon_button.h"
#include "ui/kit/kit_text.h"
#include "ui/kit/two_line_title.h"
#include "ui/theme/app_spacing.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/widgets/page_back.h"
#include "ui/widgets/safe_area.h"
#include "ui/widgets/theme_lookup.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QtMath>

#include <algorithm>

namespace orva::ui {

namespace {
constexpr int kAppBarSideInset = 4, kAppBarTitleSpacing = 16, kAppBarBackIcon = 24;

// The back button on a round plate, readable over a picture.
class BackPlate : public QWidget {
public:
    BackPlate(IconButton* button, QWidget* parent)
        : QWidget(parent)
        , m_button(button) {
        // As a child of the plate the button is shown, hidden and moved with it, so the bar
        // handles the plate alone as its leading widget.
        button->setParent(this);
    }
    QSize sizeHint() const override { return m_button->sizeHint(); }

protected:
    void resizeEvent(QResizeEvent*) override { m_button->setGeometry(rect()); }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const AppTheme& t = themeOf(this);
        p.setPen(QPen(t.tokens->hairline, 1));
        p.setBrush(t.colors.surface);
        // In a 48 box the plate is 43 across with a corner radius of 21.5, a full circle.
        const QRectF plate = QRectF(rect()).adjusted(2.5, 2.5, -2.5, -2.5);
        p.drawRoundedRect(plate, plate.height() / 2, plate.height() / 2);
    }

private:
    IconButton* m_button;
};

} // namespace

// At width 360 with a leading widget and one icon action, both 48 wide, each side takes 4 + 48 +
// 16 = 68, and the centred title gets 68 to 292.
AppBarGeometry layoutAppBar(const AppBarLayoutInput& in) {
    AppBarGeometry g;
    g.height = in.topInset + in.toolbarHeight;
    g.toolbar = QRect(0, in.topInset, in.width, in.toolbarHeight);
    const auto centred = [&](int x, QSize size) {
        return QRect(QPoint(x, in.topInset + (in.toolbarHeight - size.height()) / 2), size);
    };
    int startExtent = 0;
    if (!in.leading.isEmpty()) {
        g.leading = centred(kAppBarSideInset, in.leading);
        startExtent = kAppBarSideInset + in.leading.width();
    }
    int end = in.width - (in.textActionAtEnd ? AppSpacing::lg : kAppBarSideInset);
    QList<QRect> actions;
    // Goes from the last action inwards, so the last one lies at the end edge; prepend restores
    // the reading order that relayout relies on.
    for (auto it = in.actions.crbegin(); it != in.actions.crend(); ++it) {
        end -= it->width();
        actions.prepend(centred(end, *it));
    }
    // `end` already holds the edge inset, so without actions the extent has to be set to 0 by
    // hand.
    const int endExtent = in.actions.isEmpty() ? 0 : in.width - end;
    const int side = std::max(startExtent, endExtent) + kAppBarTitleSpacing;
    int left = side, right = in.width - side;
    // With two actions of 48, no leading widget and width 360, the centred room is 128; a title
    // 200 wide gives up the centre and takes 16 to 244.
    if (in.titleWidth > right - left) {
        left = startExtent + kAppBarTitleSpacing;
        right = in.width - endExtent - kAppBarTitleSpacing;
    }
    g.title = QRect(left, in.topInset, std::max(0, right - left), in.toolbarHeight);
    g.actions = actions;
    if (in.direction == Qt::RightToLeft) {
        const auto mirror = [&](QRect r) {
            // QRect::right() is the last pixel inside, hence the extra 1: at width 360 a leading
            // rectangle at 4, 48 wide, moves to 308. A null rectangle stays null, so an absent
            // part gets no position.
            return r.isNull() ? r : QRect(in.width - r.right() - 1, r.top(), r.width(), r.height());
        };
        g.leading = mirror(g.leading);
        g.title = mirror(g.title);
        for (QRect& r : g.actions)
            r = mirror(r);
    }
    return g;
}

AppBar::AppBar(AppBarOptions options, QWidget* parent)
    : QWidget(parent)
    , m_options(std::move(options)) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // A wrapping title makes the height depend on the width, so the parent's layout must ask
    // heightForWidth.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // A bar over a page's own ground starts clear; for other bars this stays 1, as setGroundShown
    // returns early for them.
    m_groundShown = m_options.overGround ? 0 : 1;
    if (m_options.titleView) {
        m_title = m_options.titleView;
        m_title->setParent(this);
    } else {
        m_titleText = new KitText(
            m_options.title,
            [](const AppTheme& t) {
                const auto& look = t.controls.appBar;
                return look.title.color ? look.title : look.title.withColor(look.foreground);
            },
            this);
        m_titleText->setRole(TextRole::header);
        m_titleText->setAlignment(Qt::AlignCenter);
        m_titleText->setMaxLines(m_options.wholeTitle ? 0 : 1);
        m_title = m_titleText;
    }
    fadeTitle();
    if (m_options.leadingView) {
        m_leading = m_options.leadingView;
        m_leading->setParent(this);
    } else if (m_options.leading == AppBarLeading::back) {
        m_back = new IconButton(MaterialIcon{QStringLiteral("arrow_back")}, kAppBarBackIcon, this);
        m_back->setObjectName(QStringLiteral("appbar.back"));
        if (m_options.backOnPlate)
            m_back->setColor([](const AppTheme& t) { return t.tokens->brandInk; });
        else
            m_back->setColor([](const AppTheme& t) { return t.controls.appBar.foreground; });
        m_back->setLabel(LiveText("common.back"));
        connect(m_back, &QAbstractButton::clicked, this, [this] { goBack(); });
        m_leading =
            m_options.backOnPlate ? static_cast<QWidget*>(new BackPlate(m_back, this)) : m_back;
        m_leading->hide(); // shown once a page that can go back holds the bar
    }
    for (QWidget* action : m_options.actions)
        action->setParent(this);
    // Comes last because it may call relayout, which needs m_title set and the actions already
    // children of the bar.
    refreshBack();
}

void AppBar::setTitle(LiveText title) {
    m_options.title = title;
    if (m_titleText)
        m_titleText->setText(std::move(title));
    relayout();
    updateGeometry();
}

void AppBar::setTitleView(QWidget* view) {
    if (view == m_title)
        return;
    // The check above keeps a view set twice from being deleted here. m_titleText may point at the
    // widget just deleted, so it is cleared with it.
    delete m_title;
    m_titleText = nullptr;
    m_title = view;
    m_options.titleView = view;
    view->setParent(this);
    view->show();
    fadeTitle();
    relayout();
    updateGeometry();
}

void AppBar::setGroundShown(qreal shown) {
    if (!m_options.overGround)
        return;
    m_groundShown = std::clamp(shown, 0.0, 1.0);
    fadeTitle();
    update();
}

void AppBar::fadeTitle() {
    if (!m_options.overGround)
        return;
    // Hidden while the bar is clear: the band under it reads the same title.
    m_title->setVisible(m_groundShown > 0);
    // The effect belongs to the title widget and is reused on later calls; a new title view
    // arrives without one and gets its own.
    auto* fade = qobject_cast<QGraphicsOpacityEffect*>(m_title->graphicsEffect());
    if (!fade) {
        fade = new QGraphicsOpacityEffect(m_title);
        m_title->setGraphicsEffect(fade);
    }
    fade->setOpacity(m_groundShown);
}

void AppBar::refreshBack() {
    if (!m_back)
        return;
    bool can = false;
    // The caller's own test replaces the page's; a page that gives no test counts as unable to go
    // back.
    if (m_options.canGoBack) {
        can = m_options.canGoBack();
    } else if (const auto page = nearestPageBack(this)) {
        can = page->canGoBack && page->canGoBack();
    }
    // isVisibleTo also answers for a bar that is not on screen yet, where isVisible would be false
    // whatever was set.
    if (can != m_leading->isVisibleTo(this)) {
        m_leading->setVisible(can);
        relayout();
    }
}

void AppBar::goBack() {
    if (m_options.onBack) {
        m_options.onBack();
        return;
    }
    if (const auto page = nearestPageBack(this); page && page->goBack)
        page->goBack();
}

int AppBar::toolbarHeightAt(int width) const {
    // The caller's measure comes first, then the fixed 56, and a live title that may wrap is
    // measured with 56 as its minimum.
    if (m_options.toolbarHeight)
        return m_options.toolbarHeight(width);
    if (!m_options.wholeTitle || !m_titleText)
        return toolbarHeight;
    int actionsWidth = 0;
    for (const QWidget* a : m_options.actions)
        actionsWidth += a->isVisibleTo(this) ? a->sizeHint().width() : 0;
    ToolbarTitleRequest r;
    r.title = m_titleText->text();
    r.windowWidth = width;
    r.textScale = textScaleOf(this);
    r.actionsWidth = actionsWidth;
    r.minHeight = toolbarHeight;
    return qCeil(wholeToolbarHeight(themeOf(this), r));
}

AppBarGeometry AppBar::geometryAt(int width) const {
    AppBarLayoutInput in;
    in.width = width;
    in.toolbarHeight = toolbarHeightAt(width);
    in.topInset = safeAreaInsets(this).top();
    if (m_leading && m_leading->isVisibleTo(this))
        in.leading = m_leading->sizeHint();
    // A hidden action is passed as 0 by 0 instead of being skipped, so the rectangles keep the
    // same indexes as m_options.actions.
    for (const QWidget* a : m_options.actions)
        in.actions << (a->isVisibleTo(this) ? a->sizeHint() : QSize(0, 0));
    // The last visible action decides the end inset; a hidden one after it has no say.
    for (auto it = m_options.actions.crbegin(); it != m_options.actions.crend(); ++it) {
        if ((*it)->isVisibleTo(this)) {
            const auto* button = qobject_cast<const KitButton*>(*it);
            in.textActionAtEnd = button && button->kind() == ButtonKind::text;
            break;
        }
    }
    in.titleWidth = m_title->sizeHint().width();
    in.direction = layoutDirection();
    return layoutAppBar(in);
}

int AppBar::heightForWidth(int width) const {
    return geometryAt(width).height;
}

QSize AppBar::sizeHint() const {
    // A width of 0 would leave the title no room to be measured in, so 360 stands in.
    const int w = width() > 0 ? width() : 360;
    return {w, heightForWidth(w)};
}

QSize AppBar::minimumSizeHint() const {
    // The width may shrink to nothing, but the height is held.
    return {0, sizeHint().height()};
}

void AppBar::relayout() {
    const AppBarGeometry g = geometryAt(width());
    if (m_leading)
        m_leading->setGeometry(g.leading);
    for (qsizetype i = 0; i < m_options.actions.size(); ++i)
        m_options.actions[i]->setGeometry(g.actions.value(i));
    // The title centred in its room, as high as its lines.
    const int titleHeight = std::min(
        g.toolbar.height(), m_title->hasHeightForWidth() ? m_title->heightForWidth(g.title.width())
                                                         : m_title->sizeHint().height());
    // A title 20 high in a toolbar of 56 starts 18 below the toolbar's top.
    m_title->setGeometry(QRect(g.title.left(),
                               g.toolbar.top() + (g.toolbar.height() - titleHeight) / 2,
                               g.title.width(), titleHeight));
    update();
}

bool AppBar::event(QEvent* event) {
    if (event->type() == safeAreaChanged() || event->type() == QEvent::StyleChange ||
        event->type() == QEvent::LayoutRequest || event->type() == QEvent::LanguageChange ||
        event->type() == QEvent::LayoutDirectionChange) {
        // The bar has no QLayout, so a child's changed size hint arrives as a LayoutRequest, and
        // the bar must tell its parent and place the children itself.
        const bool handled = QWidget::event(event);
        updateGeometry();
        relayout();
        return handled;
    }
    return QWidget::event(event);
}

void AppBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const AppTheme& theme = themeOf(this);
    if (m_groundShown <= 0)
        return;
    // Covers the ground and the hairline below alike, so they fade together.
    p.setOpacity(m_groundShown);
    p.fillRect(rect(), theme.controls.appBar.background);
    if (m_options.hairline)
        p.fillRect(QRect(0, height() - 1, width(), 1), theme.tokens->hairline);
}

void AppBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    relayout();
}

void AppBar::showEvent(QShowEvent* event) {
    // The bar may have been built before it was put in a page, so the page is asked again here.
    // relayout still follows, because refreshBack places the parts only when the button's
    // visibility changes.
    refreshBack();
    relayout();
    QWidget::showEvent(event);
}

} // namespace orva::ui
