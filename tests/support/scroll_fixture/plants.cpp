// Plants for the page-scroll check: a page that builds its own scroll area is caught.
// clang-format off
#include <QScrollArea>
QWidget* plantPage(QWidget* body) {
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setWidget(body);
    return scroll;
}
class PlantScroller : public QScrollArea {};
struct PlantSplitBase final : public QObject,
                              protected ::QScrollArea {};
// The clean forms beside them are never named: the kit's frames, a name in a comment or a
// string (new QScrollArea, setWidgetResizable(true), class X : public QScrollArea), a class
// that only holds one, a class with another base.
QWidget* cleanPart(QWidget* body) { return orva::ui::kitScrollArea(body); }
QScrollArea* cleanFind(QWidget* page) { return page->findChild<QScrollArea*>(); }
const char* cleanString() { return "new QScrollArea; setWidgetResizable(true)"; }
class CleanHolder : public QWidget { QScrollArea* m_scroll = nullptr; };
class CleanOther : public QAbstractScrollArea {};
// clang-format on
