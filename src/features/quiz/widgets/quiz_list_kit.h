#pragma once
// What the quiz list pages share: the page frame's settings, a rounded box painted from the
// theme around a child, and a rounded tile holding one icon.

#include "ui/kit/app_bar.h"
#include "ui/kit/icon_view.h"
#include "ui/widgets/pull_to_refresh.h"

#include <QMargins>
#include <QWidget>

#include <functional>
#include <optional>

namespace orva::ui {
struct ScreenContext;
class ScrollPage;
class SpinnerClock;
} // namespace orva::ui

namespace orva::features::quiz {

using QuizColorOf = std::function<QColor(const ui::AppTheme&)>;

// The quiz lists' page: the kit's frame with the lists' margins, refreshed by a pull.
ui::ScrollPage* quizListScrollPage(ui::ScreenContext& context, ui::AppBarOptions bar,
                                   ui::PullToRefresh::Refresh refresh);

struct QuizBoxLook {
    QColor fill;
    std::optional<QColor> border; // 1 px
};
using QuizBoxLookOf = std::function<QuizBoxLook(const ui::AppTheme&)>;

// A child in a rounded box whose colours are read from the theme at paint time.
class QuizBox : public QWidget {
    Q_OBJECT
public:
    QuizBox(QWidget* child, QuizBoxLookOf look, qreal radius, QMargins inset,
            QWidget* parent = nullptr);
    void setLook(QuizBoxLookOf look);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QuizBoxLookOf m_look;
    qreal m_radius;
};

// A rounded square on a fill holding one icon.
class QuizIconTile : public QWidget {
public:
    QuizIconTile(ui::MaterialIcon icon, qreal side, qreal iconSize, qreal radius, QuizColorOf fill,
                 QuizColorOf ink, QWidget* parent = nullptr);
    const ui::MaterialIcon& icon() const { return m_icon; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ui::MaterialIcon m_icon;
    qreal m_iconSize, m_radius;
    QuizColorOf m_fill, m_ink;
};

// A small centred circular loading indicator.
class QuizSpinner : public QWidget {
public:
    explicit QuizSpinner(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    ui::SpinnerClock* m_clock;
};

} // namespace orva::features::quiz
