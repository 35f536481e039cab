/*
 * Turns a sideways mouse drag on the pages into positions for the tab controller, and lays the
 * pages out from the position it reports. An event filter on the pages and the widgets inside them
 * notes where a press began; once a move counts as a drag, the pressed widget's press is cancelled
 * and moves go to dragTo() until the release calls endDrag(). The filter does not move a page
 * itself: that happens in place(), run when the controller signals a change.
 */
#include "ui/widgets/tab_pager.h"

#include "ui/cards/segmented_tabs.h"
#include "ui/widgets/press_claim.h"
#include "ui/widgets/swipe_row.h"

#include <QMouseEvent>

#include <cmath>

namespace orva::ui {

namespace {

// Pixels of sideways travel before a drag begins. A move of (12, 5) starts one; (14, 20) does not,
// being more vertical than sideways.
constexpr qreal kPageSlop = 12;

// Looks at the widget itself and then up its parents; null gives false.
bool insideSwipeRow(QWidget* widget) {
    for (QWidget* w = widget; w; w = w->parentWidget())
        if (qobject_cast<SwipeRow*>(w))
            return true;
    return false;
}

} // namespace

TabPager::TabPager(TabController* controller, QList<QWidget*> pages, QWidget* parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_pages(std::move(pages)) {
    for (QWidget* page : m_pages) {
        page->setParent(this);
        watch(page);
    }
    connect(controller, &TabController::changed, this, [this] { place(); });
    place();
}

void TabPager::addPage(QWidget* page) {
    page->setParent(this);
    watch(page);
    m_pages.append(page);
    place();
}

void TabPager::watch(QObject* object) {
    // Mouse events go first to the innermost widget, so a filter on the page alone would miss
    // those its children accept. Qt keeps one entry per filter object, so watching a widget again
    // does no harm.
    object->installEventFilter(this);
    for (QObject* child : object->children())
        if (child->isWidgetType())
            watch(child);
}

void TabPager::place() {
    const double position = m_controller->position();
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    for (int i = 0; i < m_pages.size(); ++i) {
        // For a width of 400 at position 0.25, page 0 sits at -100 and page 1 at 300; right to
        // left, at 100 and -300.
        const double shift = (i - position) * width();
        const int x = static_cast<int>(std::lround(rtl ? -shift : shift));
        m_pages[i]->setGeometry(x, 0, width(), height());
        // Strictly below 1: at a whole position one page shows, between two positions both
        // neighbours do.
        m_pages[i]->setVisible(std::abs(i - position) < 1);
    }
}

void TabPager::resizeEvent(QResizeEvent*) {
    place();
}

void TabPager::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LayoutDirectionChange)
        place();
    QWidget::changeEvent(event);
}

bool TabPager::eventFilter(QObject* watched, QEvent* event) {
    // The drag's own cancel, on its way up from the pressed widget.
    if (m_cancelling)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::ChildAdded: {
        QObject* added = static_cast<QChildEvent*>(event)->child();
        if (added->isWidgetType())
            watch(added);
        break;
    }
    case QEvent::MouseButtonPress: {
        auto* e = static_cast<QMouseEvent*>(event);
        // A press a swipe row passes on stays the row's, and the drag's cancel goes where the
        // press landed.
        QWidget* pressed = pressedWidget(*this, *e, watched);
        if (e->button() != Qt::LeftButton || insideSwipeRow(pressed)) {
            m_pressAt.reset();
            break;
        }
        m_pressAt = e->globalPosition();
        // The drag adds the whole distance since the press to this position, so rounding does not
        // build up from move to move.
        m_pressPosition = m_controller->position();
        m_pressTarget = pressed;
        break;
    }
    case QEvent::MouseMove: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (!m_pressAt || !(e->buttons() & Qt::LeftButton) || width() < 1)
            break;
        const QPointF moved = e->globalPosition() - *m_pressAt;
        if (!m_dragging) {
            if (std::abs(moved.x()) < kPageSlop || std::abs(moved.x()) < std::abs(moved.y()))
                break;
            m_dragging = true;
            cancelPress(m_pressTarget, m_cancelling);
        }
        const double pages = moved.x() / width();
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        // Pressed at position 1 on a width of 400, a drag of 100 to the left gives 1.25, or 0.75
        // right to left.
        m_controller->dragTo(m_pressPosition + (rtl ? pages : -pages));
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() != Qt::LeftButton)
            break;
        m_pressAt.reset();
        if (m_dragging) {
            m_dragging = false;
            m_controller->endDrag();
            return true;
        }
        // Without a drag the release goes on to the widget, which can still make a click of it.
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace orva::ui
