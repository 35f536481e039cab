#pragma once
// The line under the reset code boxes: a retry button, "checking the code" with a spinner, or
// "code verified" with a green check, in that order of precedence; nothing otherwise.

#include "ui/text/text_layout.h"

#include <QColor>
#include <QRectF>
#include <QWidget>

#include <functional>

namespace orva::ui {
struct AppTheme;
class KitButton;
class SpinnerClock;
} // namespace orva::ui

namespace orva::features::auth {

struct ResetCodeStatusInput {
    bool verifying = false, verified = false;
    std::function<void()> retry; // empty: no retry offered
};

// The spinner (or, once verified, the check) leads the text, the pair centred in `size`.
struct CodeStatusState {
    bool verified = false;
    QRectF glyph;
    QColor glyphInk;
    ui::TextBox text;
    QPointF textAt;
};
CodeStatusState layoutCodeStatus(const QSizeF& size, const QString& text, bool verified,
                                 Qt::LayoutDirection direction, const ui::AppTheme& theme);

class ResetCodeStatus : public QWidget {
    Q_OBJECT
public:
    enum class Shown { nothing, retry, verifying, verified };

    explicit ResetCodeStatus(QWidget* parent = nullptr);
    void setInput(ResetCodeStatusInput input);
    Shown shown() const { return m_shown; }
    // The text of the row shown, empty for none or the retry button.
    QString text() const;
    ui::KitButton* retryButton() const { return m_retry; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ResetCodeStatusInput m_input;
    Shown m_shown = Shown::nothing;
    ui::KitButton* m_retry;
    ui::SpinnerClock* m_spinner;
};

} // namespace orva::features::auth
