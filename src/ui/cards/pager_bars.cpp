/*
 * Lays out, paints and drives two page bars: a header with back button, title, centre widget and
 * actions, and a step pager with previous, position and next. Each bar has a layout function that
 * turns an input struct into rectangles, measured from the reading start and mirrored for
 * right-to-left. The widgets keep only the input and run that function again for size hints,
 * painting and child geometry, so these agree as long as they go through it. The header places
 * real child widgets, while the pager paints its own buttons and lays invisible PagerKey widgets
 * over them for focus and clicks. Which keys exist is settled in the constructor from the
 * callbacks; later setters change only the position and insets.
 */
#include "ui/cards/pager_bars.h"

#include "core/feedback/haptics.h"
#include "l10n/tr.h"
#include "ui/cards/progress_views.h"
#include "ui/cards/soft_kit.h"
#include "ui/kit/focus_ring.h"
#include "ui/mathtext/content_text.h"
#include "ui/navigation/page_navigator.h"
#include "ui/text/icon_paint.h"
#include "ui/theme/app_surfaces.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/theme/brand_palette.h"
#include "ui/theme/paint_decoration.h"
#include "ui/widgets/announcer.h"
#include "ui/widgets/live_change.h"
#include "ui/widgets/theme_lookup.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QBoxLayout>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTextLayout>

#include <cmath>

namespace orva::ui {

namespace {

// The button side doubles as the row height of the pager and as the minimum width of its previous
// and next buttons.
constexpr qreal headerButton = 48, pagerIcon = 22, pagerRadius = 16;
// Passed as a maximum width to measure a text at its natural size, before deciding whether it must
// be shortened.
constexpr qreal pagerAnyWidth = std::numeric_limits<qreal>::infinity();

// Height the widget wants at this width. Text that wraps grows as it gets narrower, so its plain
// size hint would be wrong here; that hint is used only for widgets whose height does not depend
// on width. A null widget takes no height.
int barHeightAt(const QWidget* w, int width) {
    if (!w)
        return 0;
    return w->hasHeightForWidth() ? w->heightForWidth(width) : w->sizeHint().height();
}

// As wide as the text needs, shrunk with an ellipsis to `room` only when it is wider.
TextBox pagerFitText(TextRequest request, qreal room) {
    // The first pass needs an unbounded maxWidth in the request, as both callers give it, or the
    // natural width could not be compared with the room. Only a text that fails the comparison is
    // laid out a second time.
    TextBox box = layoutText(request);
    if (box.size.width() <= room)
        return box;
    request.maxWidth = room;
    return layoutText(request);
}

// An unset scheme colour is an invalid QColor, so the subtitle then falls back to the ordinary
// text colour.
QColor breadcrumbSubtle(const AppTheme& theme) {
    return theme.scheme.onSurfaceVariant.isValid() ? theme.scheme.onSurfaceVariant
                                                   : theme.scheme.onSurface;
}

class BreadcrumbTitle;
// The title as a heading; a title with no text yet (while the page loads) is no node.
class BreadcrumbTitleAccessible : public QAccessibleWidget {
public:
    explicit BreadcrumbTitleAccessible(QWidget* title)
        : QAccessibleWidget(title, QAccessible::Heading) {}
    // The check runs on each query and not once, so a title that receives its name later turns
    // into a visible heading without a new interface.
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        if (text(QAccessible::Name).trimmed().isEmpty())
            s.invisible = true;
        return s;
    }
};

QAccessibleInterface* breadcrumbTitleFactory(const QString&, QObject* object);

// The plain title, or the prominent heading with its subtitle: the page's heading.
class BreadcrumbTitle : public QWidget {
public:
    BreadcrumbTitle(const BreadcrumbHeaderInput& in, QWidget* parent)
        : QWidget(parent)
        , m_prominent(in.prominent)
        , m_text(in.prominent ? in.heading : in.title)
        , m_subtitle(in.subtitle.value_or(QString()).trimmed()) {
        // A function-local static runs its initialiser once, so the factory is registered with the
        // first title and not again for later ones. It must be in place before a screen reader
        // first asks for this widget's interface, because Qt caches the interface it gets.
        static const bool installed = [] {
            QAccessible::installFactory(breadcrumbTitleFactory);
            return true;
        }();
        Q_UNUSED(installed);
        // The title has nothing to press, so mouse events pass through to whatever lies beneath
        // it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAccessibleName(m_text);
    }
    bool hasHeightForWidth() const override { return true; }
    // Measures with the same boxes() that paintEvent draws from, so the height reserved is the
    // height painted. The sum is rounded up: 22.1 and 16.9 give 39, while 22.1 alone gives 23, and
    // the last line is not cut.
    int heightForWidth(int width) const override {
        const auto [t, s] = boxes(width);
        return static_cast<int>(std::ceil(t.size.height() + (s ? s->size.height() : 0)));
    }
    QSize sizeHint() const override { return {200, heightForWidth(200)}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const auto [t, s] = boxes(width());
        paintText(p, t, QPointF(0, 0));
        if (s)
            paintText(p, *s, QPointF(0, t.size.height()));
    }

private:
    // Lays out the title and, for a prominent header with a non-empty subtitle, the line below it.
    // The result is built anew on each call from the current theme and direction, so a change in
    // either needs no stored layout to be refreshed. An empty second value means no subtitle and
    // adds no height.
    std::pair<TextBox, std::optional<TextBox>> boxes(qreal width) const {
        const AppTheme& theme = themeOf(this);
        const Qt::LayoutDirection dir = layoutDirection();
        TextStyle title = m_prominent
                              ? theme.text.titleMedium.withSize(17).withWeight(800).withColor(
                                    theme.scheme.onSurface)
                              : theme.baseStyle().withSize(14.5).withWeight(700).withColor(
                                    theme.tokens->brandInk);
        // The mathTitle branch of BreadcrumbHeader repeats these styles and this line height for
        // ContentText; change both together, or titles with and without formulas will look
        // different.
        title.lineHeight = 1.3;
        TextBox t = layoutText({m_text, title, width, dir, Qt::AlignLeading, 0});
        std::optional<TextBox> s;
        if (m_prominent && !m_subtitle.isEmpty()) {
            TextStyle sub =
                theme.baseStyle().withSize(13).withWeight(600).withColor(breadcrumbSubtle(theme));
            sub.lineHeight = 1.3;
            s = layoutText({m_subtitle, sub, width, dir, Qt::AlignLeading, 1});
        }
        return {t, s};
    }
    bool m_prominent;
    QString m_text, m_subtitle;
};

QAccessibleInterface* breadcrumbTitleFactory(const QString& className, QObject* object) {
    // Qt asks a factory once for the object's own class name and then for each base class. Only
    // the first question is answered. BreadcrumbTitle declares no Q_OBJECT, so its reported name
    // is QWidget, shared with many other widgets, and the dynamic_cast below is what picks it out.
    if (className != QLatin1String(object->metaObject()->className()))
        return nullptr;
    auto* title = dynamic_cast<BreadcrumbTitle*>(object);
    return title ? new BreadcrumbTitleAccessible(title) : nullptr;
}

// A button: screen readers meet it as "back" with a press action, the keys reach it.
class BreadcrumbBack : public QAbstractButton {
public:
    BreadcrumbBack(bool prominent, const std::function<void()>& onBack, QWidget* parent)
        : QAbstractButton(parent)
        , m_prominent(prominent) {
        setFixedSize(static_cast<int>(headerButton), static_cast<int>(headerButton));
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        // Set through the language hook so that the spoken name follows a language switch; the
        // button shows an icon only and has no text to be named by.
        onLanguageChange(this, [this] { setAccessibleName(l10n::Tr::tr(u"common.back")); });
        // Connected only when there is a callback, since calling an empty std::function throws.
        // The lambda keeps its own copy, so it does not depend on the header's input.
        if (onBack)
            connect(this, &QAbstractButton::clicked, this, [onBack] { onBack(); });
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const AppTheme& theme = themeOf(this);
        // The prominent variant gets a disc behind the arrow: 48 less 6 on both sides leaves a
        // circle 36 across, while the pressable area stays the full 48.
        if (m_prominent) {
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(theme.scheme.surface);
            p.drawEllipse(QRectF(rect()).adjusted(6, 6, -6, -6));
        }
        // Back points towards the reading start, so the arrow is swapped in right-to-left layouts.
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        paintMaterialIcon(
            p, rect(),
            MaterialIcon{rtl ? QStringLiteral("arrow_forward") : QStringLiteral("arrow_back")},
            theme.scheme.onSurface, 24);
        if (hasKeyboardFocus(this)) {
            p.setRenderHint(QPainter::Antialiasing);
            paintFocusRing(p, rect(), headerButton / 2, theme.controls.focusRing);
        }
    }

private:
    bool m_prominent;
};

} // namespace

// --- Header -------------------------------------------------------------------------------

qreal headerTitleWidth(qreal width, const HeaderGeometryInput& in) {
    const qreal inner = width - in.insets.left() - in.insets.right();
    const qreal lead = (in.canGoBack ? 4 + headerButton : 12) + 4;
    if (in.center) {
        const qreal half = std::max<qreal>(0, (inner - in.center->width() - 16) / 2);
        return std::max<qreal>(0, half - lead);
    }
    const qreal tail = (in.actions.isEmpty() ? 0 : 4 + in.actions.width()) + 8;
    return std::max<qreal>(0, inner - lead - tail);
}

// Places the parts along one axis from the reading start and centres them vertically on a shared
// middle line. in.titleHeight must already be measured at headerTitleWidth() for the same width,
// because the bar's height depends on it. Parts that are absent leave their optional rectangle
// unset.
HeaderGeometry layoutHeader(qreal width, const HeaderGeometryInput& in,
                            Qt::LayoutDirection direction) {
    HeaderGeometry g;
    const bool rtl = direction == Qt::RightToLeft;
    const qreal startInset = rtl ? in.insets.right() : in.insets.left();
    const qreal endInset = rtl ? in.insets.left() : in.insets.right();
    // Mirrors a span about the full width. The back button starts at 4 in left-to-right; in
    // right-to-left, at width 360, it lands at 360 - 4 - 48 = 308.
    const auto fromStart = [&](qreal x, qreal span) { return rtl ? width - x - span : x; };
    const qreal minHeight = in.prominent ? 72 : 56;
    qreal rowH = std::max(in.canGoBack ? headerButton : 0.0, in.titleHeight);
    if (in.center)
        rowH = std::max(rowH, in.center->height());
    if (!in.actions.isEmpty())
        rowH = std::max(rowH, in.actions.height());
    // The tallest part plus 8 of air, but never under the minimum. A 48 row gives 56, just the
    // plain minimum, while a wrapped title of 60 raises the bar to 68. The top inset is added
    // outside this, so the content stays centred below it.
    const qreal barH = std::max(minHeight, rowH + 8);
    g.size = QSizeF(width, in.insets.top() + barH);
    const qreal mid = in.insets.top() + barH / 2;
    qreal x = startInset;
    if (in.canGoBack) {
        g.back = QRectF(fromStart(x + 4, headerButton), mid - headerButton / 2, headerButton,
                        headerButton);
        x += 4 + headerButton;
    } else {
        x += 12;
    }
    // This running x repeats the lead of headerTitleWidth(): 4 + 48 + 4 with a back button, 12 + 4
    // without. If one changes alone, the title's place and its width no longer match.
    x += 4;
    g.titleWidth = headerTitleWidth(width, in);
    g.title =
        QRectF(fromStart(x, g.titleWidth), mid - in.titleHeight / 2, g.titleWidth, in.titleHeight);
    if (in.center) {
        const qreal inner = width - in.insets.left() - in.insets.right();
        // Equal room on both sides keeps the centre widget in the middle whatever the title and
        // actions need. With 122 a side at width 360, a 100 wide centre spans 130 to 230.
        const qreal half = std::max<qreal>(0, (inner - in.center->width() - 16) / 2);
        g.center = QRectF(fromStart(startInset + half + 8, in.center->width()),
                          mid - in.center->height() / 2, in.center->width(), in.center->height());
        if (!in.actions.isEmpty()) {
            // Actions are cut to their half so that they cannot run under the centre. In the same
            // example they may take 114, from 238 to 352, which leaves gaps of 8 on both sides.
            const qreal w = std::min(in.actions.width(), std::max<qreal>(0, half - 8));
            g.actions = QRectF(fromStart(width - endInset - 8 - w, w),
                               mid - in.actions.height() / 2, w, in.actions.height());
        }
    } else if (!in.actions.isEmpty()) {
        const qreal w = in.actions.width();
        g.actions = QRectF(fromStart(width - endInset - 8 - w, w), mid - in.actions.height() / 2, w,
                           in.actions.height());
    }
    return g;
}

BoxDecoration headerBackground(bool prominent, const AppTheme& theme,
                               Qt::LayoutDirection direction) {
    if (prominent)
        return AppBands::bar(theme, direction);
    BoxDecoration d;
    d.color = theme.colors.page;
    BoxBorder border;
    border.bottom = BorderSide{theme.tokens->hairline, 1};
    d.border = border;
    return d;
}

// False when the page sits in no navigator, so such a page gets no back button.
bool pageCanGoBack(const QWidget* page) {
    const auto* navigator = PageNavigator::of(page);
    return navigator && navigator->canPop();
}

// Fills both back fields together. canGoBack is a snapshot taken now, while the navigator is
// looked up again at the press. The QPointer turns null if the page is destroyed first, and the
// press then does nothing.
void setPageBack(BreadcrumbHeaderInput& input, QWidget* page) {
    input.canGoBack = pageCanGoBack(page);
    input.onBack = [page = QPointer<QWidget>(page)] {
        if (auto* navigator = page ? PageNavigator::of(page) : nullptr)
            navigator->maybePop();
    };
}

// Builds the children once from the input; a header with other content is a new widget, swapped in
// with replaceHeaderIn(). m_title is created in both branches, which is why later code uses it
// unchecked, while m_back, m_actions and the centre widget may be null.
BreadcrumbHeader::BreadcrumbHeader(BreadcrumbHeaderInput input, QWidget* parent)
    : QWidget(parent)
    , m_input(std::move(input)) {
    if (m_input.canGoBack)
        m_back = new BreadcrumbBack(m_input.prominent, m_input.onBack, this);
    if (m_input.mathTitle) {
        const AppTheme& theme = themeOf(this);
        TextStyle style = m_input.prominent
                              ? theme.text.titleMedium.withSize(17).withWeight(800).withColor(
                                    theme.scheme.onSurface)
                              : theme.baseStyle().withSize(14.5).withWeight(700).withColor(
                                    theme.tokens->brandInk);
        style.lineHeight = 1.3;
        m_title = new ContentText(theme, m_input.prominent ? m_input.heading : m_input.title,
                                  {style, 0, readingAlignment(layoutDirection()), true}, this);
    } else {
        m_title = new BreadcrumbTitle(m_input, this);
    }
    if (!m_input.actions.isEmpty()) {
        m_actions = new QWidget(this);
        auto* row = new QHBoxLayout(m_actions);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        // Adding the widgets to the row makes m_actions their parent, so they are deleted with the
        // header.
        for (QWidget* a : m_input.actions)
            row->addWidget(a);
    }
    if (m_input.center)
        m_input.center->setParent(this);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void BreadcrumbHeader::setSystemInsets(QMargins insets) {
    // The bar lies at the top of the page, so the bottom inset is dropped.
    m_insets = QMargins(insets.left(), insets.top(), insets.right(), 0);
    updateGeometry();
    // New insets may leave the widget's size unchanged, and then Qt sends no resize. The handler
    // is called directly to move the children; it ignores its argument, so null is fine.
    resizeEvent(nullptr);
}

// Collects what can be known without a width. The title's height is left for geometryFor(), since
// it depends on how the text wraps.
HeaderGeometryInput BreadcrumbHeader::geometryInput() const {
    HeaderGeometryInput in;
    in.prominent = m_input.prominent;
    in.canGoBack = m_input.canGoBack;
    if (m_input.center)
        in.center = QSizeF(m_input.center->sizeHint());
    if (m_actions)
        in.actions = QSizeF(m_actions->sizeHint());
    in.insets = m_insets;
    return in;
}

// Works in two steps because width decides height: first the title's width, then its height at
// that width, then the whole bar. The size hint, heightForWidth and the placing of children go
// through here and so cannot disagree.
HeaderGeometry BreadcrumbHeader::geometryFor(qreal width) const {
    HeaderGeometryInput in = geometryInput();
    in.titleHeight = barHeightAt(m_title, static_cast<int>(headerTitleWidth(width, in)));
    return layoutHeader(width, in, layoutDirection());
}

QSize BreadcrumbHeader::sizeHint() const {
    return {360, heightForWidth(360)};
}

int BreadcrumbHeader::heightForWidth(int width) const {
    return static_cast<int>(std::ceil(geometryFor(width).size.height()));
}

void BreadcrumbHeader::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintBoxDecoration(painter, QRectF(rect()),
                       headerBackground(m_input.prominent, themeOf(this), layoutDirection()));
}

// Places the children by hand, as the header has no layout of its own. toAlignedRect() rounds
// outwards to whole pixels, so no part gets less than its computed room.
void BreadcrumbHeader::resizeEvent(QResizeEvent*) {
    const HeaderGeometry g = geometryFor(width());
    if (m_back && g.back)
        m_back->setGeometry(g.back->toAlignedRect());
    m_title->setGeometry(g.title.toAlignedRect());
    if (m_input.center && g.center)
        m_input.center->setGeometry(g.center->toAlignedRect());
    if (m_actions && g.actions)
        m_actions->setGeometry(g.actions->toAlignedRect());
}

// Puts next in the place of current, or at the top of the column when current is null. next must
// not be null. A header whose visibility was already set explicitly keeps that setting.
void replaceHeaderIn(QBoxLayout& column, QWidget* current, QWidget* next) {
    // Focus is read before the swap, because hiding the old header takes the focus away from its
    // children and the answer would be lost.
    const QWidget* focused = QApplication::focusWidget();
    const bool hadFocus = current && focused && current->isAncestorOf(focused);
    if (current) {
        delete column.replaceWidget(current, next); // the old item is ours to free
        current->hide();
        // Deletion waits for the event loop, so the old header's own click handler may trigger the
        // swap and still return into a living object.
        current->deleteLater();
    } else {
        column.insertWidget(0, next);
    }
    // A child added to a page already on screen stays hidden until told.
    if (const QWidget* page = column.parentWidget();
        page && page->isVisible() && !next->testAttribute(Qt::WA_WState_ExplicitShowHide))
        next->show();
    // The focused child goes away with the old header; passing focus to the new one keeps keyboard
    // users at the top of the page and not somewhere arbitrary.
    if (hadFocus)
        next->setFocus();
}

// --- Step pager ---------------------------------------------------------------------------

StepPagerState layoutStepPager(qreal width, const StepPagerInput& in, Qt::LayoutDirection direction,
                               const AppTheme& theme) {
    StepPagerState s;
    const AppTokens& k = *theme.tokens;
    const bool rtl = direction == Qt::RightToLeft;
    s.surface = theme.scheme.surface;
    s.hairline = k.hairline;
    // The count is raised to 1 first, as std::clamp needs an upper bound not below the lower one
    // and the fraction divides by it. Index 7 of 5 shows as 4, so 5/5 and fraction 1; index 0 of 0
    // shows as 1/1.
    s.shownCount = std::max(in.count, 1);
    s.shownIndex = std::clamp(in.index, 0, s.shownCount - 1);
    s.fraction = double(s.shownIndex + 1) / s.shownCount;
    s.positionText =
        l10n::Tr::tr(u"shell.kit.position", {{QStringLiteral("index"), s.shownIndex + 1},
                                             {QStringLiteral("count"), s.shownCount}});
    const qreal padL = in.insets.left() + 16, padR = in.insets.right() + 16;
    // With a system inset the bar keeps 8 above it, otherwise 12 to the edge. An inset of 34 gives
    // 42 and a height of 12 + 48 + 42 = 102; without one the height is 72.
    const qreal padBottom = in.insets.bottom() > 0 ? in.insets.bottom() + 8 : 12;
    const qreal inner = std::max<qreal>(0, width - padL - padR);
    const qreal rowTop = 12, rowH = headerButton;
    s.size = QSizeF(width, rowTop + rowH + padBottom);
    const qreal startPad = rtl ? padR : padL;
    const auto fromStart = [&](qreal x, qreal span) { return rtl ? width - x - span : x; };

    // Centre first: its width sets what the buttons get.
    TextStyle counterStyle = AppTypography::tabular(
        theme.text.labelLarge.withWeight(800).withColor(theme.scheme.onSurface));
    counterStyle.lineHeight = 1.2;
    qreal centerW = 48;
    if (in.centerIcon) {
        PagerButtonState c;
        c.enabled = in.hasCenter;
        c.ink = c.enabled ? theme.scheme.onSurface : k.textMuted;
        c.border = k.hairline;
        c.icon = *in.centerIcon;
        s.centerButton = c;
    } else {
        // Laid out left to right even in right-to-left languages, so that 3/10 is not turned into
        // 10/3.
        s.counter = layoutText({QStringLiteral("%1/%2").arg(s.shownIndex + 1).arg(s.shownCount),
                                counterStyle, pagerAnyWidth, Qt::LeftToRight, Qt::AlignLeft, 1});
        // A long counter widens the slot beyond 48 and takes the difference from the next button.
        centerW = std::max<qreal>(48, s.counter.size.width());
    }

    TextStyle prevStyle = theme.baseStyle().withSize(15);
    PagerButtonState& prev = s.previous;
    prev.enabled = in.hasPrevious;
    prev.ink = prev.enabled ? theme.scheme.onSurface : k.textMuted;
    prev.border = k.hairline;
    prev.icon =
        MaterialIcon{rtl ? QStringLiteral("chevron_right") : QStringLiteral("chevron_left")};
    // Previous may take at most 36% of the inner width, so a long translation cannot crowd out
    // next. At width 360 without insets, inner is 328 and the cap about 118; padding, icon and gap
    // use 44 of it, leaving about 74 for the label.
    const qreal prevMax = 0.36 * inner;
    const qreal prevRoom = std::max<qreal>(0, prevMax - 8 - 12 - pagerIcon - 2);
    prev.label = pagerFitText({l10n::Tr::tr(u"common.previous"), prevStyle.withColor(prev.ink),
                               pagerAnyWidth, direction, Qt::AlignLeading, 1},
                              prevRoom);
    // Adds up the same 8, icon, 2 and 12 that were subtracted for the label's room. A label 60
    // wide gives a button of 104.
    const qreal prevW = std::max(headerButton, 8 + pagerIcon + 2 + prev.label.size.width() + 12);
    prev.box = QRectF(fromStart(startPad, prevW), rowTop, prevW, rowH);
    prev.iconBox = QRectF(fromStart(startPad + 8, pagerIcon), rowTop + (rowH - pagerIcon) / 2,
                          pagerIcon, pagerIcon);
    prev.labelAt = QPointF(fromStart(startPad + 8 + pagerIcon + 2, prev.label.size.width()),
                           rowTop + (rowH - prev.label.size.height()) / 2);

    const qreal centerStart = startPad + prevW + 12;
    if (s.centerButton) {
        s.centerButton->box = QRectF(fromStart(centerStart, centerW), rowTop, centerW, rowH);
        s.centerButton->iconBox =
            QRectF(s.centerButton->box.center() - QPointF(pagerIcon / 2, pagerIcon / 2),
                   QSizeF(pagerIcon, pagerIcon));
    } else {
        // Counter, gap of 4 and bar of 4 are centred as one block. A counter 20 high makes a block
        // of 28, starting 10 below the top of the row.
        const qreal blockH = s.counter.size.height() + 4 + 4;
        const qreal top = rowTop + (rowH - blockH) / 2;
        const QRectF slot(fromStart(centerStart, centerW), top, centerW, blockH);
        s.counterAt = QPointF(slot.center().x() - s.counter.size.width() / 2, top);
        // The bar stays 48 wide under the middle of the counter, even when a long counter widens
        // the slot. StepPagerBar gives this rectangle to its ThinProgress child; nothing is
        // painted for it here.
        s.counterBar = QRectF(slot.center().x() - 24, top + s.counter.size.height() + 4, 48, 4);
    }

    PagerButtonState& next = s.next;
    next.enabled = in.hasNext;
    next.fill = next.enabled ? AppPalette::current().primary : k.softFill;
    next.ink = next.enabled ? k.onBrand : k.textMuted;
    next.icon = in.nextIcon.value_or(
        MaterialIcon{rtl ? QStringLiteral("chevron_left") : QStringLiteral("chevron_right")});
    const qreal nextStart = centerStart + centerW + 12;
    const qreal endPad = rtl ? padL : padR;
    // Next stretches to the end padding. With previous 104 and centre 48 at width 360, it starts
    // at 16 + 104 + 12 + 48 + 12 = 192 and is 360 - 16 - 192 = 152 wide.
    const qreal nextW = std::max<qreal>(headerButton, width - endPad - nextStart);
    const qreal labelRoom = std::max<qreal>(0, nextW - 16 - 12 - 4 - pagerIcon);
    next.label = pagerFitText({in.nextLabel.value_or(l10n::Tr::tr(u"common.next")),
                               theme.baseStyle().withSize(15).withWeight(800).withColor(next.ink),
                               pagerAnyWidth, direction, Qt::AlignLeading, 1},
                              labelRoom);
    next.box = QRectF(fromStart(nextStart, nextW), rowTop, nextW, rowH);
    // The content sits centred in the button: label, 4 gap, icon.
    const qreal content = next.label.size.width() + 4 + pagerIcon;
    // In a 152 wide button, a label of 40 makes 66 of content and starts 43 in. The floor of 16
    // keeps the start padding when the label fills its room.
    const qreal contentStart = nextStart + std::max<qreal>(16, (nextW - content) / 2);
    next.labelAt = QPointF(fromStart(contentStart, next.label.size.width()),
                           rowTop + (rowH - next.label.size.height()) / 2);
    next.iconBox = QRectF(fromStart(contentStart + next.label.size.width() + 4, pagerIcon),
                          rowTop + (rowH - pagerIcon) / 2, pagerIcon, pagerIcon);
    // Done last, because only the button's body shrinks for the ring: labels and icons were placed
    // from the full box and stay put when focus arrives. Focus on the centre without a centre
    // button selects nothing and leaves the ring unset.
    if (in.focused) {
        PagerButtonState* b = *in.focused == 0   ? &prev
                              : *in.focused == 2 ? &next
                              : s.centerButton   ? &*s.centerButton
                                                 : nullptr;
        if (b) {
            // The body steps in so that a ring of the fill's own colour still shows.
            const RingedBox r = ringAround(b->box, pagerRadius, theme.controls.focusRing);
            s.ring = r.ring;
            s.ringSide = theme.controls.focusRing;
            b->box = r.box;
        }
    }
    return s;
}

// Draws a finished state and decides nothing about layout. Backgrounds and outlines come first,
// then icons and text, and the ring last so that nothing covers it.
void paintStepPager(QPainter& painter, const StepPagerState& s) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(QRectF(QPointF(0, 0), s.size), s.surface);
    painter.fillRect(QRectF(0, 0, s.size.width(), 1), s.hairline);
    const auto outlined = [&](const PagerButtonState& b) {
        painter.setPen(QPen(b.border, 1));
        painter.setBrush(Qt::NoBrush);
        // A 1 wide pen straddles its path; moving the path in by half keeps the whole stroke
        // inside the box and on the pixel grid.
        painter.drawRoundedRect(b.box.adjusted(0.5, 0.5, -0.5, -0.5), pagerRadius, pagerRadius);
    };
    outlined(s.previous);
    if (s.centerButton)
        outlined(*s.centerButton);
    painter.setPen(Qt::NoPen);
    painter.setBrush(s.next.fill);
    painter.drawRoundedRect(s.next.box, pagerRadius, pagerRadius);
    // The pen, brush and antialiasing set for the shapes are undone here, so the icon and text
    // helpers start from the caller's painter state.
    painter.restore();
    paintMaterialIcon(painter, s.previous.iconBox, s.previous.icon, s.previous.ink, pagerIcon);
    paintText(painter, s.previous.label, s.previous.labelAt);
    if (s.centerButton)
        paintMaterialIcon(painter, s.centerButton->iconBox, s.centerButton->icon,
                          s.centerButton->ink, pagerIcon);
    else
        paintText(painter, s.counter, s.counterAt);
    paintText(painter, s.next.label, s.next.labelAt);
    paintMaterialIcon(painter, s.next.iconBox, s.next.icon, s.next.ink, pagerIcon);
    if (s.ring)
        paintFocusRing(painter, *s.ring, pagerRadius, s.ringSide);
}

namespace {

// A Tab stop over one painted button: a plain button for screen readers and the keyboard; the
// bar draws it and its ring.
class PagerKey : public QAbstractButton {
public:
    PagerKey(std::function<void()> press, QWidget* parent)
        : QAbstractButton(parent) {
        setFocusPolicy(Qt::StrongFocus);
        connect(this, &QAbstractButton::clicked, this, [press = std::move(press)] {
            core::Haptics::selection();
            press();
        });
    }

protected:
    // Empty on purpose of the base class, where this method is pure virtual; drawing here would
    // cover the painted button underneath.
    void paintEvent(QPaintEvent*) override {}
};

} // namespace

// The callbacks decide what is usable: the has-flags are overwritten from them, whatever the input
// said, and a missing callback means a muted button without a key. The flags are set before
// state() is first called, since that already reads them.
StepPagerBar::StepPagerBar(StepPagerInput input, StepPagerCallbacks callbacks, QWidget* parent)
    : QWidget(parent)
    , m_input(std::move(input))
    , m_callbacks(std::move(callbacks)) {
    m_input.hasPrevious = bool(m_callbacks.onPrevious);
    m_input.hasNext = bool(m_callbacks.onNext);
    m_input.hasCenter = bool(m_callbacks.onCenter);
    if (!m_input.centerIcon) {
        const StepPagerState s = state();
        m_bar = new ThinProgress({s.fraction, *AppHues::byName(u"blue"), std::nullopt, false, 4},
                                 true, this);
        m_bar->setAccessibleDescription(QString());
    }
    // The order must match the focused index of StepPagerInput and the box list in placeKeys():
    // previous, centre, next. The centre callback gets a key only if there is a centre icon,
    // because the counter is not a button.
    const std::array<std::function<void()>, 3> actions{
        m_callbacks.onPrevious, m_input.centerIcon ? m_callbacks.onCenter : nullptr,
        m_callbacks.onNext};
    for (std::size_t i = 0; i < actions.size(); ++i)
        if (actions[i]) {
            m_keys[i] = new PagerKey(actions[i], this);
            // The bar paints the focus ring, so it has to hear when one of its keys gains or loses
            // focus.
            m_keys[i]->installEventFilter(this);
        }
    // The centre button shows only an icon, so its name comes from centerLabel and not from a laid
    // out text as with the other two.
    if (m_keys[1])
        onLanguageChange(m_keys[1],
                         [this] { m_keys[1]->setAccessibleName(m_input.centerLabel.resolve()); });
    // Translated labels differ in width, which moves the buttons, so a language change must move
    // the keys too.
    onLanguageChange(this, [this] { placeKeys(); });
    setAccessibleName(state().positionText);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// Lays the keys over the boxes from state() and takes the names of previous and next from their
// laid out labels. Positions without a key or without a box are skipped, as is a label that has no
// layout.
void StepPagerBar::placeKeys() {
    const StepPagerState s = state();
    const std::array<const PagerButtonState*, 3> boxes{
        &s.previous, s.centerButton ? &*s.centerButton : nullptr, &s.next};
    for (std::size_t i = 0; i < m_keys.size(); ++i) {
        if (!m_keys[i] || !boxes[i])
            continue;
        m_keys[i]->setGeometry(boxes[i]->box.toAlignedRect());
        if (i != 1 && boxes[i]->label.layout)
            m_keys[i]->setAccessibleName(boxes[i]->label.layout->text());
    }
}

// Only asks for a repaint; state() finds the focused key itself at paint time. The event is passed
// on, so the key still handles it.
bool StepPagerBar::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
        update();
    return QWidget::eventFilter(watched, event);
}

// Moves the counter and the progress bar, but not which buttons are usable, which stays as
// constructed. The old text is read before the input changes. Comparing shown texts means that
// going from index 4 to 9 of 5, both shown as 5/5, announces nothing.
void StepPagerBar::setPosition(int index, int count) {
    const QString before = state().positionText;
    m_input.index = index;
    m_input.count = count;
    const StepPagerState s = state();
    if (m_bar)
        m_bar->setFraction(s.fraction);
    if (s.positionText != before) {
        setAccessibleName(s.positionText);
        announce(this, s.positionText, layoutDirection());
    }
    update();
}

// The bottom inset changes the bar's height, hence updateGeometry(). The children are placed
// directly, since an unchanged size brings no resize event, and the painted buttons need the
// repaint.
void StepPagerBar::setSystemInsets(QMargins insets) {
    m_input.insets = insets;
    updateGeometry();
    resizeEvent(nullptr);
    update();
}

// Focus is looked up on each call and written to a copy of the input, so no stored focus index can
// go stale. Painting, key placing and hit testing all start from here.
StepPagerState StepPagerBar::state() const {
    StepPagerInput in = m_input;
    for (std::size_t i = 0; i < m_keys.size(); ++i)
        if (m_keys[i] && hasKeyboardFocus(m_keys[i]))
            in.focused = int(i);
    return layoutStepPager(width(), in, layoutDirection(), themeOf(this));
}

// The height is the same at each width, as the pager is a single row that shortens its labels and
// never wraps, so any width would do for measuring.
QSize StepPagerBar::sizeHint() const {
    const auto s = layoutStepPager(360, m_input, layoutDirection(), themeOf(this));
    return {360, static_cast<int>(std::ceil(s.size.height()))};
}

void StepPagerBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintStepPager(painter, state());
}

void StepPagerBar::resizeEvent(QResizeEvent*) {
    if (m_bar)
        m_bar->setGeometry(state().counterBar.toAlignedRect());
    placeKeys();
}

// Handles left releases that reach the bar itself; a click on a key is consumed there and does not
// fire a second time. Hits are tested against the boxes of state(), the ones that are painted, and
// a button without a callback ignores the release.
void StepPagerBar::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    const StepPagerState s = state();
    const QPointF at = event->position();
    const auto fire = [](const std::function<void()>& f) {
        core::Haptics::selection();
        f();
    };
    if (s.previous.box.contains(at) && m_callbacks.onPrevious)
        fire(m_callbacks.onPrevious);
    else if (s.next.box.contains(at) && m_callbacks.onNext)
        fire(m_callbacks.onNext);
    else if (s.centerButton && s.centerButton->box.contains(at) && m_callbacks.onCenter)
        fire(m_callbacks.onCenter);
}

} // namespace orva::ui
