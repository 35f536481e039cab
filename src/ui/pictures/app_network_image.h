#pragma once
// The one view of a content image string: service images fetched with the session token and
// kept in the process-wide byte cache, web pictures fetched without credentials, bundle
// assets read through the asset bundle. A tinted placeholder while loading, a tinted fallback
// with a glyph when there is no picture.

#include "core/async/lifetime.h"
#include "ui/pictures/image_source_ref.h"
#include "ui/pictures/network_image_layout.h"
#include "ui/theme/app_hues.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

namespace orva::core {
class BoundedByteCache;
}

namespace orva::ui {

struct AppTheme;
struct ScreenContext;

struct NetworkImageOptions {
    std::optional<QString> source;
    ImageFit fit = ImageFit::cover;
    std::optional<qreal> aspectRatio; // width / height; used above 0
    AppHue hue;
    QString fallbackGlyph = QStringLiteral("document");
    std::optional<qreal> width;
    std::optional<qreal> height;
    std::optional<qreal> cornerRadius;
    std::optional<QString> semanticLabel;
};

// What the view shows for a parsed source and its load state; `decoded` is the picture when
// the bytes (or the asset) decoded.
ImageShown networkImageShown(const std::optional<ImageSourceRef>& source,
                             const ImageLoadState& load, const QImage& decoded);

// The default fallback: a rounded gradient box with the glyph at its centre.
void paintImageFallback(QPainter& painter, const QRectF& box, const QSizeF& offered,
                        const AppHue& hue, const QString& glyph, const AppTheme& theme,
                        Qt::LayoutDirection direction);

class AppNetworkImage : public QWidget {
public:
    AppNetworkImage(ScreenContext& context, NetworkImageOptions options,
                    std::shared_ptr<const AppTheme> theme, QWidget* parent = nullptr);
    ~AppNetworkImage() override;
    // A new theme value (brightness, brand, fonts): repaints.
    void setTheme(std::shared_ptr<const AppTheme> theme);

    // The process-wide bytes of service images (16 MiB); settings and sign-out clear it.
    static core::BoundedByteCache& cache();

    // Starts over when the text differs from the current source.
    void setSource(const std::optional<QString>& source);
    // Shown instead of the default fallback; the view takes it as its child.
    void setFallback(QWidget* fallback);

    ImageShown shown() const;
    const QImage& picture() const { return m_decoded; }
    const ImageLoadState& loadState() const { return m_load; }

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    void load();
    void onBytes(quint64 generation, QByteArray bytes);
    void onFailure(quint64 generation);
    void decode();
    void refresh();

    ScreenContext& m_context;
    NetworkImageOptions m_options;
    // The fixed theme given, else the live one of the window.
    const AppTheme& theme() const;

    std::shared_ptr<const AppTheme> m_theme;
    std::optional<ImageSourceRef> m_ref;
    ImageLoadState m_load;
    QImage m_decoded;
    QPointer<QWidget> m_fallback;
    core::Lifetime m_lifetime; // last: ends first, so no late fetch result reaches the view
};

} // namespace orva::ui
