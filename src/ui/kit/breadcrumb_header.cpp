/*
 * Builds a page header from a back button, a title, an optional centre widget and a row of
 * actions, and places them by plain geometry functions. geometryFor first finds the title's width,
 * measures its height at that width and passes both on to layoutHeader; the reported height and
 * the resize handler use this same result. Whether the button shows is asked of the nearest page
 * on construction, on each show and through refreshBack. replaceHeaderIn swaps one header for
 * another in a page's column and carries the keyboard focus over.
 */
#include "ui/kit/breadcrumb_header.h"

#include "l10n/tr.h"
#include "ui/cards/soft_kit.h"
#include "ui/kit/focus_ring.h"
#include "ui/mathtext/content_text.h"
#include "ui/text/icon_paint.h"
#include "ui/text/text_layout.h"
#include "ui/theme/app_surfaces.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/theme/paint_decoration.h"
#include "ui/widgets/focus_keys.h"
#include "ui/widgets/live_change.h"
#include "ui/widgets/page_back.h"
#include "ui/widgets/theme_lookup.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QBoxLayout>
#include <QHBoxLayout>
#include <QPainter>

#include <cmath>

namespace orva::ui {

namespace {

// Serves both as the button's fixed size and as the room set aside for it in the geometry, so the
// two cannot drift apart.
constexpr qreal breadcrumbButton = 48;

int headerPartHeight(const QWidget* w, int width) {
    if (!w)
        return 0;
    return w->hasHeightForWidth() ? w->heightForWidth(width) : w->sizeHint().height();
}

QColor breadcrumbSubtle(const AppTheme& theme) {
    // A scheme without a valid variant colour falls back to the main text colour.
    return theme.scheme.onSurfaceVariant.isValid() ? theme.scheme.onSurfaceVariant
                                                   : theme.scheme.onSurface;
}

class BreadcrumbTitle;
// The title as a heading; a title with no text yet (while the page loads) is no node.
class BreadcrumbTitleAccessible : public QAccessibleWidget {
public:
    explicit BreadcrumbTitleAccessible(QWidget* title)
        : QAccessibleWidget(title, QAccessible::Heading) {}
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        if (text(QAccessible::Name).trimmed().isEmpty())
            s.invisible = true;
        return s;
    }
};

// Declared ahead because the title's constructor installs it, while its body needs the complete
// class.
QAccessibleInterface* breadcrumbTitleFactory(const QString&, QObject* object);

// The plain title, or the prominent heading with its subtitle: the page's heading.
class BreadcrumbTitle : public QWidget {
public:
    BreadcrumbTitle(const BreadcrumbHeaderInput& in, QWidget* parent)
        : QWidget(parent)
        , m_prominent(in.prominent)
        , m_text(in.prominent ? in.heading : in.title)
        , m_subtitle(in.subtitle.value_or(QString()).trimmed()) {
        // The static initialiser runs once per process, so many headers still install a single
        // factory.
        static const bool installed = [] {
            QAccessible::installFactory(breadcrumbTitleFactory);
            return true;
        }();
        Q_UNUSED(installed);
        // Clicks on the title go through to the header beneath.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAccessibleName(m_text);
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override {
        const auto [t, s] = boxes(width);
        // Rounded up, so a fractional height does not cut the last line.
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
    std::pair<TextBox, std::optional<TextBox>> boxes(qreal width) const {
        // Measuring and painting both come through here, so the height given to the layout fits
        // the text drawn. The theme and the direction are read on each call, and a subtitle is
        // laid out only for the prominent form.
        const AppTheme& theme = themeOf(this);
        const Qt::LayoutDirection dir = layoutDirection();
        TextStyle title = m_prominent
                              ? theme.text.titleMedium.withSize(17).withWeight(800).withColor(
                                    theme.scheme.onSurface)
                              : theme.baseStyle().withSize(14.5).withWeight(700).withColor(
                                    theme.tokens->brandInk);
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
    // Qt asks with the object's own class name and then with those of its bases; this answers for
    // the first alone. The title has no Q_OBJECT and so reports its base's name, which is why the
    // cast below has to tell it from other widgets.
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
        setFixedSize(static_cast<int>(breadcrumbButton), static_cast<int>(breadcrumbButton));
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        onLanguageChange(this, [this] { setAccessibleName(l10n::Tr::tr(u"common.back")); });
        // The lambda holds its own copy, since the reference may not outlive the constructor; with
        // no action given, a click does nothing here.
        if (onBack)
            connect(this, &QAbstractButton::clicked, this, [onBack] { onBack(); });
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const AppTheme& theme = themeOf(this);
        if (m_prominent) {
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(theme.scheme.surface);
            // The disc is 36 across inside the 48 button, so the area that takes the press is
            // larger than what is seen.
            p.drawEllipse(QRectF(rect()).adjusted(6, 6, -6, -6));
        }
        // Back points to the start edge, which lies on the right in a right-to-left layout.
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        paintMaterialIcon(
            p, rect(),
            MaterialIcon{rtl ? QStringLiteral("arrow_forward") : QStringLiteral("arrow_back")},
            theme.scheme.onSurface, 24);
        if (hasKeyboardFocus(this)) {
            p.setRenderHint(QPainter::Antialiasing);
            paintFocusRing(p, rect(), breadcrumbButton / 2, theme.controls.focusRing);
        }
    }

private:
    bool m_prominent;
};

} // namespace

// --- Header -------------------------------------------------------------------------------

qreal headerTitleWidth(qreal width, const HeaderGeometryInput& in) {
    // At width 360 with a back button and nothing else the lead is 4 + 48 + 4 = 56 and the tail 8,
    // which leaves 296; actions 96 wide bring that down to 196.
    const qreal inner = width - in.insets.left() - in.insets.right();
    // These steps repeat the advance of x in layoutHeader; if one changes alone, the title
    // overlaps its neighbours or leaves a gap.
    const qreal lead = (in.canGoBack ? 4 + breadcrumbButton : 12) + 4;
    if (in.center) {
        // The 16 is a gap of 8 on either side of the centre. A centre 100 wide at width 360 leaves
        // 122 per side, and the title gets 66 after a lead of 56.
        const qreal half = std::max<qreal>(0, (inner - in.center->width() - 16) / 2);
        return std::max<qreal>(0, half - lead);
    }
    const qreal tail = (in.actions.isEmpty() ? 0 : 4 + in.actions.width()) + 8;
    return std::max<qreal>(0, inner - lead - tail);
}

HeaderGeometry layoutHeader(qreal width, const HeaderGeometryInput& in,
                            Qt::LayoutDirection direction) {
    HeaderGeometry g;
    const bool rtl = direction == Qt::RightToLeft;
    // Insets are given as left and right, while the layout runs from start to end, so they change
    // places for right to left.
    const qreal startInset = rtl ? in.insets.right() : in.insets.left();
    const qreal endInset = rtl ? in.insets.left() : in.insets.right();
    // At width 360 a span of 48 at 4 lands at 308 in a right-to-left layout.
    const auto fromStart = [&](qreal x, qreal span) { return rtl ? width - x - span : x; };
    const qreal minHeight = in.prominent ? 72 : 56;
    qreal rowH = std::max(in.canGoBack ? breadcrumbButton : 0.0, in.titleHeight);
    if (in.center)
        rowH = std::max(rowH, in.center->height());
    if (!in.actions.isEmpty())
        rowH = std::max(rowH, in.actions.height());
    // The tallest part plus 8 wins over the minimum: a title 60 high makes a plain bar 68 high,
    // while a prominent one stays at 72.
    const qreal barH = std::max(minHeight, rowH + 8);
    g.size = QSizeF(width, in.insets.top() + barH);
    // The shared middle line lies below the top inset, so the parts stay centred in the visible
    // bar.
    const qreal mid = in.insets.top() + barH / 2;
    qreal x = startInset;
    if (in.canGoBack) {
        g.back = QRectF(fromStart(x + 4, breadcrumbButton), mid - breadcrumbButton / 2,
                        breadcrumbButton, breadcrumbButton);
        x += 4 + breadcrumbButton;
    } else {
        x += 12;
    }
    x += 4;
    // in.titleHeight must have been measured at this same width, or a wrapped title would not fit
    // its box.
    g.titleWidth = headerTitleWidth(width, in);
    g.title =
        QRectF(fromStart(x, g.titleWidth), mid - in.titleHeight / 2, g.titleWidth, in.titleHeight);
    if (in.center) {
        const qreal inner = width - in.insets.left() - in.insets.right();
        const qreal half = std::max<qreal>(0, (inner - in.center->width() - 16) / 2);
        // In the example with a centre of 100, it starts at 122 + 8 = 130 and leaves 130 on its
        // other side.
        g.center = QRectF(fromStart(startInset + half + 8, in.center->width()),
                          mid - in.center->height() / 2, in.center->width(), in.center->height());
        if (!in.actions.isEmpty()) {
            // Beside a centre widget the actions are cut to their half less the edge gap of 8, so
            // they cannot run over it. Without a centre they keep their full width and the title
            // gives way.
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

BreadcrumbHeader::BreadcrumbHeader(BreadcrumbHeaderInput input, QWidget* parent)
    : QWidget(parent)
    , m_input(std::move(input)) {
    m_back = new BreadcrumbBack(
        m_input.prominent,
        [this] {
            // The page is looked up at the click, so a header that has moved to another page acts
            // on the one it is in now.
            if (const auto page = nearestPageBack(this); page && page->goBack)
                page->goBack();
        },
        this);
    // Hidden explicitly, or it would appear together with the header on a page that cannot go
    // back.
    m_back->hide();
    if (m_input.mathTitle) {
        const AppTheme& theme = themeOf(this);
        // The same sizes, weights and line height as in BreadcrumbTitle::boxes; change them
        // together, or titles with and without maths will look different.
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
        // One row widget holds the actions, so the geometry deals with a single size for them.
        m_actions = new QWidget(this);
        auto* row = new QHBoxLayout(m_actions);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        for (QWidget* a : m_input.actions)
            row->addWidget(a);
    }
    if (m_input.center)
        m_input.center->setParent(this);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Last, because it may place the parts, and that needs m_title and m_actions.
    refreshBack();
}

void BreadcrumbHeader::refreshBack() {
    const auto page = nearestPageBack(this);
    const bool can = page && page->canGoBack && page->canGoBack();
    // Nothing is laid out again unless the answer changed; isVisibleTo gives the button's own
    // state even while the header is off screen.
    if (can == m_back->isVisibleTo(this))
        return;
    m_back->setVisible(can);
    updateGeometry();
    // If the header's size stays the same no resize event follows, so the parts are placed
    // directly. The handler ignores its event, which makes null fine here.
    resizeEvent(nullptr);
}

void BreadcrumbHeader::showEvent(QShowEvent* event) {
    refreshBack();
    QWidget::showEvent(event);
}

void BreadcrumbHeader::setSystemInsets(QMargins insets) {
    // The bottom inset is dropped, since the header's height counts the top one alone.
    m_insets = QMargins(insets.left(), insets.top(), insets.right(), 0);
    updateGeometry();
    resizeEvent(nullptr);
}

// Leaves titleHeight out: it depends on the title's width, which in turn is worked out from the
// values gathered here.
HeaderGeometryInput BreadcrumbHeader::geometryInput() const {
    HeaderGeometryInput in;
    in.prominent = m_input.prominent;
    in.canGoBack = m_back->isVisibleTo(this);
    if (m_input.center)
        in.center = QSizeF(m_input.center->sizeHint());
    if (m_actions)
        in.actions = QSizeF(m_actions->sizeHint());
    in.insets = m_insets;
    return in;
}

HeaderGeometry BreadcrumbHeader::geometryFor(qreal width) const {
    HeaderGeometryInput in = geometryInput();
    // Two steps, because the title's height depends on its width while its width does not depend
    // on any height.
    in.titleHeight = headerPartHeight(m_title, static_cast<int>(headerTitleWidth(width, in)));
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

void BreadcrumbHeader::resizeEvent(QResizeEvent*) {
    const HeaderGeometry g = geometryFor(width());
    // A part without a rectangle is left where it was; toAlignedRect rounds outwards, so fractions
    // do not clip a widget.
    if (g.back)
        m_back->setGeometry(g.back->toAlignedRect());
    m_title->setGeometry(g.title.toAlignedRect());
    if (m_input.center && g.center)
        m_input.center->setGeometry(g.center->toAlignedRect());
    if (m_actions && g.actions)
        m_actions->setGeometry(g.actions->toAlignedRect());
}

void replaceHeaderIn(QBoxLayout& column, QWidget* current, QWidget* next) {
    // Noted before the swap, because hiding the old header takes the focus away from its controls.
    const QWidget* focused = QApplication::focusWidget();
    const bool hadFocus = current && focused && current->isAncestorOf(focused);
    if (current) {
        delete column.replaceWidget(current, next); // the old item is ours to free
        current->hide();
        // Deleted later, so a swap started by a control inside the old header can still return to
        // it.
        current->deleteLater();
    } else {
        column.insertWidget(0, next);
    }
    // A child added to a page already on screen stays hidden until told.
    if (const QWidget* page = column.parentWidget();
        page && page->isVisible() && !next->testAttribute(Qt::WA_WState_ExplicitShowHide))
        next->show();
    // To the same place in the new header: its first control, not the bare header.
    if (hadFocus) {
        QWidget* first = firstFocusWithin(next);
        (first ? first : next)->setFocus(Qt::OtherFocusReason);
    }
}

} // namespace orva::ui
