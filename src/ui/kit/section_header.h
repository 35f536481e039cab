#pragma once
// The title row of a list section (an optional accent bar, the title as a header, an
// optional text button) and the main filled button of forms.

#include "ui/kit/kit_button.h"

#include <QWidget>

#include <functional>

namespace orva::ui {

class KitText;

class SectionHeader : public QWidget {
    Q_OBJECT
public:
    SectionHeader(const QString& title, bool accent = false, QString actionLabel = {},
                  std::function<void()> onAction = {}, QWidget* parent = nullptr);
    // Title and action label re-read on every language change.
    SectionHeader(LiveText title, bool accent = false, LiveText actionLabel = {},
                  std::function<void()> onAction = {}, QWidget* parent = nullptr);
    KitText* title() const { return m_title; }
    KitButton* action() const { return m_action; }

private:
    KitText* m_title;
    KitButton* m_action = nullptr;
};

// The theme's primary button: disabled without an action, only a spinner while busy.
class PrimaryButton : public KitButton {
    Q_OBJECT
public:
    PrimaryButton(const QString& label, std::function<void()> onPressed,
                  std::optional<MaterialIcon> icon = {}, QWidget* parent = nullptr);
    PrimaryButton(LiveText label, std::function<void()> onPressed,
                  std::optional<MaterialIcon> icon = {}, QWidget* parent = nullptr);
    void setOnPressed(std::function<void()> onPressed);

private:
    std::function<void()> m_onPressed;
};

} // namespace orva::ui
