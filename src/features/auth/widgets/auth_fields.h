#pragma once
// The small pieces of the sign-in forms: the password field with its show/hide toggle, the
// consent line with its links, and the "or" rule.

#include "ui/theme/app_icons.h"

#include <QWidget>

#include <functional>
#include <optional>

class QLineEdit;
class QVBoxLayout;

namespace orva::ui {
class AppTextField;
class IconButton;
class KitButton;
class KitCheckBox;
class KitText;
struct TextFieldOptions;
} // namespace orva::ui

namespace orva::features::auth {

// The e-mail field of the sign-in forms: the options' actions with the e-mail label, hint,
// icon, left-to-right text, checks and keyboard.
ui::AppTextField* makeEmailField(ui::TextFieldOptions options, QWidget* parent);

class PasswordField : public QWidget {
    Q_OBJECT
public:
    // The options's label, validator, actions and enabled flag; the rest is the password look.
    explicit PasswordField(ui::TextFieldOptions options, QWidget* parent = nullptr);
    ui::AppTextField* field() const { return m_field; }
    QLineEdit* edit() const;
    ui::IconButton* toggle() const { return m_toggle; }
    bool obscured() const { return m_obscured; }
    void setFieldEnabled(bool enabled);

private:
    void apply();

    ui::AppTextField* m_field;
    ui::IconButton* m_toggle;
    bool m_obscured = true;
};

class TermsCheckbox : public QWidget {
    Q_OBJECT
public:
    TermsCheckbox(std::optional<QString> termsLink, std::optional<QString> privacyLink,
                  std::function<void(bool)> onChanged, std::function<void(QString)> onOpenLink,
                  QWidget* parent = nullptr);
    void setValue(bool value);
    bool value() const { return m_value; }
    void setRowEnabled(bool enabled);
    ui::KitCheckBox* checkBox() const { return m_check; }
    // Null when the link is not usable; the row holding both is absent with neither.
    ui::KitButton* termsButton() const { return m_terms; }
    ui::KitButton* privacyButton() const { return m_privacy; }
    QWidget* linkRow() const { return m_links; }
    ui::KitText* label() const { return m_label; }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void alignLabel();

    std::function<void(bool)> m_onChanged;
    ui::KitCheckBox* m_check;
    ui::KitText* m_label;
    QVBoxLayout* m_labelColumn;
    QWidget* m_links = nullptr;
    ui::KitButton* m_terms = nullptr;
    ui::KitButton* m_privacy = nullptr;
    bool m_value = false, m_enabled = true;
};

class OrDivider : public QWidget {
    Q_OBJECT
public:
    explicit OrDivider(QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace orva::features::auth
