#pragma once
// What the tap-to-place views share (classification, matching, fill-blank): the chip a pupil
// has picked up to place with a second tap, the wrapping pool of draggable chips, and the body
// a view builds again after each change.

#include "features/quiz/widgets/drag_token.h"

#include <QObject>
#include <QString>
#include <QWidget>

#include <optional>

class QLayout;
class QVBoxLayout;

namespace orva::features::quiz {

class TapPlaceController : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    const std::optional<QString>& picked() const { return m_picked; }
    // Picks `key`, or drops it when it is the picked one; true when a key is picked after.
    bool toggle(const QString& key);
    // toggle(), and when a key is picked after, the hint `hintKey` read out from `view`.
    bool toggleWithHint(const QString& key, QWidget* view, QStringView hintKey);
    // The picked key, now dropped; none (and no signal) when nothing was picked.
    std::optional<QString> take();
    void clear();

Q_SIGNALS:
    void changed();

private:
    std::optional<QString> m_picked;
};

class WrapLayout;

// The chips not yet placed, wrapping from the reading start; each chip drags its key.
class ChipPool : public QWidget {
public:
    ChipPool(int gap, QWidget* parent);
    template <class Key> void add(Key key, QWidget* chip, bool draggable) {
        addToken(new DragToken<Key>(std::move(key), chip, draggable, this));
    }

private:
    void addToken(DragTokenBase* token);
};

// Hides `widget` now and deletes it once the event being delivered is over: a chip may be
// delivering the tap or drop that led to the rebuild that drops it.
void retireLater(QWidget* widget);
// Empties `column` of its widgets, each retired as above.
void retireWidgets(QLayout* column);

// Puts a fresh, empty body into `column` in place of `body`, which is retired as above;
// returns the body's own column.
QVBoxLayout* freshBody(QVBoxLayout* column, QWidget*& body);

} // namespace orva::features::quiz
