#pragma once
// The profile of a pupil who signs in with this computer and no e-mail: name, optional phone
// and birth date. It signs in itself; showDeviceProfileSheet answers true after a success.

#include "core/async/lifetime.h"
#include "ui/kit/date_picker.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QWidget>

#include <exception>
#include <functional>
#include <optional>

class QVBoxLayout;

namespace orva::state {
class ProviderContainer;
}
namespace orva::ui {
class AppTextField;
class AuthErrorBanner;
class KitText;
class PrimaryButton;
} // namespace orva::ui

namespace orva::features::auth {

using ui::AuthErrorBanner;

struct BirthDateRange {
    QDate first, last, initial;
};

// From 1 January 1940 to yesterday by the calendar of the local date of `now`; it opens on
// `chosen`, else on 1 January sixteen years back.
BirthDateRange birthDateRange(const QDateTime& now, const std::optional<QDate>& chosen);

// The kit's date picker for that range, titled "date of birth".
ui::DatePickerOptions birthDatePickerOptions(const BirthDateRange& range);

// None: "name must have two characters".
std::optional<QString> deviceNameError(const QString& name);

class DeviceProfileSheet : public QWidget {
    Q_OBJECT
public:
    using DatePicker =
        std::function<QCoro::Task<std::optional<QDate>>(QWidget* parent, BirthDateRange range)>;

    explicit DeviceProfileSheet(state::ProviderContainer& container, QWidget* parent = nullptr);
    // Tests pick dates without a dialog.
    void setDatePicker(DatePicker picker) { m_picker = std::move(picker); }
    // Runs once with true after a successful sign-in.
    void setOnSignedIn(std::function<void()> onSignedIn) { m_onSignedIn = std::move(onSignedIn); }

    void pickBirthDate();
    void submit();

    ui::AppTextField* nameField() const { return m_name; }
    ui::AppTextField* phoneField() const { return m_phone; }
    QWidget* birthBox() const { return m_birthBox; }
    QString birthErrorText() const;
    ui::KitText* birthErrorLabel() const { return m_birthError; }
    AuthErrorBanner* banner() const { return m_banner; }
    ui::PrimaryButton* submitButton() const { return m_submit; }

private:
    void addNameField(QVBoxLayout* column);
    void addPhoneField(QVBoxLayout* column);
    void addBirthDateBox(QVBoxLayout* column);
    ui::LiveText birthError() const;
    void refresh();
    void finish(std::exception_ptr error);

    state::ProviderContainer& m_container;
    DatePicker m_picker;
    std::function<void()> m_onSignedIn;
    ui::AppTextField* m_name;
    ui::AppTextField* m_phone;
    QWidget* m_birthBox;
    ui::KitText* m_birthValue;
    ui::KitText* m_birthError;
    QWidget* m_birthErrorRow; // the message at the fields' inset
    AuthErrorBanner* m_banner;
    ui::PrimaryButton* m_submit;
    std::optional<QDate> m_birthDate;
    QHash<QString, QString> m_fieldErrors;
    bool m_busy = false, m_birthMissing = false;
    core::Lifetime m_lifetime;
};

// Opens the sheet over `context`'s window; true when it closed after a sign-in.
QCoro::Task<bool> showDeviceProfileSheet(QWidget* context, state::ProviderContainer& container);

} // namespace orva::features::auth
