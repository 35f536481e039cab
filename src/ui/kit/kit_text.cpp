/*
 * Shows a styled text that lays itself out for whatever width it gets and describes itself to
 * screen readers. The text is either a literal or a live one that is resolved again on a language
 * change; the style is either fixed or computed from the theme at each use. Setting one form drops
 * the other. Size queries and painting go through the same layout cache, so the height given to a
 * Qt layout matches what is painted at that width.
 */
#include "ui/kit/kit_text.h"

#include "l10n/tr.h"
#include "ui/widgets/theme_lookup.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QPainter>

#include <cmath>

namespace orva::ui {

namespace {

class KitTextAccessible : public QAccessibleWidget {
public:
    // The heading or plain text part is chosen once, when the interface is created, whereas the
    // hidden role is read again at each state query. Set a header role before a reader first asks
    // for the widget.
    explicit KitTextAccessible(KitText* w)
        : QAccessibleWidget(w, w->role() == TextRole::header ? QAccessible::Heading
                                                             : QAccessible::StaticText) {}
    QString text(QAccessible::Text t) const override {
        const auto* w = static_cast<const KitText*>(object());
        if (t == QAccessible::Name)
            return w->accessibleName().isEmpty() ? w->text() : w->accessibleName();
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        // Hidden, or with nothing to say (an empty title): no node for a reader.
        if (static_cast<const KitText*>(object())->role() == TextRole::hidden ||
            text(QAccessible::Name).trimmed().isEmpty())
            s.invisible = true;
        return s;
    }
};

QAccessibleInterface* kitTextFactory(const QString&, QObject* object) {
    if (auto* w = qobject_cast<KitText*>(object))
        return new KitTextAccessible(w);
    // Null tells Qt that this factory does not serve the object, so it goes on to the others.
    return nullptr;
}

} // namespace

KitText::KitText(QWidget* parent)
    : QWidget(parent) {
    // The static makes the factory install once for the process, however many texts are created.
    static const bool installed = [] {
        QAccessible::installFactory(kitTextFactory);
        return true;
    }();
    Q_UNUSED(installed);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

KitText::KitText(const QString& text, const TextStyle& style, QWidget* parent)
    : KitText(parent) {
    m_text = text;
    m_style = style;
}

KitText::KitText(LiveText text, StyleOf style, QWidget* parent)
    : KitText(parent) {
    m_live = std::move(text);
    m_text = m_live.resolve();
    m_styleOf = std::move(style);
}

void KitText::setText(const QString& text) {
    // The live text goes first; otherwise the next language change would resolve it again and
    // overwrite the literal.
    m_live = {};
    showText(text);
}

void KitText::setText(LiveText text) {
    m_live = std::move(text);
    showText(m_live.resolve());
}

void KitText::showText(const QString& text) {
    // An unchanged text skips the relayout, which matters when a language change resolves to the
    // same words.
    if (text == m_text)
        return;
    m_text = text;
    updateGeometry();
    update();
}

void KitText::setStyle(const TextStyle& style) {
    m_styleOf = {};
    m_style = style;
    updateGeometry();
    update();
}

void KitText::setStyle(StyleOf style) {
    m_styleOf = std::move(style);
    updateGeometry();
    update();
}

TextStyle KitText::style() const {
    // Nothing is stored from the live style, so the result depends on the theme at the moment of
    // the call.
    return m_styleOf ? m_styleOf(themeOf(this)) : m_style;
}

void KitText::setAlignment(Qt::Alignment alignment) {
    m_alignment = alignment;
    update();
}

void KitText::setMaxLines(int lines) {
    m_maxLines = lines;
    updateGeometry();
    update();
}

void KitText::setTextDirection(std::optional<Qt::LayoutDirection> direction) {
    m_direction = direction;
    update();
}

void KitText::setRole(TextRole role) {
    m_role = role;
}

Qt::LayoutDirection KitText::textDirection() const {
    if (m_direction)
        return *m_direction;
    if (m_live.followsLanguage())
        return m_live.language() == u"ar" ? Qt::RightToLeft : layoutDirection();
    return paragraphDirection(m_text, layoutDirection());
}

TextBox KitText::layoutAt(qreal width) const {
    TextRequest r;
    r.text = m_text;
    r.style = style();
    // A widget not yet laid out can be 0 wide; the floor of 1 keeps the layout width positive.
    r.maxWidth = std::max(1.0, width);
    r.direction = textDirection();
    // A key's text is a paragraph of its language, aligned to its own side. A literal (a name, a
    // title, a sentence put together) keeps its place on the screen; only its order follows it.
    const bool literal = !m_direction && !m_live.followsLanguage();
    // For example, a literal that starts in Arabic on a left-to-right screen is ordered right to
    // left but stays at the left, since its alignment is resolved against the widget's direction.
    // A fixed direction or a key passes the alignment on unresolved.
    r.alignment = literal ? visualAlignment(layoutDirection(), m_alignment) : m_alignment;
    r.maxLines = m_maxLines;
    return m_layouts.layout(r);
}

int KitText::heightForWidth(int width) const {
    // Rounds up, so that a text 40.2 high gets 41 pixels and its last line is not cut.
    return static_cast<int>(std::ceil(layoutAt(width).size.height()));
}

QSize KitText::sizeHint() const {
    TextRequest r;
    r.text = m_text;
    r.style = style();
    r.maxLines = m_maxLines;
    // No maximum width is set here, so this is the size of the text before any wrapping to the
    // widget.
    const QSizeF natural = m_layouts.layout(r).size;
    return {static_cast<int>(std::ceil(natural.width())),
            static_cast<int>(std::ceil(natural.height()))};
}

QSize KitText::minimumSizeHint() const {
    // Layouts ask heightForWidth for the real height; the least is the unwrapped text.
    return {0, sizeHint().height()};
}

void KitText::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const TextBox box = layoutAt(width());
    // The box spans the whole width, so its alignment places the lines.
    paintText(p, box, QPointF(0, 0));
}

void KitText::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LayoutDirectionChange)
        update();
    // Only a live text bound to the language is resolved again; a literal stays as it was set.
    if (event->type() == QEvent::LanguageChange && m_live.followsLanguage())
        showText(m_live.resolve());
    QWidget::changeEvent(event);
}

} // namespace orva::ui
