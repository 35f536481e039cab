#include "ui/cards/pager_bars.h"

#include "core/feedback/haptics.h"
#include "l10n/tr.h"
#include "ui/cards/progress_views.h"
#include "ui/kit/focus_ring.h"
#include "ui/text/icon_paint.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/theme/brand_palette.h"
#include "ui/widgets/announcer.h"
#include "ui/widgets/live_change.h"
#include "ui/widgets/theme_lookup.h"

#include <QAbstractButton>
#include <QMouseEvent>
#include <QPainter>
#include <QTextLayout>

#include <cmath>

namespace orva::ui {

namespace {

constexpr qreal pagerButton = 48, pagerIcon = 22, pagerRadius = 16;
constexpr qreal pagerAnyWidth = std::numeric_limits<qreal>::infinity();

// As wide as the text needs, shrunk with an ellipsis to `room` only when it is wider.
TextBox pagerFitText(TextRequest request, qreal room) {
    TextBox box = layoutText(request);
    if (box.size.width() <= room)
        return box;
    request.maxWidth = room;
    return layoutText(request);
}

} // namespace

StepPagerState layoutStepPager(qreal width, const StepPagerInput& in, Qt::LayoutDirection direction,
                               const AppTheme& theme) {
    StepPagerState s;
    const AppTokens& k = *theme.tokens;
    const bool rtl = direction == Qt::RightToLeft;
    s.surface = theme.scheme.surface;
    s.hairline = k.hairline;
    s.shownCount = std::max(in.count, 1);
    s.shownIndex = std::clamp(in.index, 0, s.shownCount - 1);
    s.fraction = double(s.shownIndex + 1) / s.shownCount;
    s.positionText =
        l10n::Tr::tr(u"shell.kit.position", {{QStringLiteral("index"), s.shownIndex + 1},
                                             {QStringLiteral("count"), s.shownCount}});
    const qreal padL = in.insets.left() + 16, padR = in.insets.right() + 16;
    const qreal padBottom = in.insets.bottom() > 0 ? in.insets.bottom() + 8 : 12;
    const qreal inner = std::max<qreal>(0, width - padL - padR);
    const qreal rowTop = 12, rowH = pagerButton;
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
        s.counter = layoutText({QStringLiteral("%1/%2").arg(s.shownIndex + 1).arg(s.shownCount),
                                counterStyle, pagerAnyWidth, Qt::LeftToRight, Qt::AlignLeft, 1});
        centerW = std::max<qreal>(48, s.counter.size.width());
    }

    TextStyle prevStyle = theme.baseStyle().withSize(15);
    PagerButtonState& prev = s.previous;
    prev.enabled = in.hasPrevious;
    prev.ink = prev.enabled ? theme.scheme.onSurface : k.textMuted;
    prev.border = k.hairline;
    prev.icon =
        MaterialIcon{rtl ? QStringLiteral("chevron_right") : QStringLiteral("chevron_left")};
    const qreal prevMax = 0.36 * inner;
    const qreal prevRoom = std::max<qreal>(0, prevMax - 8 - 12 - pagerIcon - 2);
    prev.label = pagerFitText({l10n::Tr::tr(u"common.previous"), prevStyle.withColor(prev.ink),
                               pagerAnyWidth, direction, Qt::AlignLeading, 1},
                              prevRoom);
    const qreal prevW = std::max(pagerButton, 8 + pagerIcon + 2 + prev.label.size.width() + 12);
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
        const qreal blockH = s.counter.size.height() + 4 + 4;
        const qreal top = rowTop + (rowH - blockH) / 2;
        const QRectF slot(fromStart(centerStart, centerW), top, centerW, blockH);
        s.counterAt = QPointF(slot.center().x() - s.counter.size.width() / 2, top);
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
    const qreal nextW = std::max<qreal>(pagerButton, width - endPad - nextStart);
    const qreal labelRoom = std::max<qreal>(0, nextW - 16 - 12 - 4 - pagerIcon);
    next.label = pagerFitText({in.nextLabel.value_or(l10n::Tr::tr(u"common.next")),
                               theme.baseStyle().withSize(15).withWeight(800).withColor(next.ink),
                               pagerAnyWidth, direction, Qt::AlignLeading, 1},
                              labelRoom);
    next.box = QRectF(fromStart(nextStart, nextW), rowTop, nextW, rowH);
    // The content sits centred in the button: label, 4 gap, icon.
    const qreal content = next.label.size.width() + 4 + pagerIcon;
    const qreal contentStart = nextStart + std::max<qreal>(16, (nextW - content) / 2);
    next.labelAt = QPointF(fromStart(contentStart, next.label.size.width()),
                           rowTop + (rowH - next.label.size.height()) / 2);
    next.iconBox = QRectF(fromStart(contentStart + next.label.size.width() + 4, pagerIcon),
                          rowTop + (rowH - pagerIcon) / 2, pagerIcon, pagerIcon);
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

void paintStepPager(QPainter& painter, const StepPagerState& s) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(QRectF(QPointF(0, 0), s.size), s.surface);
    painter.fillRect(QRectF(0, 0, s.size.width(), 1), s.hairline);
    const auto outlined = [&](const PagerButtonState& b) {
        painter.setPen(QPen(b.border, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(b.box.adjusted(0.5, 0.5, -0.5, -0.5), pagerRadius, pagerRadius);
    };
    outlined(s.previous);
    if (s.centerButton)
        outlined(*s.centerButton);
    painter.setPen(Qt::NoPen);
    painter.setBrush(s.next.fill);
    painter.drawRoundedRect(s.next.box, pagerRadius, pagerRadius);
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
    void paintEvent(QPaintEvent*) override {}
};

} // namespace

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
    const std::array<std::function<void()>, 3> actions{
        m_callbacks.onPrevious, m_input.centerIcon ? m_callbacks.onCenter : nullptr,
        m_callbacks.onNext};
    for (std::size_t i = 0; i < actions.size(); ++i)
        if (actions[i]) {
            m_keys[i] = new PagerKey(actions[i], this);
            m_keys[i]->installEventFilter(this);
        }
    if (m_keys[1])
        onLanguageChange(m_keys[1],
                         [this] { m_keys[1]->setAccessibleName(m_input.centerLabel.resolve()); });
    onLanguageChange(this, [this] { placeKeys(); });
    setAccessibleName(state().positionText);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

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

bool StepPagerBar::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
        update();
    return QWidget::eventFilter(watched, event);
}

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

void StepPagerBar::setSystemInsets(QMargins insets) {
    m_input.insets = insets;
    updateGeometry();
    resizeEvent(nullptr);
    update();
}

StepPagerState StepPagerBar::state() const {
    StepPagerInput in = m_input;
    for (std::size_t i = 0; i < m_keys.size(); ++i)
        if (m_keys[i] && hasKeyboardFocus(m_keys[i]))
            in.focused = int(i);
    return layoutStepPager(width(), in, layoutDirection(), themeOf(this));
}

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
