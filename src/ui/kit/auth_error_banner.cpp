/*
 * Shows a form's error and, for a rate-limited answer, counts the wait down with a timer that is
 * started anew for each second. setError sets the count, tick lowers it, and both go through
 * refresh, which writes the visible text and the accessible name.
 */
#include "ui/kit/auth_error_banner.h"

#include "core/network/api_exception.h"
#include "core/time/clock.h"
#include "l10n/error_text.h"
#include "l10n/tr.h"
#include "ui/kit/form_parts.h"
#include "ui/widgets/live_change.h"
#include "ui/widgets/tap_access.h"

#include <QVBoxLayout>

namespace orva::ui {

std::optional<std::chrono::seconds> cooldownOf(const std::exception_ptr& error) {
    if (!error)
        return std::nullopt;
    try {
        std::rethrow_exception(error);
    } catch (const core::ApiException& e) {
        // A shorter wait counts as none, so a countdown starts at 1 or more.
        if (e.code() == core::ApiErrorCode::tooManyRequests && e.retryAfter() &&
            *e.retryAfter() >= std::chrono::seconds(1))
            return e.retryAfter();
    } catch (...) {
    }
    return std::nullopt;
}

std::optional<core::ApiException> apiErrorOf(const std::exception_ptr& error) {
    if (!error)
        return std::nullopt;
    try {
        // Rethrowing is the way to see the type behind an exception_ptr; other types end in the
        // catch-all and give no value.
        std::rethrow_exception(error);
    } catch (const core::ApiException& e) {
        return e;
    } catch (...) {
    }
    return std::nullopt;
}

AuthErrorBanner::AuthErrorBanner(core::TimerSource& timers, QWidget* parent)
    : QWidget(parent)
    , m_timer(std::make_unique<core::Timer>(timers))
    , m_banner(new FormErrorBanner({}, this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_banner);
    setSizePolicy(m_banner->sizePolicy());
    // One node, read by its own name: the banner inside is not read again.
    makeTappable(this, {});
    ui::onLanguageChange(this, [this] {
        if (m_error)
            refresh();
    });
}

AuthErrorBanner::~AuthErrorBanner() = default;

void AuthErrorBanner::setError(std::exception_ptr error) {
    // The same error object set again leaves a running count alone; null passes through and clears
    // the banner's state.
    if (error == m_error && error)
        return;
    m_error = std::move(error);
    m_timer->cancel();
    const auto wait = cooldownOf(m_error);
    m_left = m_atStart = wait ? static_cast<int>(wait->count()) : 0;
    if (m_left > 0)
        m_timer->start(std::chrono::seconds(1), [this] { tick(); });
    refresh();
}

void AuthErrorBanner::tick() {
    --m_left;
    // A wait of 3 shows 3, 2 and 1; at 0 visibleText turns to the error's own text before the
    // callback runs.
    if (m_left < 1) {
        refresh();
        if (m_onCooldownEnd)
            m_onCooldownEnd(); // may delete this banner
        return;
    }
    m_timer->start(std::chrono::seconds(1), [this] { tick(); });
    refresh();
}

QString AuthErrorBanner::visibleText() const {
    if (m_left > 0)
        return l10n::Tr::tr(u"auth.error.too_many_wait", {{QStringLiteral("n"), m_left}});
    return l10n::errorText(m_error);
}

void AuthErrorBanner::refresh() {
    m_banner->setMessage(visibleText());
    // During a wait of 30 the text goes to 29, 28 and on, while the name keeps 30 until the count
    // ends.
    setAccessibleName(
        m_left > 0 ? l10n::Tr::tr(u"auth.error.too_many_wait", {{QStringLiteral("n"), m_atStart}})
                   : visibleText());
}

} // namespace orva::ui
