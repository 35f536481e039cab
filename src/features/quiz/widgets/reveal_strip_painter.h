#pragma once
// The revealed strip of the slider view: the accepted band, the target line and the pupil's
// dot, at horizontal positions along the track.

#include <QColor>
#include <QSizeF>

#include <optional>

class QPainter;

namespace orva::features::quiz {

struct RevealStripPainter {
    std::optional<qreal> target;
    std::optional<qreal> bandStart;
    std::optional<qreal> bandEnd;
    std::optional<qreal> pupil;
    QColor dotColor;

    void paint(QPainter& painter, const QSizeF& size) const;
    bool shouldRepaint(const RevealStripPainter& previous) const { return !(*this == previous); }
    bool operator==(const RevealStripPainter&) const = default;
};

} // namespace orva::features::quiz
