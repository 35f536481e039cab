#pragma once
// A painted text of the kit: a style, an alignment, a line limit with an ellipsis, and its
// part for screen readers (plain text, a header, or hidden when another node carries it).

#include "ui/text/text_layout.h"
#include "ui/widgets/live_change.h"

#include <QWidget>

#include <functional>
#include <optional>

namespace orva::ui {

enum class TextRole { text, header, hidden };

struct AppTheme;
// A text style taken from the theme of the moment, so that it follows brightness, brand and
// fonts: `[](const AppTheme& t) { return t.text.bodyMedium; }`.
using StyleOf = std::function<TextStyle(const AppTheme&)>;

class KitText : public QWidget {
    Q_OBJECT
public:
    explicit KitText(QWidget* parent = nullptr);
    KitText(const QString& text, const TextStyle& style, QWidget* parent = nullptr);
    // A live text in a live style: both are re-read when the language or the theme changes.
    KitText(LiveText text, StyleOf style, QWidget* parent = nullptr);

    // A literal text; it ends a key set before.
    void setText(const QString& text);
    void setText(LiveText text);
    const QString& text() const { return m_text; }
    // A fixed style; it ends a live style set before.
    void setStyle(const TextStyle& style);
    void setStyle(StyleOf style);
    // The style in effect: the live one read from the theme of this widget, else the fixed one.
    TextStyle style() const;
    void setAlignment(Qt::Alignment alignment);
    void setMaxLines(int lines);
    // A fixed direction (left to right for addresses and codes); none: the widget's own, or
    // right to left for an Arabic text on a left-to-right screen (see textDirection()).
    void setTextDirection(std::optional<Qt::LayoutDirection> direction);
    // The direction the text is laid out in: the fixed one; else for a key, right to left when
    // its text comes in Arabic (an Arabic-only key on a French screen), its alignment following;
    // else the widget's, or right to left for a literal that starts in Arabic, which keeps the
    // widget's alignment.
    Qt::LayoutDirection textDirection() const;
    void setRole(TextRole role);
    TextRole role() const { return m_role; }

    TextBox layoutAt(qreal width) const;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void showText(const QString& text);

    LiveText m_live;
    QString m_text;
    TextStyle m_style;
    StyleOf m_styleOf;
    Qt::Alignment m_alignment = Qt::AlignLeading;
    int m_maxLines = 0;
    std::optional<Qt::LayoutDirection> m_direction;
    TextRole m_role = TextRole::text;
    // Height queries and paints at a width already laid out reuse that layout.
    mutable TextLayoutCache m_layouts;
};

} // namespace orva::ui
