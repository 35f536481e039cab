/*
 * Runs three account forms through one cycle: an opener creates the form and awaits its modal
 * route, the form checks its input, locks itself and starts a call on the auth notifier, and
 * finish takes the outcome. A null exception pointer stands for success and closes the form with
 * true; a real one unlocks the form and sends the message to a field or to the banner. A flag in
 * each form keeps a second call from starting while one runs. The answer travels through a close
 * callback that the openers install, into the route, and back out of the awaited result as a bool.
 */
#include "features/profile/account_sheets.h"

#include "core/network/api_exception.h"
#include "core/validation/validators.h"
#include "l10n/error_text.h"
#include "l10n/tr.h"
#include "l10n/validators.h"
#include "models/user.h"
#include "providers/auth_notifier.h"
#include "state/provider_container.h"
#include "ui/kit/dialogs.h"
#include "ui/kit/form_parts.h"
#include "ui/kit/kit_button.h"
#include "ui/kit/kit_check_box.h"
#include "ui/kit/kit_icon_button.h"
#include "ui/kit/kit_text.h"
#include "ui/kit/section_header.h"
#include "ui/text/icon_paint.h"
#include "ui/theme/app_radius.h"
#include "ui/theme/app_spacing.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/widgets/live_change.h"
#include "ui/widgets/modal_route.h"
#include "ui/widgets/modal_sheet.h"
#include "ui/widgets/theme_lookup.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace orva::features::profile {

using l10n::Tr;

namespace {

// The service's first message for `field`, or empty.
QString serviceFieldError(const std::exception_ptr& error, const QString& field) {
    // An exception_ptr can't be looked into directly, so it is rethrown here and caught by type.
    // The pointer must not be null; each finish handles its null case before it gets here.
    try {
        std::rethrow_exception(error);
    } catch (const core::ApiException& e) {
        // A field listed with no messages is passed over and the search goes on, so the result is
        // empty in that case too, unless a later entry has text.
        for (const auto& [name, messages] : e.fieldErrors())
            if (name == field && !messages.isEmpty())
                return messages.first();
    } catch (...) {
    }
    // Reached for an error of another type as well as for an ApiException that says nothing about
    // the field; callers can't tell the two apart from the empty string.
    return {};
}

// A click on a check box's label toggles the box, as on the box itself.
class LabelClicks : public QObject {
public:
    // The label becomes the parent of this filter and so deletes it; the caller keeps no pointer.
    // The box is only borrowed and has to live as long as the label can receive clicks.
    LabelClicks(QWidget* label, QAbstractButton* box)
        : QObject(label)
        , m_box(box) {
        label->installEventFilter(this);
        label->setCursor(Qt::PointingHandCursor);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        // While the box is disabled, as during a running deletion, the release is not consumed and
        // passes on to the label.
        if (event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && m_box->isEnabled()) {
            // Going through click() rather than setChecked() makes the box emit its usual signals,
            // so the toggled handler that refreshes the dialog runs here too.
            m_box->click();
            return true;
        }
        return false;
    }

private:
    QAbstractButton* m_box;
};

// Tells an ApiException from other errors by rethrowing it, with the same need for a non-null
// pointer as serviceFieldError.
bool isApiFailure(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const core::ApiException&) {
        return true;
    } catch (...) {
    }
    return false;
}

} // namespace

// --- the frame ----------------------------------------------------------------------------

AccountSheetFrame::AccountSheetFrame(ui::LiveText title, ui::LiveText subtitle, QWidget* parent)
    : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(ui::AppSpacing::xl, ui::AppSpacing::sm, ui::AppSpacing::xl,
                               ui::AppSpacing::xl);
    column->setSpacing(0);
    auto* heading = new ui::KitText(
        std::move(title), [](const ui::AppTheme& t) { return t.text.titleLarge.withWeight(800); },
        this);
    heading->setRole(ui::TextRole::header);
    column->addWidget(heading);
    column->addSpacing(ui::AppSpacing::xs);
    column->addWidget(new ui::KitText(
        std::move(subtitle),
        [](const ui::AppTheme& t) {
            auto sub = t.text.bodySmall.withColor(t.tokens->textTertiary);
            sub.lineHeight = 1.5;
            return sub;
        },
        this));
    column->addSpacing(ui::AppSpacing::lg);
    // Left empty here: the derived constructors fill this inner layout through addInput, which
    // keeps their fields between the subtitle and the banner although the banner is added first.
    m_inputs = new QVBoxLayout;
    m_inputs->setSpacing(ui::AppSpacing::md);
    column->addLayout(m_inputs);
    column->addSpacing(ui::AppSpacing::md);
    // Starts hidden and without text; setFormError shows it once there is a message.
    m_banner = new ui::FormErrorBanner(QString(), this);
    m_banner->hide();
    column->addWidget(m_banner);
    column->addSpacing(ui::AppSpacing::md);
    // submit is pure virtual in this class. The lambda calls it only on a click, when the derived
    // sheet is fully built, and must not be run from this constructor.
    m_save = new ui::PrimaryButton(ui::LiveText("common.save"), [this] { submit(); });
    m_save->setParent(this);
    m_save->setObjectName(QStringLiteral("sheet-save"));
    column->addWidget(m_save);
}

void AccountSheetFrame::addInput(QWidget* input) {
    m_inputs->addWidget(input);
}

// The text decides the visibility: an empty error clears the banner and hides it, so callers need
// no separate reset.
void AccountSheetFrame::setFormError(const QString& error) {
    m_banner->setMessage(error);
    m_banner->setVisible(!error.isEmpty());
}

void AccountSheetFrame::setBusy(bool busy) {
    m_save->setBusy(busy);
}

void AccountSheetFrame::close(bool saved) {
    // The callback is moved out of the member before it runs, so a second close finds null and
    // does nothing. That holds even if the callback leads back into this method.
    if (auto onClose = std::exchange(m_onClose, nullptr))
        onClose(saved);
}

// --- the name sheet -----------------------------------------------------------------------

EditNameSheet::EditNameSheet(state::ProviderContainer& container, const QString& name,
                             QWidget* parent)
    : AccountSheetFrame(ui::LiveText("profile.name.edit"), ui::LiveText("profile.name.hint"),
                        parent)
    , m_container(container)
    , m_current(name) {
    ui::TextFieldOptions options;
    options.label = Tr::tr(u"profile.name");
    options.prefixIcon = ui::MaterialIcon{QStringLiteral("person_outline")};
    options.validator = l10n::Validators::field(core::Validators::name);
    options.autofillHints = {QStringLiteral("name")};
    options.autofocus = true;
    options.onSubmitted = [this](const QString&) { submit(); };
    m_field = new ui::AppTextField(std::move(options), nullptr, this);
    m_field->setObjectName(QStringLiteral("name-field"));
    // The label was passed as already translated text, so it has to be looked up again when the
    // language changes.
    ui::onLanguageChange(m_field, [field = m_field] { field->setLabel(Tr::tr(u"profile.name")); });
    m_field->edit()->setText(name);
    // textEdited fires for the user's typing but not for setText, so filling in a name from code
    // leaves a shown error in place.
    connect(m_field->edit(), &QLineEdit::textEdited, this,
            [this] { m_field->setFieldError(QString()); });
    addInput(m_field);
}

void EditNameSheet::submit() {
    // Enter in the field and the save button both end up here, so the flag has to be tested here
    // and not only through the button's busy state.
    if (m_saving || !m_field->validate())
        return;
    const QString name = m_field->edit()->text().trimmed();
    // Both sides are compared without outer spaces: a stored "abc" and a typed " abc " count as
    // equal, so the sheet closes with false and no request is sent.
    if (name == m_current.trimmed()) {
        close(false);
        return;
    }
    // The form is locked and old messages are cleared before the call starts, so an outcome that
    // arrives finds the sheet in its saving state.
    m_saving = true;
    m_field->setFieldError(QString());
    setFormError(QString());
    m_field->setEnabled(false);
    setBusy(true);
    models::UpdateMeRequest change;
    change.name = name;
    auto auth = m_container.notifierHandle(providers::authProvider);
    // Both outcomes meet in finish, success as a null pointer and failure as the exception.
    m_lifetime.track(
        auth->updateProfile(std::move(change)), [this] { finish(nullptr); },
        [this](std::exception_ptr error) { finish(std::move(error)); });
}

void EditNameSheet::finish(std::exception_ptr error) {
    if (!error) {
        // m_saving stays true and the field stays disabled after a success, so nothing can be
        // submitted again while the sheet goes away.
        close(true);
        return;
    }
    m_saving = false;
    m_field->setEnabled(true);
    setBusy(false);
    const QString nameError = serviceFieldError(error, QStringLiteral("name"));
    // An empty message clears the field. The banner gets the general text only when the service
    // said nothing about the name, so one failure is not reported in two places.
    m_field->setFieldError(nameError);
    setFormError(nameError.isEmpty() ? l10n::errorText(error) : QString());
}

// --- the password sheet -------------------------------------------------------------------

PasswordSheet::PasswordSheet(state::ProviderContainer& container, bool hasPassword, QWidget* parent)
    : AccountSheetFrame(
          ui::LiveText(hasPassword ? "profile.password.change" : "profile.password.set"),
          ui::LiveText(hasPassword ? "profile.password.change_hint" : "profile.password.set_hint"),
          parent)
    , m_container(container)
    , m_hasPassword(hasPassword) {
    // Shared setup of the password inputs: it adds the obscured, left-to-right look to the options
    // the caller prepared, and appends the field to the form. The order of the calls is therefore
    // the order on screen.
    const auto makeField = [this](const char16_t* label, const char* icon, const char* key,
                                  ui::TextFieldOptions options, QWidget* suffix) {
        options.label = Tr::tr(label);
        options.prefixIcon = ui::MaterialIcon{QString::fromLatin1(icon)};
        options.obscure = true;
        options.ltr = true;
        auto* field = new ui::AppTextField(std::move(options), suffix, this);
        field->setObjectName(QString::fromLatin1(key));
        ui::onLanguageChange(field, [field, label] { field->setLabel(Tr::tr(label)); });
        connect(field->edit(), &QLineEdit::textEdited, field,
                [field] { field->setFieldError(QString()); });
        addInput(field);
        return field;
    };
    // For a first password there is nothing to confirm, so m_current stays null, and the loops
    // over the fields have to skip it.
    if (hasPassword) {
        ui::TextFieldOptions current;
        current.validator = l10n::Validators::field(core::Validators::required);
        current.autofillHints = {QStringLiteral("password")};
        current.autofocus = true;
        // m_new doesn't exist yet at this point. The handler reads the member when Enter is
        // pressed, long after the constructor has set it.
        current.onSubmitted = [this](const QString&) { m_new->edit()->setFocus(); };
        m_current = makeField(u"profile.password.current", "lock_outline", "password-current",
                              std::move(current), nullptr);
    }
    // Sits inside the new-password field as its suffix, but one click switches the echo mode of
    // every password field in the sheet.
    m_toggle = new ui::IconButton(
        ui::MaterialIcon{QStringLiteral("visibility"), ui::IconStyle::outlined}, 20, nullptr);
    connect(m_toggle, &QAbstractButton::clicked, this, [this] {
        m_visible = !m_visible;
        applyVisibility();
    });
    ui::TextFieldOptions fresh;
    fresh.caption = Tr::tr(u"profile.password.helper");
    fresh.validator = l10n::Validators::field(core::Validators::password);
    fresh.autofillHints = {QStringLiteral("newPassword")};
    // Focus starts in the topmost field: the current password when there is one, otherwise this
    // one.
    fresh.autofocus = !hasPassword;
    fresh.onSubmitted = [this](const QString&) { m_confirm->edit()->setFocus(); };
    m_new = makeField(u"profile.password.new", "lock_reset", "password-new", std::move(fresh),
                      m_toggle);
    ui::onLanguageChange(
        m_new, [field = m_new] { field->setCaption(Tr::tr(u"profile.password.helper")); });
    ui::TextFieldOptions confirmation;
    // The validator gets a function instead of a string, so the confirmation is compared with what
    // the new-password field holds at the moment of validation.
    confirmation.validator = l10n::Validators::field(
        core::Validators::matches([this] { return m_new->edit()->text(); }));
    confirmation.autofillHints = {QStringLiteral("newPassword")};
    confirmation.onSubmitted = [this](const QString&) { submit(); };
    m_confirm = makeField(u"profile.password.confirm", "lock_outline", "password-confirm",
                          std::move(confirmation), nullptr);
    // Hooked up last because applyVisibility works on the toggle, m_new and m_confirm, and the
    // pointers have no value before the code above sets them.
    ui::onLanguageChange(this, [this] { applyVisibility(); });
}

QAbstractButton* PasswordSheet::visibilityToggle() const {
    return m_toggle;
}

// Brings echo mode, icon and label in line with m_visible. Icon and label name what the next click
// does: with the text visible they offer to hide it.
void PasswordSheet::applyVisibility() {
    for (auto* field : {m_current, m_new, m_confirm})
        if (field)
            field->edit()->setEchoMode(m_visible ? QLineEdit::Normal : QLineEdit::Password);
    m_toggle->setIcon(ui::MaterialIcon{m_visible ? QStringLiteral("visibility_off")
                                                 : QStringLiteral("visibility"),
                                       ui::IconStyle::outlined});
    m_toggle->setLabel(ui::LiveText(m_visible ? "profile.password.hide" : "profile.password.show"));
}

void PasswordSheet::submit() {
    if (m_saving)
        return;
    bool valid = true;
    // validate() stands on the left of && so that it runs for each field. The other way round, the
    // first invalid field would stop the rest from showing their errors.
    for (auto* field : {m_current, m_new, m_confirm})
        if (field)
            valid = field->validate() && valid;
    if (!valid)
        return;
    m_saving = true;
    // Only reached with valid input, so a failed check leaves the fields enabled for correction.
    for (auto* field : {m_current, m_new, m_confirm})
        if (field) {
            field->setFieldError(QString());
            field->setEnabled(false);
        }
    setFormError(QString());
    setBusy(true);
    auto auth = m_container.notifierHandle(providers::authProvider);
    // Passwords are sent exactly as typed, without the trimming the name gets, since spaces can be
    // part of them. A first password sends nullopt for the current one.
    m_lifetime.track(
        auth->changePassword(m_current ? std::optional(m_current->edit()->text()) : std::nullopt,
                             m_new->edit()->text(), m_confirm->edit()->text()),
        [this] { finish(nullptr); },
        [this](std::exception_ptr error) { finish(std::move(error)); });
}

void PasswordSheet::finish(std::exception_ptr error) {
    if (!error) {
        close(true);
        return;
    }
    m_saving = false;
    setBusy(false);
    bool anyField = false;
    // Pairs each input with the key the service uses for it in its field errors. The keys must
    // match the service's spelling, or a message would miss its input.
    const std::pair<ui::AppTextField*, const char*> fields[] = {
        {m_current, "current_password"}, {m_new, "password"}, {m_confirm, "password_confirmation"}};
    // Runs over every pair even after a match, because each field has to be enabled again and have
    // its old message replaced, if only by an empty one.
    for (const auto& [field, wire] : fields) {
        const QString message = serviceFieldError(error, QString::fromLatin1(wire));
        if (field) {
            field->setEnabled(true);
            field->setFieldError(message);
        }
        anyField = anyField || !message.isEmpty();
    }
    // Any field message keeps the banner empty and hidden; an error without one, such as an
    // exception of another type, is explained in the banner.
    setFormError(anyField && isApiFailure(error) ? QString() : l10n::errorText(error));
}

// --- the deletion dialog ------------------------------------------------------------------

DeleteAccountDialog::DeleteAccountDialog(state::ProviderContainer& container, bool hasPassword,
                                         QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_hasPassword(hasPassword) {
    auto* column = new QVBoxLayout(this);
    // The disc is painted in the gap above the title.
    column->setContentsMargins(ui::AppSpacing::xl, ui::AppSpacing::xxl + 68 + ui::AppSpacing::lg,
                               ui::AppSpacing::xl, ui::AppSpacing::xl);
    column->setSpacing(0);
    auto* title = new ui::KitText(
        ui::LiveText("profile.delete.title"),
        [](const ui::AppTheme& t) { return t.text.titleLarge.withWeight(700); }, this);
    title->setRole(ui::TextRole::header);
    title->setAlignment(Qt::AlignHCenter);
    column->addWidget(title);
    column->addSpacing(ui::AppSpacing::sm);
    auto* message = new ui::KitText(
        ui::LiveText("profile.delete.message"),
        [](const ui::AppTheme& t) {
            auto body = t.text.bodyMedium;
            body.lineHeight = 1.55;
            return body;
        },
        this);
    message->setAlignment(Qt::AlignHCenter);
    column->addWidget(message);
    column->addSpacing(ui::AppSpacing::lg);

    // Exactly one of the two confirmations is built and the other pointer stays null. ready relies
    // on m_hasPassword to pick the one that exists.
    if (hasPassword)
        addPasswordField(column);
    else
        addUnderstoodBox(column);
    column->addSpacing(ui::AppSpacing::md);
    m_banner = new ui::FormErrorBanner(QString(), this);
    m_banner->hide();
    column->addWidget(m_banner);
    column->addSpacing(ui::AppSpacing::md);

    addButtons(column);
    // refresh uses both buttons without a null check, so it may be connected only after
    // addButtons.
    ui::onLanguageChange(this, [this] { refresh(); });
}

// With a password: the field that confirms the deletion; Enter confirms.
void DeleteAccountDialog::addPasswordField(QVBoxLayout* column) {
    ui::TextFieldOptions options;
    options.label = Tr::tr(u"profile.delete.password");
    options.prefixIcon = ui::MaterialIcon{QStringLiteral("lock_outline")};
    options.obscure = true;
    options.ltr = true;
    options.autofillHints = {QStringLiteral("password")};
    options.autofocus = true;
    options.onSubmitted = [this](const QString&) { confirm(); };
    m_password = new ui::AppTextField(std::move(options), nullptr, this);
    m_password->setObjectName(QStringLiteral("delete-password"));
    ui::onLanguageChange(
        m_password, [field = m_password] { field->setLabel(Tr::tr(u"profile.delete.password")); });
    // textChanged also covers changes made by code, so the confirm button follows the field's
    // content whatever its source.
    connect(m_password->edit(), &QLineEdit::textChanged, this, [this] {
        m_password->setFieldError(QString());
        refresh();
    });
    column->addWidget(m_password);
}

// Without a password: the "I understand" box, its label clickable too.
void DeleteAccountDialog::addUnderstoodBox(QVBoxLayout* column) {
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    m_understood = new ui::KitCheckBox(this);
    m_understood->setObjectName(QStringLiteral("delete-understood"));
    m_understood->setLabel(ui::LiveText("profile.delete.checkbox"));
    connect(m_understood, &QAbstractButton::toggled, this, [this] { refresh(); });
    auto* label = new ui::KitText(
        ui::LiveText("profile.delete.checkbox"),
        [](const ui::AppTheme& t) { return t.text.bodyMedium.withColor(t.scheme.onSurface); },
        this);
    label->setRole(ui::TextRole::hidden); // the box carries the name
    // Not stored anywhere: the label owns the filter and deletes it.
    new LabelClicks(label, m_understood);
    row->addWidget(m_understood, 0, Qt::AlignVCenter);
    row->addWidget(label, 1, Qt::AlignVCenter);
    column->addLayout(row);
}

// Cancel and the red confirm button; arrangeButtons stacks them when they do not fit.
void DeleteAccountDialog::addButtons(QVBoxLayout* column) {
    // A plain QBoxLayout because its direction is changed later, depending on the width.
    auto* buttons = new QBoxLayout(QBoxLayout::LeftToRight);
    buttons->setSpacing(ui::AppSpacing::md);
    m_buttons = buttons;
    // Captured by value in both look functions below, as they are kept by the buttons and called
    // after this method has returned.
    const auto label = [](const ui::AppTheme& t) {
        return t.text.labelLarge.withSize(15).withWeight(700);
    };
    m_cancel = new ui::KitButton(ui::ButtonKind::outlined, this);
    m_cancel->setLook([label](const ui::AppTheme& t) {
        auto look = ui::buttonLookOf(ui::ButtonKind::outlined, t);
        look.foreground = t.scheme.onSurfaceVariant;
        look.border = ui::BorderSide{t.colors.line, 1};
        look.minimumSize = QSizeF(0, 50);
        look.radius = ui::AppRadius::md;
        look.text = label(t);
        return look;
    });
    m_cancel->setLabel(ui::LiveText("common.cancel"));
    m_cancel->setObjectName(QStringLiteral("delete-cancel"));
    // Answers false through the same one-shot exchange as finish, so whichever comes first decides
    // the answer.
    connect(m_cancel, &QAbstractButton::clicked, this, [this] {
        if (auto onClose = std::exchange(m_onClose, nullptr))
            onClose(false);
    });
    m_confirm = new ui::KitButton(ui::ButtonKind::filled, this);
    m_confirm->setLook([label](const ui::AppTheme& t) {
        auto look = ui::buttonLookOf(ui::ButtonKind::filled, t);
        look.background = ui::dangerRed();
        look.foreground = t.tokens->onBrand;
        look.minimumSize = QSizeF(0, 50);
        look.radius = ui::AppRadius::md;
        look.text = label(t);
        return look;
    });
    m_confirm->setLabel(ui::LiveText("profile.delete.confirm"));
    m_confirm->setObjectName(QStringLiteral("delete-confirm"));
    connect(m_confirm, &QAbstractButton::clicked, this, [this] { confirm(); });
    m_cancel->setMinimumHeight(50);
    m_confirm->setMinimumHeight(50);
    // Equal stretch gives both buttons the same width side by side, which the half-width test in
    // arrangeButtons counts on.
    buttons->addWidget(m_cancel, 1);
    buttons->addWidget(m_confirm, 1);
    column->addLayout(buttons);
}

// A single typed character is enough here; whether the password is right is left to the service.
bool DeleteAccountDialog::ready() const {
    return m_hasPassword ? !m_password->edit()->text().isEmpty() : m_understood->isChecked();
}

// Derives the enabled, busy and action state of the controls from m_deleting and ready(), so it
// has to run after either of them changes.
void DeleteAccountDialog::refresh() {
    if (m_password)
        m_password->setEnabled(!m_deleting);
    if (m_understood)
        m_understood->setEnabled(!m_deleting);
    m_cancel->setEnabled(!m_deleting);
    m_confirm->setBusy(m_deleting);
    m_confirm->setHasAction(ready());
    m_confirm->setAccessibleDescription(m_deleting ? Tr::tr(u"common.loading") : QString());
}

void DeleteAccountDialog::confirm() {
    // Enter in the password field gets here without passing the confirm button, so its condition
    // is tested again.
    if (m_deleting || !ready())
        return;
    // Set before refresh, which reads it to lock the inputs and show the busy state.
    m_deleting = true;
    if (m_password)
        m_password->setFieldError(QString());
    m_banner->setMessage(QString());
    m_banner->hide();
    refresh();
    auto auth = m_container.notifierHandle(providers::authProvider);
    // The password is passed on only in the password variant; with the check box the service gets
    // nullopt.
    m_lifetime.track(
        auth->deleteAccount(m_hasPassword ? std::optional(m_password->edit()->text())
                                          : std::nullopt),
        [this] { finish(nullptr); },
        [this](std::exception_ptr error) { finish(std::move(error)); });
}

void DeleteAccountDialog::finish(std::exception_ptr error) {
    if (!error) {
        // m_deleting is left true, so the controls stay locked while the dialog closes.
        if (auto onClose = std::exchange(m_onClose, nullptr))
            onClose(true);
        return;
    }
    m_deleting = false;
    // Without a password field there is no place for a message about it, so the lookup is skipped
    // and the error falls through to the banner.
    const QString passwordError =
        m_hasPassword ? serviceFieldError(error, QStringLiteral("password")) : QString();
    if (m_password)
        m_password->setFieldError(passwordError);
    // confirm has already hidden the banner, so with a password error nothing more needs doing and
    // only the field speaks.
    if (passwordError.isEmpty()) {
        m_banner->setMessage(l10n::errorText(error));
        m_banner->show();
    }
    refresh();
}

// Changes only the layout's direction, which is why it can be const and be called from
// heightForWidth. For a width of 400, half is (400 - 40 - 12) / 2 = 174, so one label that needs
// 175 is enough to stack the buttons.
void DeleteAccountDialog::arrangeButtons(int width) const {
    // Side by side while both labels fit, else stacked with the confirm button on top.
    const int half = (width - 40 - 12) / 2;
    const bool fits = m_confirm->sizeHint().width() <= half && m_cancel->sizeHint().width() <= half;
    // Cancel was added first, so BottomToTop puts it at the bottom and confirm above it.
    m_buttons->setDirection(fits ? QBoxLayout::LeftToRight : QBoxLayout::BottomToTop);
}

void DeleteAccountDialog::resizeEvent(QResizeEvent* event) {
    arrangeButtons(width());
    QWidget::resizeEvent(event);
}

// Stacked buttons make the dialog taller, so the direction for the asked width must be set before
// the layout is measured. resizeEvent sets it again for the width the dialog really gets.
int DeleteAccountDialog::heightForWidth(int width) const {
    arrangeButtons(width);
    return layout()->totalHeightForWidth(width);
}

// Draws the dialog's own rounded background first, then the tinted disc and the icon on top of it.
void DeleteAccountDialog::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const auto& theme = ui::themeOf(this);
    p.setPen(Qt::NoPen);
    p.setBrush(theme.controls.dialog.background);
    p.drawRoundedRect(QRectF(rect()), ui::AppRadius::accountDialog, ui::AppRadius::accountDialog);
    // Centred on the width: at 400 the disc runs from x 166 to 234 and from y 24 to 92. The top
    // margin of the layout keeps this space free, so the two have to change together.
    const QRectF disc(width() / 2.0 - 34, 24, 68, 68);
    QColor wash = ui::dangerRed();
    wash.setAlphaF(0.12);
    p.setBrush(wash);
    p.drawEllipse(disc);
    // Taking 18 off each side of the 68 wide disc leaves a 32 by 32 box, the same as the icon size
    // passed.
    ui::paintMaterialIcon(p, disc.adjusted(18, 18, -18, -18),
                          ui::MaterialIcon{QStringLiteral("delete_forever")}, ui::dangerRed(), 32);
}

// --- opening them -------------------------------------------------------------------------

namespace {

QCoro::Task<bool> openAccountSheet(QWidget* context, AccountSheetFrame* sheet) {
    // The sheet isn't in a route yet, so the route is looked up when the sheet closes; if none is
    // found, nothing happens.
    sheet->setOnClose([sheet](bool saved) {
        if (ui::ModalRoute* route = ui::routeOf(sheet))
            route->close(saved);
    });
    // Hands over the sheet that already exists instead of building one, so each call would return
    // the same widget.
    std::function<QWidget*()> build = [sheet]() -> QWidget* { return sheet; };
    const QVariant result = co_await ui::showAppSheet(context, build);
    // A route that ends without a value counts as no change.
    co_return result.isValid() && result.toBool();
}

} // namespace

QCoro::Task<bool> showEditNameSheet(QWidget* context, state::ProviderContainer& container,
                                    QString name) {
    // The sheet keeps a reference to the container, which must therefore outlive it.
    co_return co_await openAccountSheet(context, new EditNameSheet(container, name));
}

QCoro::Task<bool> showPasswordSheet(QWidget* context, state::ProviderContainer& container,
                                    bool hasPassword) {
    co_return co_await openAccountSheet(context, new PasswordSheet(container, hasPassword));
}

QCoro::Task<bool> showDeleteAccountDialog(QWidget* context, state::ProviderContainer& container,
                                          bool hasPassword) {
    auto* dialog = new DeleteAccountDialog(container, hasPassword);
    ui::ModalRouteOptions options;
    options.barrier = ui::themeOf(context).controls.dialog.barrier;
    // Leaves 20 on each side in a narrow window: a route 360 wide gives a width of 320 at x 20,
    // while one 1000 wide gives the full 400 at x 300. The height follows from the chosen width
    // and is capped at the route's height less 40.
    options.place = [](const QSize& route, QWidget& content) {
        const int width = std::min(400, route.width() - 40);
        const int height = std::min(content.heightForWidth(width), route.height() - 40);
        return QRect((route.width() - width) / 2, (route.height() - height) / 2, width, height);
    };
    // A transition that does nothing, so this function adds no movement or fading of its own.
    options.transition = [](QWidget&, qreal) {};
    ui::ModalRoute* route = ui::ModalRoute::open(context, dialog, std::move(options));
    // The route exists by now and can be captured directly, unlike in openAccountSheet, where it
    // has to be looked up.
    dialog->setOnClose([route](bool deleted) { route->close(deleted); });
    const QVariant result = co_await route->result();
    co_return result.isValid() && result.toBool();
}

} // namespace orva::features::profile
