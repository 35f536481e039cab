/*
 * Shows a prompt with a text button that stays disabled while a one-second timer counts a cooldown
 * down. The remaining seconds, the busy flag and the enabled flag decide everything: ticks and
 * both setters change them and then call refresh(), which derives the button's label, accessible
 * name and enabled state. The click handler tests the same three conditions itself before it runs
 * the callback.
 */
#include "features/auth/widgets/resend_countdown.h"

#include "core/time/clock.h"
#include "l10n/tr.h"
#include "ui/kit/kit_button.h"
#include "ui/kit/kit_text.h"
#include "ui/theme/app_spacing.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/live_change.h"

#include <QHBoxLayout>

namespace orva::features::auth {

using l10n::Tr;

ResendCountdown::ResendCountdown(core::TimerSource& timers, std::chrono::milliseconds cooldown,
                                 std::function<void()> onResend, QWidget* parent)
    : QWidget(parent)
    , m_timer(std::make_unique<core::Timer>(timers))
    , m_onResend(std::move(onResend))
    , m_button(new ui::KitButton(ui::ButtonKind::text, this)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(ui::AppSpacing::tight);
    row->addStretch(1);
    row->addWidget(new ui::KitText(
                       ui::LiveText("auth.reset.resend_prompt"),
                       [](const ui::AppTheme& t) { return t.text.bodyMedium; }, this),
                   0, Qt::AlignVCenter);
    row->addWidget(m_button);
    row->addStretch(1);
    connect(m_button, &QAbstractButton::clicked, this, [this] {
        if (m_left == 0 && !m_busy && m_enabled && m_onResend)
            m_onResend();
    });
    // Whole seconds, rounded up.
    const qint64 ms = std::max<qint64>(0, cooldown.count());
    // Adding 999 before the integer division rounds up: 1500 ms gives 2 and 1 ms gives 1, while 0
    // stays 0 and no timer is started.
    m_left = static_cast<int>((ms + 999) / 1000);
    if (m_left > 0)
        m_timer->start(std::chrono::seconds(1), [this] { tick(); });
    ui::onLanguageChange(this, [this] { refresh(); });
}

ResendCountdown::~ResendCountdown() = default;

void ResendCountdown::setBusy(bool busy) {
    m_busy = busy;
    refresh();
}

void ResendCountdown::setActionEnabled(bool enabled) {
    m_enabled = enabled;
    refresh();
}

void ResendCountdown::tick() {
    m_left = std::max(0, m_left - 1);
    // The timer is started again only while seconds remain, so the count ends by itself at zero.
    if (m_left >= 1)
        m_timer->start(std::chrono::seconds(1), [this] { tick(); });
    refresh();
}

void ResendCountdown::refresh() {
    const QString label = m_left > 0
                              ? Tr::tr(u"auth.reset.resend_in", {{QStringLiteral("n"), m_left}})
                              : Tr::tr(u"auth.reset.resend");
    m_button->setContent({label, std::nullopt, m_busy});
    m_button->setAccessibleName(m_busy ? Tr::tr(u"common.loading") : label);
    m_button->setEnabled(m_left == 0 && !m_busy && m_enabled);
}

} // namespace orva::features::auth
