#pragma once
// The pure parts of a content image view: its load state, what it shows, and the geometry of
// its box, placeholder and default fallback.

#include <QByteArray>
#include <QRectF>
#include <QSizeF>

#include <limits>
#include <optional>

namespace orva::ui {

inline constexpr qreal unboundedSide = std::numeric_limits<qreal>::infinity();

// Generation grows with every load started; a result of an older load is ignored.
struct ImageLoadState {
    quint64 generation = 0;
    std::optional<QByteArray> bytes;
    bool failed = false;

    // A new source: bytes cleared, failure forgotten, a new generation for its load.
    ImageLoadState restarted() const { return {generation + 1, std::nullopt, false}; }
    ImageLoadState withBytes(quint64 forGeneration, QByteArray loaded) const;
    ImageLoadState withFailure(quint64 forGeneration) const;
};

enum class ImageFit { contain, cover, fill };
enum class ImageShown { fallback, placeholder, picture };

// The box of the view for the offered size (infinite when unbounded): the given width and
// height, else the offer, held at `aspectRatio` (width / height) when it is above 0; an
// unbounded side with nothing to hold it is 48.
QSizeF networkImageBox(const QSizeF& offered, std::optional<qreal> width,
                       std::optional<qreal> height, std::optional<qreal> aspectRatio);
// The glyph of the default fallback: 0.42 x the shorter side, 16..56; 40 when unbounded.
qreal fallbackGlyphSize(const QSizeF& offered);
// Where a picture of `picture` size lands in `box` for `fit` (may overflow the box: clip it).
QRectF fittedPictureRect(const QSizeF& picture, const QRectF& box, ImageFit fit);

} // namespace orva::ui
