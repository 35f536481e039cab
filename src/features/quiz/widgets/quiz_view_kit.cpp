/*
 * Shared pieces for quiz tiles and texts: verdict colours and words, themed content text, and the
 * accessibility of tiles. QuizText holds a single content child and replaces it whenever text,
 * style, direction, heading flag or widget style changes, then forwards size questions to it. A
 * tile inherits TileAccess and installs the factory; from then on Qt gets a TileAccessible for it,
 * which keeps no copy of the tile's state but asks the tile again at each query.
 */
#include "features/quiz/widgets/quiz_view_kit.h"

#include "ui/mathtext/content_text.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/widgets/theme_lookup.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QEvent>

#include <algorithm>

namespace orva::features::quiz {

QColor quizRight(const ui::AppTheme& theme) {
    return theme.tokens->success;
}

QColor quizWrong() {
    return ui::dangerRed();
}

std::optional<QString> verdictWordKey(QuizOptionState state) {
    switch (state) {
    case QuizOptionState::correct:
    case QuizOptionState::missed:
        return QStringLiteral("quiz.feedback.correct_answer");
    case QuizOptionState::incorrect:
        return QStringLiteral("quiz.feedback.wrong");
    default:
        return std::nullopt;
    }
}

// A piece counts as blank after trimming, but kept pieces go in untrimmed: "a", " ", "b" gives "a،
// b", so a blank never leaves a doubled separator.
QString joinSpoken(const QStringList& pieces) {
    QStringList kept;
    for (const QString& p : pieces)
        if (!p.trimmed().isEmpty())
            kept << p;
    return kept.join(QStringLiteral("، "));
}

QuizText::QuizText(QString text, QuizStyleOf style, Qt::Alignment alignment, QWidget* parent)
    : QWidget(parent)
    , m_text(std::move(text))
    , m_style(std::move(style))
    , m_alignment(alignment) {
    setLayoutDirection(Qt::RightToLeft);
    rebuild();
}

void QuizText::setText(const QString& text) {
    if (text == m_text)
        return;
    m_text = text;
    rebuild();
}

// Unlike the other setters this one rebuilds every time, because two std::function values cannot
// be compared. The style must be callable: rebuild() invokes it at once.
void QuizText::setStyle(QuizStyleOf style) {
    m_style = std::move(style);
    rebuild();
}

void QuizText::setTextDirection(Qt::LayoutDirection direction) {
    if (direction == m_direction)
        return;
    m_direction = direction;
    rebuild();
}

void QuizText::setHeading(bool heading) {
    if (heading == m_heading)
        return;
    m_heading = heading;
    rebuild();
}

// Replaces the content child, so a pointer obtained earlier from content() dangles after any
// setter that rebuilds, a restyle or a style change.
void QuizText::rebuild() {
    delete m_content;
    const ui::AppTheme& theme = ui::themeOf(this);
    ui::ContentTextOptions options;
    options.style = m_style(theme);
    options.alignment = m_alignment;
    options.heading = m_heading;
    m_content = new ui::ContentText(theme, m_text, options, this);
    // The child inherits right to left from this widget, so only the other direction has to be set
    // on it.
    if (m_direction != Qt::RightToLeft)
        m_content->setLayoutDirection(m_direction);
    // No layout manages the child, and a rebuild at unchanged size brings no resize event, so the
    // new child must be placed here.
    m_content->setGeometry(rect());
    // A child created under an already visible parent stays hidden until it is shown explicitly.
    m_content->show();
    updateGeometry();
}

int QuizText::heightForWidth(int width) const {
    return m_content->hasHeightForWidth() ? m_content->heightForWidth(width)
                                          : m_content->sizeHint().height();
}

QSize QuizText::sizeHint() const {
    return m_content->sizeHint();
}

// Lets a layout squeeze the text below its preferred size instead of widening the whole view.
QSize QuizText::minimumSizeHint() const {
    return {0, 0};
}

void QuizText::changeEvent(QEvent* event) {
    if (event->type() == QEvent::StyleChange)
        rebuild();
    QWidget::changeEvent(event);
}

void QuizText::resizeEvent(QResizeEvent*) {
    m_content->setGeometry(rect());
}

// Tests whether a checked state exists, not its value: a tile reporting false is still a check
// box, merely an unticked one.
int TileAccess::tileRole() const {
    return tileChecked() ? QAccessible::CheckBox : QAccessible::Button;
}

namespace {

class TileAccessible : public QAccessibleWidget {
public:
    TileAccessible(QWidget* w, TileAccess* tile)
        : QAccessibleWidget(w, QAccessible::Button)
        , m_tile(tile) {}

    QAccessible::Role role() const override {
        return static_cast<QAccessible::Role>(m_tile->tileRole());
    }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name)
            return m_tile->tileLabel();
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        // A locked tile skips the focus logic below, so focus inside it is not reported as the
        // tile's own.
        if (m_tile->tileLocked()) {
            s.disabled = true;
            s.focusable = false;
        } else if (!m_tile->tileActions().isEmpty()) {
            // Its controls are read through its actions: the focus on one of them is on the
            // tile for a reader.
            const QList<QWidget*> inside = widget()->findChildren<QWidget*>();
            // isVisibleTo ignores whether the tile itself is on screen, and the mask leaves out
            // controls that take focus by click only.
            QWidget* tile = widget();
            s.focusable =
                s.focusable || std::any_of(inside.begin(), inside.end(), [tile](QWidget* w) {
                    return w->isVisibleTo(tile) && (w->focusPolicy() & Qt::TabFocus);
                });
            s.focused = s.focused || widget()->isAncestorOf(QApplication::focusWidget());
        }
        if (const auto checked = m_tile->tileChecked()) {
            s.checkable = true;
            s.checked = *checked;
            // A choice no press changes (an answer under review) is only read.
            const QList<TileAction> actions = m_tile->tileActions();
            // With no press action in the list, or no actions at all, none_of is true and the tile
            // is announced as read-only.
            s.readOnly = std::none_of(actions.begin(), actions.end(), [](const TileAction& a) {
                return a.name == QAccessibleActionInterface::pressAction();
            });
        }
        return s;
    }
    // The tile's texts and controls are read through its label and actions.
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QStringList actionNames() const override {
        QStringList names;
        for (const TileAction& a : m_tile->tileActions())
            names << a.name;
        return names;
    }
    QString localizedActionDescription(const QString& name) const override { return name; }
    // Runs the first action with this name and returns; names should therefore be unique within a
    // tile, and an unknown name does nothing.
    void doAction(const QString& name) override {
        for (const TileAction& a : m_tile->tileActions())
            if (a.name == name) {
                a.run();
                return;
            }
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    TileAccess* m_tile;
};

// Qt offers the object's own class name first and then those of its base classes. Answering only
// to the own name makes the decision once per object; null passes the question on to Qt's other
// factories.
QAccessibleInterface* tileFactory(const QString& className, QObject* object) {
    if (className != QLatin1String(object->metaObject()->className()))
        return nullptr;
    auto* w = qobject_cast<QWidget*>(object);
    // TileAccess is not a QObject, so qobject_cast cannot find it; the dynamic_cast crosses from
    // the widget to its other base and gives null for ordinary widgets.
    if (auto* tile = dynamic_cast<TileAccess*>(w))
        return new TileAccessible(w, tile);
    return nullptr;
}

} // namespace

void TileAccess::installTileAccessibility() {
    // The static's initialiser runs once per process, however many tiles call this from their
    // constructors.
    static const bool installed = [] {
        QAccessible::installFactory(tileFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace orva::features::quiz
