/*
 * Builds the column of a sign-in form piece by piece and keeps the state that its pieces share:
 * the last error, the Google status and whether a Google sign-in runs. The constructor lays the
 * heading and banner, the add methods append in call order, and place() then puts the column on
 * the screen. Changes of state end in the screen's render or showError callback, so the screen
 * decides what is visible. Those callbacks reach the frame through its address, so it must stay in
 * place while they can fire.
 */
#include "features/auth/widgets/auth_form_frame.h"

#include "features/auth/widgets/auth_fields.h"
#include "features/auth/widgets/auth_page.h"
#include "features/auth/widgets/google_auth_section.h"
#include "l10n/tr.h"
#include "providers/core_providers.h"
#include "state/follow.h"
#include "state/provider_container.h"
#include "ui/kit/auth_error_banner.h"
#include "ui/kit/gap.h"
#include "ui/kit/kit_text.h"
#include "ui/kit/section_header.h"
#include "ui/screen/screen_context.h"
#include "ui/theme/app_spacing.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/live_change.h"

#include <QVBoxLayout>

namespace orva::features::auth {

QVBoxLayout* authColumn(QWidget* widget) {
    auto* column = new QVBoxLayout(widget);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    return column;
}

ui::PrimaryButton* addAuthSubmit(QVBoxLayout& column, QStringView labelKey,
                                 std::function<void()> onPressed, QWidget* parent) {
    auto* submit = new ui::PrimaryButton(QString(), std::move(onPressed));
    submit->setParent(parent);
    // The closure keeps labelKey as a view, so the characters behind it must outlive the button,
    // as those of a string literal do.
    ui::onLanguageChange(submit, [submit, labelKey] { submit->setLabel(l10n::Tr::tr(labelKey)); });
    column.addWidget(submit);
    return submit;
}

AuthFrame::AuthFrame(QWidget& screen, ui::ScreenContext& context, const char* titleKey,
                     const char* subtitleKey, std::function<void()> render,
                     std::function<void(std::exception_ptr)> showError)
    : m_screen(screen)
    , m_context(context)
    , m_render(std::move(render))
    , m_showError(std::move(showError)) {
    // The content has no parent until place() hands it to AuthPage, which moves it under its
    // sheet.
    m_content = new QWidget;
    m_column = authColumn(m_content);
    // The title is a header for screen readers.
    auto* title = new ui::KitText(
        ui::LiveText(titleKey),
        [](const ui::AppTheme& t) { return t.text.headlineMedium.withWeight(800); }, m_content);
    title->setRole(ui::TextRole::header);
    m_column->addWidget(title);
    addGap(ui::AppSpacing::xs);
    m_subtitle = new ui::KitText(
        ui::LiveText(subtitleKey),
        [](const ui::AppTheme& t) { return t.text.bodyLarge.withColor(t.scheme.onSurfaceVariant); },
        m_content);
    m_column->addWidget(m_subtitle);
    // This gap is remembered because showBanner hides it together with the banner; the gap after
    // the banner stays.
    m_bannerGap = addGap(ui::AppSpacing::lg);
    m_banner =
        new ui::AuthErrorBanner(*context.container.read(providers::clockProvider), m_content);
    // A refused sign-in may be tried again.
    m_banner->setOnCooldownEnd([this] {
        m_error = nullptr;
        m_render();
    });
    m_column->addWidget(m_banner);
    addGap(ui::AppSpacing::xl);
}

QWidget* AuthFrame::addGap(int size) {
    QWidget* gap = ui::verticalGap(size, m_content);
    m_column->addWidget(gap);
    return gap;
}

void AuthFrame::addDivider() {
    m_divider = new OrDivider(m_content);
    m_column->addWidget(m_divider);
}

void AuthFrame::addGoogle(std::function<void()> onStart) {
    m_google = new GoogleAuthSection(
        m_context.container,
        [this, onStart = std::move(onStart)](bool busy) {
            // The busy flag is set and the old error dropped before onStart runs, so the screen's
            // code already sees the new state. The redraw comes last and happens both at the start
            // and at the end of a sign-in.
            m_googleBusy = busy;
            if (busy) {
                m_error = nullptr;
                onStart();
            }
            m_render();
        },
        [this](std::exception_ptr error) { m_showError(std::move(error)); }, m_content);
    m_column->addWidget(m_google);
}

ui::KitText* AuthFrame::addUnavailable() {
    m_unavailable = new ui::KitText(
        ui::LiveText("auth.login.unavailable"),
        [](const ui::AppTheme& t) { return t.text.bodyLarge; }, m_content);
    m_unavailable->setAlignment(Qt::AlignHCenter);
    m_column->addWidget(m_unavailable);
    return m_unavailable;
}

void AuthFrame::place(std::function<void()> onBack) {
    auto* outer = new QVBoxLayout(&m_screen);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new AuthPage(m_content, false, std::move(onBack), &m_screen));
}

void AuthFrame::followGoogleStatus(core::Lifetime& lifetime) {
    state::follow(lifetime, m_context.container, googleSignInStatusProvider,
                  [this](const state::AsyncValue<GoogleSignInStatus>& v) {
                      const auto* status = v.valueOrNull();
                      // A value may still be held while a reload runs or after it failed. Only a
                      // settled value counts; otherwise the status is none.
                      m_googleStatus = status && !v.isLoading() && !v.hasError()
                                           ? std::optional(*status)
                                           : std::nullopt;
                      m_render();
                  });
}

// An unknown status counts as not shown, so the Google part stays away until the status has
// arrived.
bool AuthFrame::googleShown() const {
    return m_googleStatus && *m_googleStatus != GoogleSignInStatus::switchedOff;
}

bool AuthFrame::coolingDown() const {
    return ui::cooldownOf(m_error).has_value();
}

// Takes the error to show as an argument rather than reading m_error, so the screen can pass
// another one or none. Without an error the banner is only hidden and its content is left as it
// was.
void AuthFrame::showBanner(const std::exception_ptr& shown) const {
    m_bannerGap->setVisible(bool(shown));
    m_banner->setVisible(bool(shown));
    if (shown)
        m_banner->setError(shown);
}

// `busy` is held by reference until the task ends, so it must be a variable that lives as long as
// the lifetime, such as a member of the screen. It is cleared before either callback, so that
// these see the form as idle. Only success redraws here; after a failure showError is left to do
// so.
void AuthFrame::track(core::Lifetime& lifetime, QCoro::Task<void> task, bool& busy) {
    lifetime.track(
        std::move(task),
        [this, &busy] {
            busy = false;
            m_render();
        },
        [this, &busy](std::exception_ptr error) {
            busy = false;
            m_showError(std::move(error));
        });
}

} // namespace orva::features::auth
