#pragma once
// The parts of every form and of the bars holding a screen's main action: the labelled text
// field, the form-level error banner, the pinned call-to-action and the bottom action bar.

#include "core/format/input_formatters.h"
#include "ui/kit/section_header.h"
#include "ui/text/text_layout.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/decoration.h"

#include <QLineEdit>
#include <QWidget>

#include <functional>
#include <optional>

class QLineEdit;
class QPainter;

namespace orva::ui {

struct AppTheme;
class KitText;

struct TextFieldOptions {
    QString label;
    MaterialIcon prefixIcon;
    QString hint, caption;
    bool obscure = false;
    bool ltr = false; // addresses, passwords, phone numbers, codes
    bool enabled = true;
    bool autofocus = false;
    int maxLength = 0; // 0: none
    QStringList autofillHints;
    std::function<std::optional<QString>(const QString&)> validator;
    std::function<void(const QString&)> onSubmitted, onChanged;
    // Rewrites each edit (for example AsciiDigitsFormatter::formatEditUpdate).
    std::function<core::TextEditValue(const core::TextEditValue& oldValue,
                                      const core::TextEditValue& newValue)>
        inputFormatter;
};

struct TextFieldState {
    QRectF label, field, prefixIcon, edit, suffix;
    std::optional<QRectF> error, caption;
    BorderSide border;
    QColor fill, iconColor;
    qreal radius = 16;
    qreal height = 0;
};

// The outline of an input box in a state; boxes drawn as inputs take it too.
BorderSide inputBorder(const AppTheme& theme, bool focused, bool hasError);
// An input box's fill and outline over `box`, for controls drawn as inputs.
void paintInputBox(QPainter& painter, const QRectF& box, const AppTheme& theme, bool focused,
                   bool hasError = false);

// The font and text colours of a line edit inside a box drawn as an input.
void applyInputEditLook(QLineEdit* edit, const AppTheme& theme);

// `editHeight` is the text line's height, `suffixWidth` 0 without a suffix.
TextFieldState layoutTextField(qreal width, qreal labelHeight, qreal editHeight, qreal suffixWidth,
                               qreal errorHeight, qreal captionHeight, bool focused, bool hasError,
                               Qt::LayoutDirection direction, const AppTheme& theme);

class AppTextField : public QWidget {
    Q_OBJECT
public:
    // The inset of the text inside the box, where the error under it lines up too, and the
    // gap above that error.
    static constexpr int inset = 16, errorGap = 6;

    explicit AppTextField(TextFieldOptions options, QWidget* suffix = nullptr,
                          QWidget* parent = nullptr);
    QLineEdit* edit() const { return m_edit; }
    KitText* labelText() const { return m_label; }
    KitText* errorText() const { return m_error; }
    // Texts given again in another language; a caption shows only where the options had one.
    void setLabel(const QString& label);
    void setHint(const QString& hint);
    void setCaption(const QString& caption);
    // An error to show now (a service's answer for this field); empty clears it.
    void setFieldError(const QString& error);
    // Runs the validator and shows its answer; true when the text passes.
    bool validate();
    TextFieldState state() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TextFieldState stateAt(qreal width) const;
    void applyEditLook();
    void relayout();

    TextFieldOptions m_options;
    KitText* m_label;
    QLineEdit* m_edit;
    QWidget* m_suffix;
    KitText* m_error;
    KitText* m_caption = nullptr;
    QString m_validatorError, m_fieldError;
    core::TextEditValue m_lastValue; // what the formatter saw last
};

// The kit's input box around an editor AppTextField does not hold (several lines): its fill,
// corners, text colours and the outline that follows the editor's focus.
class InputBox : public QWidget {
    Q_OBJECT
public:
    explicit InputBox(QWidget* editor, QWidget* parent = nullptr);
    QWidget* editor() const { return m_editor; }
    // Between the box's edge and its editor.
    static QMargins padding();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyEditorLook();

    QWidget* m_editor;
};

// A line edit named by the hint it shows while empty (a field with no label of its own). The
// hint is drawn here, where Qt draws a placeholder, rather than set as one: a screen reader
// gives a placeholder as the description and would read the name twice.
class NamingHintEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit NamingHintEdit(QWidget* parent = nullptr);
    void setNamingHint(const QString& hint);
    const QString& namingHint() const { return m_hint; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_hint;
};

class FormErrorBanner : public QWidget {
    Q_OBJECT
public:
    explicit FormErrorBanner(const QString& message = {}, QWidget* parent = nullptr);
    void setMessage(const QString& message);
    const QString& message() const { return m_message; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    TextBox textAt(qreal width) const;
    QString m_message;
};

// The primary button pinned to the bottom: 56 high, inset 16 at the sides, 8 above and 12
// below, clear of the window's bottom and side insets.
class StickyCta : public QWidget {
    Q_OBJECT
public:
    StickyCta(const QString& label, std::function<void()> onPressed,
              std::optional<MaterialIcon> icon = {}, QWidget* parent = nullptr);
    PrimaryButton* button() const { return m_button; }
    void setBusy(bool busy) { m_button->setBusy(busy); }

protected:
    bool event(QEvent* event) override;

private:
    void applyInsets();
    PrimaryButton* m_button;
};

// A raised bar with rounded top corners holding one row of actions above the bottom inset.
class BottomActionBar : public QWidget {
    Q_OBJECT
public:
    explicit BottomActionBar(QWidget* child, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    void applyInsets();
};

} // namespace orva::ui
