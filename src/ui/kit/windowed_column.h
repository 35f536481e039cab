#pragma once
// A column of many entries of which only those near the view are widgets. Each entry knows how
// to build its widget; the column places the built ones by the heights it has measured (an
// entry not built yet stands at the height last measured for its kind) and, as the scroll area
// around it moves, builds what comes into reach and lets go of what went out of it. Taking out
// or putting in one entry moves the built entries below it and nothing else.
//
// The entry holding the keyboard focus stays built wherever it scrolls, with its nearest
// focusable neighbours on either side, so Tab and Shift+Tab always find the next entry. Built
// widgets follow the entries' order among their siblings (the order screen readers read) and
// in the Tab order.

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

class QScrollArea;

namespace orva::ui {

class WindowedColumn : public QWidget {
    Q_OBJECT
public:
    struct Entry {
        QString id;
        // Makes the entry's widget in `parent`. None: a blank of `blank` pixels, without the
        // spacing before it.
        std::function<QWidget*(QWidget* parent)> build;
        int blank = 0;
        // Entries of one kind share the height guessed for them until they are built.
        int kind = 0;
    };

    explicit WindowedColumn(QWidget* parent = nullptr);
    ~WindowedColumn() override;

    // Between two entries with widgets.
    void setSpacing(int spacing);

    int count() const { return int(m_entries.size()); }
    const QString& idAt(int index) const { return m_entries[size_t(index)].entry.id; }
    // -1 when not listed.
    int indexOf(const QString& id) const;
    // Null while the entry is out of reach (or has no widget).
    QWidget* widgetAt(int index) const;

    void insert(int index, Entry entry);
    // Deletes the entry's widget at once.
    void remove(int index);
    // The same widget, if built, in its new place.
    void move(int from, int to);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Slot {
        Entry entry;
        QPointer<QWidget> widget;
        int height = -1;    // measured at m_measuredWidth; -1: not yet
        bool shown = false; // placed and shown once since it was built
    };

    // Places the built entries, builds those in reach and lets go of the rest.
    void arrange();
    void scheduleArrange();
    QScrollArea* area();
    // The part of the column to keep built, in its own coordinates.
    std::pair<int, int> reach();
    int guessOf(int kind) const;
    int measure(QWidget* widget) const;
    void build(size_t index);
    void release(size_t index);
    // The entry whose widget holds `widget`, or -1.
    int entryHolding(QWidget* widget) const;
    // Puts the widget of `index` among its siblings and in the Tab order where the list says.
    void place(size_t index);
    QWidget* firstFocusable(size_t index) const;
    QWidget* lastFocusable(size_t index) const;

    std::vector<Slot> m_entries;
    std::vector<std::pair<int, int>> m_guesses; // (kind, height) last measured
    int m_spacing = 0;
    QMetaObject::Connection m_focusWatch;
    int m_total = 0;
    int m_measuredWidth = -1;
    bool m_arranging = false;
    bool m_pending = false;
    QPointer<QScrollArea> m_area;
};

} // namespace orva::ui
