/*
 * Holds the load-state transitions and the box arithmetic of an image view as functions without
 * side effects. A load carries the generation it was started with, and a result with another
 * generation returns the state unchanged, so a late answer cannot replace a newer source.
 */
#include "ui/pictures/network_image_layout.h"

#include <algorithm>
#include <cmath>

namespace orva::ui {

ImageLoadState ImageLoadState::withBytes(quint64 forGeneration, QByteArray loaded) const {
    if (forGeneration != generation)
        return *this;
    return {generation, std::move(loaded), false};
}

ImageLoadState ImageLoadState::withFailure(quint64 forGeneration) const {
    if (forGeneration != generation)
        return *this;
    return {generation, std::nullopt, true};
}

QSizeF networkImageBox(const QSizeF& offered, std::optional<qreal> width,
                       std::optional<qreal> height, std::optional<qreal> aspectRatio) {
    qreal w = width.value_or(offered.width());
    qreal h = height.value_or(offered.height());
    if (aspectRatio && *aspectRatio > 0) {
        // The width leads while the height it needs fits: 300 wide at ratio 1.5 gives 200 high. If
        // only 100 is offered at ratio 2, the height leads and the width becomes 200.
        if (std::isfinite(w) && (!std::isfinite(h) || w / *aspectRatio <= h))
            h = w / *aspectRatio;
        else if (std::isfinite(h))
            w = h * *aspectRatio;
    }
    if (!std::isfinite(w))
        w = 48;
    if (!std::isfinite(h))
        h = 48;
    return {w, h};
}

qreal fallbackGlyphSize(const QSizeF& offered) {
    const qreal shorter = std::min(offered.width(), offered.height());
    if (!std::isfinite(shorter))
        return 40;
    return std::clamp(shorter * 0.42, 16.0, 56.0);
}

QRectF fittedPictureRect(const QSizeF& picture, const QRectF& box, ImageFit fit) {
    if (picture.isEmpty() || fit == ImageFit::fill)
        return box;
    QSizeF size = picture;
    size.scale(box.size(),
               fit == ImageFit::contain ? Qt::KeepAspectRatio : Qt::KeepAspectRatioByExpanding);
    // Centred, so overflow is shared: a 200 x 100 picture covering a 100 x 100 box starts 50 left
    // of it.
    return QRectF(box.center() - QPointF(size.width() / 2, size.height() / 2), size);
}

} // namespace orva::ui
