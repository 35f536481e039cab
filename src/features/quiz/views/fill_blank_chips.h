#pragma once
// The chips of a gap sentence: a gap in the stem and a word of the bank.

#include "features/quiz/question_payloads.h"
#include "features/quiz/widgets/chip_frame.h"
#include "features/quiz/widgets/quiz_view_kit.h"

#include <functional>
#include <optional>

namespace orva::features::quiz {

// ① … ⑩ for gaps 1 to 10, the plain number after.
QString gapMarker(int n);

// A gap inside the stem: its text or number marker, its mark after checking; a drop target
// for bank words when it has a drop handler.
class FillGapChip : public EasedChip, public TileAccess {
    Q_OBJECT
public:
    FillGapChip(FillGap gap, std::optional<QString> value, bool selected,
                std::optional<bool> correct, bool locked, std::function<void()> onTap,
                std::function<void(int)> onDrop, QWidget* parent = nullptr);
    const FillGap& gap() const { return m_gap; }
    bool filled() const { return m_value && !m_value->isEmpty(); }
    // What the chip shows: the value or the number marker.
    QString shownText() const;
    bool hovered() const { return m_hovered; }
    QColor borderColor() const;
    QColor fillColor() const;
    // The look of its state (the drop highlight while a word hovers), and the look it shows
    // now, eased from an earlier one.
    ChipLook stateLook() const override;

    QString tileLabel() const override;
    int tileRole() const override;
    QList<TileAction> tileActions() const override;
    QSize sizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QRectF box() const;

    FillGap m_gap;
    std::optional<QString> m_value;
    bool m_selected;
    std::optional<bool> m_correct;
    bool m_locked;
    std::function<void()> m_onTap;
    std::function<void(int)> m_onDrop;
    bool m_hovered = false;
};

// A word of the bank; a used word stays, struck through and inactive.
class FillBankChip : public EasedChip, public TileAccess {
    Q_OBJECT
public:
    FillBankChip(QString word, bool used, bool locked, int index, std::function<void()> onTap,
                 QWidget* parent = nullptr);
    bool active() const { return !m_used && !m_locked; }
    bool used() const { return m_used; }
    int index() const { return m_index; }
    ChipLook stateLook() const override;

    QString tileLabel() const override;
    int tileRole() const override;
    QList<TileAction> tileActions() const override;
    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString m_word;
    bool m_used;
    bool m_locked;
    int m_index;
    std::function<void()> m_onTap;
    QuizText* m_text;
    QWidget* m_strike = nullptr;
};

} // namespace orva::features::quiz
