#pragma once
// Marked-up text as a view: each paragraph one flow of text, inline formulas and gap views;
// each display formula a piece of its own; the pieces stacked at full width.

#include "ui/text/text_style.h"

#include <QWidget>

#include <functional>
#include <optional>

namespace orva::ui {

struct AppTheme;

// The view shown for a gap marker ("g1" … "g10"); null shows the ellipsis.
using GapBuilder = std::function<QWidget*(const QString& gapId)>;

struct MathTextOptions {
    std::optional<TextStyle> style; // over the theme's default text style
    std::optional<Qt::Alignment> alignment;
    int maxLines = 0; // per text piece; 0: no limit
    GapBuilder gapBuilder;
};

// The default text style of a theme's views.
TextStyle ambientTextStyle(const AppTheme& theme);
// A given style over the ambient one: it keeps the ambient family and colour where it has none.
TextStyle mergeTextStyle(const TextStyle& ambient, const std::optional<TextStyle>& style);

class RichMathText : public QWidget {
    Q_OBJECT

public:
    RichMathText(const AppTheme& theme, const QString& text, MathTextOptions options = {},
                 QWidget* parent = nullptr);

    static bool hasMath(const QString& text);
    // What screen readers hear: the text with its formulas read as symbols ("s⁻¹", never
    // "s^{-1}") and its gap markers as `gapWord`.
    static QString plainText(const QString& text,
                             const QString& gapWord = QStringLiteral("\u2026"));

    // Restyles in place: formulas set again, gap views kept.
    void setTheme(const AppTheme& theme);

    const QString& text() const { return m_text; }
    // Top to bottom: paragraph views and display formula views.
    const QList<QWidget*>& pieces() const { return m_pieces; }

private:
    QString m_text;
    std::optional<TextStyle> m_style;
    QList<QWidget*> m_pieces;
};

} // namespace orva::ui
