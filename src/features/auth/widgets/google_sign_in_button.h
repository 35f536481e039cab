#pragma once
// The Google-branded sign-in button: Google's own fill, ink and border in each brightness,
// the "G" mark (a spinner while busy) before a label of up to two lines.

#include "ui/text/text_layout.h"
#include "ui/widgets/live_change.h"

#include <QAbstractButton>

#include <functional>

class QVariantAnimation;

namespace orva::ui {
struct AppTheme;
class SpinnerClock;
} // namespace orva::ui

namespace orva::features::auth {

struct GoogleButtonState {
    QRectF bounds, mark;
    QColor fill, ink, border;
    ui::TextBox label;
    QPointF labelOrigin;
    bool busy = false;
};

GoogleButtonState layoutGoogleButton(const QSizeF& size, const QString& label, bool busy,
                                     Qt::LayoutDirection direction, const ui::AppTheme& theme);
void paintGoogleButton(QPainter& painter, const GoogleButtonState& state, qreal opacity,
                       qreal spinnerPhase);

class GoogleSignInButton : public QAbstractButton {
    Q_OBJECT
public:
    GoogleSignInButton(ui::LiveText label, QWidget* parent = nullptr);
    // Takes presses only with an action and while not busy.
    void setOnPressed(std::function<void()> onPressed);
    void setBusy(bool busy);
    bool isBusy() const { return m_busy; }
    bool takesPresses() const { return m_onPressed && !m_busy; }

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void refresh();

    ui::LiveText m_label;
    std::function<void()> m_onPressed;
    bool m_busy = false;
    qreal m_opacity = 1;
    QVariantAnimation* m_fade;
    ui::SpinnerClock* m_spinner;
};

} // namespace orva::features::auth
