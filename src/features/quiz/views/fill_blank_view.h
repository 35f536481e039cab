#pragma once
// Gaps in a sentence: the stem shows a chip in place of each gap marker; the pupil fills the
// gaps from a word bank (a click on a word, or a drag onto a gap) or, without a bank, with one
// input per gap under the stem. After the reveal the chips are marked and the accepted texts
// of the wrong gaps are listed.

#include "features/quiz/question_payloads.h"
#include "features/quiz/views/fill_blank_chips.h"
#include "features/quiz/views/question_view.h"
#include "features/quiz/widgets/chip_frame.h"
#include "features/quiz/widgets/quiz_view_kit.h"

#include <QMap>

class QVBoxLayout;
class QLineEdit;
class QComboBox;

namespace orva::features::quiz {

class NumericAnswerField;

class FillBlankView : public QuestionView {
    Q_OBJECT
public:
    explicit FillBlankView(ui::ScreenContext& context, QWidget* parent = nullptr);

    const QList<FillGap>& gaps() const { return m_gaps; }
    const QStringList& bank() const { return m_bank; }
    bool bankMode() const { return !m_bank.isEmpty(); }
    std::optional<QString> activeGap() const { return m_active; }

    // Reports the answer with one gap set (none or empty removes it).
    void set(const QString& gapId, const std::optional<QString>& text);
    void placeWord(int index, const std::optional<QString>& gapId = std::nullopt);
    void onGapTap(const QString& gapId);
    // Gap id to the bank index of the word that fills it.
    QMap<QString, int> bankUse() const;
    std::optional<bool> gapOk(const QString& gapId) const;

    const QMap<QString, FillGapChip*>& gapChips() const { return m_chips; }
    const QList<FillBankChip*>& bankChips() const { return m_bankChips; }
    // Input mode: the row of each gap, and the controls by kind.
    const QMap<QString, QWidget*>& inputRows() const { return m_rows; }
    const QMap<QString, QLineEdit*>& textFields() const { return m_texts; }
    const QMap<QString, QComboBox*>& choiceBoxes() const { return m_combos; }
    const QMap<QString, NumericAnswerField*>& numberFields() const { return m_numbers; }
    // The corrections block's lines (empty without one).
    const QList<QuizText*>& correctionLines() const { return m_corrections; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void showArgs() override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    models::TextMap values() const;
    void buildInputs();
    void refreshInputs();
    void rebuildStem();
    void rebuildBank();
    void rebuildCorrections();
    void focusAfter(const QString& gapId);

    QList<FillGap> m_gaps;
    QStringList m_bank;
    bool m_parsed = false;
    std::optional<QString> m_active;
    QVBoxLayout* m_column;
    QWidget* m_stem = nullptr;
    QWidget* m_bankBox = nullptr;
    QWidget* m_inputs = nullptr;
    QWidget* m_correctionBox = nullptr;
    QMap<QString, FillGapChip*> m_chips;
    QList<FillBankChip*> m_bankChips;
    QMap<QString, QWidget*> m_rows;
    QMap<QString, QLineEdit*> m_texts;
    QMap<QString, QComboBox*> m_combos;
    QMap<QString, NumericAnswerField*> m_numbers;
    QList<QuizText*> m_corrections;
};

} // namespace orva::features::quiz
