/*
 * Chooses a rich or a plain child view once, in the constructor, by whether the text holds a
 * formula. The text itself is not kept here, so a theme change restyles the view that already
 * exists and never switches to the other kind.
 */
#include "ui/mathtext/content_text.h"

#include "ui/mathtext/math_markup.h"
#include "ui/mathtext/math_piece_views.h"
#include "ui/mathtext/math_text_access.h"
#include "ui/mathtext/rich_math_text.h"

#include <QVBoxLayout>

namespace orva::ui {

ContentText::ContentText(const AppTheme& theme, const QString& text, ContentTextOptions options,
                         QWidget* parent)
    : QWidget(parent)
    , m_style(options.style)
    , m_math(markup::hasMath(text))
    , m_heading(options.heading) {
    installMathTextAccessibility();
    setLayoutDirection(Qt::RightToLeft);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (m_math) {
        MathTextOptions math;
        math.style = options.style;
        math.alignment = options.alignment;
        math.maxLines = options.maxLines;
        m_view = new RichMathText(theme, text, std::move(math), this);
    } else {
        // Markers stay as written; only escaped dollars change.
        QString plain = text;
        plain.replace(QStringLiteral("\\$"), QStringLiteral("$"));
        m_view = new PlainTextView(std::move(plain),
                                   mergeTextStyle(ambientTextStyle(theme), options.style),
                                   options.alignment, options.maxLines, this);
    }
    column->addWidget(m_view);
    // One node reads the text: this one, the view inside it is left out.
    setAccessibleName(m_view->accessibleName());
    // Cleared only after the name was copied up; the other way round both nodes would end up
    // nameless.
    m_view->setAccessibleName(QString());
}

// The casts find out which view was built. The plain view takes a finished style, so the ambient
// style of the new theme is merged with the kept m_style again.
void ContentText::setTheme(const AppTheme& theme) {
    if (auto* rich = dynamic_cast<RichMathText*>(m_view))
        rich->setTheme(theme);
    else if (auto* plain = dynamic_cast<PlainTextView*>(m_view))
        plain->setTextStyle(mergeTextStyle(ambientTextStyle(theme), m_style));
}

} // namespace orva::ui
