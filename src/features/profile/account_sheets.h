#pragma once
// The account's change forms: the name sheet, the password sheet (change or first set) and the
// account-deletion dialog. Each calls one operation of the auth notifier, shows the service's
// field errors under their inputs and anything else in a banner, and answers true only after
// a real change.

#include "core/async/lifetime.h"
#include "ui/widgets/live_change.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <exception>
#include <functional>

class QAbstractButton;
class QBoxLayout;
class QVBoxLayout;

namespace orva::state {
class ProviderContainer;
}
namespace orva::ui {
class AppTextField;
class FormErrorBanner;
class IconButton;
class KitButton;
class KitCheckBox;
class PrimaryButton;
} // namespace orva::ui

namespace orva::features::profile {

// Title, subtitle, the form's inputs, the banner and the save button of both sheets.
class AccountSheetFrame : public QWidget {
    Q_OBJECT
public:
    AccountSheetFrame(ui::LiveText title, ui::LiveText subtitle, QWidget* parent = nullptr);
    ui::FormErrorBanner* banner() const { return m_banner; }
    ui::PrimaryButton* saveButton() const { return m_save; }
    // Runs once with the answer for the opener.
    void setOnClose(std::function<void(bool)> onClose) { m_onClose = std::move(onClose); }

protected:
    void addInput(QWidget* input);
    void setFormError(const QString& error);
    void setBusy(bool busy);
    void close(bool saved);
    virtual void submit() = 0;

private:
    QVBoxLayout* m_inputs;
    ui::FormErrorBanner* m_banner;
    ui::PrimaryButton* m_save;
    std::function<void(bool)> m_onClose;
};

class EditNameSheet : public AccountSheetFrame {
    Q_OBJECT
public:
    EditNameSheet(state::ProviderContainer& container, const QString& name,
                  QWidget* parent = nullptr);
    ui::AppTextField* nameField() const { return m_field; }
    void submit() override;

private:
    void finish(std::exception_ptr error);

    state::ProviderContainer& m_container;
    QString m_current;
    ui::AppTextField* m_field;
    bool m_saving = false;
    core::Lifetime m_lifetime;
};

class PasswordSheet : public AccountSheetFrame {
    Q_OBJECT
public:
    PasswordSheet(state::ProviderContainer& container, bool hasPassword, QWidget* parent = nullptr);
    // Null without a current password.
    ui::AppTextField* currentField() const { return m_current; }
    ui::AppTextField* newField() const { return m_new; }
    ui::AppTextField* confirmField() const { return m_confirm; }
    QAbstractButton* visibilityToggle() const;
    void submit() override;

private:
    void finish(std::exception_ptr error);
    void applyVisibility();

    state::ProviderContainer& m_container;
    bool m_hasPassword;
    ui::AppTextField* m_current = nullptr;
    ui::AppTextField* m_new;
    ui::AppTextField* m_confirm;
    ui::IconButton* m_toggle;
    bool m_saving = false, m_visible = false;
    core::Lifetime m_lifetime;
};

class DeleteAccountDialog : public QWidget {
    Q_OBJECT
public:
    DeleteAccountDialog(state::ProviderContainer& container, bool hasPassword,
                        QWidget* parent = nullptr);
    // Null without a password.
    ui::AppTextField* passwordField() const { return m_password; }
    // Null with a password.
    ui::KitCheckBox* understoodBox() const { return m_understood; }
    ui::FormErrorBanner* banner() const { return m_banner; }
    ui::KitButton* cancelButton() const { return m_cancel; }
    ui::KitButton* confirmButton() const { return m_confirm; }
    void setOnClose(std::function<void(bool)> onClose) { m_onClose = std::move(onClose); }
    bool ready() const;
    void confirm();

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void addPasswordField(QVBoxLayout* column);
    void addUnderstoodBox(QVBoxLayout* column);
    void addButtons(QVBoxLayout* column);
    void refresh();
    void finish(std::exception_ptr error);
    void arrangeButtons(int width) const;

    state::ProviderContainer& m_container;
    bool m_hasPassword;
    ui::AppTextField* m_password = nullptr;
    ui::KitCheckBox* m_understood = nullptr;
    ui::FormErrorBanner* m_banner;
    ui::KitButton* m_cancel;
    ui::KitButton* m_confirm;
    QBoxLayout* m_buttons;
    std::function<void(bool)> m_onClose;
    bool m_deleting = false;
    core::Lifetime m_lifetime;
};

// Each opens over `context`'s window; false when closed without a change.
QCoro::Task<bool> showEditNameSheet(QWidget* context, state::ProviderContainer& container,
                                    QString name);
QCoro::Task<bool> showPasswordSheet(QWidget* context, state::ProviderContainer& container,
                                    bool hasPassword);
QCoro::Task<bool> showDeleteAccountDialog(QWidget* context, state::ProviderContainer& container,
                                          bool hasPassword);

} // namespace orva::features::profile
