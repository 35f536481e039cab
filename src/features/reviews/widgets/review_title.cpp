/*
 * Draws a review page's title over an optional wrapped subtitle, and works out beforehand how tall
 * the toolbar must be to hold them. Measuring and drawing are separate paths that have to agree:
 * both treat an empty subtitle as none, keep the title to one line and start from the same
 * subtitle style. The widget passes its size questions on to its column layout, so its height
 * follows the wrapped text.
 */
#include "features/reviews/widgets/review_title.h"

#include "ui/kit/kit_text.h"
#include "ui/kit/two_line_title.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/theme_lookup.h"

#include <QVBoxLayout>

#include <cmath>

namespace orva::features::reviews {

namespace {

// A colour set on the bar's own title style wins; the bar's foreground is the fallback.
ui::TextStyle barTitleStyle(const ui::AppTheme& t) {
    const auto& look = t.controls.appBar;
    return look.title.color ? look.title : look.title.withColor(look.foreground);
}

} // namespace

ui::TextStyle ReviewTitle::subtitleStyleOf(const ui::AppTheme& theme) {
    ui::TextStyle s = theme.text.bodyMedium.withWeight(500);
    s.lineHeight = 1.3;
    return s;
}

int ReviewTitle::toolbarHeightFor(const QWidget* context, const QString& title,
                                  const std::optional<QString>& subtitle, qreal actionsWidth) {
    ui::ToolbarTitleRequest r;
    r.title = title;
    r.actionsWidth = actionsWidth;
    if (subtitle && !subtitle->isEmpty())
        r.subtitle = subtitle;
    r.subtitleStyle = subtitleStyleOf(ui::themeOf(context));
    r.titleMaxLines = 1;
    // Rounded up, as a cut fraction would lose height: 71.2 becomes 72, not 71.
    return static_cast<int>(std::ceil(ui::wholeToolbarHeight(context, r)));
}

ReviewTitle::ReviewTitle(ui::LiveText title, std::optional<QString> subtitle, QWidget* parent)
    : QWidget(parent) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_title = new ui::KitText(std::move(title), barTitleStyle);
    m_title->setMaxLines(1);
    m_title->setAlignment(Qt::AlignHCenter);
    m_title->setRole(ui::TextRole::header);
    column->addWidget(m_title);
    if (subtitle && !subtitle->isEmpty()) {
        // Adds nothing but colour to the measured style, since colour does not change the height.
        m_subtitle = new ui::KitText(ui::LiveText::literal(*subtitle), [](const ui::AppTheme& t) {
            return subtitleStyleOf(t).withColor(t.controls.appBar.foreground);
        });
        m_subtitle->setAlignment(Qt::AlignHCenter);
        m_subtitle->setTextDirection(Qt::RightToLeft);
        column->addWidget(m_subtitle);
    }
}

int ReviewTitle::heightForWidth(int width) const {
    return layout()->heightForWidth(width);
}

QSize ReviewTitle::sizeHint() const {
    return layout()->sizeHint();
}

} // namespace orva::features::reviews
