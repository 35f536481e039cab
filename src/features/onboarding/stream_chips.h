#pragma once
// The streams of a school year as a wrapping row of chips, one of which is chosen.

#include "models/curriculum.h"
#include "ui/kit/focus_ring.h"
#include "ui/text/text_layout.h"
#include "ui/widgets/choice_access.h"

#include <QAbstractButton>
#include <QRectF>
#include <QWidget>

#include <functional>
#include <optional>

class QVariantAnimation;

namespace orva::ui {
struct AppTheme;
}

namespace orva::features::onboarding {

// Chips of these sizes in rows `width` wide, 8 apart both ways, from the start edge.
QList<QRectF> layoutStreamChips(qreal width, const QList<QSizeF>& sizes,
                                Qt::LayoutDirection direction);

struct StreamChipInput {
    QString text;
    bool selected = false;
    qreal t = 1; // blend towards the current look
    bool enabled = true, focused = false;
};

// One chip in `size`: its body (stepped in under the focus ring), and the check before the
// label in reading order, the two centred together.
struct StreamChipState {
    qreal opacity = 1;
    std::optional<ui::RingedBox> ring;
    ui::BorderSide ringSide;
    QRectF body;
    qreal radius = 0;
    QColor fill, border, checkInk;
    std::optional<QRectF> check;
    ui::TextBox label;
    QPointF labelAt;
};
StreamChipState layoutStreamChip(const QSizeF& size, const StreamChipInput& input,
                                 Qt::LayoutDirection direction, const ui::AppTheme& theme);

namespace detail {

// One chip: brand-filled with a check when selected, outlined otherwise.
class StreamChip : public QAbstractButton {
    Q_OBJECT
public:
    StreamChip(const QString& label, bool selected, QWidget* parent = nullptr);
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void nextCheckState() override {} // the screen decides what is chosen

private:
    bool m_selected;
    qreal m_t = 1; // blend towards the current look
    QVariantAnimation* m_tween;
};

} // namespace detail

class StreamChips : public QWidget, public ui::ChoiceRowAccess {
    Q_OBJECT
public:
    StreamChips(QList<models::StreamOption> streams, std::optional<qint64> selectedId,
                std::function<void(qint64)> onSelected, bool enabled, QWidget* parent = nullptr);
    void setSelectedId(std::optional<qint64> id);
    void setChipsEnabled(bool enabled);
    const QList<detail::StreamChip*>& chips() const { return m_chips; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

    int choiceCount() const override { return static_cast<int>(m_chips.size()); }
    QString choiceLabel(int index) const override { return m_streams.value(index).name; }
    bool choiceChosen(int index) const override {
        return index >= 0 && index < m_streams.size() && m_streams[index].id == m_selected;
    }
    void pressChoice(int index) override;
    QRect choiceRect(int index) const override;
    QWidget* choiceWidget(int index) const override { return m_chips.value(index); }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QList<QRectF> placesAt(qreal width) const;
    void tap(int index);

    QList<models::StreamOption> m_streams;
    std::optional<qint64> m_selected;
    std::function<void(qint64)> m_onSelected;
    bool m_enabled;
    QList<detail::StreamChip*> m_chips;
};

} // namespace orva::features::onboarding
