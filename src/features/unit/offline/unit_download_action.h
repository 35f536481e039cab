#pragma once
// The unit hero's control for the whole-unit offline copy: download, downloading with its
// percentage (a small ring), or available offline. A tap opens the download sheet. It takes
// no space while the "unit_download" feature is off.

#include "core/async/lifetime.h"
#include "features/unit/offline/unit_offline_state.h"
#include "ui/text/text_layout.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/decoration.h"

#include <QAbstractButton>

#include <optional>

namespace orva::ui {
struct AppTheme;
struct ScreenContext;
} // namespace orva::ui

namespace orva::features::unit {

class HeroPlate;

// What the control shows, with its text already in the language of the moment.
struct DownloadControlInput {
    bool running = false;
    double fraction = 0;
    bool saved = false; // not running: offline pin, else the download icon
    QString text;
    bool focusRing = false;
};

struct DownloadControlState {
    QSizeF size;
    QRectF lead; // the ring's or the icon's box
    bool ring = false;
    double fraction = 0;
    qreal stroke = 2.4;
    QColor track, arc;
    std::optional<ui::MaterialIcon> icon;
    qreal iconSize = 20;
    QColor ink;
    ui::TextBox text;
    QPointF textAt;
    std::optional<QRectF> focusRing;
    ui::BorderSide ringSide;
};

// Lead and text side by side, centred, the lead on the start side; the text kept to one line
// and cut within `maxWidth`. The control is at least 48 by 48.
DownloadControlState layoutDownloadControl(qreal maxWidth, const DownloadControlInput& input,
                                           Qt::LayoutDirection direction,
                                           const ui::AppTheme& theme);
void paintDownloadControl(QPainter& painter, const DownloadControlState& state);

// The painted button inside the hero plate.
class UnitDownloadButton : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int widest = 196;

    explicit UnitDownloadButton(QWidget* parent = nullptr);
    void setOffline(const UnitOfflineState& state);
    DownloadControlInput input() const;
    DownloadControlState state() const;
    // Half the window, at most `widest`.
    qreal maxWidth() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void refresh();
    UnitOfflineState m_offline;
};

class UnitDownloadAction : public QWidget {
    Q_OBJECT
public:
    UnitDownloadAction(ui::ScreenContext& context, qint64 unitId, QWidget* parent = nullptr);

    qint64 unitId() const { return m_unitId; }
    UnitDownloadButton* button() const { return m_button; }
    bool featureOn() const { return m_featureOn; }
    // Opens the download sheet.
    void open();

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    void applyFeature();
    void hearOffline(const UnitOfflineState* previous, const UnitOfflineState& next);

    ui::ScreenContext& m_context;
    qint64 m_unitId;
    bool m_featureOn = true;
    HeroPlate* m_plate;
    UnitDownloadButton* m_button;
    core::Lifetime m_lifetime;
};

} // namespace orva::features::unit
