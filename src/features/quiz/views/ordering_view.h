#pragma once
// Put the items in sequence between a start and an end label: by a tile's up and down
// buttons, by dragging its handle, or by the screen reader's move actions. Every move reports
// the whole sequence; after grading each place is marked and, unless all are right, the
// correct sequence follows.

#include "features/quiz/views/question_view.h"
#include "features/quiz/widgets/quiz_view_kit.h"

#include <QPointer>

namespace orva::ui {
class IconButton;
class KitText;
} // namespace orva::ui

namespace orva::features::quiz {

class OrderTile;

// The shown sequence: the answer's known keys in its order, then the items it leaves out in
// payload order; the payload order without an answer.
QList<models::QuizItem> orderedItems(const QList<models::QuizItem>& items,
                                     const QuestionViewArgs& args);
// The place a drag dropped at `slot` (counted with the dragged tile still in its old place)
// moves the tile from `from` to.
int dropTarget(int from, int slot);

class OrderingView : public QuestionView {
    Q_OBJECT
public:
    explicit OrderingView(ui::ScreenContext& context, QWidget* parent = nullptr);

    QList<models::QuizItem> shownItems() const;
    // Nothing when locked, onto itself or out of range; else reports the new sequence.
    void move(int from, int to);
    const QList<OrderTile*>& tiles() const { return m_tiles; }
    // The correct-order block; null when not shown.
    QWidget* correctOrderBlock() const { return m_correct; }

    // The drag of the tile at `index`, as its handle drives it (y in view coordinates).
    void dragStart(int index, qreal y);
    void dragMove(qreal y);
    void dragEnd(qreal y);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void showArgs() override;
    void arrangeChildren() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int arrange(int width, bool apply) const;
    int slotAt(qreal y) const;
    void clear();
    // The focus back on `part` (the tile, or its up or down button, or its handle) of the tile
    // showing `key`; a button that can no longer move the item hands it to the other one.
    void refocus(const QString& key, int part);

    ui::KitText* m_start = nullptr;
    QWidget* m_endRow = nullptr;
    QList<OrderTile*> m_tiles;
    QWidget* m_correct = nullptr;
    QList<QWidget*> m_parts; // everything built for the current record
    std::optional<int> m_dragged;
    qreal m_dragOffset = 0;
    qreal m_dragY = 0;
};

class OrderTile : public QWidget, public TileAccess {
    Q_OBJECT
public:
    OrderTile(models::QuizItem item, int index, int count, bool locked, std::optional<bool> mark,
              std::function<void(int)> onMove, OrderingView* view);

    int index() const { return m_index; }
    const QString& itemKey() const { return m_item.key; }
    std::optional<bool> mark() const { return m_mark; }
    ui::IconButton* upButton() const { return m_up; }
    ui::IconButton* downButton() const { return m_down; }
    QWidget* handle() const { return m_handle; }
    void setDragged(bool dragged);
    bool dragged() const { return m_dragged; }

    QString tileLabel() const override;
    std::optional<bool> tileChecked() const override { return std::nullopt; }
    int tileRole() const override;
    QList<TileAction> tileActions() const override;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void relayout();
    int endRoom() const;

    models::QuizItem m_item;
    int m_index, m_count;
    bool m_locked;
    std::optional<bool> m_mark;
    std::function<void(int)> m_onMove;
    OrderingView* m_view;
    QWidget* m_disc;
    QuizText* m_text;
    ui::IconButton* m_up = nullptr;
    ui::IconButton* m_down = nullptr;
    QWidget* m_handle = nullptr;
    bool m_dragged = false;
};

} // namespace orva::features::quiz
