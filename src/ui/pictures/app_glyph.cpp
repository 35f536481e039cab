/*
 * Resolves a glyph name to something paintable, then paints it. layoutAppGlyph gathers both the
 * SVG text and the Material icon into a state, and paintAppGlyph tries the first before the
 * second; the widget repeats both steps on each paint. That stays cheap because GlyphDrawings
 * remembers what it read, in one shared instance created on first use.
 */
#include "ui/pictures/app_glyph.h"

#include "core/storage/asset_bundle.h"
#include "ui/text/icon_paint.h"

#include <QPainter>

#include <cmath>

namespace orva::ui {

GlyphDrawings::GlyphDrawings(std::shared_ptr<const core::AssetBundle> bundle)
    : m_bundle(std::move(bundle)) {}

GlyphDrawings::~GlyphDrawings() = default;

std::optional<QByteArray> GlyphDrawings::svg(QStringView name) const {
    // Names without a drawing return before the cache, so they add nothing to it.
    if (!AppIcons::hasSvg(name))
        return std::nullopt;
    const QString key = AppIcons::canonical(name);
    if (const auto found = m_read.constFind(key); found != m_read.constEnd())
        return found.value();
    std::optional<QByteArray> bytes =
        m_bundle ? m_bundle->tryLoad(AppIcons::svgAsset(key)) : std::nullopt;
    // A failed read is stored as well, so a missing file is not tried again by this object.
    m_read.insert(key, bytes);
    return bytes;
}

namespace {
std::unique_ptr<GlyphDrawings>& sharedGlyphDrawings() {
    static std::unique_ptr<GlyphDrawings> drawings;
    return drawings;
}
} // namespace

GlyphDrawings& GlyphDrawings::shared() {
    auto& drawings = sharedGlyphDrawings();
    if (!drawings)
        setSharedRoot(core::AssetBundle::applicationRoot());
    return *drawings;
}

void GlyphDrawings::setSharedRoot(const QString& root) {
    // The previous object is destroyed here, so a reference obtained earlier from shared() must
    // not be used afterwards. States already laid out hold their own bytes and stay valid.
    sharedGlyphDrawings() =
        std::make_unique<GlyphDrawings>(std::make_shared<const core::AssetBundle>(root));
}

AppGlyphState layoutAppGlyph(const QRectF& box, const std::optional<QString>& glyph,
                             const QColor& color, const GlyphDrawings& drawings) {
    const QString name = glyph.value_or(QString());
    return {box, color, drawings.svg(name), AppIcons::material(name)};
}

void paintAppGlyph(QPainter& painter, const AppGlyphState& state) {
    if (state.svg && paintSvgIcon(painter, state.box, *state.svg, state.color))
        return;
    paintMaterialIcon(painter, state.box, state.icon, state.color,
                      std::min(state.box.width(), state.box.height()));
}

AppGlyph::AppGlyph(std::optional<QString> glyph, qreal size, QColor color, QWidget* parent)
    : QWidget(parent)
    , m_glyph(std::move(glyph))
    , m_size(size)
    , m_color(color) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAccessibleName(QString()); // decorative
}

QSize AppGlyph::sizeHint() const {
    // Rounded up so a fractional size is not cut: 22.5 asks for 23.
    const int edge = static_cast<int>(std::ceil(m_size));
    return {edge, edge};
}

void AppGlyph::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The glyph keeps its size and is centred: at size 24 in a 40 by 40 widget it starts at (8,
    // 8).
    const QSizeF box(m_size, m_size);
    paintAppGlyph(
        painter,
        layoutAppGlyph(QRectF(QRectF(rect()).center() - QPointF(m_size / 2, m_size / 2), box),
                       m_glyph, m_color));
}

} // namespace orva::ui
