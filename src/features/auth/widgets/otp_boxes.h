#pragma once
// The one-time code input: six painted boxes, always left to right, over one invisible line
// edit that does the editing. Digits of any Arabic script become ASCII; the caret stays at
// the end, so digits are only added or removed there.

#include "ui/widgets/live_change.h"

#include <QWidget>

#include <array>
#include <functional>

class QLineEdit;

namespace orva::ui {
struct AppTheme;
}

namespace orva::features::auth {

struct OtpBoxesInput {
    QString text;
    bool enabled = true, focused = false, errorLook = false, successLook = false;
};

struct OtpBoxState {
    QRectF rect;
    QColor fill, border;
    qreal borderWidth = 1;
    QString digit;
};

struct OtpBoxesState {
    qreal boxSize = 0;
    QRectF row;
    std::array<OtpBoxState, 6> boxes;
    QColor ink;
};

// `width` < 0: unbounded.
OtpBoxesState layoutOtpBoxes(qreal width, const OtpBoxesInput& input, const ui::AppTheme& theme);
void paintOtpBoxes(QPainter& painter, const OtpBoxesState& state, const ui::AppTheme& theme);

class OtpBoxes : public QWidget {
    Q_OBJECT
public:
    OtpBoxes(ui::LiveText semanticsLabel, std::function<void(const QString&)> onChanged,
             QWidget* parent = nullptr);
    QLineEdit* edit() const { return m_edit; }
    QString code() const;
    void setCode(const QString& code);
    void setLooks(bool errorLook, bool successLook);
    void setInputEnabled(bool enabled);
    OtpBoxesState state() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onEdited(const QString& text);
    void keepCaretAtEnd();

    QLineEdit* m_edit;
    std::function<void(const QString&)> m_onChanged;
    QString m_last;
    bool m_errorLook = false, m_successLook = false;
};

} // namespace orva::features::auth
