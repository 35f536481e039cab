/*
 * Shows the outcome of checking a reset code in one row: either a real retry button or a painted
 * pair of glyph and text. setInput() reduces the input to one Shown value, and from it follow the
 * button's visibility, the spinner clock, the accessible name and the text. paintEvent() asks
 * layoutCodeStatus() for positions and inks anew on each paint and hands them to
 * paintCodeStatus(), so no layout is kept between paints.
 */
#include "features/auth/widgets/reset_code_status.h"

#include "l10n/tr.h"
#include "ui/kit/kit_button.h"
#include "ui/text/icon_paint.h"
#include "ui/text/text_layout.h"
#include "ui/theme/app_spacing.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/widgets/announcer.h"
#include "ui/widgets/live_change.h"
#include "ui/widgets/spinner.h"
#include "ui/widgets/theme_lookup.h"

#include <QHBoxLayout>
#include <QPainter>

namespace orva::features::auth {

using l10n::Tr;

namespace {
constexpr qreal kStatusGlyphGap = ui::AppSpacing::sm, kStatusSpinner = 16, kStatusCheck = 18;
} // namespace

CodeStatusState layoutCodeStatus(const QSizeF& size, const QString& text, bool verified,
                                 Qt::LayoutDirection direction, const ui::AppTheme& theme) {
    CodeStatusState s;
    s.verified = verified;
    ui::TextRequest r;
    r.text = text;
    r.style = verified ? theme.text.bodyMedium.withWeight(700).withColor(theme.scheme.onSurface)
                       : theme.text.bodyMedium;
    r.direction = direction;
    s.text = ui::layoutText(r);
    const qreal glyph = verified ? kStatusCheck : kStatusSpinner;
    const qreal total = glyph + kStatusGlyphGap + s.text.size.width();
    // Glyph, gap and text are centred as one block. In a width of 240, a block of 200 starts at
    // 20; in a right-to-left row a check of 18 then sits at 20 + 200 - 18 = 202 and the text at
    // 20.
    const qreal left = (size.width() - total) / 2;
    const bool rtl = direction == Qt::RightToLeft;
    // The glyph leads the text: on the right in a right-to-left row.
    const qreal glyphX = rtl ? left + total - glyph : left;
    const qreal textX = rtl ? left : left + glyph + kStatusGlyphGap;
    s.glyph = QRectF(glyphX, (size.height() - glyph) / 2, glyph, glyph);
    s.glyphInk = verified ? theme.tokens->success : theme.scheme.primary;
    s.textAt = QPointF(textX, (size.height() - s.text.size.height()) / 2);
    return s;
}

namespace {

void paintCodeStatus(QPainter& p, const CodeStatusState& s, qreal spinnerPhase) {
    p.setRenderHint(QPainter::Antialiasing);
    if (s.verified)
        ui::paintMaterialIcon(p, s.glyph, ui::MaterialIcon{QStringLiteral("check_circle")},
                              s.glyphInk, s.glyph.width());
    else
        ui::paintSpinner(p, s.glyph, s.glyphInk, 2, spinnerPhase);
    ui::paintText(p, s.text, s.textAt);
}

} // namespace

ResetCodeStatus::ResetCodeStatus(QWidget* parent)
    : QWidget(parent)
    , m_retry(new ui::KitButton(ui::ButtonKind::text, this))
    , m_spinner(new ui::SpinnerClock(this)) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(1);
    m_retry->setContent({{}, ui::MaterialIcon{QStringLiteral("refresh")}, false});
    connect(m_retry, &QAbstractButton::clicked, this, [this] {
        // The callback is looked up at click time, so a later setInput() needs no new connection;
        // calling an empty std::function would throw.
        if (m_input.retry)
            m_input.retry();
    });
    row->addWidget(m_retry);
    row->addStretch(1);
    m_retry->hide();
    ui::onLanguageChange(this, [this] {
        m_retry->setLabel(Tr::tr(u"common.retry"));
        setAccessibleName(text());
    });
}

void ResetCodeStatus::setInput(ResetCodeStatusInput input) {
    m_input = std::move(input);
    // The previous state is kept so that a repeated verified input is not announced a second time.
    const Shown before = m_shown;
    m_shown = m_input.retry       ? Shown::retry
              : m_input.verifying ? Shown::verifying
              : m_input.verified  ? Shown::verified
                                  : Shown::nothing;
    m_retry->setVisible(m_shown == Shown::retry);
    m_spinner->setRunning(m_shown == Shown::verifying);
    // text() reads m_shown, so the name can only be set after the new state is stored.
    setAccessibleName(text());
    update();
    if (m_shown == Shown::verified && before != Shown::verified)
        ui::announce(this, text(), layoutDirection());
}

QString ResetCodeStatus::text() const {
    switch (m_shown) {
    case Shown::verifying:
        return Tr::tr(u"auth.reset.verifying");
    case Shown::verified:
        return Tr::tr(u"auth.reset.verified");
    default:
        return {};
    }
}

QSize ResetCodeStatus::sizeHint() const {
    // The height does not depend on m_shown: the button counts even while hidden, so the row keeps
    // its height as states come and go.
    return {240, std::max(m_retry->sizeHint().height(), 24)};
}

void ResetCodeStatus::paintEvent(QPaintEvent*) {
    // The retry button paints itself, and the empty state has nothing to draw.
    if (m_shown != Shown::verifying && m_shown != Shown::verified)
        return;
    QPainter p(this);
    paintCodeStatus(p,
                    layoutCodeStatus(QSizeF(size()), text(), m_shown == Shown::verified,
                                     layoutDirection(), ui::themeOf(this)),
                    m_spinner->phase());
}

} // namespace orva::features::auth
