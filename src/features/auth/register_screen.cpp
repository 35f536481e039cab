/*
 * Keeps the sign-up state in a few fields and sets the widgets from them in render().
 * Configuration updates, edits, the terms checkbox and service errors change that state first and
 * repaint afterwards. submit() validates locally, then hands the request to the shared frame. The
 * frame was given showError() as its error callback, which splits an answer between the fields and
 * the banner. The frame also reports whether Google is busy and whether a cooldown runs, and
 * either one blocks submitting. Widgets must exist before the settings are followed, because each
 * update repaints the page.
 */
#include "features/auth/register_screen.h"

#include "core/network/api_exception.h"
#include "features/auth/widgets/auth_fields.h"
#include "features/auth/widgets/auth_form_frame.h"
#include "features/auth/widgets/auth_page.h"
#include "features/auth/widgets/google_auth_section.h"
#include "l10n/tr.h"
#include "l10n/validators.h"
#include "models/app_config_data.h"
#include "models/user.h"
#include "providers/app_config_providers.h"
#include "providers/auth_notifier.h"
#include "providers/core_providers.h"
#include "state/follow.h"
#include "ui/kit/auth_error_banner.h"
#include "ui/kit/form_parts.h"
#include "ui/kit/gap.h"
#include "ui/kit/kit_button.h"
#include "ui/kit/kit_text.h"
#include "ui/kit/section_header.h"
#include "ui/navigation/external_url_opener.h"
#include "ui/screen/screen_context.h"
#include "ui/theme/app_spacing.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/live_change.h"
#include "ui/widgets/page_back.h"
#include "ui/widgets/snack_bar_host.h"
#include "ui/widgets/theme_lookup.h"

#include <QLineEdit>
#include <QUrl>
#include <QVBoxLayout>

namespace orva::features::auth {

using l10n::Tr;

namespace {
// The fields this form shows; service errors naming only these need no banner.
bool registerFormKnows(const QString& field) {
    // The confirmation counts as shown although the form has no such field, because showError()
    // passes its messages to the password when that has none of its own.
    return field == u"name" || field == u"email" || field == u"password" ||
           field == u"password_confirmation";
}
} // namespace

// The frame receives its callbacks before the form exists. render() uses the widgets without null
// checks, m_terms excepted, so it must not run until the constructor body has built them.
RegisterScreen::RegisterScreen(ui::ScreenContext& context, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_frame(
          *this, context, "auth.register.title", "auth.register.intro", [this] { render(); },
          [this](std::exception_ptr error) { showError(std::move(error)); }) {
    m_frame.column().addWidget(buildForm());
    m_frame.addDivider();
    m_frame.addGoogle([this] { m_fieldErrors.clear(); });
    // The gap is kept in a field so that render() can hide it together with the note below it;
    // otherwise an empty space would stay on the page.
    m_unavailableGap = m_frame.addGap(ui::AppSpacing::xl);
    m_frame.addUnavailable();
    m_frame.addGap(ui::AppSpacing::lg);
    m_signIn = addAuthSwitchRow(m_frame.column(), "auth.register.have_account",
                                "auth.register.sign_in", m_frame.content());
    connect(m_signIn, &QAbstractButton::clicked, this, [this] { goBack(); });
    m_frame.place([this] { goBack(); });
    // Comes after all widgets are built, since the callback registered here calls setLinks() and
    // render().
    followSettings();
    // If following the settings has already delivered a value, the checkbox exists and is left
    // alone. Otherwise it is created here without links, so that the form has a checkbox to accept
    // before any configuration arrives.
    if (!m_linksKnown)
        setLinks(std::nullopt, std::nullopt);
    render();
}

QWidget* RegisterScreen::buildForm() {
    // Fields validate only on submit.
    m_form = new QWidget(m_frame.content());
    QVBoxLayout* form = authColumn(m_form);
    ui::TextFieldOptions name;
    name.prefixIcon = ui::MaterialIcon{QStringLiteral("person")};
    name.autofillHints = {QStringLiteral("name")};
    name.validator = l10n::Validators::field(core::Validators::name);
    // m_email is not created yet at this point. The lambda captures this and reads the field when
    // Enter is pressed, by which time it is set.
    name.onSubmitted = [this](const QString&) { m_email->edit()->setFocus(); };
    name.onChanged = [this](const QString&) { clearFieldError(QStringLiteral("name")); };
    m_name = new ui::AppTextField(std::move(name), nullptr, m_form);
    // The label is set only in this handler, so it follows a change of language without rebuilding
    // the form.
    ui::onLanguageChange(m_name, [this] { m_name->setLabel(Tr::tr(u"auth.register.name")); });
    form->addWidget(m_name);
    form->addWidget(ui::verticalGap(ui::AppSpacing::lg, m_form));
    ui::TextFieldOptions email;
    email.onSubmitted = [this](const QString&) { m_password->edit()->setFocus(); };
    email.onChanged = [this](const QString&) { clearFieldError(QStringLiteral("email")); };
    m_email = makeEmailField(std::move(email), m_form);
    form->addWidget(m_email);
    form->addWidget(ui::verticalGap(ui::AppSpacing::lg, m_form));
    ui::TextFieldOptions password;
    password.caption = Tr::tr(u"auth.register.password_helper");
    password.autofillHints = {QStringLiteral("newPassword")};
    password.validator = l10n::Validators::field(core::Validators::password);
    password.onChanged = [this](const QString&) { clearFieldError(QStringLiteral("password")); };
    m_password = new PasswordField(std::move(password), m_form);
    ui::onLanguageChange(m_password, [this] {
        m_password->field()->setLabel(Tr::tr(u"auth.field.password"));
        m_password->field()->setCaption(Tr::tr(u"auth.register.password_helper"));
    });
    form->addWidget(m_password);
    form->addWidget(ui::verticalGap(ui::AppSpacing::md, m_form));
    // Holds the checkbox's place between the password and the button. setLinks() replaces the
    // checkbox later, and adding it to the form layout directly would put it at the end.
    m_termsSlot = new QVBoxLayout;
    m_termsSlot->setContentsMargins(0, 0, 0, 0);
    form->addLayout(m_termsSlot);
    form->addWidget(ui::verticalGap(ui::AppSpacing::lg, m_form));
    m_submit = addAuthSubmit(
        *form, u"auth.register.submit", [this] { submit(); }, m_form);
    return m_form;
}

void RegisterScreen::followSettings() {
    // E-mail registration counts as on until a configuration says otherwise.
    state::follow(m_lifetime, m_context.container, providers::appConfigProvider,
                  [this](const state::AsyncValue<std::optional<models::AppConfigData>>& v) {
                      const auto* config = v.valueOrNull();
                      // Two layers can be empty: the provider may have no value, which gives a
                      // null pointer, or it may hold an empty optional. Both count as an unknown
                      // configuration.
                      const bool known = config && *config;
                      // With no configuration this is true; with one it equals the emailLogin
                      // switch. A configuration that turns e-mail off therefore hides the form on
                      // the next render().
                      m_emailOn = !known || (*config)->features.emailLogin;
                      setLinks(known ? (*config)->links.terms : std::nullopt,
                               known ? (*config)->links.privacy : std::nullopt);
                      render();
                  });
    m_frame.followGoogleStatus(m_lifetime);
}

RegisterScreen::~RegisterScreen() = default;

// Replaces the terms checkbox when its links change. The acceptance lives in m_termsAccepted and
// not in the widget, so the render() that follows puts the tick back on the new one.
void RegisterScreen::setLinks(std::optional<QString> terms, std::optional<QString> privacy) {
    // Settings updates that leave both links as they were keep the existing checkbox. m_linksKnown
    // is needed because two absent links equal the initial values, and without it the first call
    // would return before creating anything.
    if (m_linksKnown && terms == m_termsLink && privacy == m_privacyLink)
        return;
    m_linksKnown = true;
    m_termsLink = std::move(terms);
    m_privacyLink = std::move(privacy);
    // Deleting a widget also takes it out of its layout, so the slot holds one checkbox at a time.
    // On the first call the pointer is null and the delete does nothing.
    delete m_terms;
    m_terms = new TermsCheckbox(
        m_termsLink, m_privacyLink,
        [this](bool accepted) {
            m_termsAccepted = accepted;
            render();
        },
        [this](const QString& link) { openLink(link); }, m_form);
    m_termsSlot->addWidget(m_terms);
}

// Sends validation messages to the fields and other errors to the banner. A validation answer
// naming email and an unknown field does both: email shows its message and the banner shows the
// error. If it names only email, the banner is cleared.
void RegisterScreen::showError(std::exception_ptr error) {
    const auto api = ui::apiErrorOf(error);
    if (api && api->code() == core::ApiErrorCode::validationFailed &&
        !api->fieldErrors().isEmpty()) {
        QHash<QString, QStringList> errors;
        // Copied into a separate hash because the confirmation entry is taken out below, while the
        // check for unknown fields still walks the full answer.
        for (const auto& [field, messages] : api->fieldErrors())
            errors.insert(field, messages);
        // No confirmation field here: its messages are the password's.
        if (const auto confirmation = errors.take(QStringLiteral("password_confirmation"));
            !confirmation.isEmpty() && errors.value(QStringLiteral("password")).isEmpty())
            errors.insert(QStringLiteral("password"), confirmation);
        bool onlyKnown = true;
        for (const auto& [field, messages] : api->fieldErrors())
            onlyKnown = onlyKnown && registerFormKnows(field);
        m_fieldErrors = std::move(errors);
        m_frame.setError(onlyKnown ? nullptr : std::move(error));
    } else {
        m_frame.setError(std::move(error));
    }
    render();
}

// Called on each edit of a field, so that a service message disappears once its value changes. It
// repaints only if a message was really stored, which keeps ordinary typing from running render().
void RegisterScreen::clearFieldError(const QString& name) {
    if (m_fieldErrors.remove(name))
        render();
}

// Sets the page from the current state and changes none of that state itself, so it can be called
// repeatedly. Code that changes a field used here has to call it for the change to appear.
void RegisterScreen::render() {
    m_frame.showBanner(m_frame.error());

    const bool googleShown = m_frame.googleShown();
    m_frame.subtitle()->setText(
        ui::LiveText(m_emailOn ? "auth.register.intro" : "auth.register.google_only"));
    m_form->setVisible(m_emailOn);
    // The divider separates two ways to sign up, so it needs both of them on the page.
    m_frame.divider()->setVisible(m_emailOn && googleShown);
    m_frame.google()->setVisible(googleShown);
    // Looks at m_submitting alone, unlike the fields below, which use busy() and are therefore
    // also disabled while Google is working.
    m_frame.google()->setSectionEnabled(!m_submitting);
    // Said only once the Google status is known, so that it does not flash while loading.
    const bool unavailable = !m_emailOn && !googleShown && m_frame.googleStatus();
    m_frame.unavailable()->setVisible(unavailable);
    m_unavailableGap->setVisible(unavailable);

    const auto firstOf = [this](const char16_t* field) {
        // A field without an entry yields an empty list, and value(0) on that yields a null
        // string, so a removed message also leaves the widget. Of several messages only the first
        // is shown.
        return m_fieldErrors.value(QString::fromUtf16(field)).value(0);
    };
    m_name->setFieldError(firstOf(u"name"));
    m_email->setFieldError(firstOf(u"email"));
    m_password->field()->setFieldError(firstOf(u"password"));
    m_name->setEnabled(!busy());
    m_email->setEnabled(!busy());
    m_password->setFieldEnabled(!busy());
    if (m_terms) {
        m_terms->setValue(m_termsAccepted);
        m_terms->setRowEnabled(!busy());
    }
    m_submit->setBusy(m_submitting);
    // Needs accepted terms, no work under way and no cooldown. submit() is public and tests the
    // same three conditions itself.
    m_submit->setEnabled(m_termsAccepted && !busy() && !m_frame.coolingDown());
    m_signIn->setEnabled(!busy());
}

void RegisterScreen::submit() {
    if (busy() || !m_termsAccepted || m_frame.coolingDown())
        return;
    if (QWidget* focused = focusWidget())
        focused->clearFocus();
    // Old service messages leave the fields before the local validators run.
    m_fieldErrors.clear();
    render();
    // Every field shows its message, not only the first failing one.
    const bool nameOk = m_name->validate();
    const bool emailOk = m_email->validate();
    const bool passwordOk = m_password->field()->validate();
    if (!nameOk || !emailOk || !passwordOk)
        return;
    // Set only after validation has passed, so a local mistake leaves the form enabled for
    // correction.
    m_submitting = true;
    m_frame.setError(nullptr);
    render();
    // No confirmation field: the password, exactly as typed, confirms itself.
    const QString password = m_password->edit()->text();
    // Name and e-mail lose surrounding spaces, so " Ann " is sent as "Ann". Spaces in the password
    // are part of it and stay.
    models::RegisterRequest request{m_name->edit()->text().trimmed(),
                                    m_email->edit()->text().trimmed(), password, password};
    auto auth = m_context.container.notifierHandle(providers::authProvider);
    // This class has no code that sets m_submitting back to false; the flag is handed to the frame
    // along with the request.
    m_frame.track(m_lifetime, auth->registerAccount(std::move(request)), m_submitting);
}

void RegisterScreen::openLink(const QString& link) {
    const auto failed = [this] {
        ui::SnackBarHost::of(this)->show(Tr::tr(u"auth.register.link_failed"));
    };
    // Strict parsing reports a malformed link as invalid, where Qt's default tolerant mode would
    // try to correct it.
    const QUrl uri(link, QUrl::StrictMode);
    if (link.isEmpty() || !uri.isValid()) {
        failed();
        return;
    }
    // Only the opener hands addresses to the system; it refuses all but http, https, mailto.
    const auto opener = m_context.container.read(ui::externalUrlOpenerProvider);
    // The opener answers later, so the lambda is copied into the callback. A refused or failed
    // opening gives the same message as a malformed link.
    m_lifetime.track(opener(uri), [failed](bool opened) {
        if (!opened)
            failed();
    });
}

void RegisterScreen::goBack() {
    // Both the frame's back action and the sign-in row end here, so a request under way blocks
    // leaving by either. Without a page to return to, nothing happens.
    if (busy())
        return;
    if (const auto back = ui::nearestPageBack(this); back && back->canGoBack())
        back->goBack();
}

} // namespace orva::features::auth
