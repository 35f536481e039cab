/*
 * Turns a unit's offline state into a painted button with a spoken name, and announces how a
 * download ended. State flows one way: the provider calls hearOffline(), which hands the new state
 * to the button, and the button's size hint and painting both derive from that stored state
 * through input() and layoutDownloadControl(). Layout and painting are free functions over plain
 * structs, so measuring and drawing work from the same numbers. A click goes the other way,
 * through open(), which shows the sheet and changes no state here.
 */
#include "features/unit/offline/unit_download_action.h"

#include "features/unit/offline/unit_download_sheet.h"
#include "features/unit/offline/unit_offline_notifier.h"
#include "features/unit/unit_hub_views.h"
#include "l10n/tr.h"
#include "models/app_config_data.h"
#include "providers/app_config_providers.h"
#include "state/follow.h"
#include "ui/kit/focus_ring.h"
#include "ui/screen/screen_context.h"
#include "ui/text/icon_paint.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/widgets/announcer.h"
#include "ui/widgets/live_change.h"
#include "ui/widgets/theme_lookup.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace orva::features::unit {

namespace {
constexpr qreal kControlPad = 14;
constexpr qreal kControlGap = 6;
// Also the least width, so short text cannot shrink the control below a square.
constexpr qreal kControlHeight = 48;
constexpr qreal kRingSize = 18;
} // namespace

// Works out sizes, positions and colours without painting, in coordinates that start at the
// control's own top left corner.
DownloadControlState layoutDownloadControl(qreal maxWidth, const DownloadControlInput& input,
                                           Qt::LayoutDirection direction,
                                           const ui::AppTheme& theme) {
    DownloadControlState s;
    s.ink = theme.tokens->brandInk;
    const qreal leadSize = input.running ? kRingSize : s.iconSize;
    // What is left for the text. At a maxWidth of 196 an icon leaves 196 - 28 - 20 - 6 = 142, the
    // smaller ring 144. A very narrow width gives 0, not a negative room.
    const qreal room = std::max<qreal>(0, maxWidth - 2 * kControlPad - leadSize - kControlGap);
    ui::TextRequest request;
    request.text = input.text;
    request.style = theme.text.labelLarge.withWeight(700).withColor(s.ink);
    request.maxLines = 1;
    // The percentage reads left to right in every language.
    request.direction = input.running ? Qt::LeftToRight : direction;
    // The first layout sets no width limit and gives the natural width. Only text wider than the
    // room is laid out again, so short text never pads the control out to maxWidth.
    s.text = ui::layoutText(request); // as wide as it needs
    if (s.text.size.width() > room) {
        request.maxWidth = room;
        s.text = ui::layoutText(request);
    }
    const qreal content = leadSize + kControlGap + s.text.size.width();
    // The upper bound is raised to 48 because std::clamp needs its low bound not to exceed the
    // high one. Text 60 wide beside an icon gives a content of 86 and a width of 114.
    const qreal width =
        std::clamp(content + 2 * kControlPad, kControlHeight, std::max(kControlHeight, maxWidth));
    s.size = QSizeF(width, kControlHeight);
    const qreal start = (width - content) / 2;
    const bool rtl = direction == Qt::RightToLeft;
    // Right to left mirrors the row. With width 114 and text 60, the icon sits at 14 and the text
    // at 40; mirrored, the icon sits at 114 - 14 - 20 = 80 and the text at 14.
    const qreal leadX = rtl ? width - start - leadSize : start;
    s.lead = QRectF(leadX, (kControlHeight - leadSize) / 2, leadSize, leadSize);
    const qreal textX =
        rtl ? leadX - kControlGap - s.text.size.width() : leadX + leadSize + kControlGap;
    s.textAt = QPointF(textX, (kControlHeight - s.text.size.height()) / 2);
    if (input.running) {
        s.ring = true;
        s.fraction = std::clamp(input.fraction, 0.0, 1.0);
        s.track = theme.tokens->brandSoft;
        s.arc = theme.scheme.primary;
    } else {
        s.icon = ui::MaterialIcon{input.saved ? QStringLiteral("offline_pin")
                                              : QStringLiteral("download")};
    }
    if (input.focusRing) {
        s.focusRing = QRectF(QPointF(0, 0), s.size);
        s.ringSide = theme.controls.focusRing;
    }
    return s;
}

void paintDownloadControl(QPainter& painter, const DownloadControlState& s) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (s.ring) {
        // A pen straddles its path, so the circle is inset by half the stroke to stay inside the
        // lead box: an 18 box with a 2.4 stroke gives a circle 15.6 across.
        const QRectF circle =
            s.lead.adjusted(s.stroke / 2, s.stroke / 2, -s.stroke / 2, -s.stroke / 2);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(s.track, s.stroke));
        painter.drawEllipse(circle);
        // Skipped at 0, where the round cap could still leave a dot. Qt counts angles in
        // sixteenths of a degree with positive values anticlockwise, so a quarter done is a span
        // of -1440.
        if (s.fraction > 0) {
            QPen arc(s.arc, s.stroke);
            arc.setCapStyle(Qt::RoundCap);
            painter.setPen(arc);
            // From twelve o'clock, clockwise.
            painter.drawArc(circle, 90 * 16, -static_cast<int>(std::lround(s.fraction * 360 * 16)));
        }
    } else if (s.icon) {
        ui::paintMaterialIcon(painter, s.lead, *s.icon, s.ink, s.iconSize);
    }
    ui::paintText(painter, s.text, s.textAt);
    if (s.focusRing)
        ui::paintFocusRing(painter, *s.focusRing, s.focusRing->height() / 2, s.ringSide);
    painter.restore();
}

// --- UnitDownloadButton -------------------------------------------------------------------

UnitDownloadButton::UnitDownloadButton(QWidget* parent)
    : QAbstractButton(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    ui::onLanguageChange(this, [this] { refresh(); });
}

// Keeps its own copy, from which later paints and size hints are worked out.
void UnitDownloadButton::setOffline(const UnitOfflineState& state) {
    m_offline = state;
    refresh();
}

// Built afresh on demand, so language and focus are those of the moment. Both running and saved
// can be true while an existing copy is being updated; running then decides the text and the lead.
DownloadControlInput UnitDownloadButton::input() const {
    DownloadControlInput in;
    in.running = m_offline.phase == UnitOfflinePhase::running;
    in.fraction = m_offline.fraction();
    in.saved = m_offline.savedAt.has_value();
    if (in.running)
        in.text = QString::number(m_offline.percent()) + QLatin1Char('%');
    else
        in.text = l10n::Tr::tr(in.saved ? u"unit.offline.available" : u"unit.offline.action");
    in.focusRing = ui::hasKeyboardFocus(this);
    return in;
}

qreal UnitDownloadButton::maxWidth() const {
    const QWidget* top = window();
    // A button that is its own window uses the fixed limit, or its width would depend on itself. A
    // window 360 wide allows 180, one 1000 wide allows 196.
    const qreal half = top && top != this ? top->width() / 2.0 : widest;
    return std::min<qreal>(widest, half);
}

DownloadControlState UnitDownloadButton::state() const {
    return layoutDownloadControl(maxWidth(), input(), layoutDirection(), ui::themeOf(this));
}

QSize UnitDownloadButton::sizeHint() const {
    // Rounded up, since rounding down could cut the last fraction of the text.
    const QSizeF s = state().size;
    return {static_cast<int>(std::ceil(s.width())), static_cast<int>(std::ceil(s.height()))};
}

void UnitDownloadButton::refresh() {
    const bool running = m_offline.phase == UnitOfflinePhase::running;
    // While running the painted text is a bare percentage, so the spoken name uses a full phrase
    // around it; otherwise both are the same.
    setAccessibleName(
        running ? l10n::Tr::tr(u"unit.offline.running",
                               {{QStringLiteral("p"), QString::number(m_offline.percent())}})
                : input().text);
    // The text's width changes with the state, for example from 9% to 10%, so the layout must ask
    // for the size again and not just repaint.
    updateGeometry();
    update();
}

void UnitDownloadButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paintDownloadControl(p, state());
}

void UnitDownloadButton::changeEvent(QEvent* event) {
    // Fonts, colours and the side of the lead are read from the theme and direction when laying
    // out, so a repaint with a new size hint is enough.
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::LayoutDirectionChange) {
        updateGeometry();
        update();
    }
    QAbstractButton::changeEvent(event);
}

void UnitDownloadButton::focusInEvent(QFocusEvent* event) {
    QAbstractButton::focusInEvent(event);
    // The focus ring lies within the control's size, so focus needs a repaint but no new layout.
    update();
}

void UnitDownloadButton::focusOutEvent(QFocusEvent* event) {
    QAbstractButton::focusOutEvent(event);
    update();
}

// --- UnitDownloadAction -------------------------------------------------------------------

UnitDownloadAction::UnitDownloadAction(ui::ScreenContext& context, qint64 unitId, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_unitId(unitId) {
    m_button = new UnitDownloadButton;
    m_plate = new HeroPlate(m_button, this);
    connect(m_button, &QAbstractButton::clicked, this, [this] { open(); });
    // The text's width follows the language and the font.
    ui::onSettingsChange(this, [this] { updateGeometry(); });
    state::follow(m_lifetime, context.container, providers::appConfigProvider,
                  [this](const state::AsyncValue<std::optional<models::AppConfigData>>& config) {
                      // On while the configuration is not known.
                      const auto* value = config.valueOrNull();
                      // Three cases in order: no value yet, a value without a configuration, then
                      // the configuration's own switch. The first two count as on.
                      m_featureOn = !value || !*value || (*value)->features.unitDownload;
                      applyFeature();
                  });
    state::follow(m_lifetime, context.container, unitOfflineProvider(unitId),
                  [this](const UnitOfflineState* previous, const UnitOfflineState& next) {
                      hearOffline(previous, next);
                  });
}

void UnitDownloadAction::applyFeature() {
    // Shown only within a parent: a parentless show would make it a window of its own.
    if (!m_featureOn)
        hide();
    else if (parentWidget())
        show();
}

// Speaks only on the step out of running. The first state heard has no previous one, so an old
// copy found on opening is not announced as news.
void UnitDownloadAction::hearOffline(const UnitOfflineState* previous,
                                     const UnitOfflineState& next) {
    m_button->setOffline(next);
    updateGeometry();
    if (!previous || previous->phase != UnitOfflinePhase::running ||
        next.phase == UnitOfflinePhase::running)
        return;
    const char16_t* key = nullptr;
    // A finished run is saved with its step total; a cancel goes back to 0/0 and says nothing.
    if (next.phase == UnitOfflinePhase::saved && next.total > 0)
        key = u"unit.offline.available";
    else if (next.phase == UnitOfflinePhase::failed)
        key = u"unit.offline.sheet.failed";
    if (key)
        ui::announce(this, l10n::Tr::tr(key), layoutDirection());
}

void UnitDownloadAction::open() {
    // The task is tracked by this widget's lifetime, since the click handler cannot wait for the
    // sheet to close.
    m_lifetime.track([&] { return showUnitDownloadSheet(this, m_context, m_unitId); }, [] {});
}

QSize UnitDownloadAction::sizeHint() const {
    // Off gives an empty size, on gives at least 48 by 48 around the plate.
    return m_featureOn ? m_plate->sizeHint().expandedTo(QSize(48, 48)) : QSize(0, 0);
}

void UnitDownloadAction::resizeEvent(QResizeEvent*) {
    // The plate is placed by hand because this widget has no layout.
    m_plate->setGeometry(rect());
}

bool UnitDownloadAction::event(QEvent* e) {
    // The hero takes its actions as children: a hidden control stays hidden there.
    if (e->type() == QEvent::ParentChange)
        applyFeature();
    return QWidget::event(e);
}

} // namespace orva::features::unit
