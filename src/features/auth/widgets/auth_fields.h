#pragma once
// The small pieces of the sign-in forms: the password field with its show/hide toggle, the
// consent line with its links, the "or" rule, and a round icon button they share.

#include "ui/theme/app_icons.h"

#include <QAbstractButton>
#include <QWidget>

#include <functional>
#include <optional>

class QCheckBox;
class QLineEdit;

namespace orva::ui {
class AppTextField;
class KitButton;
struct TextFieldOptions;
} // namespace orva::ui

namespace orva::features::auth {

// A borderless icon of the given size in a 48 by 48 target.
class AuthIconButton : public QAbstractButton {
    Q_OBJECT
public:
    AuthIconButton(ui::MaterialIcon icon, qreal iconSize, QWidget* parent = nullptr);
    void setIcon(ui::MaterialIcon icon);
    void setColor(std::optional<QColor> color);
    QSize sizeHint() const override { return {48, 48}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ui::MaterialIcon m_icon;
    qreal m_iconSize;
    std::optional<QColor> m_color;
};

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
    AuthIconButton* toggle() const { return m_toggle; }
    bool obscured() const { return m_obscured; }
    void setFieldEnabled(bool enabled);

private:
    void apply();

    ui::AppTextField* m_field;
    AuthIconButton* m_toggle;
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
    QCheckBox* checkBox() const { return m_check; }
    // Null when the link is not usable; the row holding both is absent with neither.
    ui::KitButton* termsButton() const { return m_terms; }
    ui::KitButton* privacyButton() const { return m_privacy; }
    QWidget* linkRow() const { return m_links; }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::function<void(bool)> m_onChanged;
    QCheckBox* m_check;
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
