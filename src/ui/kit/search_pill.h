#pragma once
// The pill-shaped search field used as a page title: a magnifier, a borderless line edit that
// takes the focus when shown, and a clear button while there is text. It flies between pages
// under the shared-element tag "search" (not under reduced motion).

#include "ui/widgets/live_change.h"

#include <QWidget>

#include <functional>

class QLineEdit;

namespace orva::ui {

class IconButton;

struct SearchPillOptions {
    // Names the field and shows while it is empty.
    LiveText hint;
    // Read after the name: what the field expects. Without it a reader would give the shown
    // hint again as the description.
    LiveText description;
    std::function<void(const QString&)> onChanged, onSubmitted;
    std::function<void()> onClear;
};

class SearchPill : public QWidget {
    Q_OBJECT
public:
    static constexpr int height = 48;

    explicit SearchPill(SearchPillOptions options, QWidget* parent = nullptr);
    QLineEdit* edit() const { return m_edit; }
    // Shown only while the field holds text.
    IconButton* clearButton() const { return m_clear; }
    // Puts `text` in the field with the caret at its end, as typing it would (no change
    // callback: the caller acts on it).
    void setText(const QString& text);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyLook();
    void place();
    void syncClear();

    SearchPillOptions m_options;
    QLineEdit* m_edit;
    IconButton* m_clear;
};

} // namespace orva::ui
