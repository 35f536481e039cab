/*
 * Presents a marked-up text to assistive technology as a single node, or as a parent when it holds
 * gap views. A factory registered once with Qt builds the interface for the two text widget
 * classes. The interface checks the widget's pieces at each query, and all its child methods
 * follow that one answer, so they can't contradict each other.
 */
#include "ui/mathtext/math_text_access.h"

#include "ui/mathtext/content_text.h"
#include "ui/mathtext/math_piece_views.h"
#include "ui/mathtext/rich_math_text.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace orva::ui {

namespace {

// A piece that shows views of its own (the gaps of a fill-in stem).
bool holdsViews(const RichMathText& text) {
    // Null gaps don't count: a paragraph whose gaps got no view is still read as plain text.
    for (QWidget* piece : text.pieces())
        if (auto* paragraph = dynamic_cast<MathParagraphView*>(piece))
            for (QWidget* gap : paragraph->gapViews())
                if (gap)
                    return true;
    return false;
}

class MathTextAccessible : public QAccessibleWidget {
public:
    explicit MathTextAccessible(QWidget* w)
        : QAccessibleWidget(w, QAccessible::StaticText) {}

    QAccessible::Role role() const override {
        const auto* content = qobject_cast<const ContentText*>(widget());
        return content && content->isHeading() ? QAccessible::Heading : QAccessible::StaticText;
    }
    // A text with nothing to say (a title still loading) is no node.
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        // Only a leaf is hidden for a blank name; a text with gap views must stay reachable
        // because its children hang from it.
        if (leaf() && text(QAccessible::Name).trimmed().isEmpty())
            s.invisible = true;
        return s;
    }
    int childCount() const override { return leaf() ? 0 : QAccessibleWidget::childCount(); }
    QAccessibleInterface* child(int index) const override {
        return leaf() ? nullptr : QAccessibleWidget::child(index);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return leaf() ? -1 : QAccessibleWidget::indexOfChild(child);
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        return leaf() ? nullptr : QAccessibleWidget::childAt(x, y);
    }

private:
    // A widget that is not a RichMathText has no pieces to look into, so it is a leaf.
    bool leaf() const {
        const auto* rich = qobject_cast<const RichMathText*>(widget());
        return !rich || !holdsViews(*rich);
    }
};

QAccessibleInterface* mathTextFactory(const QString& className, QObject* object) {
    // Qt asks again with the name of each base class when a factory declines, so only the object's
    // own class name is answered.
    if (className != QLatin1String(object->metaObject()->className()))
        return nullptr;
    if (qobject_cast<ContentText*>(object) || qobject_cast<RichMathText*>(object))
        return new MathTextAccessible(static_cast<QWidget*>(object));
    return nullptr;
}

} // namespace

void installMathTextAccessibility() {
    // The static local runs the registration on the first call only, however many texts are
    // constructed.
    static const bool installed = [] {
        QAccessible::installFactory(mathTextFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace orva::ui
