#pragma once
// A row of single-choice items (filter chips, tab segments, mode buttons) as screen readers
// see it: one button a choice, named by its label, checked when chosen, selectable under a
// parent that allows one selection; its press action chooses it as a tap does. A painted row
// gets one virtual node a choice, and while it has the focus a reader is on that choice, not
// on the row; a row whose choices are child widgets keeps them as nodes.

#include <QRect>
#include <QString>

class QWidget;

namespace orva::ui {

class ChoiceRowAccess {
public:
    virtual ~ChoiceRowAccess() = default;
    virtual int choiceCount() const = 0;
    virtual QString choiceLabel(int index) const = 0;
    virtual bool choiceChosen(int index) const = 0;
    // As a tap on the choice: a chosen one stays as it is.
    virtual void pressChoice(int index) = 0;
    // Where a painted choice lies, in the row's coordinates.
    virtual QRect choiceRect(int index) const = 0;
    // A choice that is a child widget of the row; null: painted.
    virtual QWidget* choiceWidget(int) const { return nullptr; }
    // The choices open pages (a tab bar): page tabs in a tab list, not buttons.
    virtual bool choicesArePageTabs() const { return false; }
    // The painted choice the keys are on while the row has the focus: the chosen one.
    virtual int focusedChoice() const;

protected:
    // Called from the row's constructor: puts the screen-reader view in place.
    static void installChoiceAccessibility();
    // After the choice changed: tells a running screen reader of the new checked states.
    static void notifyChoiceChanged(QWidget* row);
};

} // namespace orva::ui
