#pragma once
// The divided row card of the study tools: one soft card whose rows are split by hairlines,
// each row with a leading tile, a title, an optional meta line and progress view, an optional
// value and, when it opens something, a chevron. A pressed row ripples within the card's
// rounded shape.

#include "ui/kit/kit_text.h"
#include "ui/widgets/live_change.h"

#include <QWidget>

#include <functional>
#include <optional>

class QVBoxLayout;

namespace orva::ui {

struct AppTheme;
class ContentText;
class InkRipple;
class SoftCard;

using ColorOf = std::function<QColor(const AppTheme&)>;

// A service text that may carry math, laid out again after a theme or direction change.
class ThemedContentText : public QWidget {
    Q_OBJECT
public:
    ThemedContentText(QString text, StyleOf style, int maxLines = 0, Qt::Alignment alignment = {},
                      QWidget* parent = nullptr);
    const QString& text() const { return m_text; }
    ContentText* view() const { return m_view; }
    // A title: screen readers hear a heading.
    void setHeading(bool heading);
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void build();
    QString m_text;
    StyleOf m_style;
    int m_maxLines;
    Qt::Alignment m_alignment;
    bool m_heading = false;
    ContentText* m_view = nullptr;
};

// One line: a muted caption ("soon"), or a figure in extra-bold tabular digits, left to right
// whatever the reading direction.
class ListCardValue : public KitText {
    Q_OBJECT
public:
    ListCardValue(bool muted, LiveText text, ColorOf color = {}, QWidget* parent = nullptr);
    bool muted() const { return m_muted; }

private:
    bool m_muted;
};

// A unit's number on a small rounded square: brand-washed when the unit is open. Silent for
// screen readers: its row speaks the unit.
class UnitNumberSquare : public QWidget {
    Q_OBJECT
public:
    static constexpr int side = 40;
    UnitNumberSquare(qint64 number, bool open, QWidget* parent = nullptr);
    qint64 number() const { return m_number; }
    bool isOpen() const { return m_open; }
    QColor fill() const;
    QColor ink() const;
    QSize sizeHint() const override { return {side, side}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qint64 m_number;
    bool m_open;
};

struct ListCardRowInput {
    QWidget* leading = nullptr; // taken over
    LiveText title;
    bool mathTitle = false; // the title is a service text that may carry math
    std::optional<LiveText> meta;
    QWidget* progress = nullptr;    // taken over
    ListCardValue* value = nullptr; // taken over
    std::function<void()> onTap;
    LiveText semanticLabel;
};

// One row: a single node for screen readers, a button only when it has a tap.
class ListCardRow : public QWidget {
    Q_OBJECT
public:
    static constexpr int minHeight = 64;
    static constexpr int leadingSlot = 44;
    // Where a divider starts: after the leading slot.
    static constexpr int dividerIndent = 16 + leadingSlot + 12;

    explicit ListCardRow(ListCardRowInput input, QWidget* parent = nullptr);

    // For texts computed from counts: callers set them again on a language change.
    void setMeta(std::optional<LiveText> meta);
    void setSemanticLabel(LiveText label);

    bool tappable() const { return bool(m_onTap); }
    QWidget* leading() const { return m_leading; }
    QWidget* title() const { return m_title; }
    KitText* meta() const { return m_meta; }
    ListCardValue* value() const { return m_value; }
    // Null without a tap.
    QWidget* chevron() const { return m_chevron; }
    bool rippleVisible() const;
    void tap();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void applyLabel();
    void endPress();

    std::function<void()> m_onTap;
    LiveText m_label;
    QWidget* m_leading = nullptr;
    QWidget* m_title = nullptr;
    KitText* m_meta = nullptr;
    ListCardValue* m_value = nullptr;
    QWidget* m_chevron = nullptr;
    InkRipple* m_ink = nullptr;
    bool m_down = false;
};

// Rows in a soft card without inner padding, a hairline between two rows.
class ListCard : public QWidget {
    Q_OBJECT
public:
    static constexpr qreal radius = 24;
    explicit ListCard(QList<QWidget*> rows, QWidget* parent = nullptr);
    const QList<QWidget*>& rows() const { return m_rows; }
    // The dividers in the card's coordinates.
    QList<QRect> dividers() const;
    SoftCard* card() const { return m_card; }

private:
    SoftCard* m_card;
    QList<QWidget*> m_rows;
    QList<QWidget*> m_dividers;
};

} // namespace orva::ui
