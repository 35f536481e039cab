#pragma once
// The fixed bar over the home list: settings at the start, the subject switch (or the title)
// in the centre, then search and the notification bell. Without search the blank that keeps
// the centre centred goes too.

#include "ui/kit/kit_icon_button.h"

#include <QAbstractButton>
#include <QWidget>

#include <functional>
#include <optional>

namespace orva::ui {
struct AppTheme;
class KitText;
} // namespace orva::ui

namespace orva::features::home {

namespace detail {

// The stadium with the hint over the subject's name and an expand arrow; one button for
// screen readers.
class SubjectSwitch : public QAbstractButton {
    Q_OBJECT
public:
    SubjectSwitch(QString subject, QWidget* parent = nullptr);
    void setSubject(QString subject);
    const QString& subject() const { return m_subject; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void refreshName();
    QString m_subject;
};

// The outlined bell; a dot at its top start corner while something is unread. The number
// itself is only said, never drawn.
class Bell : public ui::IconButton {
    Q_OBJECT
public:
    explicit Bell(QWidget* parent = nullptr);
    void setCount(qint64 count);
    qint64 count() const { return m_count; }
    bool hasDot() const { return m_count > 0; }
    // The dot's rectangle in the bell's coordinates.
    QRectF dotRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qint64 m_count = 0;
};

} // namespace detail

struct HomeHeaderInput {
    qint64 unread = 0;
    std::optional<QString> subjectName;
    bool search = true;
    bool operator==(const HomeHeaderInput&) const = default;
};

struct HomeHeaderActions {
    std::function<void()> onSubject, onSettings, onNotifications, onSearch;
};

class HomeHeader : public QWidget {
    Q_OBJECT
public:
    static constexpr int barHeight = 56;
    explicit HomeHeader(HomeHeaderActions actions, QWidget* parent = nullptr);
    void setInput(const HomeHeaderInput& input);
    const HomeHeaderInput& input() const { return m_input; }
    // The bar's background: the theme's surface.
    static QColor groundOf(const ui::AppTheme& theme);

    ui::IconButton* settingsButton() const { return m_settings; }
    QWidget* blank() const { return m_blank; }
    detail::SubjectSwitch* subjectSwitch() const { return m_switch; }
    ui::KitText* title() const { return m_title; }
    ui::IconButton* searchButton() const { return m_search; }
    detail::Bell* bell() const { return m_bell; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    HomeHeaderActions m_actions;
    HomeHeaderInput m_input;
    ui::IconButton* m_settings;
    QWidget* m_blank;
    detail::SubjectSwitch* m_switch;
    ui::KitText* m_title;
    ui::IconButton* m_search;
    detail::Bell* m_bell;
};

} // namespace orva::features::home
