#pragma once
// An answer option as a lettered tile whose colours, border and state icon tell its state:
// the palette of each state, the tile of the choice views and its letter badge.

#include "features/quiz/widgets/quiz_view_kit.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_radius.h"

#include <QColor>
#include <QRectF>
#include <QWidget>

#include <functional>
#include <optional>

class QVariantAnimation;

namespace orva::ui {
class InkRipple;
}

namespace orva::features::quiz {

struct OptionPalette {
    QColor border;
    QColor background;
    QColor foreground;
    std::optional<ui::MaterialIcon> icon;
    std::optional<QColor> badgeFill;

    // `locked` changes only the idle row.
    static OptionPalette of(const ui::AppTheme& theme, QuizOptionState state, bool locked);
    // Colours mixed at t (the icon of `to`).
    static OptionPalette lerp(const OptionPalette& from, const OptionPalette& to, double t);
};

// The theme's card colour and large body text colour, as the option palette reads them.
QColor optionSurface(const ui::AppTheme& theme);
QColor optionText(const ui::AppTheme& theme);

struct LetterBadgeState {
    QRectF box;
    qreal radius = 0;
    QColor fill;                  // transparent for an outlined badge without fill
    std::optional<QColor> border; // 1.6 wide, outlined badges only
    QString letter;
    QColor letterColor;
    std::optional<QRectF> plate; // the state icon's plate at the bottom end corner
    QColor plateColor;
    std::optional<ui::MaterialIcon> icon;
    QColor iconColor;
};

// The 28 by 28 badge with its top-left corner at `origin`.
LetterBadgeState layoutLetterBadge(const QPointF& origin, const QString& letter,
                                   const OptionPalette& palette, bool square, bool outlined,
                                   Qt::LayoutDirection direction, const ui::AppTheme& theme);
void paintLetterBadge(QPainter& painter, const LetterBadgeState& state);

// What the tiles of the choice views share: a state that animates its colours (a jump under
// reduced motion), a tap that reports unless locked, the tap ripple and one screen-reader
// node.
class QuizTileBase : public QWidget, public TileAccess {
    Q_OBJECT
public:
    explicit QuizTileBase(QWidget* parent = nullptr);
    ~QuizTileBase() override;

    void setState(QuizOptionState state);
    void setLocked(bool locked);
    void setOnTap(std::function<void()> onTap) { m_onTap = std::move(onTap); }
    QuizOptionState state() const { return m_state; }
    bool locked() const { return m_locked; }
    // A tap, as a click or the press action gives it; nothing when locked.
    void tap();

    // The palette shown now, mid-change included.
    OptionPalette palette() const;
    std::optional<bool> tileChecked() const override { return isChecked(m_state); }
    QList<TileAction> tileActions() const override;
    bool tileLocked() const override { return m_locked; }

protected:
    // The box the ripple fills and its corner radius.
    virtual QRectF tileBox() const = 0;
    virtual qreal tileRadius() const { return ui::AppRadius::lg; }
    // After a change of state or lock (the palette's texts and sizes may change).
    virtual void stateChanged() {}
    void paintRipple(QPainter& painter) const;
    // Lands on the end look at once (the first look of a new tile).
    void finishChange();

    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void startChange(QuizOptionState from, bool fromLocked);

    QuizOptionState m_state = QuizOptionState::idle;
    bool m_locked = false;
    QuizOptionState m_fromState = QuizOptionState::idle;
    bool m_fromLocked = false;
    double m_t = 1;
    bool m_pressed = false;
    std::function<void()> m_onTap;
    QVariantAnimation* m_change;
    ui::InkRipple* m_ripple;
};

class QuizOptionTile : public QuizTileBase {
    Q_OBJECT
public:
    QuizOptionTile(QString text, QuizOptionState state, int index, bool multiple, bool locked,
                   std::optional<QString> feedback, std::function<void()> onTap,
                   QWidget* parent = nullptr);

    void setText(const QString& text);
    void setIndex(int index);
    void setMultiple(bool multiple);
    void setFeedback(std::optional<QString> feedback);

    QString letter() const;
    // 600 with math, 700 when chosen, else 500.
    int textWeight() const;
    QuizText* textView() const { return m_text; }
    // Null when no feedback shows.
    QuizText* feedbackView() const { return m_feedbackShown ? m_feedback : nullptr; }
    LetterBadgeState badge() const;
    QString tileLabel() const override;
    int tileRole() const override;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    QRectF tileBox() const override;
    void stateChanged() override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    void relayout();
    int boxHeight(int width) const;
    QRect textRect(int width, int boxHeight) const;

    QString m_source;
    int m_index;
    bool m_multiple;
    std::optional<QString> m_feedbackText;
    bool m_feedbackShown = false;
    QuizText* m_text;
    QuizText* m_feedback;
};

} // namespace orva::features::quiz
