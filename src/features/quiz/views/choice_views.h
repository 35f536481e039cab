#pragma once
// Pick one option, pick several, or answer true or false. Taps become ChoiceAnswer and
// BoolAnswer records; once a solution is revealed the options show right, wrong and missed.

#include "features/quiz/views/question_view.h"
#include "features/quiz/widgets/option_tile.h"

namespace orva::features::quiz {

class QuizText;

// The "option" items, the tiles and their placing: what both choice views share.
class ChoiceListView : public QuestionView {
    Q_OBJECT
public:
    const QList<QuizOptionTile*>& tiles() const { return m_tiles; }
    // The keys the answer holds (a ChoiceAnswer's, in its order), or none.
    QStringList chosenKeys() const;
    // Tiles per row: 2 for a single-choice "grid2", else 1.
    virtual int columns() const { return 1; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    ChoiceListView(ui::ScreenContext& context, bool multiple, QWidget* parent);
    void showArgs() override;
    virtual void optionTapped(const QString& key) = 0;
    void arrangeChildren() override { arrange(width(), true); }
    void resizeEvent(QResizeEvent* event) override;

private:
    // Lays the tiles out in `width`; returns the height.
    int arrange(int width, bool apply) const;

    bool m_multiple;
    QStringList m_keys;
    QList<QuizOptionTile*> m_tiles;
};

class SingleChoiceView : public ChoiceListView {
    Q_OBJECT
public:
    explicit SingleChoiceView(ui::ScreenContext& context, QWidget* parent = nullptr);
    int columns() const override;

protected:
    void optionTapped(const QString& key) override;
};

class MultipleChoiceView : public ChoiceListView {
    Q_OBJECT
public:
    explicit MultipleChoiceView(ui::ScreenContext& context, QWidget* parent = nullptr);

protected:
    void optionTapped(const QString& key) override;
};

// One of the two values: its own icon (or the state's), its label under it.
class BoolTile : public QuizTileBase {
    Q_OBJECT
public:
    BoolTile(bool value, QWidget* parent = nullptr);
    void setText(const QString& text);
    const QString& text() const { return m_text; }
    bool value() const { return m_value; }
    ui::MaterialIcon shownIcon() const;
    QString tileLabel() const override;
    int tileRole() const override;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    QRectF tileBox() const override { return QRectF(rect()); }
    void stateChanged() override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    bool m_value;
    QString m_text;
};

class TrueFalseView : public QuestionView {
    Q_OBJECT
public:
    explicit TrueFalseView(ui::ScreenContext& context, QWidget* parent = nullptr);

    // The payload's label for the value, else the default text.
    QString label(bool value) const;
    QuizOptionState stateOf(bool value) const;
    BoolTile* trueTile() const { return m_true; }
    BoolTile* falseTile() const { return m_false; }
    // Null when no feedback shows.
    QuizText* feedbackView() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void showArgs() override;
    void arrangeChildren() override { arrange(width(), true); }
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    std::optional<bool> chosen() const;
    std::optional<bool> correctValue() const;
    void tapped(bool value);
    int arrange(int width, bool apply) const;

    BoolTile* m_true;
    BoolTile* m_false;
    QuizText* m_feedback;
    bool m_feedbackShown = false;
};

} // namespace orva::features::quiz
