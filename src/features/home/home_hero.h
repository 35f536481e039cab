#pragma once
// The top of the home tab: the colour roles the hero and its neighbours share, the tinted hero
// block, the date line and greeting, and the line that says whether today's goal is done.

#include "models/home.h"
#include "ui/kit/kit_icon_button.h"
#include "ui/theme/app_hues.h"
#include "ui/theme/app_icons.h"

#include <QDateTime>
#include <QWidget>

namespace orva::ui {
struct AppTheme;
class IconView;
class KitText;
} // namespace orva::ui

namespace orva::features::home {

// A named hue ("blue", "green" …) of the current palette.
ui::AppHue homeHue(QStringView name);

// Read from the theme of the moment; the dark column applies in the dark theme.
struct HomeHeroStyle {
    static QColor ground(const ui::AppTheme& theme);
    static QColor hairline(const ui::AppTheme& theme);
    static QColor mark(const ui::AppTheme& theme);
    static QColor wordmark(const ui::AppTheme& theme);
    static QColor ink(const ui::AppTheme& theme);
    static QColor muted(const ui::AppTheme& theme);
    // The surface with a one-pixel border in `hairline`, all corners rounded by `radius`.
    static void paintPanel(QPainter& painter, const QRectF& box, qreal radius,
                           const ui::AppTheme& theme);
};

// The tinted block with rounded lower corners and a thin edge line; it leaves room under its
// child where the school-year section lies over it.
class HomeHero : public QWidget {
    Q_OBJECT
public:
    static constexpr int overlap = 40;
    explicit HomeHero(QWidget* child, QWidget* parent = nullptr);
    QWidget* child() const { return m_child; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* m_child;
};

// The date line over the time-of-day greeting, and an optional view under them.
class HomeGreeting : public QWidget {
    Q_OBJECT
public:
    HomeGreeting(const QString& firstName, const QDateTime& time, QWidget* below = nullptr,
                 QWidget* parent = nullptr);

    // From 4:00 to 11:59 on the UTC+1 clock.
    static bool isMorning(const QDateTime& time);
    static QString greetingOf(const QDateTime& time, const QString& name);
    // "Monday 3 March" on the UTC+1 calendar, its first letter upper case.
    static QString dateLine(const QDateTime& time);

    ui::KitText* dateText() const { return m_date; }
    ui::KitText* greetingText() const { return m_greeting; }

private:
    ui::KitText* m_date;
    ui::KitText* m_greeting;
};

// Whether today's study goal is done, as one line for screen readers.
class HomeTodayLine : public QWidget {
    Q_OBJECT
public:
    explicit HomeTodayLine(bool done, QWidget* parent = nullptr);
    // Done when the week's last day is active.
    static bool doneOf(const QList<models::StreakDay>& week);
    static HomeTodayLine* of(const QList<models::StreakDay>& week, QWidget* parent = nullptr);
    bool done() const { return m_done; }
    ui::KitText* text() const { return m_text; }
    ui::IconView* icon() const { return m_icon; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    int textWidth(int width) const;
    bool m_done;
    ui::IconView* m_icon;
    ui::KitText* m_text;
};

} // namespace orva::features::home
