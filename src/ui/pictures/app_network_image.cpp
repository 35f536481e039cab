/*
 * Shows a picture from the asset bundle, the service or a plain URL, with a placeholder while it
 * loads and a fallback when it cannot be shown. load() parses the source and either decodes at
 * once, from the bundle or the byte cache, or starts a fetch that ends in onBytes or onFailure.
 * Each path leaves its result in m_ref, m_load and m_decoded, from which shown() derives what to
 * display, and then calls refresh() to update the fallback widget, the accessible name and the
 * painting. The generation in m_load ties a result to the load that asked for it.
 */
#include "ui/pictures/app_network_image.h"

#include "ui/widgets/theme_lookup.h"

#include "core/media/bounded_byte_cache.h"
#include "core/network/api_paths.h"
#include "core/network/media_fetcher.h"
#include "core/storage/asset_bundle.h"
#include "core/storage/secure_store.h"
#include "l10n/tr.h"
#include "providers/backend_providers.h"
#include "state/provider_container.h"
#include "ui/pictures/app_glyph.h"
#include "ui/screen/screen_context.h"
#include "ui/theme/app_theme.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace orva::ui {

namespace {

// Capture-less on purpose: everything it needs is a parameter, kept alive by the frame.
// Service images are put in the cache even when the view has gone, unless a clear (sign-out)
// happened since the fetch started.
QCoro::Task<QByteArray> fetchPictureBytes(std::shared_ptr<core::MediaFetcher> fetcher,
                                          std::shared_ptr<core::SecureStore> secure, QUrl url,
                                          std::optional<QString> cacheKey,
                                          core::Generation::Token cacheGeneration) {
    std::optional<QString> token;
    // Only service images come with a cache key, so a plain network URL is fetched without the
    // token.
    if (cacheKey && secure)
        token = co_await secure->readToken();
    QByteArray bytes = co_await fetcher->fetch(std::move(url), std::move(token));
    if (cacheKey)
        core::imageByteCache().put(*cacheKey, bytes, cacheGeneration);
    co_return bytes;
}

QSizeF imageOffer(const QWidget& view) {
    return QSizeF(view.size());
}

} // namespace

// The order of the tests matters. Assets are read synchronously and so never show the placeholder,
// and a failure is tested before missing bytes, since a failed load without bytes would otherwise
// look like one still running. Bytes that arrived but did not decode give the fallback.
ImageShown networkImageShown(const std::optional<ImageSourceRef>& source,
                             const ImageLoadState& load, const QImage& decoded) {
    if (!source)
        return ImageShown::fallback;
    if (std::holds_alternative<AssetImageRef>(source->kind))
        return decoded.isNull() ? ImageShown::fallback : ImageShown::picture;
    if (load.failed)
        return ImageShown::fallback;
    if (!load.bytes)
        return ImageShown::placeholder;
    return decoded.isNull() ? ImageShown::fallback : ImageShown::picture;
}

void paintImageFallback(QPainter& painter, const QRectF& box, const QSizeF& offered,
                        const AppHue& hue, const QString& glyph, const AppTheme& theme,
                        Qt::LayoutDirection direction) {
    QColor end = hue.mark(theme.brightness);
    end.setAlphaF(0.28);
    // Save and restore keep the pen, brush and antialiasing set for the background away from the
    // glyph.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(diagonalGradient(hue.wash(theme.brightness), end, direction).toGradient(box));
    painter.drawRoundedRect(box, 6, 6);
    painter.restore();
    const qreal g = fallbackGlyphSize(offered);
    paintAppGlyph(painter,
                  layoutAppGlyph(QRectF(box.center() - QPointF(g / 2, g / 2), QSizeF(g, g)), glyph,
                                 hue.mark(theme.brightness)));
}

AppNetworkImage::AppNetworkImage(ScreenContext& context, NetworkImageOptions options,
                                 std::shared_ptr<const AppTheme> theme, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_options(std::move(options))
    , m_theme(std::move(theme)) {
    load();
}

AppNetworkImage::~AppNetworkImage() = default;

core::BoundedByteCache& AppNetworkImage::cache() {
    return core::imageByteCache();
}

void AppNetworkImage::setTheme(std::shared_ptr<const AppTheme> theme) {
    m_theme = std::move(theme);
    update();
}

void AppNetworkImage::setSource(const std::optional<QString>& source) {
    // Setting the same source again does nothing, so it does not retry a failed load.
    if (source == m_options.source)
        return;
    m_options.source = source;
    load();
}

void AppNetworkImage::setFallback(QWidget* fallback) {
    // The view takes ownership: the former widget is deleted once control is back in the event
    // loop, and passing the current one again keeps it. Null removes the custom fallback and
    // brings back the painted one.
    if (m_fallback && m_fallback != fallback)
        m_fallback->deleteLater();
    m_fallback = fallback;
    // Changing the parent hides the widget; refresh() shows it again if the fallback is due.
    if (m_fallback)
        m_fallback->setParent(this);
    refresh();
}

ImageShown AppNetworkImage::shown() const {
    return networkImageShown(m_ref, m_load, m_decoded);
}

void AppNetworkImage::load() {
    m_ref = ImageSourceRef::parse(m_options.source);
    m_load = m_load.restarted();
    // The old picture is dropped at once, so it cannot appear under the new source while that
    // loads.
    m_decoded = QImage();
    if (m_ref) {
        state::ProviderContainer& container = m_context.container;
        if (const auto* asset = std::get_if<AssetImageRef>(&m_ref->kind)) {
            const auto bundle = container.read(providers::assetBundleProvider);
            // The demo's pictures stay inside the demo folder, links included.
            const QString demo = QStringLiteral("assets/demo");
            // The added slash limits the check to the folder itself: "assets/demo/a.png" is
            // confined to it, while "assets/demonstration.png" is an ordinary asset. Without a
            // bundle nothing is decoded and the fallback shows.
            const auto bytes = !bundle ? std::nullopt
                               : asset->path.startsWith(demo + QLatin1Char('/'))
                                   ? bundle->tryLoadWithin(demo, asset->path)
                                   : bundle->tryLoad(asset->path);
            if (bytes)
                m_decoded = QImage::fromData(*bytes);
        } else if (const auto* api = std::get_if<ApiImageRef>(&m_ref->kind);
                   api && (m_load.bytes = core::imageByteCache().get(api->path))) {
            // The condition above has already stored the cached bytes in m_load, so no fetch is
            // started. On a miss it leaves them empty, which shows the placeholder.
            decode();
        } else {
            std::optional<QString> cacheKey;
            QUrl url;
            if (api) {
                // The key is the path as parsed, not the absolute URL, because the lookup above
                // uses the path too.
                cacheKey = api->path;
                const QString base = container.read(providers::serviceBaseUrlProvider);
                url = core::ApiPaths::absolute(
                    api->path, base.isEmpty() ? std::nullopt : std::optional<QString>(base));
            } else {
                url = QUrl(std::get<NetworkImageRef>(m_ref->kind).url);
            }
            // Copied into the callbacks so that they can recognise a result for a source that has
            // since been replaced. It is separate from the cache's generation passed below, which
            // guards the put into the cache.
            const quint64 generation = m_load.generation;
            m_lifetime.track(
                [&] {
                    // The providers are read here, while the view exists; the coroutine then works
                    // from its own copies and does not touch the view.
                    return fetchPictureBytes(container.read(providers::mediaFetcherProvider),
                                             container.read(providers::secureStoreProvider), url,
                                             cacheKey, core::imageByteCache().generation());
                },
                [this, generation](QByteArray bytes) { onBytes(generation, std::move(bytes)); },
                [this, generation](std::exception_ptr) { onFailure(generation); });
        }
    }
    refresh();
}

void AppNetworkImage::onBytes(quint64 generation, QByteArray bytes) {
    // A late result of an earlier load is ignored, so it cannot replace the current picture.
    if (generation != m_load.generation)
        return;
    m_load = m_load.withBytes(generation, std::move(bytes));
    // Decoding reads the bytes just stored, and refresh() depends on the decoded image, so this
    // order must hold.
    decode();
    refresh();
}

void AppNetworkImage::onFailure(quint64 generation) {
    // Likewise, an outdated failure must not turn the current load into a fallback.
    if (generation != m_load.generation)
        return;
    m_load = m_load.withFailure(generation);
    refresh();
}

void AppNetworkImage::decode() {
    m_decoded = m_load.bytes ? QImage::fromData(*m_load.bytes) : QImage();
}

void AppNetworkImage::refresh() {
    const ImageShown now = shown();
    // A custom fallback is visible only in the fallback state; otherwise it would cover the
    // picture, being a child widget.
    const bool ownFallback = now == ImageShown::fallback && m_fallback;
    if (m_fallback) {
        m_fallback->setGeometry(rect());
        m_fallback->setVisible(ownFallback);
    }
    // Decorative without a label; the default fallback speaks only when the view has one.
    QString name;
    // With a custom fallback the label stays the name even when the picture fails; only the
    // painted fallback announces that the image is unavailable.
    if (m_options.semanticLabel)
        name = now == ImageShown::fallback && !m_fallback
                   ? l10n::Tr::tr(u"widgets.image.unavailable")
                   : *m_options.semanticLabel;
    setAccessibleName(name);
    update();
}

QSize AppNetworkImage::sizeHint() const {
    // Both sides are offered as unbounded, so the hint comes from the width, height and aspect
    // ratio options.
    return networkImageBox(QSizeF(unboundedSide, unboundedSide), m_options.width, m_options.height,
                           m_options.aspectRatio)
        .toSize();
}

bool AppNetworkImage::hasHeightForWidth() const {
    // A zero or negative ratio counts as none, so layouts do not ask for a height by width.
    return m_options.aspectRatio && *m_options.aspectRatio > 0;
}

int AppNetworkImage::heightForWidth(int width) const {
    // Rounded up so the last partial row fits: 100.2 becomes 101.
    return static_cast<int>(std::ceil(networkImageBox(QSizeF(width, unboundedSide), m_options.width,
                                                      m_options.height, m_options.aspectRatio)
                                          .height()));
}

void AppNetworkImage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QSizeF boxSize = networkImageBox(imageOffer(*this), m_options.width, m_options.height,
                                           m_options.aspectRatio);
    const QRectF box(QPointF(0, 0), boxSize);
    if (m_options.cornerRadius) {
        QPainterPath clip;
        clip.addRoundedRect(box, *m_options.cornerRadius, *m_options.cornerRadius);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setClipPath(clip);
    }
    const AppTheme& theme = this->theme();
    switch (shown()) {
    case ImageShown::picture:
        // Intersecting keeps the rounded corners set above; the default operation would replace
        // that clip. The box also cuts off whatever the fitted rectangle places outside it.
        painter.setClipRect(box, Qt::IntersectClip);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(fittedPictureRect(QSizeF(m_decoded.size()), box, m_options.fit),
                          m_decoded);
        break;
    case ImageShown::placeholder:
        painter.fillRect(box, m_options.hue.wash(theme.brightness));
        break;
    case ImageShown::fallback:
        // A custom fallback is a child that paints itself, so nothing is drawn beneath it.
        if (!m_fallback)
            paintImageFallback(painter, box, boxSize, m_options.hue, m_options.fallbackGlyph, theme,
                               layoutDirection());
        break;
    }
}

void AppNetworkImage::resizeEvent(QResizeEvent*) {
    // Done even while the fallback is hidden, so it already has the right size when shown.
    if (m_fallback)
        m_fallback->setGeometry(rect());
}

const AppTheme& AppNetworkImage::theme() const {
    // A theme handed to the view wins; without one it is looked up from the widget at each call.
    return m_theme ? *m_theme : themeOf(this);
}

} // namespace orva::ui
