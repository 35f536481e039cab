/*
 * Shows an experiment as a glyph on a stage backdrop and swaps in a rendered image when the cover
 * art cache delivers one. LabThumbnail owns the flow: theme, size, cache and the rendering switch
 * all end in request(), which asks the cache for a notifier and hands it to RenderedThumbnail.
 * That view copies the notifier's image, hides the glyph it holds as fallback and fades in.
 * LabCardArt wraps a thumbnail and lays it out at cover art size, scaled to cover its own box.
 */
#include "features/lab/widgets/lab_thumbnail.h"

#include "features/lab/widgets/lab_category_ui.h"
#include "features/lab/widgets/lab_cover_art.h"
#include "features/lab/widgets/lab_stage_backdrop.h"
#include "lab3d/experiments/kit/registry.h"
#include "state/follow.h"
#include "state/provider_container.h"
#include "ui/pictures/app_glyph.h"
#include "ui/screen/screen_context.h"
#include "ui/theme/app_motion.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/widgets/theme_lookup.h"

#include <QEvent>
#include <QPainter>
#include <QVariantAnimation>

#include <algorithm>
#include <utility>

namespace orva::features::lab {

namespace {

struct LabSlugGlyph {
    const char* slug;
    const char* glyph;
};

// Slugs without a row here take their category's glyph, so a new experiment needs a row only to
// differ from its category.
constexpr LabSlugGlyph kLabSlugGlyphs[] = {
    {"acid-base-titration", "flask"}, {"reaction-kinetics", "flask"},
    {"ph-measurement", "beaker"},     {"temperature-effect", "thermometer"},
    {"calorimetry", "thermometer"},   {"prism-dispersion", "prism"},
    {"refraction-snell", "lens"},     {"simple-pendulum", "pendulum"},
    {"spring-oscillator", "spring"},  {"projectile-motion", "car"},
    {"satellite-orbit", "orbit"},     {"free-fall-drag", "wave"},
    {"rc-circuit", "circuit"},        {"rl-circuit", "magnet"},
    {"rlc-oscillations", "wave"},     {"radioactive-decay", "atom"},
};

constexpr qreal kLabGlyphOnDarkOpacity = 0.82;
constexpr qreal kLabGlyphInk = 0.18;

} // namespace

// The category decides first: a slug without one returns early with no glyph, even if the table
// above has a row for it.
ExperimentGlyphInput ExperimentGlyphInput::forSlug(const QString& slug, bool onDark) {
    ExperimentGlyphInput input;
    input.onDark = onDark;
    input.category = labCategoryOf(slug);
    if (!input.category)
        return input;
    for (const auto& row : kLabSlugGlyphs)
        if (slug == QLatin1String(row.slug))
            input.glyph = QString::fromLatin1(row.glyph);
    if (!input.glyph)
        input.glyph = models::labCategoryGlyph(*input.category);
    return input;
}

QColor experimentGlyphColor(const ExperimentGlyphInput& input, const ui::AppTheme& theme) {
    if (input.onDark) {
        QColor white = ui::lightSurface();
        white.setAlphaF(float(kLabGlyphOnDarkOpacity));
        return white;
    }
    const QColor base =
        input.category ? labCategoryHue(*input.category).light() : theme.scheme.onSurfaceVariant;
    // Scaling each channel by 0.82 is the mix toward black: a channel of 0.5 becomes 0.41. Alpha
    // is carried over unchanged.
    return QColor::fromRgbF(base.redF() * (1 - kLabGlyphInk), base.greenF() * (1 - kLabGlyphInk),
                            base.blueF() * (1 - kLabGlyphInk), base.alphaF());
}

ExperimentGlyphThumb::ExperimentGlyphThumb(ExperimentGlyphInput input, QWidget* parent)
    : QWidget(parent)
    , m_input(std::move(input)) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAccessibleName(QString()); // decorative
}

void ExperimentGlyphThumb::setOnDark(bool onDark) {
    if (onDark == m_input.onDark)
        return;
    m_input.onDark = onDark;
    update();
}

void ExperimentGlyphThumb::setGlyphSize(qreal size) {
    if (size == m_input.size)
        return;
    m_input.size = size;
    update();
}

void ExperimentGlyphThumb::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Centres the glyph: size 56 in a 160 by 90 widget starts at (52, 17).
    const QRectF box(QPointF(width() - m_input.size, height() - m_input.size) / 2,
                     QSizeF(m_input.size, m_input.size));
    ui::paintAppGlyph(
        painter,
        ui::layoutAppGlyph(box, m_input.glyph, experimentGlyphColor(m_input, ui::themeOf(this))));
}

LabThumbnailContent labThumbnailContentOf(bool enabled, bool supported, std::optional<qreal> width,
                                          std::optional<qreal> height) {
    // Width and height count only by being present, so 0.0 passes as a bounded side.
    return enabled && supported && width && height ? LabThumbnailContent::rendered
                                                   : LabThumbnailContent::glyph;
}

// Takes the fallback as its child, so deleting this view deletes the fallback too unless it has
// been moved to another parent first.
RenderedThumbnail::RenderedThumbnail(QWidget* fallback, QWidget* parent)
    : QWidget(parent)
    , m_fallback(fallback)
    , m_fade(std::make_unique<QVariantAnimation>()) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAccessibleName(QString()); // decorative
    m_fallback->setParent(this);
    m_fade->setStartValue(0.0);
    m_fade->setEndValue(1.0);
    QObject::connect(m_fade.get(), &QVariantAnimation::valueChanged, this,
                     [this](const QVariant& v) {
                         m_opacity = v.toReal();
                         update();
                     });
}

RenderedThumbnail::~RenderedThumbnail() {
    // The notifier is shared and may outlive this view, so the connection ends before the members
    // that take() uses are destroyed.
    QObject::disconnect(m_listening);
}

void RenderedThumbnail::setNotifier(std::shared_ptr<LabCoverArtNotifier> notifier) {
    // Asking the cache again often yields the notifier already followed; returning here avoids a
    // reconnect and another copy of the image.
    if (notifier == m_notifier)
        return;
    QObject::disconnect(m_listening);
    m_notifier = std::move(notifier);
    if (!m_notifier)
        return;
    m_listening =
        QObject::connect(m_notifier.get(), &LabCoverArtNotifier::changed, this, [this] { take(); });
    // An image that was ready before the connection was made sends no further signal for it, so it
    // is picked up here.
    take();
}

void RenderedThumbnail::take() {
    if (!m_notifier || !m_notifier->image())
        return;
    // Only the first image fades in. Later ones, such as after a theme or size change, replace the
    // old picture without starting the fade again.
    const bool first = m_image.isNull();
    m_image = *m_notifier->image(); // our own copy: the cache may drop its entry any time
    m_fallback->hide();
    if (first) {
        // m_opacity starts at 1, so it is cleared first to keep the picture from showing at full
        // strength before the fade's first step.
        m_opacity = 0;
        ui::AppMotion::start(*m_fade, ui::AppMotion::stateChange);
    }
    update();
}

void RenderedThumbnail::paintEvent(QPaintEvent*) {
    // Until an image arrives nothing is painted here and the fallback child is what shows.
    if (m_image.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setOpacity(m_opacity);
    // Cover fit: the image fills the box, cropped evenly.
    const QSizeF logical = m_image.deviceIndependentSize();
    // The larger ratio wins, so no side is left uncovered: a 160 by 90 image in a 200 by 90 box
    // scales by 1.25 to 200 by 112.5 and loses 11.25 at top and bottom.
    const qreal scale = std::max(width() / logical.width(), height() / logical.height());
    const QSizeF drawn = logical * scale;
    painter.drawImage(
        QRectF(QPointF((width() - drawn.width()) / 2, (height() - drawn.height()) / 2), drawn),
        m_image);
}

void RenderedThumbnail::resizeEvent(QResizeEvent*) {
    m_fallback->setGeometry(rect());
}

LabThumbnail::LabThumbnail(ui::ScreenContext& context, QString slug, QWidget* parent)
    : QWidget(parent)
    , m_slug(std::move(slug)) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAccessibleName(QString()); // decorative
    const auto category = labCategoryOf(m_slug);
    m_backdrop =
        new LabStageBackdrop(category ? std::optional(labCategoryHue(*category)) : std::nullopt,
                             darkStage(), false, this);
    m_glyph = new ExperimentGlyphThumb(ExperimentGlyphInput::forSlug(m_slug, darkStage()));
    m_backdrop->setChild(m_glyph);
    // Without a supported slug neither value below is followed, so m_rendered and m_cache stay
    // null and request() does nothing for the life of the view.
    if (!experiments::ExperimentRegistry::supports(m_slug))
        return;
    // The switch and the cache may arrive in either order: each callback leads to request(), which
    // goes on only once both the rendered view and the cache are there.
    state::follow(m_lifetime, context.container, labThumbnailsEnabledProvider,
                  [this](bool enabled) {
                      // A view's own size is always bounded.
                      showContent(labThumbnailContentOf(enabled, true, 0.0, 0.0));
                  });
    // A new cache (the old one disposed) is asked afresh.
    state::follow(m_lifetime, context.container, labCoverArtCacheProvider,
                  [this](const std::shared_ptr<LabCoverArtCache>& cache) {
                      m_cache = cache;
                      request();
                  });
}

LabThumbnail::~LabThumbnail() = default;

void LabThumbnail::showContent(LabThumbnailContent content) {
    const bool rendered = content == LabThumbnailContent::rendered;
    // m_rendered itself records which content is shown, so a repeated value changes nothing.
    if (rendered == (m_rendered != nullptr))
        return;
    if (rendered) {
        // The glyph moves from the backdrop into the new view as its fallback. The view starts
        // without a notifier, hence the request right after.
        m_rendered = new RenderedThumbnail(m_glyph);
        m_backdrop->setChild(m_rendered);
        request();
    } else {
        m_backdrop->setChild(m_glyph); // out of the rendered view, which goes
        // Must follow the setChild() above: a Qt parent deletes its children, so the glyph would
        // go with the view while m_glyph still pointed at it.
        delete std::exchange(m_rendered, nullptr);
    }
}

bool LabThumbnail::darkStage() const {
    // A slug can ask for a dark stage in a light theme. The picture's brightness in request()
    // follows the theme alone.
    return ui::themeOf(this).isDark() || labDarkStageOf(m_slug);
}

void LabThumbnail::applyLook() {
    const auto category = labCategoryOf(m_slug);
    m_backdrop->setLook(category ? std::optional(labCategoryHue(*category)) : std::nullopt,
                        darkStage());
    m_glyph->setOnDark(darkStage());
    // setOnDark() repaints only when the flag changes, yet the light ink can differ between themes
    // with the flag unchanged.
    m_glyph->update();
    // Brightness is part of what the cache is asked for, so a theme change needs a new request.
    request();
}

QSizeF LabThumbnail::artSize() const {
    return m_artSize.value_or(QSizeF(size()));
}

void LabThumbnail::setArtSize(std::optional<QSizeF> size) {
    if (size == m_artSize)
        return;
    m_artSize = size;
    fit();
}

void LabThumbnail::request() {
    const QSizeF art = artSize();
    // Before the first layout the size may be empty; resizeEvent() comes back here through fit()
    // once there is a real one.
    if (!m_rendered || !m_cache || art.width() <= 0 || art.height() <= 0)
        return;
    const auto brightness =
        ui::themeOf(this).isDark() ? lab3d::Brightness::dark : lab3d::Brightness::light;
    m_rendered->setNotifier(m_cache->request(m_slug, brightness, art, devicePixelRatioF()));
}

void LabThumbnail::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::StyleChange)
        applyLook();
}

void LabThumbnail::showEvent(QShowEvent*) {
    applyLook(); // the window's theme is known from here on
}

void LabThumbnail::resizeEvent(QResizeEvent*) {
    fit();
}

void LabThumbnail::fit() {
    m_backdrop->setGeometry(rect());
    // Built only to read the default glyph size, 56. With an art width of 320 shown 160 wide, the
    // glyph is drawn at 28.
    const ExperimentGlyphInput plain;
    m_glyph->setGlyphSize(m_artSize && m_artSize->width() > 0
                              ? plain.size * width() / m_artSize->width()
                              : plain.size);
    request();
}

LabCardArt::LabCardArt(ui::ScreenContext& context, QString slug, QWidget* parent)
    : QWidget(parent)
    , m_thumbnail(new LabThumbnail(context, std::move(slug), this)) {
    setObjectName(QStringLiteral("lab-card-art"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAccessibleName(QString()); // decorative
}

void LabCardArt::resizeEvent(QResizeEvent*) {
    const QWidget* screen = window();
    // The art size depends on the window's width, not on this box, so the box's own size affects
    // only the scaling below.
    const QSizeF art = labCoverArtSize(screen ? screen->width() : width());
    // Cover fit: the picture fills the box, cropped evenly; children are clipped to the box.
    const qreal scale = std::max(width() / art.width(), height() / art.height());
    const QSizeF drawn = art * scale;
    // Set before the geometry, so that the resize it causes already asks the cache for this art
    // size and not the previous one.
    m_thumbnail->setArtSize(art);
    // Art of 320 by 180 in a 160 by 100 box scales by 0.556 to about 177.8 by 100, from x = -8.9
    // to 168.9. toAlignedRect() rounds outward to -9 and 169, so rounding leaves no gap at the
    // edges.
    m_thumbnail->setGeometry(
        QRectF(QPointF((width() - drawn.width()) / 2, (height() - drawn.height()) / 2), drawn)
            .toAlignedRect());
}

} // namespace orva::features::lab
