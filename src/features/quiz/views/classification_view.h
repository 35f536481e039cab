#pragma once
// Sort items into category bins: by picking a pool chip and then a bin, by dragging a chip
// onto a bin, or by a chip's screen-reader actions; a tap on a placed chip sends it back.
// After the reveal each placed chip is marked and items left out are listed with their bin.

#include "features/quiz/views/question_view.h"
#include "features/quiz/widgets/chip_frame.h"
#include "features/quiz/widgets/quiz_view_kit.h"

class QVBoxLayout;

namespace orva::features::quiz {

class TapPlaceController;
class ClassBin;
class ClassItemChip;
struct ClassChipInput;

class ClassificationView : public QuestionView {
    Q_OBJECT
public:
    explicit ClassificationView(ui::ScreenContext& context, QWidget* parent = nullptr);

    TapPlaceController* tapPlace() const { return m_tap; }
    // Puts an item into a bin, or back into the pool for none.
    void place(const QString& itemKey, const std::optional<QString>& categoryKey);
    // One "place in" action per category.
    QList<TileAction> actionsFor(const QString& itemKey) const;

    QWidget* poolHeading() const { return m_poolHeading; }
    const QList<ClassItemChip*>& poolChips() const { return m_pool; }
    const QList<ClassBin*>& bins() const { return m_bins; }
    // The revealed lines of unplaced items.
    const QList<QuizText*>& unplacedLines() const { return m_unplaced; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void showArgs() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Looks;
    void rebuild();
    // Gives the focus to the chip `chipKey` wherever it sits, else to the bin `binKey`.
    void refocus(const QString& chipKey, const QString& binKey);
    void addPool(QVBoxLayout* column, const QList<models::QuizItem>& unplaced, const Looks& looks);
    void addBins(QVBoxLayout* column, const models::TextMap& map, const Looks& looks);
    ClassChipInput placedChipInput(const models::QuizItem& item);
    QString belongsTo(const QString& itemKey) const;
    void addUnplacedLines(QVBoxLayout* column, const QList<models::QuizItem>& unplaced);
    models::TextMap placed() const;
    QString categoryText(const QString& key) const;

    QVBoxLayout* m_column;
    TapPlaceController* m_tap;
    QWidget* m_body = nullptr;
    QWidget* m_poolHeading = nullptr;
    QList<ClassItemChip*> m_pool;
    QList<ClassBin*> m_bins;
    QList<QuizText*> m_unplaced;
};

struct ClassChipInput {
    models::QuizItem item;
    bool locked = false;
    QList<TileAction> actions;
    std::function<void()> onTap;
    bool selected = false;
    bool placed = false;
    std::optional<bool> correct;
    std::optional<QString> belongsTo;
    std::optional<QString> feedback;
};

class ClassItemChip : public EasedChip, public TileAccess {
    Q_OBJECT
public:
    explicit ClassItemChip(ClassChipInput input, QWidget* parent = nullptr);
    const ClassChipInput& input() const { return m_input; }
    // The look of its state, and the look it shows now (eased from an earlier one).
    ChipLook stateLook() const override;

    QString tileLabel() const override;
    std::optional<bool> tileChecked() const override;
    int tileRole() const override;
    QList<TileAction> tileActions() const override;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    ClassChipInput m_input;
};

// A category: a drop target for item keys unless locked; a tap places the picked item.
class ClassBin : public EasedChip, public TileAccess {
    Q_OBJECT
public:
    ClassBin(models::QuizItem category, int hue, bool locked, std::function<void()> onTap,
             std::function<void(const QString&)> onDrop, QWidget* parent = nullptr);
    void addChip(ClassItemChip* chip);
    const QList<ClassItemChip*>& chips() const { return m_chips; }
    const QString& categoryKey() const { return m_category.key; }
    int hue() const { return m_hue; }
    bool hovered() const { return m_hovered; }
    // The body's fill and the card's border: of its state, and shown now.
    ChipLook stateLook() const override;

    QString tileLabel() const override;
    int tileRole() const override;
    QList<TileAction> tileActions() const override;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    models::QuizItem m_category;
    int m_hue;
    bool m_locked;
    std::function<void()> m_onTap;
    std::function<void(const QString&)> m_onDrop;
    QWidget* m_header;
    QWidget* m_body;
    QList<ClassItemChip*> m_chips;
    bool m_hovered = false;
};

} // namespace orva::features::quiz
