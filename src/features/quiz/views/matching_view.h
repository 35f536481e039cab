#pragma once
// Pair each left item with a right one: by the row's picker sheet, by picking a pool chip and
// then a row, by dragging a chip onto a row, or by a row's screen-reader actions. After the
// reveal each row is marked and a wrong one shows the right partner.

#include "features/quiz/views/question_view.h"
#include "features/quiz/widgets/quiz_view_kit.h"

#include "core/async/lifetime.h"

#include <QPointer>

class QVBoxLayout;

namespace orva::features::quiz {

class TapPlaceController;
class MatchRow;
class MatchPoolChip;
struct MatchRowInput;

class MatchingView : public QuestionView {
    Q_OBJECT
public:
    explicit MatchingView(ui::ScreenContext& context, QWidget* parent = nullptr);

    TapPlaceController* tapPlace() const { return m_tap; }
    bool oneToOne() const;
    QString leftTitle() const;
    QString rightTitle() const;
    // The right items not yet used (every one when pairs may share).
    QList<models::QuizItem> pool() const;

    // Sets or clears (none) the pair of one left item.
    void assign(const QString& leftKey, const std::optional<QString>& rightKey);
    // The tap on a left row: places the picked chip, else opens the picker sheet.
    void pick(const models::QuizItem& left);

    const QList<MatchRow*>& rows() const { return m_rows; }
    const QList<MatchPoolChip*>& poolChips() const { return m_chips; }
    // The locked, unrevealed "not chosen" line; null when not shown.
    QWidget* notChosenLine() const { return m_notChosen; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void showArgs() override;

private:
    void rebuild();
    void addPool(QVBoxLayout* column, const QList<models::QuizItem>& items);
    void addTitles(QVBoxLayout* column);
    MatchRowInput rowInput(const models::QuizItem& left, int index);
    models::TextMap pairs() const;
    QString rightText(const QString& key) const;

    QVBoxLayout* m_column;
    TapPlaceController* m_tap;
    QWidget* m_body = nullptr;
    QList<MatchRow*> m_rows;
    QList<MatchPoolChip*> m_chips;
    QWidget* m_notChosen = nullptr;
    core::Lifetime m_lifetime; // last: ends first
};

// A right item in the pool; a tap picks or drops it.
class MatchPoolChip : public QWidget, public TileAccess {
    Q_OBJECT
public:
    MatchPoolChip(const QString& text, bool picked, QString key, std::function<void()> onTap,
                  QWidget* parent = nullptr);
    const QString& key() const { return m_key; }
    bool picked() const { return m_picked; }

    QString tileLabel() const override;
    std::optional<bool> tileChecked() const override { return m_picked; }
    QList<TileAction> tileActions() const override;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    QuizText* m_text;
    bool m_picked;
    QString m_key;
    std::function<void()> m_onTap;
};

struct MatchRowInput {
    models::QuizItem item;
    std::optional<QString> choice;
    int hue = 0; // index into the named hues
    bool locked = false;
    std::optional<bool> mark;
    std::optional<QString> correctText;
    std::optional<QString> feedback;
    std::function<void()> onTap;
    // A tap on the row outside its slot; none while no chip is picked.
    std::function<void()> onRowTap;
    std::function<void(const QString&)> onAccept;
    QList<TileAction> actions;
};

class MatchSlot;

// A left item with its answer slot; a drop target for right keys unless locked.
class MatchRow : public QWidget {
    Q_OBJECT
public:
    explicit MatchRow(MatchRowInput input, QWidget* parent = nullptr);
    const MatchRowInput& input() const { return m_input; }
    MatchSlot* slot() const { return m_slot; }
    bool highlighted() const { return m_hovered; }
    // The "correct match" line; null when not shown.
    QWidget* correctLine() const { return m_correct; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    MatchRowInput m_input;
    MatchSlot* m_slot;
    QWidget* m_correct = nullptr;
    bool m_hovered = false;
};

class MatchSlot : public QWidget, public TileAccess {
    Q_OBJECT
public:
    MatchSlot(const MatchRowInput& input, QWidget* parent);
    bool hasChevron() const { return !m_input.locked; }

    QString tileLabel() const override;
    int tileRole() const override;
    QList<TileAction> tileActions() const override;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    const MatchRowInput& m_input;
    QuizText* m_text;
};

} // namespace orva::features::quiz
