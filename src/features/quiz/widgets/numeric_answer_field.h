#pragma once
// The control a pupil enters a number in (a numeric question, a number gap): not a text field
// but a painted box showing the number typeset, with a caret and a power of ten, over a keypad
// that opens under it. Keys come from the keypad, the hardware keyboard and the clipboard; the
// wire text goes to the owner after every change and comes back through setValue.

#include "features/quiz/widgets/numeric_entry.h"
#include "ui/widgets/live_change.h"

#include <QRectF>
#include <QWidget>

#include <functional>
#include <optional>

class QKeyEvent;
class QPainter;

namespace orva::ui {
class KitText;
struct TextBox;
} // namespace orva::ui

namespace orva::features::quiz {

class PhysicsKeypad;
class NumericFieldBox;

struct NumericFieldOptions {
    bool allowScientific = true;
    std::optional<QString> placeholder; // none: "quiz.input.value"
    std::optional<QString> unit;        // a chip after the number
    bool compact = false;
    std::optional<ui::LiveText> semanticLabel; // none: "quiz.input.value"
    bool autoOpen = false;                     // keypad open when first shown
};

class NumericAnswerField : public QWidget {
    Q_OBJECT
public:
    NumericAnswerField(QString value, NumericFieldOptions options,
                       std::function<void(const QString&)> onChanged, QWidget* parent = nullptr);

    // The owner's wire text; the entry is read again only when it differs from its own, so an
    // echo keeps the place of typing and an open empty power.
    void setValue(const QString& value);
    void setOnChanged(std::function<void(const QString&)> onChanged);
    const NumericFieldOptions& options() const { return m_options; }
    const NumericEntry& entry() const { return m_entry; }
    // The keypad is shown.
    bool isOpen() const { return m_open && isEnabled(); }
    bool pasteError() const { return m_pasteError; }
    // The text shown while nothing is typed.
    QString placeholderText() const;
    QString semanticLabel() const;
    // The painted number box: it owns the keyboard focus.
    NumericFieldBox* box() const { return m_box; }
    PhysicsKeypad* keypad() const { return m_keypad; }
    ui::KitText* errorLine() const { return m_error; }

    // A tap on the box: opens the keypad and takes the focus.
    void openKeypad();
    void press(const KeypadKey& key);
    // The hardware key handler; true when the key was used.
    bool handleKey(QKeyEvent* event);
    // Reads a number from the clipboard.
    void paste();

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Places the box, the error line and the keypad; returns the height.
    int arrange(int width, bool apply) const;
    void refresh();
    void report();

    NumericFieldOptions m_options;
    std::function<void(const QString&)> m_onChanged;
    NumericEntry m_entry;
    bool m_open = false;
    bool m_pasteError = false;
    QString m_spoken; // the box's text as last told to screen readers
    NumericFieldBox* m_box;
    ui::KitText* m_error;
    PhysicsKeypad* m_keypad;
};

// The framed number: mantissa, caret, power and unit chip, or the placeholder.
class NumericFieldBox : public QWidget {
    Q_OBJECT
public:
    explicit NumericFieldBox(NumericAnswerField* field);
    NumericAnswerField* field() const { return m_field; }
    // The TeX of the power part; empty without one.
    QString powerTex() const;
    // What the box shows as text: "−6.02" (the mantissa with its sign), or the placeholder.
    QString shownText() const;
    bool showsPlaceholder() const;
    bool showsCaret() const;
    // The number as screen readers read the field's text: "−6.02 × 10⁻³"; empty while nothing
    // is typed.
    QString spokenText() const;
    // Where the number (or the placeholder) and the unit chip are drawn.
    struct Pieces {
        QRectF text;
        bool textElided = false;
        std::optional<QRectF> unit;
    };
    Pieces pieces() const { return place(nullptr); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // Measures the pieces, and draws them when given a painter.
    Pieces place(QPainter* painter) const;
    // Each returns where the next piece may start.
    qreal placePlaceholder(QPainter* painter, qreal unitRoom, Pieces& pieces) const;
    qreal placeEntry(QPainter* painter, Pieces& pieces) const;
    QRectF placeUnit(QPainter* painter, const ui::TextBox& unit, qreal after) const;

    NumericAnswerField* m_field;
};

} // namespace orva::features::quiz
