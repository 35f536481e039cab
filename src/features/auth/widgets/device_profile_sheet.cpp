/*
 * Asks for a name, an optional phone number and a birth date, and signs in with them. submit()
 * checks the form, builds the request and starts the login; finish() receives both success and
 * failure, and sends a failure either to the fields or to the banner. The chosen date, the
 * messages and the busy flag are held in members, and refresh() copies them to the widgets, so
 * code that changes them must call it afterwards. showDeviceProfileSheet() puts the form in a
 * modal sheet and returns true once a sign-in has closed it.
 */
#include "features/auth/widgets/device_profile_sheet.h"

#include "core/network/api_exception.h"
#include "core/time/clock.h"
#include "l10n/tr.h"
#include "models/user.h"
#include "providers/auth_notifier.h"
#include "providers/core_providers.h"
#include "state/provider_container.h"
#include "ui/kit/auth_error_banner.h"
#include "ui/kit/date_picker.h"
#include "ui/kit/dialogs.h"
#include "ui/kit/focus_ring.h"
#include "ui/kit/form_parts.h"
#include "ui/kit/kit_text.h"
#include "ui/kit/section_header.h"
#include "ui/text/icon_paint.h"
#include "ui/theme/app_radius.h"
#include "ui/theme/app_spacing.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/widgets/focus_keys.h"
#include "ui/widgets/live_change.h"
#include "ui/widgets/modal_route.h"
#include "ui/widgets/modal_sheet.h"
#include "ui/widgets/tap_access.h"
#include "ui/widgets/theme_lookup.h"

#include <QDebug>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace orva::features::auth {

using l10n::Tr;

// The day is taken in local time, so 23:30 UTC already counts as the next day at UTC+1. For 10
// March 2024 and no earlier choice, the range is 1 January 1940 to 9 March 2024 and the picker
// opens at 1 January 2008. A date chosen before takes the place of that starting point.
BirthDateRange birthDateRange(const QDateTime& now, const std::optional<QDate>& chosen) {
    const QDate today = now.toLocalTime().date();
    // Yesterday by the calendar: midnight minus a day's seconds misses on a 23-hour day.
    return {QDate(1940, 1, 1), today.addDays(-1), chosen.value_or(QDate(today.year() - 16, 1, 1))};
}

ui::DatePickerOptions birthDatePickerOptions(const BirthDateRange& range) {
    return {.initial = range.initial,
            .first = range.first,
            .last = range.last,
            .helpText = ui::LiveText("auth.device_login.birth_date")};
}

// Wants at least two characters after trimming, counted as code points: "Al" passes, while "A "
// fails, and so does a single emoji although it takes two QChars. No value means the name is fine.
// The message is translated at the moment of the call, so a message already on show stays in the
// old language until the check runs again.
std::optional<QString> deviceNameError(const QString& name) {
    if (name.trimmed().toUcs4().size() > 1)
        return std::nullopt;
    return Tr::tr(u"auth.device_login.name_required");
}

namespace {

// Phone input: digits, "+" and spaces only.
QString phoneCharactersOnly(const QString& text) {
    // Only the ASCII digits are kept, not those of other scripts: "0550-12.34" becomes "05501234".
    QString kept;
    for (const QChar c : text)
        if ((c >= u'0' && c <= u'9') || c == u'+' || c == u' ')
            kept.append(c);
    return kept;
}

// The picker that the constructor puts in m_picker. It is not a coroutine itself; it builds the
// options and hands on the task of the kit's picker.
QCoro::Task<std::optional<QDate>> pickWithKitPicker(QWidget* parent, BirthDateRange range) {
    return ui::showAppDatePicker(parent, birthDatePickerOptions(range));
}

// The birth-date box: drawn as an input, one button node for screen readers.
class BirthDateBox : public QWidget {
public:
    BirthDateBox(std::function<void()> onTap, QWidget* parent)
        : QWidget(parent)
        , m_onTap(std::move(onTap)) {
        ui::makeTappable(this, {[this] {
                             // The local copy keeps the callable alive until the call returns,
                             // even if the call destroys this box.
                             if (const auto tap = m_onTap)
                                 tap();
                         }});
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        ui::onLanguageChange(
            this, [this] { setAccessibleName(Tr::tr(u"auth.device_login.birth_date")); });
    }
    // Its outline turns the error colour while a message shows under it.
    void setHasError(bool hasError) {
        if (hasError == m_hasError)
            return;
        m_hasError = hasError;
        update();
    }

protected:
    static constexpr int kIcon = 20;

    // The room of the cake icon is at the start edge.
    void placeText() {
        // addBirthDateBox() installs the layout after the box is constructed, so a direction
        // change could come before there is one; showEvent() sets the margins in that case.
        if (!layout())
            return;
        const int side = ui::AppSpacing::lg;
        // Room for the gap before the icon, the icon itself and the gap after it. Layout margins
        // are given as left and right, not start and end, so the sides are swapped by hand for
        // right-to-left.
        const int iconRoom = ui::AppSpacing::lg + kIcon + ui::AppSpacing::md;
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        layout()->setContentsMargins(rtl ? side : iconRoom, ui::AppSpacing::sm,
                                     rtl ? iconRoom : side, ui::AppSpacing::sm);
    }
    void showEvent(QShowEvent* event) override {
        placeText();
        QWidget::showEvent(event);
    }
    void changeEvent(QEvent* event) override {
        if (event->type() == QEvent::LayoutDirectionChange)
            placeText();
        QWidget::changeEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        // Acts on release, and only inside the box, so a press can be taken back by dragging off
        // before letting go.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
            m_onTap)
            m_onTap();
    }
    void keyPressEvent(QKeyEvent* event) override {
        if (ui::isPressKey(event) && m_onTap) {
            m_onTap();
            return;
        }
        // Keys that do not press the box go on to QWidget, which leaves them to the parent.
        QWidget::keyPressEvent(event);
    }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const auto& theme = ui::themeOf(this);
        const ui::BorderSide border = ui::inputBorder(theme, false, m_hasError);
        p.setPen(QPen(border.color, border.width));
        p.setBrush(theme.scheme.surface);
        // The pen is centred on the path, so half its width keeps the outline inside the widget: a
        // border of 2 is inset by 1. This follows the border returned above, whose width may
        // differ in the error state.
        const qreal inset = border.width / 2;
        p.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), ui::AppRadius::md,
                          ui::AppRadius::md);
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        // Has to agree with the room kept in placeText(): same edge, same gap and same size, or
        // the texts would run into the icon.
        const QRectF icon(rtl ? width() - ui::AppSpacing::lg - kIcon : ui::AppSpacing::lg,
                          (height() - kIcon) / 2.0, kIcon, kIcon);
        ui::paintMaterialIcon(p, icon, ui::MaterialIcon{QStringLiteral("cake")},
                              theme.scheme.onSurfaceVariant, kIcon);
        if (ui::hasKeyboardFocus(this))
            ui::paintFocusRing(p, QRectF(rect()), ui::AppRadius::md, theme.controls.focusRing);
    }

private:
    std::function<void()> m_onTap;
    bool m_hasError = false;
};

} // namespace

DeviceProfileSheet::DeviceProfileSheet(state::ProviderContainer& container, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_picker(pickWithKitPicker) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(ui::AppSpacing::all(ui::AppSpacing::xl));
    column->setSpacing(0);
    auto* title = new ui::KitText(
        ui::LiveText("auth.device_login.sheet_title"),
        [](const ui::AppTheme& t) { return t.text.titleLarge.withWeight(800); }, this);
    title->setRole(ui::TextRole::header);
    column->addWidget(title);
    column->addSpacing(ui::AppSpacing::xs);
    column->addWidget(new ui::KitText(
        ui::LiveText("auth.device_login.sheet_subtitle"),
        [](const ui::AppTheme& t) { return t.text.bodyMedium.withColor(t.tokens->textTertiary); },
        this));
    m_banner = new AuthErrorBanner(*container.read(providers::clockProvider), this);
    m_banner->setContentsMargins(0, ui::AppSpacing::lg, 0, 0);
    // Hidden until finish() gets a failure that carries no field messages.
    m_banner->hide();
    column->addWidget(m_banner);
    column->addSpacing(ui::AppSpacing::xl);

    addNameField(column);
    addPhoneField(column);
    addBirthDateBox(column);

    m_submit = new ui::PrimaryButton(Tr::tr(u"auth.device_login.submit"), [this] { submit(); });
    m_submit->setParent(this);
    column->addWidget(m_submit);
    // The name is checked again only if a message is already showing, so switching language does
    // not raise an error on an untouched form. A message held in m_fieldErrors came with the
    // failed sign-in and cannot be translated here.
    ui::onLanguageChange(this, [this] {
        m_submit->setLabel(Tr::tr(u"auth.device_login.submit"));
        // A shown name message is the validator's own: say it again in the new language.
        if (!m_name->errorText()->text().isEmpty() &&
            m_fieldErrors.value(QStringLiteral("name")).isEmpty())
            m_name->validate();
        refresh();
    });
}

// The name field; deviceNameError checks it.
void DeviceProfileSheet::addNameField(QVBoxLayout* column) {
    ui::TextFieldOptions name;
    name.label = Tr::tr(u"auth.device_login.name");
    name.prefixIcon = ui::MaterialIcon{QStringLiteral("person")};
    name.maxLength = 60;
    name.validator = deviceNameError;
    m_name = new ui::AppTextField(std::move(name), nullptr, this);
    m_name->setObjectName(QStringLiteral("device_login.name"));
    ui::onLanguageChange(m_name,
                         [field = m_name] { field->setLabel(Tr::tr(u"auth.device_login.name")); });
    column->addWidget(m_name);
    column->addSpacing(ui::AppSpacing::md);
}

// The phone field: it keeps dialable characters only; Enter submits.
void DeviceProfileSheet::addPhoneField(QVBoxLayout* column) {
    ui::TextFieldOptions phone;
    phone.label = Tr::tr(u"auth.device_login.phone");
    phone.prefixIcon = ui::MaterialIcon{QStringLiteral("phone")};
    phone.hint = QStringLiteral("0550 12 34 56");
    phone.ltr = true;
    phone.onSubmitted = [this](const QString&) { submit(); };
    m_phone = new ui::AppTextField(std::move(phone), nullptr, this);
    m_phone->setObjectName(QStringLiteral("device_login.phone"));
    ui::onLanguageChange(
        m_phone, [field = m_phone] { field->setLabel(Tr::tr(u"auth.device_login.phone")); });
    // This is only a hint for on-screen keyboards; typed or pasted text is held to the allowed
    // characters by the handler below.
    m_phone->edit()->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    // textEdited fires for the user's edits and not for setText(), so the correction below does
    // not call this handler again.
    connect(m_phone->edit(), &QLineEdit::textEdited, this, [this](const QString& text) {
        const QString kept = phoneCharactersOnly(text);
        if (kept != text) {
            // setText() moves the caret to the end, so its place is worked out first. What was
            // dropped had just been typed or pasted in front of the caret, as the rest was
            // filtered earlier: after pasting "0550-12" the caret is at 7, one character goes, and
            // it returns to 6.
            const int caret = m_phone->edit()->cursorPosition() - int(text.size() - kept.size());
            m_phone->edit()->setText(kept);
            m_phone->edit()->setCursorPosition(std::max(0, caret));
        }
    });
    column->addWidget(m_phone);
    column->addSpacing(ui::AppSpacing::md);
}

// The tappable birth-date box and, under it, its message.
void DeviceProfileSheet::addBirthDateBox(QVBoxLayout* column) {
    m_birthBox = new BirthDateBox([this] { pickBirthDate(); }, this);
    m_birthBox->setObjectName(QStringLiteral("device_login.birth_date"));
    // Only the spacing is set here; the box sets its own margins in placeText(), because they
    // depend on the layout direction.
    auto* birth = new QVBoxLayout(m_birthBox);
    birth->setSpacing(ui::AppSpacing::tight);
    birth->addWidget(new ui::KitText(
        ui::LiveText("auth.device_login.birth_date"),
        [](const ui::AppTheme& t) { return t.text.bodySmall.withColor(t.tokens->textMuted); },
        m_birthBox));
    m_birthValue = new ui::KitText(m_birthBox);
    birth->addWidget(m_birthValue);
    column->addWidget(m_birthBox);
    // The box's message lines up with the text fields' messages.
    m_birthErrorRow = new QWidget(this);
    // The message has a widget of its own, so hiding that widget in refresh() also removes the gap
    // above the message.
    auto* errorRow = new QVBoxLayout(m_birthErrorRow);
    errorRow->setContentsMargins(ui::AppTextField::inset, ui::AppTextField::errorGap,
                                 ui::AppTextField::inset, 0);
    m_birthError = new ui::KitText(
        ui::LiveText(),
        [](const ui::AppTheme& t) { return t.text.bodySmall.withColor(t.colors.error); },
        m_birthErrorRow);
    errorRow->addWidget(m_birthError);
    column->addWidget(m_birthErrorRow);
    column->addSpacing(ui::AppSpacing::xl);
}

QString DeviceProfileSheet::birthErrorText() const {
    return birthError().resolve();
}

// A message from the last sign-in attempt goes before the "required" one, and is shown literally,
// as it came. An empty text means there is nothing wrong, and refresh() relies on that to hide the
// row.
ui::LiveText DeviceProfileSheet::birthError() const {
    if (const auto it = m_fieldErrors.constFind(QStringLiteral("birth_date"));
        it != m_fieldErrors.constEnd())
        return ui::LiveText::literal(*it);
    return m_birthMissing ? ui::LiveText("auth.device_login.birth_required") : ui::LiveText();
}

// Writes the whole state to the widgets each time instead of only what changed, so it can be
// called after any change and as often as needed.
void DeviceProfileSheet::refresh() {
    if (m_birthDate) {
        m_birthValue->setText(ui::LiveText::literal(models::DeviceLoginRequest::ymd(*m_birthDate)));
        // The date keeps its left-to-right order in a right-to-left language; the prompt in the
        // other branch is ordinary translated text, so the override is taken off again there.
        m_birthValue->setTextDirection(Qt::LeftToRight);
        m_birthValue->setStyle([](const ui::AppTheme& t) { return t.text.bodyLarge; });
    } else {
        m_birthValue->setText(ui::LiveText("auth.device_login.birth_pick"));
        m_birthValue->setTextDirection(std::nullopt);
        m_birthValue->setStyle([](const ui::AppTheme& t) {
            return t.text.bodyLarge.withColor(t.tokens->textTertiary);
        });
    }
    // The accessible name stays "birth date" and the chosen value goes into the description, since
    // the box is a single node for screen readers.
    m_birthBox->setAccessibleDescription(m_birthDate ? models::DeviceLoginRequest::ymd(*m_birthDate)
                                                     : QString());
    m_birthError->setText(birthError());
    const bool birthWrong = !birthErrorText().isEmpty();
    m_birthErrorRow->setVisible(birthWrong);
    // The cast holds because addBirthDateBox() creates m_birthBox as a BirthDateBox; changing the
    // type there means changing this line.
    static_cast<BirthDateBox*>(m_birthBox)->setHasError(birthWrong);
    m_name->setFieldError(m_fieldErrors.value(QStringLiteral("name")));
    m_phone->setFieldError(m_fieldErrors.value(QStringLiteral("phone")));
    m_name->setEnabled(!m_busy);
    m_phone->setEnabled(!m_busy);
    m_birthBox->setEnabled(!m_busy);
    m_submit->setBusy(m_busy);
}

void DeviceProfileSheet::pickBirthDate() {
    if (m_busy || !m_picker)
        return;
    // Read on each tap, so a sheet left open past midnight offers the right last day.
    const QDateTime now = m_container.read(providers::clockProvider)->now();
    // Tracked by the sheet's lifetime: a date picked after the sheet has gone changes nothing.
    m_lifetime.track([&] { return m_picker(this, birthDateRange(now, m_birthDate)); },
                     [this](const std::optional<QDate>& picked) {
                         // Closing the picker without a choice keeps the earlier date and its
                         // message. A new date clears both kinds of message, the "required" one
                         // and the one from the last attempt, as neither applies to it.
                         if (!picked)
                             return;
                         m_birthDate = picked;
                         m_birthMissing = false;
                         m_fieldErrors.remove(QStringLiteral("birth_date"));
                         refresh();
                     });
}

void DeviceProfileSheet::submit() {
    // The button and Enter in the phone field both lead here, so this stops a second login from
    // starting while one is running.
    if (m_busy)
        return;
    if (QWidget* focused = focusWidget())
        focused->clearFocus();
    // The name and the date are both checked before returning, so one attempt shows both messages.
    const bool nameValid = m_name->validate();
    m_birthMissing = !m_birthDate;
    refresh();
    if (!nameValid || !m_birthDate)
        return;
    // Set before the request starts, so that refresh() locks the fields and the button for the
    // whole wait. The messages of the previous attempt are cleared at the same point, which a form
    // that fails the checks above does not reach.
    m_busy = true;
    m_fieldErrors.clear();
    m_banner->hide();
    m_banner->setError(nullptr);
    refresh();

    models::DeviceLoginRequest request;
    request.name = m_name->edit()->text().trimmed();
    // The phone is optional: when the field is empty or holds only spaces, request.phone is not
    // set.
    const QString phone = m_phone->edit()->text().trimmed();
    if (!phone.isEmpty())
        request.phone = phone;
    request.birthDate = m_birthDate;
    auto auth = m_container.notifierHandle(providers::authProvider);
    // Both outcomes end in finish(), with a null pointer standing for success.
    m_lifetime.track(
        auth->loginWithDevice(request), [this] { finish(nullptr); },
        [this](std::exception_ptr error) { finish(error); });
}

void DeviceProfileSheet::finish(std::exception_ptr error) {
    m_busy = false;
    if (!error) {
        // The form is unlocked before the callback, which may close the sheet; nothing of the
        // sheet is used after the call.
        refresh();
        if (m_onSignedIn)
            m_onSignedIn();
        return;
    }
    core::FieldErrors fields;
    try {
        // An exception_ptr cannot be inspected directly, so it is thrown again to find its type.
        // Only an ApiException can fill `fields`; after any other failure it stays empty and the
        // error goes to the banner.
        std::rethrow_exception(error);
    } catch (const core::ApiException& e) {
        fields = e.fieldErrors();
    } catch (const std::exception& e) {
        qDebug() << "[auth] device profile sign-in failed:" << e.what();
    } catch (...) {
        qDebug() << "[auth] device profile sign-in failed";
    }
    if (!fields.isEmpty()) {
        // A field shows one message, so the first is taken: "name" with "too short" and "not
        // allowed" shows "too short". Fields with an empty list are passed over.
        for (const auto& [field, messages] : fields)
            if (!messages.isEmpty())
                m_fieldErrors.insert(field, messages.first());
    } else {
        m_banner->setError(error);
        m_banner->show();
    }
    refresh();
}

// The container is held by reference across the wait, so it must outlive the returned task.
QCoro::Task<bool> showDeviceProfileSheet(QWidget* context, state::ProviderContainer& container) {
    // A named local lives in the coroutine's frame, so the builder is still there for as long as
    // the sheet is awaited.
    std::function<QWidget*()> build = [&container]() -> QWidget* {
        auto* sheet = new DeviceProfileSheet(container);
        sheet->setOnSignedIn([sheet] {
            // The route is looked up at sign-in and not when the sheet is built, as the sheet is
            // not yet inside one while this function runs.
            if (ui::ModalRoute* route = ui::routeOf(sheet))
                route->close(true);
        });
        return sheet;
    };
    const QVariant result = co_await ui::showAppSheet(context, build);
    // Closing the sheet without a result gives false; true comes from the close(true) above.
    co_return result.isValid() && result.toBool();
}

} // namespace orva::features::auth
