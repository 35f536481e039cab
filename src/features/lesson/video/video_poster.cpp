/*
 * Draws the still face of a lesson video and turns a click, a key press or an assistive press into
 * one play call. Two children fill the poster: the picture, and over it a face with the shade and
 * either a play disc with chips or a message. Both let the mouse through, so that input is handled
 * in the poster alone. The face is laid out from the input at each paint, by functions that first
 * measure, then place, then draw.
 */
#include "features/lesson/video/video_poster.h"

#include "ui/kit/focus_ring.h"
#include "ui/navigation/page_navigator.h"
#include "ui/pictures/app_network_image.h"
#include "ui/text/icon_paint.h"
#include "ui/text/text_layout.h"
#include "ui/theme/app_hues.h"
#include "ui/theme/app_motion.h"
#include "ui/theme/app_radius.h"
#include "ui/theme/app_spacing.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/widgets/focus_keys.h"
#include "ui/widgets/tap_access.h"
#include "ui/widgets/theme_lookup.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace orva::features::lesson {

namespace {

constexpr qreal discSide = 64;
constexpr qreal discIcon = 38;
constexpr qreal messageIcon = 36;
constexpr qreal chipIcon = 14;
constexpr qreal chipPadX = ui::AppSpacing::sm;
constexpr qreal chipPadY = ui::AppSpacing::xs;
constexpr qreal edge = ui::AppSpacing::md;

// The icon box is set only for a chip that has an icon, and painting goes by that. textAt is the
// top left corner of the text; it and the icon box are valid only after placeChip().
struct Chip {
    QRectF box;
    std::optional<QRectF> icon;
    ui::TextBox text;
    QPointF textAt;
};

// What the face shows, placed for one size and direction.
struct PosterFaceState {
    // discBox and messageIconBox exclude each other: the layout fills one of them, and painting
    // tests which. The chips come only with the disc.
    QRectF bounds;
    QColor shadeTop, shadeBottom, ink, chipFill, disc;
    std::optional<QRectF> discBox;
    QRectF discIconBox;
    std::optional<QRectF> messageIconBox;
    ui::MaterialIcon messageGlyph;
    ui::TextBox message;
    QPointF messageAt;
    std::optional<Chip> resume, duration;
};

// The darkening shade: the brand's ink taken towards black, so that it follows the brand.
QColor shadeOf(const ui::AppTheme& theme, int alpha) {
    // A factor of 600 divides the colour's brightness by six, for instance from 240 to 40, and
    // keeps its hue. The alpha runs from 0 to 255, so 20 is a light veil and 150 more than half
    // opaque.
    QColor shade = theme.scheme.primary.darker(600);
    shade.setAlpha(alpha);
    return shade;
}

Chip layoutChip(const QString& text, bool withIcon, bool tabular, const ui::AppTheme& theme,
                Qt::LayoutDirection direction, const QColor& ink) {
    ui::TextRequest request;
    request.text = text;
    request.style = theme.text.labelMedium.withColor(ink).withWeight(600);
    if (tabular) {
        // Figures of equal width suit a clock text. It is laid out left to right in every
        // language, so that minutes stay before seconds.
        request.style = ui::AppTypography::tabular(request.style);
        request.direction = Qt::LeftToRight;
    } else {
        request.direction = ui::paragraphDirection(text, direction);
    }
    request.maxLines = 1;
    Chip chip;
    chip.text = ui::layoutText(request);
    const qreal iconRoom = withIcon ? chipIcon + ui::AppSpacing::xs : 0;
    // The taller of text and icon sets the height, so a small font cannot squeeze the icon. The
    // chip stays at the origin here because its place depends on this size.
    const qreal h = std::max<qreal>(chip.text.size.height(), chipIcon) + 2 * chipPadY;
    chip.box = QRectF(0, 0, chip.text.size.width() + iconRoom + 2 * chipPadX, h);
    return chip;
}

// Puts a chip laid out at the origin at `x`, `y`; its icon leads in the reading direction.
void placeChip(Chip& chip, qreal x, qreal y, bool withIcon, Qt::LayoutDirection direction) {
    chip.box.moveTo(x, y);
    const qreal midY = chip.box.center().y();
    const bool rtl = direction == Qt::RightToLeft;
    // The text starts after the left padding, and moves on only when the icon stands on the left.
    // In a right-to-left layout the icon takes the right end and the text keeps this start.
    qreal textX = chip.box.left() + chipPadX;
    if (withIcon) {
        const qreal iconX =
            rtl ? chip.box.right() - chipPadX - chipIcon : chip.box.left() + chipPadX;
        chip.icon = QRectF(iconX, midY - chipIcon / 2, chipIcon, chipIcon);
        if (!rtl)
            textX += chipIcon + ui::AppSpacing::xs;
    }
    chip.textAt = QPointF(textX, midY - chip.text.size.height() / 2);
}

// Pure layout: the same size, input, direction and theme give the same face. A message replaces
// disc and chips, as there is nothing to play then.
PosterFaceState layoutPosterFace(const QSizeF& size, const VideoPosterInput& input,
                                 Qt::LayoutDirection direction, const ui::AppTheme& theme) {
    PosterFaceState s;
    s.bounds = QRectF(QPointF(0, 0), size);
    s.shadeTop = shadeOf(theme, 20);
    s.shadeBottom = shadeOf(theme, 150);
    s.ink = theme.tokens->onBrand;
    s.chipFill = shadeOf(theme, 170);
    s.disc = theme.scheme.primary;
    const QPointF centre = s.bounds.center();
    if (!input.message) {
        // On a poster of 640 by 360 the centre is 320, 180, so the disc runs from 288 to 352
        // across and from 148 to 212 down. The icon box below is the same square moved 4 to the
        // right, from 292 to 356.
        s.discBox =
            QRectF(centre.x() - discSide / 2, centre.y() - discSide / 2, discSide, discSide);
        s.discIconBox = s.discBox->adjusted(4, 0, 4, 0); // the triangle's weight sits left
        const bool rtl = direction == Qt::RightToLeft;
        const qreal bottom = size.height() - edge;
        if (input.resumeText) {
            Chip chip =
                layoutChip(input.resumeText->resolve(), true, false, theme, direction, s.ink);
            // The resume chip takes the corner where reading begins and the duration the opposite
            // one; both swap sides in a right-to-left layout.
            const qreal x = rtl ? size.width() - edge - chip.box.width() : edge;
            placeChip(chip, x, bottom - chip.box.height(), true, direction);
            s.resume = chip;
        }
        if (input.durationText) {
            Chip chip = layoutChip(*input.durationText, false, true, theme, direction, s.ink);
            const qreal x = rtl ? edge : size.width() - edge - chip.box.width();
            // The direction matters to placeChip() only for an icon, and this chip has none.
            placeChip(chip, x, bottom - chip.box.height(), false, Qt::LeftToRight);
            s.duration = chip;
        }
        return s;
    }
    const QString text = input.message->resolve();
    ui::TextRequest request;
    request.text = text;
    request.style = theme.text.bodyMedium.withColor(s.ink).withWeight(600);
    // On a poster narrower than the two margins the difference would be negative; it is held at
    // zero.
    request.maxWidth = std::max<qreal>(0, size.width() - 2 * ui::AppSpacing::xxl);
    request.direction = ui::paragraphDirection(text, direction);
    request.alignment = Qt::AlignHCenter;
    request.maxLines = 3;
    s.message = ui::layoutText(request);
    // Icon, gap and text are centred as one block, so a message of three lines moves the icon up
    // instead of running low.
    const qreal block = messageIcon + ui::AppSpacing::sm + s.message.size.height();
    const qreal top = centre.y() - block / 2;
    s.messageIconBox = QRectF(centre.x() - messageIcon / 2, top, messageIcon, messageIcon);
    s.messageGlyph = input.messageIcon;
    s.messageAt =
        QPointF(centre.x() - s.message.size.width() / 2, top + messageIcon + ui::AppSpacing::sm);
    return s;
}

void paintChip(QPainter& painter, const Chip& chip, const PosterFaceState& s) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(s.chipFill);
    // Half the height as radius gives fully round ends, whatever the font size.
    const qreal r = chip.box.height() / 2;
    painter.drawRoundedRect(chip.box, r, r);
    if (chip.icon)
        ui::paintMaterialIcon(painter, *chip.icon, ui::MaterialIcon{QStringLiteral("history")},
                              s.ink, chipIcon);
    ui::paintText(painter, chip.text, chip.textAt);
}

// The shade goes first, because everything after it must stand on the darkened picture.
void paintPosterFace(QPainter& painter, const PosterFaceState& s) {
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient shade(s.bounds.topLeft(), s.bounds.bottomLeft());
    shade.setColorAt(0, s.shadeTop);
    shade.setColorAt(1, s.shadeBottom);
    painter.fillRect(s.bounds, shade);
    if (s.discBox) {
        painter.setPen(QPen(s.ink, 2));
        painter.setBrush(s.disc);
        painter.drawEllipse(*s.discBox);
        ui::paintMaterialIcon(painter, s.discIconBox,
                              ui::MaterialIcon{QStringLiteral("play_arrow")}, s.ink, discIcon);
    }
    if (s.messageIconBox) {
        ui::paintMaterialIcon(painter, *s.messageIconBox, s.messageGlyph, s.ink, messageIcon);
        ui::paintText(painter, s.message, s.messageAt);
    }
    if (s.resume)
        paintChip(painter, *s.resume, s);
    if (s.duration)
        paintChip(painter, *s.duration, s);
}

// Everything over the picture; the poster itself takes the input.
class PosterFace : public QWidget {
public:
    // Keeps a reference, not a copy: it must be given the poster's own m_input, which is filled
    // before the face is built. A temporary would leave it dangling.
    PosterFace(const VideoPosterInput& input, QWidget* parent)
        : QWidget(parent)
        , m_input(input) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    // Nothing is kept between paints, so a new size, theme, language or direction is picked up
    // here. That is why changeEvent() only has to ask for a repaint.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        paintPosterFace(painter, layoutPosterFace(QSizeF(size()), m_input, layoutDirection(),
                                                  ui::themeOf(this)));
    }
    void changeEvent(QEvent* event) override {
        QWidget::changeEvent(event);
        if (event->type() == QEvent::LanguageChange || event->type() == QEvent::StyleChange ||
            event->type() == QEvent::LayoutDirectionChange)
            update();
    }

private:
    const VideoPosterInput& m_input;
};

} // namespace

VideoPoster::VideoPoster(ui::ScreenContext& context, VideoPosterInput input, QWidget* parent)
    : QWidget(parent)
    , m_input(std::move(input)) {
    ui::NetworkImageOptions picture;
    picture.source = m_input.posterUrl;
    picture.fit = ui::ImageFit::cover;
    picture.hue = *ui::AppHues::byName(u"blue");
    picture.fallbackGlyph = QStringLiteral("play");
    m_image = new ui::AppNetworkImage(context, picture, nullptr, this);
    m_image->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The tag links the picture to a transition between pages; with reduced motion or an empty tag
    // it is not set.
    if (!m_input.tag.isEmpty() && !ui::AppMotion::reducedOf())
        ui::setHeroTag(m_image, m_input.tag);
    // Created after the picture, which puts it above in the stacking order of the children.
    m_face = new PosterFace(m_input, this);

    const bool playable = isPlayable();
    // A poster that only shows a message takes no focus, no hand cursor and no press action, so it
    // does not offer itself as a button.
    setFocusPolicy(playable ? Qt::StrongFocus : Qt::NoFocus);
    if (playable)
        setCursor(Qt::PointingHandCursor);
    ui::TapAccess access;
    if (playable)
        access.press = [this] { play(); };
    ui::makeTappable(this, access);
    ui::onLanguageChange(this, [this] {
        // The message comes before the play label. Both are resolved again on a change of
        // language; with neither the name is empty.
        setAccessibleName(m_input.message ? m_input.message->resolve()
                                          : (m_input.label ? m_input.label() : QString()));
    });
    if (playable)
        ui::ringOverChildren(this, ui::AppRadius::lg);
}

VideoPoster::~VideoPoster() {
    m_lifetime.end();
}

void VideoPoster::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_image->setGeometry(rect());
    m_face->setGeometry(rect());
}

// The shared end of mouse, key and assistive press. It checks for itself that the poster can be
// played, and without a callback it does nothing.
void VideoPoster::play() {
    if (isPlayable() && m_input.onPlay) {
        // The play callback replaces this poster: keep the call alive on a copy.
        const std::function<void()> onPlay = m_input.onPlay;
        onPlay();
    }
}

void VideoPoster::mousePressEvent(QMouseEvent* event) {
    // Taken, so that the release comes here too.
    if (isPlayable() && event->button() == Qt::LeftButton) {
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

// Plays on release, and only inside the poster: dragging out before letting go cancels the press.
// Other buttons go to the base class.
void VideoPoster::mouseReleaseEvent(QMouseEvent* event) {
    if (isPlayable() && event->button() == Qt::LeftButton &&
        rect().contains(event->position().toPoint())) {
        event->accept();
        play();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

// Keys that are not press keys go on to the base class, so that keyboard handling further up still
// gets them.
void VideoPoster::keyPressEvent(QKeyEvent* event) {
    if (isPlayable() && ui::isPressKey(event)) {
        event->accept();
        play();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace orva::features::lesson
