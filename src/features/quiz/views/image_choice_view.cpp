/*
 * Shows an image-choice question as a grid of cards and turns taps on them into answers. The view
 * compares the options with the last set it built, makes new cards only when they differ, and then
 * gives each card its lock, state and feedback. A tap runs back through the view, which reports a
 * new answer or none through its arguments and keeps no copy of the choice itself. Each card
 * paints its frame and leaves letter, tick and state icon to an overlay above the picture. One
 * height calculation serves measuring, placing and painting, so a change to a card's parts has to
 * be made in all three.
 */
#include "features/quiz/views/image_choice_view.h"

#include "core/format/arabic.h"
#include "features/quiz/widgets/quiz_media_image.h"
#include "l10n/tr.h"
#include "ui/kit/focus_ring.h"
#include "ui/mathtext/rich_math_text.h"
#include "ui/pictures/app_network_image.h"
#include "ui/text/icon_paint.h"
#include "ui/text/text_layout.h"
#include "ui/theme/app_hues.h"
#include "ui/theme/app_radius.h"
#include "ui/theme/app_spacing.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/widgets/theme_lookup.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace orva::features::quiz {

namespace {
// The row under the picture has two heights: the zoom button's target size when there is a picture
// to zoom, and 32 when only a state icon stands in it.
constexpr int kCardGap = ui::AppSpacing::md, kCardPad = ui::AppSpacing::sm,
              kCardInner = ui::AppSpacing::xs, kCardZoomRow = ui::IconButton::target,
              kCardEmptyRow = 32;
constexpr qreal kCardRadius = ui::AppRadius::lg, kPictureRadius = ui::AppRadius::md,
                kCardBadge = 28, kCardBadgeInset = 4, kCardStateIcon = 22, kCardMarkedBorder = 2.5,
                kCardPlainBorder = 1, kCardCaptionSize = 13, kCardBadgeIcon = 18,
                kCardBadgeLetter = 14;
// A press held this long is a long press (the desktop's stand-in for a touch hold).
constexpr ulong kLongPressMs = 500;

struct CardBadge {
    QRectF box;
    QColor fill;
    bool square = false;
    QString letter;
    std::optional<ui::MaterialIcon> icon;
};

// An icon takes precedence over the letter, and a badge with neither shows just its filled shape.
// The outline is painted after the fill so that it stays whole.
void paintCardBadge(QPainter& painter, const CardBadge& b, const ui::AppTheme& theme) {
    QPainterPath path;
    const qreal r = b.square ? 6 : kCardBadge / 2;
    // The half pixel inset centres the 1 wide outline inside the box. For the round badge this
    // leaves a box 27 wide, and the radius of 14 covers half of that, so the shape is a circle.
    path.addRoundedRect(b.box.adjusted(0.5, 0.5, -0.5, -0.5), r, r);
    painter.fillPath(path, b.fill);
    painter.setPen(QPen(theme.controls.divider.color, 1));
    painter.drawPath(path);
    // The ink follows from the fill: on the plain surface colour it is the option text's colour,
    // on any other fill the colour meant for brand grounds. A caller that wants an unmarked badge
    // must therefore pass exactly the theme's surface colour.
    const QColor ink = b.fill == theme.scheme.surface ? optionText(theme) : theme.tokens->onBrand;
    if (b.icon) {
        ui::paintMaterialIcon(painter, b.box, *b.icon, ink, kCardBadgeIcon);
    } else if (!b.letter.isEmpty()) {
        ui::TextRequest t;
        t.text = b.letter;
        t.style.size = kCardBadgeLetter;
        t.style.weight = 800;
        t.style.color = ink;
        t.direction = Qt::RightToLeft;
        t.alignment = Qt::AlignHCenter;
        t.maxWidth = b.box.width();
        // The layout centres the letter across the badge's width. The height is only known after
        // the layout, so the vertical centring is done by hand with half of it.
        const ui::TextBox box = ui::layoutText(t);
        ui::paintText(painter, box,
                      QPointF(b.box.left(), b.box.center().y() - box.size.height() / 2));
    }
}
// Paints the card's badges and state icon over its picture.
class CardOverlay : public QWidget {
public:
    CardOverlay(std::function<void(QPainter&)> paint, QWidget* parent)
        : QWidget(parent)
        , m_paint(std::move(paint)) {
        // The overlay covers the whole card, so without this it would take the clicks meant for
        // the card.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        m_paint(painter);
    }

private:
    std::function<void(QPainter&)> m_paint;
};
} // namespace

// A blank address is stored as none, so that the optional alone decides on the zoom button, the
// zoom actions and the height of the icon row. The overlay is made before the picture exists,
// which works because its callback reads the picture only when painting.
ImageCard::ImageCard(ui::ScreenContext& context, int index, std::optional<QString> imageUrl,
                     std::optional<QString> caption, qreal aspect, bool multiple, QWidget* parent)
    : QuizTileBase(parent)
    , m_index(index)
    , m_imageUrl(imageUrl && !imageUrl->trimmed().isEmpty() ? imageUrl : std::nullopt)
    , m_caption(std::move(caption))
    , m_aspect(aspect)
    , m_multiple(multiple)
    , m_overlay(new CardOverlay([this](QPainter& p) { paintOverlay(p); }, this))
    , m_feedback(new QuizText(
          QString(),
          [](const ui::AppTheme& t) {
              return t.text.bodySmall.withSize(kCardCaptionSize).withColor(t.tokens->negativeInk);
          },
          Qt::AlignLeading, this)) {
    ui::NetworkImageOptions o;
    o.source = m_imageUrl;
    o.fit = ui::ImageFit::contain;
    if (const ui::AppHue* blue = ui::AppHues::byName(u"blue"))
        o.hue = *blue;
    o.fallbackGlyph = QStringLiteral("flask");
    m_image = new ui::AppNetworkImage(context, o, nullptr, this);
    // Presses have to reach the card itself, which times them for the long press and hands them to
    // the tile's tap handling.
    m_image->setAttribute(Qt::WA_TransparentForMouseEvents);
    if (isNonBlank(m_caption)) {
        m_captionView = new QuizText(
            *m_caption,
            [](const ui::AppTheme& t) { return t.text.bodySmall.withSize(kCardCaptionSize); },
            Qt::AlignHCenter, this);
        m_captionView->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    // Siblings stack in the order they are made, and the picture and caption came after the
    // overlay, so it has to be lifted above them. The zoom button is made after this and so lies
    // on top, where it gets its own clicks.
    m_overlay->raise();
    if (m_imageUrl)
        m_zoom = new ZoomButton([this] { zoom(); }, this);
    m_feedback->hide();
    finishChange();
}

QString ImageCard::letter() const {
    return core::ArabicCount::choiceLetter(m_index);
}

void ImageCard::zoom() {
    // The card's lifetime tracks the zoom request, and the callback drops its result because the
    // card has no use for it.
    if (m_imageUrl)
        m_lifetime.track([&] { return openImageZoom(*this, tileLabel(), *m_imageUrl); },
                         [](const QVariant&) {});
}

// Blank feedback counts as none. The new layout is needed because the line adds to the widget's
// height below the card's frame.
void ImageCard::setFeedback(std::optional<QString> feedback) {
    m_feedbackShown = isNonBlank(feedback);
    m_feedback->setText(m_feedbackShown ? *feedback : QString());
    m_feedback->setVisible(m_feedbackShown);
    relayout();
}

// The label is built from the letter, the caption as plain text and, where the state has one, the
// verdict word. It also serves as the title handed to the zoom page.
QString ImageCard::tileLabel() const {
    QStringList pieces{
        l10n::Tr::tr(u"quiz.input.image_label", {{QStringLiteral("letter"), letter()}})};
    if (isNonBlank(m_caption))
        pieces << ui::RichMathText::plainText(*m_caption);
    if (const auto word = verdictWordKey(state()))
        pieces << l10n::Tr::tr(*word);
    return joinSpoken(pieces);
}

int ImageCard::tileRole() const {
    return m_multiple ? QAccessible::CheckBox : QAccessible::RadioButton;
}

// Both added actions run the same zoom, one under a fixed name and one under a translated name.
// The cast is needed because the list is asked for on a const card while zooming changes the
// card's lifetime tracking.
QList<TileAction> ImageCard::tileActions() const {
    QList<TileAction> actions = QuizTileBase::tileActions();
    if (m_imageUrl) {
        auto* self = const_cast<ImageCard*>(this);
        actions << TileAction{QStringLiteral("longPress"), [self] { self->zoom(); }};
        actions << TileAction{l10n::Tr::tr(u"quiz.input.zoom"), [self] { self->zoom(); }};
    }
    return actions;
}

qreal ImageCard::borderWidth() const {
    return state() == QuizOptionState::idle ? kCardPlainBorder : kCardMarkedBorder;
}

// The row exists for a state icon, a zoom button or both. The answer can change with the state or
// the lock, and the card's height with it.
bool ImageCard::hasIconRow() const {
    return OptionPalette::of(ui::themeOf(this), state(), locked()).icon.has_value() ||
           m_imageUrl.has_value();
}

// The height of the framed part without the feedback line. The picture's height follows from the
// inner width: 200 wide at an aspect of 1.6 gives 125. The inner width is kept at 1 or more, so a
// very narrow card still gets valid sizes. The aspect is a divisor and must not be zero.
int ImageCard::cardHeight(int width) const {
    const int inner = std::max(1, width - 2 * kCardPad);
    int h = kCardPad + int(std::round(inner / m_aspect));
    if (m_captionView)
        h += kCardInner + m_captionView->heightForWidth(inner);
    if (hasIconRow())
        h += kCardInner + (m_imageUrl ? kCardZoomRow : kCardEmptyRow);
    return h + kCardPad;
}

// Feedback is measured at the full width, not the padded one, because it stands below the frame
// and not inside it.
int ImageCard::heightForWidth(int width) const {
    int h = cardHeight(width);
    if (m_feedbackShown)
        h += kCardInner + m_feedback->heightForWidth(width);
    return h;
}

QSize ImageCard::sizeHint() const {
    return {160, heightForWidth(160)};
}

// The box ends above the feedback line, so the frame and the focus ring do not enclose that text.
QRectF ImageCard::tileBox() const {
    return QRectF(0, 0, width(), cardHeight(width()));
}

// A new state can bring or remove the icon row, so a repaint alone would leave the old height.
void ImageCard::stateChanged() {
    relayout();
}

// Places the children from top to bottom with the same steps as the height calculation: picture,
// caption, then the icon row. If the two drift apart, the zoom button or the state icon leaves its
// row.
void ImageCard::relayout() {
    const int w = width();
    const int inner = std::max(1, w - 2 * kCardPad);
    const int pictureHeight = int(std::round(inner / m_aspect));
    m_image->setGeometry(kCardPad, kCardPad, inner, pictureHeight);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(0, 0, inner, pictureHeight), kPictureRadius, kPictureRadius);
    // The mask rounds the picture's corners with the same radius as the ground painted under it.
    // It is in the picture's own coordinates, hence the origin at 0, 0.
    m_image->setMask(QRegion(clip.toFillPolygon().toPolygon()));
    int y = kCardPad + pictureHeight;
    if (m_captionView) {
        const int ch = m_captionView->heightForWidth(inner);
        m_captionView->setGeometry(kCardPad, y + kCardInner, inner, ch);
        y += kCardInner + ch;
    }
    if (m_zoom) {
        // Right to left: the zoom button at the left (end) edge.
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        m_zoom->move(rtl ? kCardPad : w - kCardPad - m_zoom->width(), y + kCardInner);
        m_zoom->raise();
    }
    // The overlay starts at the card's origin, so its painter can use the card's coordinates and
    // the picture's geometry unchanged.
    m_overlay->setGeometry(0, 0, w, cardHeight(w));
    m_overlay->update();
    if (m_feedbackShown)
        m_feedback->setGeometry(0, cardHeight(w) + kCardInner, w, m_feedback->heightForWidth(w));
    // The height may have changed while the width stayed the same, so the parent is told to
    // measure again.
    updateGeometry();
    update();
}

void ImageCard::resizeEvent(QResizeEvent*) {
    relayout();
}

bool ImageCard::event(QEvent* e) {
    // A changed font or style gives the caption and feedback new heights at the same width, for
    // which no resize event would come.
    if (e->type() == QEvent::LayoutRequest || e->type() == QEvent::StyleChange)
        relayout();
    return QuizTileBase::event(e);
}

void ImageCard::mousePressEvent(QMouseEvent* event) {
    // The time is taken for each press, but only the left button can start a long press.
    m_pressedAt = event->timestamp();
    m_held = event->button() == Qt::LeftButton;
    QuizTileBase::mousePressEvent(event);
}

void ImageCard::mouseReleaseEvent(QMouseEvent* event) {
    // The flag is cleared on each release, so one press can lead to at most one long press.
    const bool held = std::exchange(m_held, false);
    // A press at 1000 ms released at 1500 ms zooms, while one released at 1499 ms goes on as an
    // ordinary release. Without a picture a press of any length is handled as an ordinary one.
    if (held && m_imageUrl && event->timestamp() - m_pressedAt >= kLongPressMs) {
        // A long press zooms, also when locked; it is no tap.
        setLocked(locked()); // keeps the look
        // The base class still has to see the press end. The release it gets lies at (-1, -1),
        // outside the card, so that it does not count as a tap and change the answer.
        QMouseEvent cancel(QEvent::MouseButtonRelease, QPointF(-1, -1), event->globalPosition(),
                           Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QuizTileBase::mouseReleaseEvent(&cancel);
        zoom();
        return;
    }
    QuizTileBase::mouseReleaseEvent(event);
}

void ImageCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ui::AppTheme& theme = ui::themeOf(this);
    const OptionPalette pal = palette();
    // Under keyboard focus the ring takes the edge and the card steps in, so that it shows
    // beside a chosen card's border of the same colour.
    const bool ringed = ui::hasKeyboardFocus(this);
    const ui::RingedBox ring = ui::ringAround(tileBox(), kCardRadius, theme.controls.focusRing);
    const QRectF box = ringed ? ring.box : tileBox();
    const qreal radius = ringed ? ring.radius : kCardRadius;
    const qreal stroke = borderWidth();
    const QColor border =
        state() == QuizOptionState::idle ? theme.controls.divider.color : pal.border;
    const QColor fill = isChecked(state()) ? pal.background : optionSurface(theme);
    // The pen is centred on the path, so the path moves in by half the stroke: a border of 2.5
    // moves in by 1.25 and stays wholly inside the box. The radius shrinks by the same amount to
    // keep the outer corner's curve.
    QPainterPath frame;
    frame.addRoundedRect(box.adjusted(stroke / 2, stroke / 2, -stroke / 2, -stroke / 2),
                         radius - stroke / 2, radius - stroke / 2);
    painter.fillPath(frame, fill);
    painter.setPen(QPen(border, stroke));
    painter.drawPath(frame);
    // The picture lies on the soft fill.
    const QRectF picture(m_image->geometry());
    QPainterPath ground;
    ground.addRoundedRect(picture, kPictureRadius, kPictureRadius);
    painter.fillPath(ground, theme.tokens->softFill);
    // Child widgets paint after their parent, so the ripple lies under the picture, the caption
    // and the overlay.
    paintRipple(painter);
    if (ringed)
        ui::paintFocusRing(painter, ring.ring, ring.ringRadius, theme.controls.focusRing);
}

void ImageCard::paintOverlay(QPainter& painter) const {
    const ui::AppTheme& theme = ui::themeOf(this);
    const OptionPalette pal = palette();
    const QRectF picture(m_image->geometry());
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // The letter stands at the start of the reading direction and the tick at its end. With a
    // picture from 10 to 210, left to right puts the letter at 14 and the tick at 178; right to
    // left swaps the two.
    const qreal startX =
        rtl ? picture.right() - kCardBadgeInset - kCardBadge : picture.left() + kCardBadgeInset;
    const qreal endX =
        rtl ? picture.left() + kCardBadgeInset : picture.right() - kCardBadgeInset - kCardBadge;
    const qreal top = picture.top() + kCardBadgeInset;
    paintCardBadge(painter,
                   {QRectF(startX, top, kCardBadge, kCardBadge),
                    pal.badgeFill.value_or(theme.scheme.surface), false, letter(), std::nullopt},
                   theme);
    // The square box is shown from the beginning when several options may be chosen, empty until
    // the card is checked. With a single choice there is no box.
    if (m_multiple) {
        const bool checked = isChecked(state());
        CardBadge tick{QRectF(endX, top, kCardBadge, kCardBadge), theme.scheme.surface, true,
                       QString(), std::nullopt};
        if (checked) {
            tick.fill = pal.badgeFill.value_or(theme.scheme.primary);
            tick.icon = ui::MaterialIcon{QStringLiteral("check")};
        }
        paintCardBadge(painter, tick, theme);
    }
    // This is the same lookup the icon row's test uses, so an icon is drawn only where the height
    // has made room for it. The row is found from the card's lower edge, which spares measuring
    // the caption again.
    if (const auto icon = OptionPalette::of(theme, state(), locked()).icon) {
        const int row =
            cardHeight(width()) - kCardPad - (m_imageUrl ? kCardZoomRow : kCardEmptyRow);
        const qreal rowHeight = m_imageUrl ? kCardZoomRow : kCardEmptyRow;
        // The icon takes the start edge because the zoom button stands at the end edge of the same
        // row.
        const qreal x = rtl ? width() - kCardPad - kCardStateIcon : kCardPad;
        ui::paintMaterialIcon(
            painter,
            QRectF(x, row + (rowHeight - kCardStateIcon) / 2, kCardStateIcon, kCardStateIcon),
            *icon, pal.border, kCardStateIcon);
    }
}

ImageChoiceView::ImageChoiceView(ui::ScreenContext& context, QWidget* parent)
    : QuestionView(context, parent) {}

int ImageChoiceView::columns() const {
    return imageChoiceColumns(args().question.payload);
}

// An answer that is missing or of another type gives an empty list, so callers need no check of
// their own.
QStringList ImageChoiceView::chosenKeys() const {
    if (const auto* choice = args().answerAs<models::ChoiceAnswer>())
        return choice->selected;
    return {};
}

// For a single choice a tap commits the option, and a tap on the chosen one takes the answer back.
// For several, a tap switches the option and new ones go to the end: with a and b chosen, tapping
// a leaves b, and tapping c then gives b, c.
void ImageChoiceView::tapped(const QString& key) {
    if (args().locked)
        return;
    QStringList chosen = chosenKeys();
    if (!imageChoiceMultiple(args().question.payload)) {
        if (chosen.contains(key))
            args().change(std::nullopt);
        else
            args().commit(models::ChoiceAnswer{{key}});
        return;
    }
    if (chosen.contains(key))
        chosen.removeAll(key);
    else
        chosen << key;
    // Removing the last choice reports no answer instead of an answer with an empty list.
    if (chosen.isEmpty())
        args().change(std::nullopt);
    else
        args().change(models::ChoiceAnswer{chosen});
}

void ImageChoiceView::showArgs() {
    const auto& payload = args().question.payload;
    const QList<models::QuizItem> options = args().question.itemsOf(QStringLiteral("option"));
    QStringList keys;
    // The separator keeps neighbouring fields apart: without it a key "ab" with the address "c"
    // would look the same as "a" with "bc".
    for (const auto& o : options)
        keys << o.key + u'\x1f' + o.imageUrl.value_or(QString()) + u'\x1f' +
                    o.text.value_or(QString());
    // Aspect and mode are fixed when a card is made, so a change in either has to lead to new
    // cards as well.
    keys << QString::number(imageChoiceAspect(payload)) +
                (imageChoiceMultiple(payload) ? QStringLiteral("m") : QStringLiteral("s"));
    if (keys != m_keys) {
        for (ImageCard* card : std::as_const(m_cards)) {
            // Deletion waits for the event loop, so a handler of the old card that is still
            // running can finish. Hiding takes the card off the screen at once.
            card->hide();
            card->deleteLater();
        }
        m_cards.clear();
        m_keys = keys;
        for (int i = 0; i < options.size(); ++i) {
            const QString key = options[i].key;
            auto* card =
                new ImageCard(context(), i, options[i].imageUrl, options[i].text,
                              imageChoiceAspect(payload), imageChoiceMultiple(payload), this);
            // The key is captured by value because the option list is gone when this method
            // returns, while the card keeps the callback.
            card->setOnTap([this, key] { tapped(key); });
            card->show();
            m_cards << card;
        }
    }
    const QStringList chosenList = chosenKeys();
    const QSet<QString> chosen(chosenList.begin(), chosenList.end());
    const auto correct = revealedCorrect(args());
    const QMap<QString, QString> feedback = args().itemFeedback();
    // The index is valid for both lists because the comparison above covers each option in order:
    // equal entries mean there is one card for each option.
    for (int i = 0; i < options.size(); ++i) {
        const QString& key = options[i].key;
        const QuizOptionState state = choiceState(key, correct, chosen);
        m_cards[i]->setLocked(args().locked);
        m_cards[i]->setState(state);
        // Feedback is shown only on a card in the incorrect state. For the others none is passed,
        // which also clears a line left from an earlier state.
        m_cards[i]->setFeedback(state == QuizOptionState::incorrect && feedback.contains(key)
                                    ? std::optional<QString>(feedback.value(key))
                                    : std::nullopt);
    }
    // The cards' heights may have changed although the view's width has not, so the rows are
    // placed here without waiting for a resize.
    arrange(width(), true);
    updateGeometry();
}

// One walk over the rows both measures and places, so the reported height fits the layout. Three
// cards of heights 100, 120 and 90 in two columns put the second row at 120 plus a gap and give
// 210 plus a gap in all.
int ImageChoiceView::arrange(int width, bool apply) const {
    const int cols = columns();
    // The column count is a divisor and must be at least 1. Pixels left over by the division stay
    // empty at the end of the row.
    const int cell = std::max(1, (width - (cols - 1) * kCardGap) / cols);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    int y = 0;
    for (int i = 0; i < m_cards.size(); i += cols) {
        int row = 0;
        for (int c = 0; c < cols && i + c < m_cards.size(); ++c)
            row = std::max(row, m_cards[i + c]->heightForWidth(cell));
        if (apply)
            for (int c = 0; c < cols && i + c < m_cards.size(); ++c) {
                const int start = c * (cell + kCardGap);
                // Each card keeps its own height and is aligned to the top of its row. Right to
                // left mirrors the column: the first card then ends at the view's right edge.
                m_cards[i + c]->setGeometry(rtl ? width - start - cell : start, y, cell,
                                            m_cards[i + c]->heightForWidth(cell));
            }
        y += row + kCardGap;
    }
    // Each row adds a gap after itself, so the last one is taken off again. Without cards there is
    // none to take off, and the height is 0.
    return m_cards.isEmpty() ? 0 : y - kCardGap;
}

int ImageChoiceView::heightForWidth(int width) const {
    return arrange(width, false);
}

QSize ImageChoiceView::sizeHint() const {
    return {360, heightForWidth(360)};
}

void ImageChoiceView::resizeEvent(QResizeEvent*) {
    arrange(width(), true);
}

} // namespace orva::features::quiz
