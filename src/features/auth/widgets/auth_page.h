#pragma once
// The frame of the sign-in and registration pages (a brand header on the ground colour over a
// rounded content sheet that always reaches the bottom), and the icon-and-text intro of the
// password-reset pages.

#include "ui/theme/app_icons.h"

#include <QWidget>

#include <functional>

class QBoxLayout;
class QScrollArea;

namespace orva::ui {
class KitButton;
}

namespace orva::features::auth {

// The centred "no account? create one" line under a form: the prompt beside a text button,
// both text keys, added to `column`; the caller connects the button.
ui::KitButton* addAuthSwitchRow(QBoxLayout& column, const char* promptKey, const char* actionKey,
                                QWidget* parent);

class AuthHeader : public QWidget {
    Q_OBJECT
public:
    AuthHeader(bool demo, std::function<void()> onBack, QWidget* parent = nullptr);
    // The brand ground behind the header (also used by covers and skeletons).
    static QColor ground(const QWidget* context);

protected:
    void paintEvent(QPaintEvent* event) override;
};

class AuthPage : public QWidget {
    Q_OBJECT
public:
    AuthPage(QWidget* body, bool demo = false, std::function<void()> onBack = {},
             QWidget* parent = nullptr);
    QScrollArea* scrollArea() const { return m_scroll; }
    QWidget* body() const { return m_body; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QScrollArea* m_scroll;
    QWidget* m_body;
};

class AuthIntro : public QWidget {
    Q_OBJECT
public:
    AuthIntro(ui::MaterialIcon icon, QWidget* text, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ui::MaterialIcon m_icon;
};

} // namespace orva::features::auth
