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
    const Shown before = m_shown;
    m_shown = m_input.retry       ? Shown::retry
              : m_input.verifying ? Shown::verifying
              : m_input.verified  ? Shown::verified
                                  : Shown::nothing;
    m_retry->setVisible(m_shown == Shown::retry);
    m_spinner->setRunning(m_shown == Shown::verifying);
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
    return {240, std::max(m_retry->sizeHint().height(), 24)};
}

void ResetCodeStatus::paintEvent(QPaintEvent*) {
    if (m_shown != Shown::verifying && m_shown != Shown::verified)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const auto& theme = ui::themeOf(this);
    const bool verified = m_shown == Shown::verified;
    ui::TextRequest r;
    r.text = text();
    r.style = verified ? theme.text.bodyMedium.withWeight(700).withColor(theme.scheme.onSurface)
                       : theme.text.bodyMedium;
    r.direction = layoutDirection();
    const ui::TextBox box = ui::layoutText(r);
    const qreal glyph = verified ? kStatusCheck : kStatusSpinner;
    const qreal total = glyph + kStatusGlyphGap + box.size.width();
    const qreal left = (width() - total) / 2;
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // The glyph leads the text: on the right in a right-to-left row.
    const qreal glyphX = rtl ? left + total - glyph : left;
    const qreal textX = rtl ? left : left + glyph + kStatusGlyphGap;
    const QRectF glyphBox(glyphX, (height() - glyph) / 2, glyph, glyph);
    if (verified)
        ui::paintMaterialIcon(p, glyphBox, ui::MaterialIcon{QStringLiteral("check_circle")},
                              theme.tokens->success, glyph);
    else
        ui::paintSpinner(p, glyphBox, theme.scheme.primary, 2, m_spinner->phase());
    ui::paintText(p, box, QPointF(textX, (height() - box.size.height()) / 2));
}

} // namespace orva::features::auth
