#pragma once
// A painted text of the kit: a style, an alignment, a line limit with an ellipsis, and its
// part for screen readers (plain text, a header, or hidden when another node carries it).

#include "ui/text/text_layout.h"

#include <QWidget>

#include <optional>

namespace orva::ui {

enum class TextRole { text, header, hidden };

class KitText : public QWidget {
    Q_OBJECT
public:
    explicit KitText(QWidget* parent = nullptr);
    KitText(const QString& text, const TextStyle& style, QWidget* parent = nullptr);

    void setText(const QString& text);
    const QString& text() const { return m_text; }
    void setStyle(const TextStyle& style);
    const TextStyle& style() const { return m_style; }
    void setAlignment(Qt::Alignment alignment);
    void setMaxLines(int lines);
    // A fixed direction (left to right for addresses and codes); none: the widget's own.
    void setTextDirection(std::optional<Qt::LayoutDirection> direction);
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
    QString m_text;
    TextStyle m_style;
    Qt::Alignment m_alignment = Qt::AlignLeading;
    int m_maxLines = 0;
    std::optional<Qt::LayoutDirection> m_direction;
    TextRole m_role = TextRole::text;
};

} // namespace orva::ui
