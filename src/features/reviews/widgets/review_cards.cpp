/*
 * Builds the tappable surfaces of the revision pages. TappableCard paints a themed background and
 * an ink ripple beneath its content, and brings pointer, keyboard and accessibility taps together
 * in run(). SummaryTile adds a glyph, a title and a hue to it, while DeckRow fills a list row from
 * the kit with a deck's counts. Texts with translated words are written again when the language
 * changes.
 */
#include "features/reviews/widgets/review_cards.h"

#include "l10n/tr.h"
#include "ui/kit/focus_ring.h"
#include "ui/kit/kit_text.h"
#include "ui/kit/motion.h"
#include "ui/kit/two_line_title.h"
#include "ui/mathtext/rich_math_text.h"
#include "ui/pictures/app_glyph.h"
#include "ui/theme/app_hues.h"
#include "ui/theme/app_radius.h"
#include "ui/theme/app_spacing.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/theme/paint_decoration.h"
#include "ui/widgets/ink_ripple.h"
#include "ui/widgets/tap_access.h"
#include "ui/widgets/theme_lookup.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace orva::features::reviews {

namespace {

constexpr qreal tappableRadius = ui::AppRadius::reviewTile;

// The lookup result is dereferenced unchecked, so `name` must be a hue that AppHues knows.
const ui::AppHue& tileHue(const char16_t* name) {
    return *ui::AppHues::byName(name);
}

// The tile's small square on the card surface with the kind's glyph.
class TileGlyphSquare : public QWidget {
public:
    TileGlyphSquare(QString glyph, const char16_t* hue, QWidget* parent = nullptr)
        : QWidget(parent)
        , m_glyph(std::move(glyph))
        , m_hue(hue) {
        // The glyph's 20-pixel box at offset 10 sits centred in these 40 pixels.
        setFixedSize(40, 40);
        // Lets a press on the square reach the card below, which would otherwise have a dead spot
        // there.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const ui::AppTheme& theme = ui::themeOf(this);
        p.setPen(Qt::NoPen);
        p.setBrush(theme.scheme.surface);
        p.drawRoundedRect(QRectF(rect()), ui::AppRadius::md, ui::AppRadius::md);
        const QColor ink = tileHue(m_hue).mark(theme.brightness);
        ui::paintAppGlyph(p, ui::layoutAppGlyph(QRectF(10, 10, 20, 20), m_glyph, ink));
    }

private:
    QString m_glyph;
    // Only the pointer is kept, so the name must outlive the widget; the callers pass string
    // literals.
    const char16_t* m_hue;
};

} // namespace

// --- TappableCard -----------------------------------------------------------------------------

TappableCard::TappableCard(QString label, std::function<void()> onTap, DecorationOf decoration,
                           QWidget* content, QWidget* parent)
    : QWidget(parent)
    , m_onTap(std::move(onTap))
    , m_decoration(std::move(decoration))
    , m_content(content)
    , m_ink(new ui::InkRipple(this)) {
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(ui::AppSpacing::all(ui::AppSpacing::cozy));
    // The layout makes the card the parent of the content, which therefore lives and dies with it.
    box->addWidget(m_content);
    setAccessibleName(label);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    ui::makeTappable(this, {[this] { run(); }});
    ui::ringOverChildren(this, tappableRadius);
    // The press shrinks the card and its release taps it, without a haptic.
    m_press = ui::PressScale::attach(this, {[this] { run(); }, {}, true});
}

bool TappableCard::rippleVisible() const {
    return m_ink->radiusIn(QRectF(rect())) > 0;
}

// Runs a copy of the callback, so the function stays alive even if opening something destroys the
// card.
void TappableCard::run() {
    if (const auto tap = m_onTap)
        tap();
}

void TappableCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The decoration is asked for on each paint, so a theme change needs no stored colours. Its
    // radius is then overwritten, to keep background, ripple clip and focus ring on the same
    // corners.
    ui::BoxDecoration d = m_decoration(ui::themeOf(this));
    d.radius = tappableRadius;
    const QRectF box(rect());
    ui::paintBoxDecoration(p, box, d);
    // The clip keeps the growing circle inside the rounded corners. Child widgets paint after
    // this, so the ripple stays beneath the content.
    QPainterPath clip;
    clip.addRoundedRect(box, tappableRadius, tappableRadius);
    const qreal r = m_ink->radiusIn(box);
    if (r > 0)
        ui::paintInkRipple(p, clip, m_ink->center(), r, ui::InkRipple::colorOf(ui::themeOf(this)));
}

// The mouse handlers only drive the ripple. The tap itself comes from m_press, so calling run()
// here as well would open the item twice.
void TappableCard::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    m_ink->press(event->position());
}

void TappableCard::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !m_ink->active())
        return QWidget::mouseReleaseEvent(event);
    m_ink->release();
}

void TappableCard::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    // Keys skip the ripple and tap on the press itself; repeats are ignored so that a held key
    // opens only once.
    if (!event->isAutoRepeat() &&
        (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)) {
        run();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TappableCard::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    update();
}

void TappableCard::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}

bool TappableCard::event(QEvent* event) {
    // A press can end without a release, when the grab is lost or a touch is cancelled. The ripple
    // is let go here, or it would stay on the card.
    if ((event->type() == QEvent::UngrabMouse || event->type() == QEvent::TouchCancel) &&
        m_ink->active())
        m_ink->release();
    return QWidget::event(event);
}

// --- SummaryTile ------------------------------------------------------------------------------

int SummaryTile::heightOf(const QWidget* context) {
    // The height grows with the text scale but does not shrink: a scale of 1.5 gives half as much
    // again, while 0.8 still gives baseHeight.
    return std::max(baseHeight, static_cast<int>(std::ceil(baseHeight * ui::textScaleOf(context))));
}

namespace {

QWidget* tileContent(const models::SummaryListItem& item) {
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ui::AppSpacing::sm);
    const bool map = SummaryTile::isMindMap(item);
    column->addWidget(
        new TileGlyphSquare(map ? QStringLiteral("mindmap") : QStringLiteral("summary"),
                            map ? u"violet" : u"pink"),
        0, Qt::AlignLeading);
    // The stretch takes the spare height, which holds the square at the top and the title at the
    // bottom.
    column->addStretch(1);
    auto* title = new ui::KitText(ui::LiveText::literal(item.title), [](const ui::AppTheme& t) {
        return t.text.titleSmall.withWeight(700).withColor(t.scheme.onSurface);
    });
    // Bounds the height a long title can take in a tile of fixed width.
    title->setMaxLines(3);
    column->addWidget(title);
    return content;
}

} // namespace

// The base is built before m_item exists, and spokenLabel reads m_item, so the label starts empty
// and is set in the body. The decoration captures only whether the item is a mind map, not the
// item itself.
SummaryTile::SummaryTile(const models::SummaryListItem& item, std::function<void()> onOpen,
                         QWidget* parent)
    : TappableCard(
          QString(), std::move(onOpen),
          [map = isMindMap(item)](const ui::AppTheme& t) {
              ui::BoxDecoration d;
              d.color = tileHue(map ? u"violet" : u"sky").wash(t.brightness);
              return d;
          },
          tileContent(item), parent)
    , m_item(item) {
    setObjectName(QStringLiteral("reviews-tile-%1").arg(item.id));
    setFixedWidth(tileWidth);
    setMinimumHeight(heightOf(this));
    setLabel(spokenLabel());
}

QString SummaryTile::spokenLabel() const {
    return m_item.title + QStringLiteral("، ") +
           l10n::Tr::tr(isMindMap(m_item) ? u"reviews.tile.mindmap" : u"reviews.tile.summary");
}

void SummaryTile::changeEvent(QEvent* event) {
    // The title is the item's own text and stays; only the word for its kind changes with the
    // language.
    if (event->type() == QEvent::LanguageChange)
        setLabel(spokenLabel());
    TappableCard::changeEvent(event);
}

// --- DeckRow ----------------------------------------------------------------------------------

QString DeckRow::metaOf(const models::FlashcardDeck& deck) {
    // With 20 cards, 5 due and 3 new, all three parts appear; with nothing due or new, the card
    // count is followed by the up-to-date text instead.
    QStringList parts{l10n::Tr::trCount(u"cards", deck.cardsCount)};
    if (deck.dueCount > 0)
        parts << l10n::Tr::tr(u"reviews.deck.due", {{QStringLiteral("n"), deck.dueCount}});
    if (deck.newCount > 0)
        parts << l10n::Tr::tr(u"reviews.deck.new", {{QStringLiteral("n"), deck.newCount}});
    if (deck.dueCount + deck.newCount == 0)
        parts << l10n::Tr::tr(u"reviews.deck.up_to_date");
    return parts.join(QStringLiteral(" • "));
}

namespace {

// A free function, because the row's base needs its input before m_deck is set. The number
// square's flag is true as soon as one card is due or new.
ui::ListCardRowInput deckRowInput(const models::FlashcardDeck& deck, std::function<void()> onOpen) {
    ui::ListCardRowInput in;
    in.leading = new ui::UnitNumberSquare(deck.unitNumber, deck.dueCount + deck.newCount > 0);
    in.title = ui::LiveText::literal(deck.unitTitle);
    in.mathTitle = true;
    in.onTap = std::move(onOpen);
    return in;
}

} // namespace

DeckRow::DeckRow(const models::FlashcardDeck& deck, std::function<void()> onOpen, QWidget* parent)
    : ui::ListCardRow(deckRowInput(deck, std::move(onOpen)), parent)
    , m_deck(deck) {
    setObjectName(QStringLiteral("reviews-deck-%1").arg(deck.unitId));
    // Counted texts: written again in each language.
    ui::onLanguageChange(this, [this] {
        // The same meta text is shown and spoken, so the two cannot differ. The spoken title goes
        // through plainText because the visible one is set as a math title.
        const QString meta = metaOf(m_deck);
        setMeta(ui::LiveText::literal(meta));
        setSemanticLabel(ui::LiveText::literal(ui::RichMathText::plainText(m_deck.unitTitle) +
                                               QStringLiteral("، ") + meta));
    });
}

} // namespace orva::features::reviews
