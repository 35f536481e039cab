/*
 * Builds a modal card from an options function, opens it in a route and turns the button pressed
 * into the route's result. The options function is kept, so a settings change reads it again,
 * restyles the existing buttons, lays out the body and asks the route to place the card anew. One
 * layout function gives the positions inside the card; painting, button placement and the card's
 * own height go through it, so they agree. Confirm and info dialogs differ only in the options
 * they build, and the coroutine forms wait for the route's result.
 */
#include "ui/kit/dialogs.h"

#include "core/theme/app_palette.h"
#include "l10n/tr.h"
#include "ui/kit/kit_button.h"
#include "ui/kit/kit_scroll_bars.h"
#include "ui/text/icon_paint.h"
#include "ui/theme/app_motion.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/theme/brand_palette.h"
#include "ui/widgets/focus_keys.h"
#include "ui/widgets/live_change.h"
#include "ui/widgets/modal_route.h"
#include "ui/widgets/modal_sheet.h"
#include "ui/widgets/motion_effect.h"
#include "ui/widgets/theme_lookup.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>

#include <algorithm>
#include <cmath>

namespace orva::ui {

namespace {
// With the outer margin on both sides, the card reaches its full width only in a route at least
// 420 wide.
constexpr qreal kCardMaxWidth = 380, kCardOuter = 20, kCardRadius = 20;
constexpr qreal kCardPadSide = 20, kCardPadTop = 24, kCardPadBottom = 16;
constexpr qreal kDisc = 68, kDiscIcon = 32, kButtonHeight = 50;

// Filled buttons take the card's accent as background, the others only a thin line. labelsFit
// measures with this same look, so a change of font size here also moves the point at which
// buttons stack.
ButtonLook modalButtonLook(bool filled, const QColor& accent, const AppTheme& t) {
    ButtonLook l;
    l.minimumSize = QSizeF(64, kButtonHeight);
    l.radius = 12;
    l.text = t.baseStyle().withSize(15).withWeight(700);
    if (filled) {
        l.background = accent;
        l.foreground = t.tokens->onBrand;
    } else {
        l.foreground = t.scheme.onSurfaceVariant;
        l.border = BorderSide{t.colors.line, 1};
    }
    return l;
}

// The scrolling part of the card: disc, title and message painted, buttons placed.
class ModalCardBody : public QWidget {
public:
    ModalCardBody(ModalCard* card)
        : m_card(card) {}
    // Worked out again on each call from the current width, options, direction and theme, so there
    // is no stored layout to invalidate after a change.
    ModalCardState state() const {
        return layoutModalCard(width(), m_card->options(), layoutDirection(), themeOf(this));
    }
    void place() {
        const ModalCardState s = state();
        // The scroll area resizes this widget to its viewport but not below the minimum height,
        // which is what makes long content scroll instead of being squeezed.
        setMinimumHeight(static_cast<int>(std::ceil(s.height)));
        // Buttons are made once while the options can be read again, so the loop stops at the
        // shorter of the two lists.
        for (int i = 0; i < s.buttons.size() && i < m_card->buttons().size(); ++i)
            m_card->buttons()[i]->setGeometry(s.buttons[i].toAlignedRect());
    }

protected:
    void resizeEvent(QResizeEvent*) override { place(); }
    void changeEvent(QEvent* event) override {
        if (event->type() == QEvent::LayoutDirectionChange)
            place(); // side-by-side buttons swap ends
        QWidget::changeEvent(event);
    }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const ModalCardState s = state();
        QColor wash = m_card->options().accent;
        wash.setAlphaF(0.12);
        p.setPen(Qt::NoPen);
        p.setBrush(wash);
        p.drawEllipse(s.disc);
        paintMaterialIcon(p, s.icon, m_card->options().icon, m_card->options().accent, kDiscIcon);
        paintText(p, s.title, s.titleOrigin);
        paintText(p, s.message, s.messageOrigin);
    }

private:
    ModalCard* m_card;
};

// Whether every label fits whole on a button of this width.
bool labelsFit(const ModalCardOptions& options, qreal each, const AppTheme& theme) {
    // Every button in a row gets the same width, so one label that is too long is enough to stack
    // them all. With no actions the answer is true.
    return std::all_of(options.actions.begin(), options.actions.end(), [&](const ModalAction& a) {
        const ButtonLook look = modalButtonLook(a.filled, options.accent, theme);
        const ButtonKind kind = a.filled ? ButtonKind::filled : ButtonKind::outlined;
        return buttonSizeFor(look, kind, {a.label, std::nullopt, false}).width() <= each;
    });
}

// The cast holds because openCard pairs this function with a ModalCard.
QRect placeCard(const QSize& route, QWidget& content) {
    return static_cast<ModalCard&>(content).place(route);
}

void scaleFade(QWidget& content, qreal t) {
    // At the end the effect is removed rather than left at full opacity, so the resting card is
    // painted directly.
    if (t >= 1) {
        content.setGraphicsEffect(nullptr);
        return;
    }
    MotionEffect* e = MotionEffect::on(&content);
    e->setOpacity(t);
    // Opacity follows t in a straight line while the scale runs from 0.9 to 1 along the curve: a
    // curve value of 0.5 gives a scale of 0.95.
    e->setScale(0.9 + 0.1 * AppMotion::entranceCurve().valueForProgress(t));
}

} // namespace

ModalRouteOptions cardRouteOptions(QWidget* context,
                                   std::function<QRect(const QSize& route, QWidget& card)> place) {
    ModalRouteOptions o;
    o.barrier = themeOf(context).controls.dialog.barrier;
    o.place = std::move(place);
    o.transition = scaleFade;
    o.duration = AppMotion::transition;
    return o;
}

namespace {

ModalRoute* openCard(QWidget* context, ModalCardSource source) {
    // The card has no parent yet, so its constructor passes null to themeOf for the first reading
    // of the options; refresh passes the card itself.
    auto* card = new ModalCard(std::move(source));
    ModalRoute* route = ModalRoute::open(context, card, cardRouteOptions(context, placeCard));
    // The route is the context object, so the connection ends with it and the lambda cannot run on
    // a deleted route.
    QObject::connect(card, &ModalCard::chosen, route,
                     [route](const QVariant& v) { route->close(v); });
    return route;
}

} // namespace

// Two passes keep each group in its own order. For an unfilled cancel followed by a filled confirm
// the result is 1, 0, which puts confirm on top.
QList<int> filledFirst(const QList<ModalAction>& actions) {
    QList<int> order;
    for (int i = 0; i < actions.size(); ++i)
        if (actions[i].filled)
            order << i;
    for (int i = 0; i < actions.size(); ++i)
        if (!actions[i].filled)
            order << i;
    return order;
}

// Walks down the card with y, adding the height of each part and the gap below it. At the full
// width of 380 the texts get 340, the disc starts at 24 and the title at 24 + 68 + 16 = 108.
ModalCardState layoutModalCard(qreal width, const ModalCardOptions& options,
                               Qt::LayoutDirection direction, const AppTheme& theme) {
    ModalCardState s;
    // Kept at 1 or more, so that a very narrow card still gives the text layout a positive width.
    const qreal inner = std::max(1.0, width - 2 * kCardPadSide);
    qreal y = kCardPadTop;
    s.disc = QRectF((width - kDisc) / 2, y, kDisc, kDisc);
    s.icon = QRectF(s.disc.center() - QPointF(kDiscIcon / 2, kDiscIcon / 2),
                    QSizeF(kDiscIcon, kDiscIcon));
    y += kDisc + 16;
    TextRequest r;
    r.maxWidth = inner;
    r.alignment = Qt::AlignHCenter;
    r.text = options.title;
    r.direction = paragraphDirection(r.text, direction);
    r.style = theme.text.titleLarge.withWeight(700);
    s.title = layoutText(r);
    s.titleOrigin = QPointF(kCardPadSide, y);
    y += s.title.size.height() + 8;
    r.text = options.message;
    r.direction = paragraphDirection(r.text, direction);
    r.style = theme.text.bodyMedium;
    r.style.lineHeight = 1.55;
    s.message = layoutText(r);
    s.messageOrigin = QPointF(kCardPadSide, y);
    y += s.message.size.height() + 20;
    const int n = static_cast<int>(options.actions.size());
    s.buttons.resize(n);
    const bool rtl = direction == Qt::RightToLeft;
    // Neighbours are 12 apart: from 340, two buttons get (340 - 12) / 2 = 164 each. Without
    // actions the division by n is avoided.
    const qreal each = n > 0 ? (inner - 12 * (n - 1)) / n : inner;
    if (options.stacked || !labelsFit(options, each, theme)) {
        const QList<int> order = filledFirst(options.actions);
        for (int k = 0; k < n; ++k) {
            // Rows are filled in filled-first order but stored under the action's own index,
            // because the body pairs rectangles and buttons by index.
            s.buttons[order[k]] = QRectF(kCardPadSide, y, inner, kButtonHeight);
            y += kButtonHeight + (k + 1 < n ? 8 : 0);
        }
    } else if (n > 0) {
        for (int i = 0; i < n; ++i) {
            const qreal fromStart = i * (each + 12);
            // Right to left, the first action starts at the right end: with an inner width of 340
            // and buttons of 164 the first lands at x 196 and the second at 20.
            const qreal x =
                rtl ? kCardPadSide + inner - fromStart - each : kCardPadSide + fromStart;
            s.buttons[i] = QRectF(x, y, each, kButtonHeight);
        }
        y += kButtonHeight;
    }
    s.height = y + kCardPadBottom;
    return s;
}

namespace {
// Reports the card as a dialog instead of a plain widget; its name and description are the ones
// refresh sets.
class ModalCardAccessible : public QAccessibleWidget {
public:
    explicit ModalCardAccessible(QWidget* card)
        : QAccessibleWidget(card, QAccessible::Dialog) {}
};

// Qt asks factories by class name, so the string has to match namespace and class exactly; after a
// rename the card would silently lose its dialog role. Null leaves the object to other factories.
QAccessibleInterface* modalCardFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("orva::ui::ModalCard"))
        if (auto* card = qobject_cast<ModalCard*>(object))
            return new ModalCardAccessible(card);
    return nullptr;
}
} // namespace

// Wraps fixed options in a source that ignores the theme, so a refresh yields the same texts and
// accent.
ModalCard::ModalCard(ModalCardOptions options, QWidget* parent)
    : ModalCard([options = std::move(options)](const AppTheme&) { return options; }, parent) {}

// m_options is filled by calling m_source, which works because m_source is declared, and so
// initialised, before it.
ModalCard::ModalCard(ModalCardSource source, QWidget* parent)
    : QWidget(parent)
    , m_source(std::move(source))
    , m_options(m_source(themeOf(parent)))
    , m_scroller(new QScrollArea(this)) {
    // The local static installs the factory once, with the first card, however many cards follow.
    static const bool accessible = [] {
        QAccessible::installFactory(modalCardFactory);
        return true;
    }();
    Q_UNUSED(accessible);
    setObjectName(QStringLiteral("orva.modalCard"));
    auto* body = new ModalCardBody(this);
    // Buttons are created only here. A refresh changes their labels and looks but not their
    // number, kind or result, so a source has to keep giving the same actions in the same order.
    for (const ModalAction& a : m_options.actions) {
        auto* b = new KitButton(a.filled ? ButtonKind::filled : ButtonKind::outlined, body);
        const QVariant result = a.result;
        connect(b, &QAbstractButton::clicked, this, [this, result] { Q_EMIT chosen(result); });
        m_buttons << b;
    }
    m_scroller->setFrameShape(QFrame::NoFrame);
    m_scroller->setWidgetResizable(true);
    useKitScrollBars(m_scroller);
    m_scroller->viewport()->setAutoFillBackground(false);
    // The body had no parent until now; the scroll area takes ownership of it, and with it of the
    // buttons.
    m_scroller->setWidget(body);
    body->setAutoFillBackground(false); // setWidget turned it on; the card paints the surface
    onSettingsChange(this, [this] { refresh(); });
}

// The new options come first, as everything below reads them. The route is asked last, once the
// texts that decide the card's height are in place.
void ModalCard::refresh() {
    m_options = m_source(themeOf(this));
    const AppTheme& t = themeOf(this);
    for (int i = 0; i < m_buttons.size() && i < m_options.actions.size(); ++i) {
        const ModalAction& a = m_options.actions[i];
        m_buttons[i]->setLook(modalButtonLook(a.filled, m_options.accent, t));
        m_buttons[i]->setContent({a.label, std::nullopt, false});
    }
    // A reader says the title and the message, which the card paints, when the dialog opens.
    setAccessibleName(m_options.title);
    setAccessibleDescription(m_options.message);
    // The constructor set a ModalCardBody here. That class has no Q_OBJECT macro, so a
    // qobject_cast is not available for it.
    if (auto* body = static_cast<ModalCardBody*>(m_scroller->widget()))
        body->place();
    update();
    if (auto* route = qobject_cast<ModalRoute*>(parentWidget()))
        route->relayout();
}

// Content taller than the route less both margins is held to that height and scrolls inside.
// Content 300 high in a route of 1000 by 800 gives x 310, y 250 and a size of 380 by 300.
QRect ModalCard::place(const QSize& route) const {
    const qreal width = std::min(kCardMaxWidth, route.width() - 2 * kCardOuter);
    const ModalCardState s = layoutModalCard(width, m_options, layoutDirection(), themeOf(this));
    const qreal height = std::min(s.height, route.height() - 2 * kCardOuter);
    return QRect(static_cast<int>((route.width() - width) / 2),
                 static_cast<int>((route.height() - height) / 2), static_cast<int>(width),
                 static_cast<int>(std::ceil(height)));
}

// Indexes the actions by button position, which relies on the source keeping at least as many
// actions as there are buttons.
KitButton* ModalCard::defaultButton() const {
    for (qsizetype i = m_buttons.size() - 1; i >= 0; --i)
        if (m_options.actions[i].filled)
            return m_buttons[i];
    return m_buttons.isEmpty() ? nullptr : m_buttons.last();
}

void ModalCard::keyPressEvent(QKeyEvent* event) {
    // Enter that no focused button took presses the default one.
    KitButton* button = defaultButton();
    if (isEnterKey(event) && button && button->isEnabled()) {
        // A repeated key is swallowed without a click, so an Enter still held down from opening
        // the dialog does not answer it.
        if (!event->isAutoRepeat())
            button->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ModalCard::resizeEvent(QResizeEvent*) {
    m_scroller->setGeometry(rect());
}

void ModalCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // Only the surface is painted here. Viewport and body leave their backgrounds unfilled, so it
    // shows through and the corners stay round.
    p.setBrush(themeOf(this).controls.card.color);
    p.drawRoundedRect(QRectF(rect()), kCardRadius, kCardRadius);
}

ModalCardOptions confirmCardOptions(const ConfirmDialogOptions& options, const AppTheme& theme) {
    ModalCardOptions card;
    card.accent = options.danger ? theme.colors.error : AppPalette::current().primary;
    // An icon that was given wins over the one danger would choose; danger then still decides the
    // accent.
    if (options.icon)
        card.icon = *options.icon;
    else
        card.icon = {options.danger ? QStringLiteral("warning") : QStringLiteral("help"),
                     IconStyle::rounded};
    card.title = options.title;
    card.message = options.message;
    card.stacked = options.stacked;
    // Cancel comes first, at the start of the row, and confirm last; being the only filled action,
    // confirm is also the one Enter presses.
    card.actions = {
        {options.cancelLabel.value_or(l10n::Tr::tr(u"common.cancel")), false, false},
        {options.confirmLabel, true, true},
    };
    return card;
}

std::function<ConfirmDialogOptions()> confirmDialogOf(ConfirmDialogKeys keys) {
    // The keys are copied, but their texts are plain pointers, so the strings must outlive the
    // returned function, as literals do.
    return [keys] {
        ConfirmDialogOptions o;
        o.title = l10n::Tr::tr(keys.title);
        o.message = l10n::Tr::tr(keys.message, keys.messageArgs);
        o.confirmLabel = l10n::Tr::tr(keys.confirmLabel);
        // Left unset without a key, so that confirmCardOptions looks up the default label itself.
        if (keys.cancelLabel)
            o.cancelLabel = l10n::Tr::tr(keys.cancelLabel);
        o.danger = keys.danger;
        o.icon = keys.icon;
        return o;
    };
}

// Even fixed options pass through confirmCardOptions again on each refresh, which is how the
// accent and the default cancel label stay current.
ModalRoute* openConfirmDialog(QWidget* context, const ConfirmDialogOptions& options) {
    return openConfirmDialog(context, [options] { return options; });
}

ModalRoute* openConfirmDialog(QWidget* context, std::function<ConfirmDialogOptions()> options) {
    return openCard(context, [options = std::move(options)](const AppTheme& theme) {
        return confirmCardOptions(options(), theme);
    });
}

ModalRoute* openInfoDialog(QWidget* context, const InfoDialogOptions& options) {
    return openInfoDialog(context, [options] { return options; });
}

ModalRoute* openInfoDialog(QWidget* context, std::function<InfoDialogOptions()> options) {
    return openCard(context, [options = std::move(options)](const AppTheme&) {
        const InfoDialogOptions info = options();
        ModalCardOptions card;
        card.icon = info.icon;
        card.accent = info.accent.value_or(AppPalette::current().primary);
        card.title = info.title;
        card.message = info.message;
        // The single action is filled and carries an empty result, so the button closes the route
        // with an invalid value.
        card.actions = {{info.buttonLabel.value_or(l10n::Tr::tr(u"common.got_it")), true, {}}};
        return card;
    });
}

// A dialog dismissed without a button gives an invalid value and so false, the same answer as
// cancel.
QCoro::Task<bool> showConfirmDialog(QWidget* context, ConfirmDialogOptions options) {
    const QVariant v = co_await openConfirmDialog(context, options)->result();
    co_return v.isValid() && v.toBool();
}

QCoro::Task<bool> showConfirmDialog(QWidget* context,
                                    std::function<ConfirmDialogOptions()> options) {
    const QVariant v = co_await openConfirmDialog(context, std::move(options))->result();
    co_return v.isValid() && v.toBool();
}

QCoro::Task<void> showInfoDialog(QWidget* context, InfoDialogOptions options) {
    co_await openInfoDialog(context, options)->result();
}

QCoro::Task<void> showInfoDialog(QWidget* context, std::function<InfoDialogOptions()> options) {
    co_await openInfoDialog(context, std::move(options))->result();
}

QCoro::Task<QVariant> showAppSheet(QWidget* context, std::function<QWidget*()> builder,
                                   bool scrollControlled) {
    // The builder runs once, here; unlike the dialog sources it is not called again after a
    // settings change.
    co_return co_await openSheet(context, builder(), scrollControlled)->result();
}

} // namespace orva::ui
