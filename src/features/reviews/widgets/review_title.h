#pragma once
// The title of the review pages: the page's title on one line with, when there is one, the
// subtitle (a unit's or a map's title) wrapped under it in full.

#include "ui/text/text_style.h"
#include "ui/widgets/live_change.h"

#include <QWidget>

#include <optional>

namespace orva::ui {
struct AppTheme;
class KitText;
} // namespace orva::ui

namespace orva::features::reviews {

class ReviewTitle : public QWidget {
    Q_OBJECT
public:
    // An empty subtitle counts as none.
    ReviewTitle(ui::LiveText title, std::optional<QString> subtitle, QWidget* parent = nullptr);

    static ui::TextStyle subtitleStyleOf(const ui::AppTheme& theme);
    // The toolbar's height for this title and subtitle at a width, leaving `actionsWidth` for
    // the bar's end actions.
    static int toolbarHeightFor(const QWidget* context, const QString& title,
                                const std::optional<QString>& subtitle, qreal actionsWidth);

    ui::KitText* titleText() const { return m_title; }
    // Null without a subtitle.
    ui::KitText* subtitleText() const { return m_subtitle; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

private:
    ui::KitText* m_title;
    ui::KitText* m_subtitle = nullptr;
};

} // namespace orva::features::reviews
