/*
 * Paints the button by hand and keeps its enabled state, spinner and fade in step.
 * layoutGoogleButton works out colours and positions without painting, and paintGoogleButton draws
 * that result. heightForWidth uses the same layout as paintEvent, so the label wraps alike when
 * measured and when drawn. The setters store their value and leave the rest to refresh.
 */
#include "features/auth/widgets/google_sign_in_button.h"

#include "core/storage/asset_bundle.h"
#include "l10n/tr.h"
#include "ui/kit/focus_ring.h"
#include "ui/text/icon_paint.h"
#include "ui/theme/app_motion.h"
#include "ui/theme/app_radius.h"
#include "ui/theme/app_spacing.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/brand_marks.h"
#include "ui/widgets/spinner.h"
#include "ui/widgets/theme_lookup.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace orva::features::auth {

namespace {
constexpr qreal kGoogleMark = 20, kGoogleGap = ui::AppSpacing::md, kGooglePadX = ui::AppSpacing::lg,
                kGoogleMinHeight = 52, kGoogleRadius = ui::AppRadius::md;

// Loaded on first use and kept for the life of the process. A failed load is kept as an empty
// array and not tried again.
const QByteArray& googleMarkSvg() {
    static const QByteArray svg = core::AssetBundle(core::AssetBundle::applicationRoot())
                                      .tryLoad(QStringLiteral("assets/icons/google_g.svg"))
                                      .value_or(QByteArray());
    return svg;
}

ui::TextBox googleLabelBox(const QString& label, qreal maxWidth, const QColor& ink,
                           Qt::LayoutDirection direction, const ui::AppTheme& theme) {
    ui::TextRequest r;
    r.text = label;
    r.style = theme.text.labelLarge.withSize(16).withWeight(500).withColor(ink);
    r.style.letterSpacing = 0;
    // A very narrow button leaves negative room after padding, mark and gap; the label still gets
    // a width of 1.
    r.maxWidth = std::max<qreal>(1, maxWidth);
    r.direction = direction;
    r.alignment = Qt::AlignHCenter;
    r.maxLines = 2;
    return ui::layoutText(r);
}
} // namespace

GoogleButtonState layoutGoogleButton(const QSizeF& size, const QString& label, bool busy,
                                     Qt::LayoutDirection direction, const ui::AppTheme& theme) {
    GoogleButtonState s;
    s.bounds = QRectF(QPointF(0, 0), size);
    s.busy = busy;
    const ui::GoogleButtonColors colors =
        theme.isDark() ? ui::googleButtonDark() : ui::googleButtonLight();
    s.fill = colors.fill;
    s.ink = colors.ink;
    s.border = colors.border;
    const qreal room = size.width() - 2 * kGooglePadX - kGoogleMark - kGoogleGap;
    s.label = googleLabelBox(label, room, s.ink, direction, theme);
    const qreal rowWidth = kGoogleMark + kGoogleGap + s.label.size.width();
    // Mark, gap and label are centred as one row by the label's real width, so a short label keeps
    // the mark close to it. Vertically each is centred alone: in a height of 52 the 20-high mark
    // starts at 16.
    const qreal left = (size.width() - rowWidth) / 2;
    const qreal cy = size.height() / 2;
    const bool rtl = direction == Qt::RightToLeft;
    // Right to left swaps the two ends of the same row: the mark takes the right end and the label
    // starts at the left.
    const qreal markX = rtl ? left + rowWidth - kGoogleMark : left;
    const qreal labelX = rtl ? left : left + kGoogleMark + kGoogleGap;
    s.mark = QRectF(markX, cy - kGoogleMark / 2, kGoogleMark, kGoogleMark);
    s.labelOrigin = QPointF(labelX, cy - s.label.size.height() / 2);
    return s;
}

void paintGoogleButton(QPainter& p, const GoogleButtonState& s, qreal opacity, qreal phase) {
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // Half a pixel inwards, the 1-pixel border covers whole pixels and stays inside the bounds.
    shape.addRoundedRect(s.bounds.adjusted(0.5, 0.5, -0.5, -0.5), kGoogleRadius, kGoogleRadius);
    p.fillPath(shape, s.fill);
    p.setPen(QPen(s.border, 1));
    p.drawPath(shape);
    p.save();
    // Only the mark and label fade; fill and border are already drawn at full strength. The
    // restore below keeps the focus ring, painted later, from fading too.
    p.setOpacity(opacity);
    // The spinner is drawn inside the mark's own square, 18 of its 20 pixels wide, so the label
    // does not move when busy changes.
    if (s.busy)
        ui::paintSpinner(p, s.mark.adjusted(1, 1, -1, -1), s.ink, 2, phase);
    else
        ui::paintSvgIcon(p, s.mark, googleMarkSvg(), s.ink);
    ui::paintText(p, s.label, s.labelOrigin);
    p.restore();
}

GoogleSignInButton::GoogleSignInButton(ui::LiveText label, QWidget* parent)
    : QAbstractButton(parent)
    , m_label(std::move(label))
    , m_fade(new QVariantAnimation(this))
    , m_spinner(new ui::SpinnerClock(this)) {
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(m_label.resolve());
    connect(m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_opacity = v.toReal();
        update();
    });
    connect(this, &QAbstractButton::clicked, this, [this] {
        // Calling an empty std::function throws, so the action is checked again at the click.
        if (takesPresses())
            m_onPressed();
    });
    refresh();
}

void GoogleSignInButton::setOnPressed(std::function<void()> onPressed) {
    m_onPressed = std::move(onPressed);
    refresh();
}

void GoogleSignInButton::setBusy(bool busy) {
    m_busy = busy;
    refresh();
}

void GoogleSignInButton::refresh() {
    setEnabled(takesPresses());
    m_spinner->setRunning(m_busy);
    setAccessibleDescription(m_busy ? l10n::Tr::tr(u"common.loading") : QString());
    // A busy button is disabled but stays at full opacity, so its spinner is clear to see; only
    // one that is idle and has no action dims to 0.45.
    const qreal target = (!takesPresses() && !m_busy) ? 0.45 : 1.0;
    // Being at the target is not enough while a fade runs. If the action is removed and given back
    // at once, the opacity is still 1 but a fade to 0.45 has begun; returning here would let it
    // finish.
    if (qFuzzyCompare(target, m_opacity) && m_fade->state() != QAbstractAnimation::Running)
        return;
    m_fade->stop();
    // Starting from the opacity of the moment avoids a jump when a fade is turned round halfway.
    m_fade->setStartValue(m_opacity);
    m_fade->setEndValue(target);
    ui::AppMotion::start(*m_fade, ui::AppMotion::press);
    update();
}

void GoogleSignInButton::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        setAccessibleName(m_label.resolve());
        setAccessibleDescription(m_busy ? l10n::Tr::tr(u"common.loading") : QString());
        // The new language's label may wrap to another number of lines, which changes the height.
        updateGeometry();
    }
    QAbstractButton::changeEvent(event);
}

int GoogleSignInButton::heightForWidth(int width) const {
    // The height of 0 does no harm: the label's wrapping depends on the width alone, and only the
    // label's height is read.
    const auto s = layoutGoogleButton(QSizeF(width, 0), m_label.resolve(), m_busy,
                                      layoutDirection(), ui::themeOf(this));
    // The label gets 12 above and below in all: a height of 40 gives 64, while 20 gives 44 and is
    // raised to 52.
    return static_cast<int>(std::ceil(std::max(kGoogleMinHeight, s.label.size.height() + 24)));
}

QSize GoogleSignInButton::sizeHint() const {
    return {320, heightForWidth(320)};
}

void GoogleSignInButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const ui::AppTheme& theme = ui::themeOf(this);
    const GoogleButtonState s =
        layoutGoogleButton(size(), m_label.resolve(), m_busy, layoutDirection(), theme);
    paintGoogleButton(p, s, m_opacity, m_spinner->phase());
    if (ui::hasKeyboardFocus(this))
        ui::paintFocusRing(p, s.bounds, kGoogleRadius, theme.controls.focusRing);
}

} // namespace orva::features::auth
