/*
 * Lays out, paints and opens a modal card with an optional help line, a body and two buttons,
 * cancel and OK. One pure function computes the whole frame from width, body height, help text,
 * direction and theme; placing the card, positioning the buttons and painting rely on its result.
 * The card supplies the body height and reports its choice through a signal, which closes the
 * route with the chosen value. Screen readers see it as a dialog whose description is the current
 * value.
 */
#include "ui/kit/picker_card.h"

#include "ui/kit/dialogs.h"
#include "ui/kit/kit_button.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/widgets/modal_route.h"
#include "ui/widgets/theme_lookup.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QKeyEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace orva::ui {

namespace {
constexpr qreal kMaxWidth = 360, kOuter = 20;
constexpr qreal kPadSide = 20, kPadTop = 20, kPadBottom = 16, kHelpGap = 8, kButtonsGap = 12;
constexpr qreal kButtonGap = 12, kCardRadius = 20;

QSizeF buttonSize(ButtonKind kind, const QString& label, const AppTheme& theme) {
    return buttonSizeFor(buttonLookOf(kind, theme), kind, {label, std::nullopt, false});
}

QRect placeCard(const QSize& route, QWidget& content) {
    // The cast holds because openPickerCard is the only user of this function and opens the route
    // with a PickerCard.
    return static_cast<PickerCard&>(content).place(route);
}
} // namespace

PickerFrameState layoutPickerFrame(qreal width, qreal bodyHeight, const QString& help,
                                   Qt::LayoutDirection direction, const AppTheme& theme) {
    PickerFrameState s;
    s.width = width;
    s.surface = theme.controls.dialog.background;
    s.radius = kCardRadius;
    // A card 360 wide leaves 320 inside its side padding; the floor of 1 keeps the text width
    // positive on a very narrow card.
    const qreal inner = std::max(1.0, width - 2 * kPadSide);
    qreal y = kPadTop;
    // Without a help text both the line and its gap drop out, and the body starts at the top
    // padding of 20.
    if (!help.isEmpty()) {
        TextRequest r;
        r.text = help;
        r.style = theme.text.labelLarge.withColor(theme.tokens->textMuted);
        r.maxWidth = inner;
        r.direction = direction;
        r.maxLines = 2;
        s.help = layoutText(r);
        s.helpOrigin = QPointF(kPadSide, y);
        y += s.help.size.height() + kHelpGap;
    }
    s.body = QRectF(kPadSide, y, inner, bodyHeight);
    y += bodyHeight + kButtonsGap;
    // The label does not matter here, only the height: the taller of the two button kinds sets the
    // row, so both line up.
    const qreal buttonHeight =
        std::max(buttonSize(ButtonKind::outlined, QStringLiteral("0"), theme).height(),
                 buttonSize(ButtonKind::filled, QStringLiteral("0"), theme).height());
    // With 320 inside, each button gets (320 - 12) / 2 = 154.
    const qreal each = (inner - kButtonGap) / 2;
    const bool rtl = direction == Qt::RightToLeft;
    // At a card width of 360, cancel starts at 20 and OK at 186 from left to right; from right to
    // left they trade places.
    const QRectF start(rtl ? kPadSide + inner - each : kPadSide, y, each, buttonHeight);
    const QRectF end(rtl ? kPadSide : kPadSide + inner - each, y, each, buttonHeight);
    s.cancel = start;
    s.ok = end;
    s.height = y + buttonHeight + kPadBottom;
    return s;
}

void paintPickerFrame(QPainter& painter, const PickerFrameState& state) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(state.surface);
    painter.drawRoundedRect(QRectF(0, 0, state.width, state.height), state.radius, state.radius);
    // An empty help leaves the text box without a layout, so there is nothing to paint.
    if (state.help.layout)
        paintText(painter, state.help, state.helpOrigin);
}

namespace {
// The card is the dialog: named by its help text, its value the description.
class PickerCardAccessible : public QAccessibleWidget {
public:
    explicit PickerCardAccessible(PickerCard* card)
        : QAccessibleWidget(card, QAccessible::Dialog) {}
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Description)
            return static_cast<const PickerCard*>(object())->spokenValue();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* pickerCardFactory(const QString& className, QObject* object) {
    // Qt asks the factories for each class name up the inheritance chain. Answering only to the
    // object's own class name still covers subclasses, since the cast below accepts them.
    if (className != QLatin1String(object->metaObject()->className()))
        return nullptr;
    auto* card = qobject_cast<PickerCard*>(object);
    return card ? new PickerCardAccessible(card) : nullptr;
}
} // namespace

void PickerCard::valueChanged() {
    // Building and sending the event is pointless while no assistive technology listens.
    if (!QAccessible::isActive())
        return;
    QAccessibleEvent event(this, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&event);
}

PickerCard::PickerCard(LiveText help, QWidget* parent)
    : QWidget(parent)
    , m_help(std::move(help))
    , m_cancel(new KitButton(ButtonKind::outlined, this))
    , m_ok(new KitButton(ButtonKind::filled, this)) {
    // Installed once for the process, with the first card.
    static const bool accessible = [] {
        QAccessible::installFactory(pickerCardFactory);
        return true;
    }();
    Q_UNUSED(accessible);
    setFocusPolicy(Qt::StrongFocus);
    connect(m_cancel, &QAbstractButton::clicked, this, &PickerCard::cancel);
    connect(m_ok, &QAbstractButton::clicked, this, &PickerCard::confirm);
    onLanguageChange(this, [this] {
        m_cancel->setLabel(LiveText("common.cancel").resolve());
        m_ok->setLabel(LiveText("common.ok").resolve());
        setAccessibleName(m_help.resolve());
    });
}

PickerFrameState PickerCard::frame(qreal width) const {
    return layoutPickerFrame(width, bodyHeight(width), m_help.resolve(), layoutDirection(),
                             themeOf(this));
}

QRect PickerCard::place(const QSize& route) const {
    // A route 380 wide gives a card of 340 with 20 free on either side; from 400 on the card stays
    // at 360 and is centred.
    const qreal width = std::min(kMaxWidth, route.width() - 2 * kOuter);
    // On a low route the card is cut to the height available, while the frame keeps its full
    // height.
    const qreal height = std::min(frame(width).height, route.height() - 2 * kOuter);
    return QRect(static_cast<int>((route.width() - width) / 2),
                 static_cast<int>((route.height() - height) / 2), static_cast<int>(width),
                 static_cast<int>(std::ceil(height)));
}

void PickerCard::relayout() {
    const PickerFrameState f = frame();
    m_cancel->setGeometry(f.cancel.toAlignedRect());
    m_ok->setGeometry(f.ok.toAlignedRect());
    // The route comes last because the new frame may call for another card size; if the card is
    // resized, resizeEvent places the buttons again.
    if (auto* route = qobject_cast<ModalRoute*>(parentWidget()))
        route->relayout();
    update();
}

void PickerCard::changeEvent(QEvent* event) {
    switch (event->type()) {
    case QEvent::LanguageChange:
    case QEvent::StyleChange:
    case QEvent::LayoutDirectionChange:
        relayout();
        break;
    default:
        break;
    }
    QWidget::changeEvent(event);
}

// Enter confirms unless cancel has the focus, and the event ends here. Other keys go on to the
// base class.
void PickerCard::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // A focused button answers for itself.
        if (focusWidget() == m_cancel)
            cancel();
        else
            confirm();
        return;
    }
    QWidget::keyPressEvent(event); // Escape reaches the route
}

// Places the buttons only. Asking the route for a relayout here could loop, as the route may be
// what resized the card.
void PickerCard::resizeEvent(QResizeEvent*) {
    const PickerFrameState f = frame();
    m_cancel->setGeometry(f.cancel.toAlignedRect());
    m_ok->setGeometry(f.ok.toAlignedRect());
}

ModalRoute* openPickerCard(QWidget* context, PickerCard* card) {
    ModalRoute* route = ModalRoute::open(context, card, cardRouteOptions(context, placeCard));
    // The route is the connection's context, so the link ends with the route and a late choice
    // cannot reach a deleted one.
    QObject::connect(card, &PickerCard::chosen, route,
                     [route](const QVariant& v) { route->close(v); });
    // The card itself takes the focus, so Enter reaches its key handler without a click first.
    card->setFocus(Qt::PopupFocusReason);
    return route;
}

} // namespace orva::ui
