/*
 * Works out the height a toolbar needs for its title and optional subtitle, and builds a one-line
 * centred title. The widget overload fills in the window's width and text scale, then hands over
 * to the theme overload, which does the measuring.
 */
#include "ui/kit/two_line_title.h"

#include "ui/theme/app_theme.h"
#include "ui/widgets/theme_lookup.h"

#include <algorithm>

namespace orva::ui {

namespace {
constexpr qreal kMaxTitleScale = 1.34;
constexpr qreal kLeadingWidth = 56, kTitleSidePadding = 32, kTitleVertical = 24;
} // namespace

qreal wholeToolbarHeight(const AppTheme& theme, const ToolbarTitleRequest& q) {
    // Larger scales are cut off here, so 2.0 is measured as 1.34; smaller ones pass unchanged.
    const qreal scale = std::min(q.textScale, kMaxTitleScale);
    const TextStyle titleStyle = theme.controls.appBar.title;
    // What the leading area, the actions and the padding leave: a 400 px window with 48 px of
    // actions gives 264. It stays at least 1 in a very narrow window.
    const qreal width =
        std::max(1.0, q.windowWidth - kLeadingWidth - q.actionsWidth - kTitleSidePadding);
    TextRequest r;
    r.text = q.title;
    r.style = titleStyle.withSize(titleStyle.size * scale);
    r.maxWidth = width;
    r.direction = Qt::RightToLeft;
    r.alignment = Qt::AlignHCenter;
    r.maxLines = q.titleMaxLines.value_or(0);
    qreal height = layoutText(r).size.height();
    const bool hasSubtitle = q.subtitle && !q.subtitle->isEmpty();
    if (hasSubtitle) {
        TextStyle sub = titleStyle;
        if (q.subtitleStyle) {
            // Merged: the subtitle's own size, weight and colour over the title's family.
            sub.size = q.subtitleStyle->size;
            sub.weight = q.subtitleStyle->weight;
            if (q.subtitleStyle->color)
                sub.color = q.subtitleStyle->color;
            if (q.subtitleStyle->lineHeight)
                sub.lineHeight = q.subtitleStyle->lineHeight;
            if (!q.subtitleStyle->family.isEmpty())
                sub.family = q.subtitleStyle->family;
        }
        r.text = *q.subtitle;
        r.style = sub.withSize(sub.size * scale);
        r.maxLines = 0;
        height += layoutText(r).size.height();
    }
    const qreal least = q.minHeight.value_or(hasSubtitle ? 84 : 64);
    // A title 30 px high needs 30 + 24 = 54 and so gets the least height, 64; one of 60 px gets
    // 84.
    return std::max(height + kTitleVertical, least);
}

qreal textScaleOf(const QWidget* widget) {
    if (!widget)
        return 1;
    const QVariant v = widget->window()->property("orva.textScale");
    return v.isValid() ? v.toReal() : 1.0;
}

// Overwrites the request's own windowWidth and textScale. The context must not be null.
qreal wholeToolbarHeight(const QWidget* context, ToolbarTitleRequest request) {
    request.windowWidth = context->window()->width();
    request.textScale = textScaleOf(context);
    return wholeToolbarHeight(themeOf(context), request);
}

// The style comes through the parent, as this widget does not exist yet while its base is being
// built.
TwoLineTitle::TwoLineTitle(const QString& title, QWidget* parent)
    : KitText(title, themeOf(parent).controls.appBar.title, parent) {
    setMaxLines(1);
    setAlignment(Qt::AlignHCenter);
    setRole(TextRole::header);
}

} // namespace orva::ui
