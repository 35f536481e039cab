/*
 * Maps a subject's emblem name to letters or an icon and paints the result. The name is resolved
 * once, when a SubjectGlyph is built, while the default colour and the text style are looked up
 * from the theme at each paint. SubjectTile paints its own rounded ground and leaves the emblem to
 * a child glyph set in its middle. Both widgets let mouse events through, so the widget beneath
 * them gets the click.
 */
#include "features/subjects/subject_glyph.h"

#include "ui/text/icon_paint.h"
#include "ui/text/text_layout.h"
#include "ui/theme/app_radius.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/widgets/theme_lookup.h"

#include <QPainter>

namespace orva::features::subjects {

using ui::IconStyle;
using ui::MaterialIcon;

// Names are compared exactly, case included: the letter emblems first, then the icon table.
SubjectEmblem subjectEmblemOf(const std::optional<QString>& name) {
    struct Row {
        const char* name;
        const char* ligature;
        IconStyle style;
    };
    static constexpr Row icons[] = {
        {"atom", "science", IconStyle::outlined},
        {"sigma", "functions", IconStyle::rounded},
        {"leaf", "eco", IconStyle::outlined},
        {"gear", "precision_manufacturing", IconStyle::outlined},
        {"globe", "public", IconStyle::rounded},
        {"book", "auto_stories", IconStyle::outlined},
        {"bulb", "lightbulb", IconStyle::rounded},
    };
    const QString key = name.value_or(QString());
    if (key == u"letter_ar")
        return {QStringLiteral("ض"), {}, Qt::RightToLeft};
    if (key == u"letter_fr")
        return {QStringLiteral("Fr"), {}, Qt::LeftToRight};
    if (key == u"letter_en")
        return {QStringLiteral("En"), {}, Qt::LeftToRight};
    for (const Row& row : icons)
        if (key == QLatin1String(row.name))
            return {std::nullopt, MaterialIcon{QLatin1String(row.ligature), row.style}};
    // A missing name ends here too, since it becomes an empty key that matches no row above.
    return {std::nullopt, MaterialIcon{QStringLiteral("class"), IconStyle::outlined}};
}

namespace {

// An emblem's letters, sized to the glyph: one letter larger than two.
ui::TextBox glyphLetters(const QString& letters, qreal size, Qt::LayoutDirection direction,
                         const QColor& color, const ui::AppTheme& theme) {
    ui::TextRequest r;
    r.text = letters;
    // At size 22 a single letter is set at 22 * 0.95 = 20.9 and a pair at 22 * 0.72 = 15.84, as
    // two letters need more width.
    r.style = theme.baseStyle()
                  .withSize(size * (letters.size() == 1 ? 0.95 : 0.72))
                  .withWeight(800)
                  .withColor(color);
    r.style.lineHeight = 1.0;
    r.direction = direction;
    r.maxLines = 1;
    return ui::layoutText(r);
}

} // namespace

SubjectGlyph::SubjectGlyph(std::optional<QString> emblem, qreal size, std::optional<QColor> color,
                           QWidget* parent)
    : QWidget(parent)
    , m_emblem(subjectEmblemOf(emblem))
    , m_size(size)
    , m_color(std::move(color)) {
    // Needs m_size to be set already, because sizeHint() reads it.
    setFixedSize(sizeHint());
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QSize SubjectGlyph::sizeHint() const {
    // Rounds up so that a fractional size is not cut off: 22.5 gives 23.
    return QSize(qCeil(m_size), qCeil(m_size));
}

void SubjectGlyph::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ui::AppTheme& theme = ui::themeOf(this);
    const QColor color = m_color.value_or(theme.tokens->brandInk);
    if (!m_emblem.letters) {
        ui::paintMaterialIcon(p, QRectF(0, 0, m_size, m_size), m_emblem.icon, color, m_size);
        return;
    }
    const ui::TextBox text =
        glyphLetters(*m_emblem.letters, m_size, m_emblem.direction, color, theme);
    // Centres the laid-out text; a negative offset, for text wider than the glyph, spills evenly
    // on both sides.
    ui::paintText(p, text,
                  QPointF((m_size - text.size.width()) / 2, (m_size - text.size.height()) / 2));
}

SubjectTile::SubjectTile(const models::Subject& subject, QWidget* parent)
    : QWidget(parent) {
    setFixedSize(40, 40);
    m_glyph = new SubjectGlyph(subject.icon, 22, std::nullopt, this);
    // Centres the glyph: (40 - 22) / 2 = 9 on each side, so these three numbers change together.
    m_glyph->move(9, 9);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void SubjectTile::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(ui::themeOf(this).tokens->brandSoft);
    p.drawRoundedRect(QRectF(rect()), ui::AppRadius::md, ui::AppRadius::md);
}

} // namespace orva::features::subjects
