#pragma once
// The view of every text that comes from the service: marked-up text when it holds math, the
// plain text view otherwise; always laid out right to left.

#include "ui/text/text_style.h"

#include <QWidget>

#include <optional>

namespace orva::ui {

struct AppTheme;

struct ContentTextOptions {
    std::optional<TextStyle> style;
    int maxLines = 0; // 0: no limit
    Qt::Alignment alignment = Qt::AlignLeading;
    bool heading = false; // a title: screen readers hear a heading
};

class ContentText : public QWidget {
    Q_OBJECT

public:
    ContentText(const AppTheme& theme, const QString& text, ContentTextOptions options = {},
                QWidget* parent = nullptr);

    void setTheme(const AppTheme& theme);

    bool showsMath() const { return m_math; }
    bool isHeading() const { return m_heading; }
    // A RichMathText or a PlainTextView.
    QWidget* view() const { return m_view; }

private:
    std::optional<TextStyle> m_style;
    QWidget* m_view = nullptr;
    bool m_math = false;
    bool m_heading = false;
};

} // namespace orva::ui
