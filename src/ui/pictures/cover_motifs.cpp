/*
 * Builds each motif as a list of paths with their pens and brushes, and paints such a list in
 * order, later pieces over earlier ones. drawMotif picks the builder and hands it a MotifInk,
 * which derives the ink paints from the palette and the unit u. Builders that vary from cover to
 * cover draw their numbers from the one CoverLcg passed in, so the count and order of next() calls
 * are part of the picture: adding or moving one changes existing covers. Positions are mostly
 * fractions of width and height, while details scale with u.
 */
#include "ui/pictures/cover_motifs.h"

#include "ui/pictures/cover_lcg.h"
#include "ui/pictures/cover_palette.h"
#include "ui/theme/app_hues.h"

#include <QLinearGradient>
#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orva::ui {

namespace {

constexpr double motifPi = std::numbers::pi;

// The shared paints: the motif ink with its alpha scaled by k, strokes never thinner than 1.
struct MotifInk {
    // Held by reference, so an ink must not outlive the palette it was made from.
    const CoverPalette& palette;
    qreal u;

    QColor color(qreal k) const {
        QColor c = palette.motifInk;
        // Callers pass k up to 2, hence the clamp; an ink alpha of 0.22 at k = 1.6 gives 0.352.
        c.setAlphaF(std::clamp(c.alphaF() * k, 0.0, 1.0));
        return c;
    }
    MotifPiece fill(QPainterPath path, qreal k) const {
        MotifPiece piece;
        piece.path = std::move(path);
        piece.brush = color(k);
        return piece;
    }
    QPen pen(qreal weight = 1, qreal alpha = 1) const {
        // With u = 20 and weight 1.2 the stroke is 2.64 wide; with u = 8 and weight 1 the 0.88 is
        // raised to 1.
        return QPen(color(alpha), std::max<qreal>(1, u * 0.11 * weight), Qt::SolidLine,
                    Qt::RoundCap, Qt::RoundJoin);
    }
    MotifPiece stroke(QPainterPath path, qreal weight = 1, qreal alpha = 1) const {
        MotifPiece piece;
        piece.path = std::move(path);
        piece.pen = pen(weight, alpha);
        return piece;
    }
};

void addMotifCircle(QPainterPath& path, QPointF centre, qreal radius) {
    path.addEllipse(centre, radius, radius);
}

QPainterPath motifCirclePath(QPointF centre, qreal radius) {
    QPainterPath path;
    addMotifCircle(path, centre, radius);
    return path;
}

MotifDrawing mechanicsMotif(qreal W, qreal H, const MotifInk& ink) {
    const qreal u = ink.u;
    QPainterPath dots;
    const qreal step = 1.5 * u;
    // The grid starts half a step in: with H = 100 and u = 10 the rows lie at 7.5, 22.5 and so on
    // up to 97.5.
    for (int row = 0; 0.75 * u + row * step < H; ++row)
        for (int col = 0; 0.75 * u + col * step < W; ++col)
            addMotifCircle(dots, {0.75 * u + col * step, 0.75 * u + row * step}, 0.07 * u);

    QPainterPath paths, balls;
    for (int i = 0; i < 3; ++i) {
        const QPointF p0(-0.06 * W, 1.04 * H), p2((0.95 + 0.12 * i) * W, 1.04 * H);
        // A quadratic curve passes, at t = 0.5, halfway between its control point and the middle
        // of its ends. Solving for the control point puts the three peaks at 0.16, 0.33 and 0.50
        // of H.
        const QPointF c((p0.x() + p2.x()) / 2, 2 * (0.16 + 0.17 * i) * H - 1.04 * H);
        paths.moveTo(p0);
        paths.quadTo(c, p2);
        if (i == 0) {
            for (int k = 0; k < 6; ++k) {
                // The balls use the curve's own formula with the same three points, so they lie on
                // the highest path, at t = 0.18 to 0.88.
                const qreal t = 0.18 + 0.14 * k;
                addMotifCircle(balls, (1 - t) * (1 - t) * p0 + 2 * t * (1 - t) * c + t * t * p2,
                               0.2 * u);
            }
        }
    }
    return {ink.fill(dots, 0.75), ink.fill(balls, 1.6), ink.stroke(paths, 1.2)};
}

MotifDrawing chemistryMotif(qreal W, qreal H, CoverLcg& lcg, const MotifInk& ink) {
    // R is the hexagon's centre-to-corner distance and w its width. Rows 1.5 R apart, with odd
    // rows shifted by w / 2, make the cells interlock.
    const qreal u = ink.u, R = 1.35 * u, w = std::sqrt(3.0) * R;
    QPainterPath lattice;
    QList<QPointF> sites;
    // Rows and columns begin outside the cover and run past its far edges, so no border cell is
    // missing.
    for (int row = 0; - R + row * 1.5 * R < H + R; ++row) {
        const qreal y = -R + row * 1.5 * R;
        const qreal x0 = -w + (row % 2 == 1 ? w / 2 : 0);
        for (int col = 0; x0 + col * w < W + w; ++col) {
            const qreal x = x0 + col * w;
            for (int k = 0; k < 6; ++k) {
                // Corners start at 30 degrees and go round in steps of 60, so k = 1 points
                // straight down and is the site stored below.
                const qreal a = k * motifPi / 3 + motifPi / 6;
                const QPointF v(x + R * std::cos(a), y + R * std::sin(a));
                if (k == 0)
                    lattice.moveTo(v);
                else
                    lattice.lineTo(v);
            }
            lattice.closeSubpath();
            sites.append({x, y + R}); // the lowest vertex
        }
    }
    QPainterPath atoms, rings;
    for (const QPointF& site : sites) {
        // Each site uses one draw whether or not it gets an atom. Sites are visited row by row, so
        // a size that changes the column count also moves the atoms.
        if (lcg.next() % 5 != 0)
            continue;
        addMotifCircle(atoms, site, 0.24 * u);
        addMotifCircle(rings, site, 0.46 * u);
    }
    return {ink.stroke(lattice, 1, 0.85), ink.fill(atoms, 1.5), ink.stroke(rings, 0.9, 1.3)};
}

MotifDrawing electricityMotif(qreal W, qreal H, CoverLcg& lcg, const MotifInk& ink) {
    const qreal u = ink.u;
    const bool flip = (lcg.next() & 1u) == 1u;
    // Y mirrors a height fraction when flipped, so 0.22 becomes 0.78 of H. Offsets measured in u
    // do not pass through it and need the sign s instead, which keeps the slanted corners turning
    // the right way.
    const auto Y = [&](qreal f) { return flip ? H * (1 - f) : H * f; };
    const qreal d = 0.9 * u, s = flip ? -1 : 1;

    QPainterPath wires;
    wires.moveTo(0, Y(0.22));
    wires.lineTo(0.3 * W, Y(0.22));
    wires.lineTo(0.3 * W + d, Y(0.22) + s * d);
    wires.lineTo(0.3 * W + d, Y(0.48));
    wires.moveTo(0.08 * W, Y(0.8));
    wires.lineTo(0.52 * W, Y(0.8));
    wires.lineTo(0.52 * W + d, Y(0.8) - s * d);
    wires.lineTo(W, Y(0.8) - s * d);
    wires.moveTo(0.78 * W, Y(0));
    wires.lineTo(0.78 * W, Y(0.58));

    const qreal L = Y(0.28);
    QPainterPath gap;
    gap.setFillRule(Qt::OddEvenFill);
    gap.addRect(QRectF(0, 0, W, H));
    // Under the odd-even rule the inner rectangle is a hole in the outer one, so the upright wire
    // breaks between the capacitor plates. The plates are a separate piece and are not clipped.
    gap.addRect(QRectF(QPointF(0.78 * W - u, L - 0.3 * u), QPointF(0.78 * W + u, L + 0.3 * u)));
    MotifPiece wirePiece = ink.stroke(wires, 1.15);
    wirePiece.clip = gap;

    QPainterPath plates;
    plates.moveTo(0.78 * W - 0.7 * u, L - 0.3 * u);
    plates.lineTo(0.78 * W + 0.7 * u, L - 0.3 * u);
    plates.moveTo(0.78 * W - 0.7 * u, L + 0.3 * u);
    plates.lineTo(0.78 * W + 0.7 * u, L + 0.3 * u);

    const qreal x0 = 0.3 * W + d, ya = Y(0.48), yb = Y(0.66);
    QPainterPath zigzag;
    zigzag.moveTo(x0, ya);
    // The resistor carries on from the end of the first wire. Its sixth point already has the
    // height yb but lies 0.45 u to the side, so the last line brings it back to x0, where a
    // terminal is drawn.
    for (int i = 1; i <= 6; ++i)
        zigzag.lineTo(i % 2 == 1 ? x0 + 0.45 * u : x0 - 0.45 * u, ya + (yb - ya) * i / 6);
    zigzag.lineTo(x0, yb);

    MotifDrawing drawing{wirePiece, ink.stroke(plates, 1.15), ink.stroke(zigzag, 1.15)};
    for (const QPointF t : {QPointF(x0, Y(0.66)), QPointF(0.08 * W, Y(0.8)),
                            QPointF(0.78 * W, Y(0.58)), QPointF(0.52 * W, Y(0.8))}) {
        drawing.append(ink.stroke(motifCirclePath(t, 0.42 * u), 1.1, 1.3));
        drawing.append(ink.fill(motifCirclePath(t, 0.16 * u), 1.4));
    }
    return drawing;
}

MotifDrawing opticsMotif(qreal W, qreal H, const MotifInk& ink) {
    const qreal u = ink.u;
    const QPointF S(0.04 * W, 0.58 * H);
    QPainterPath rays;
    for (int i = 0; i < 8; ++i) {
        // The angles run from -0.62 to 0.5 radians, negative being upward. At 1.3 W long, even the
        // steepest ray ends beyond the right edge.
        const qreal theta = 0.16 * i - 0.62;
        rays.moveTo(S);
        rays.lineTo(S.x() + std::cos(theta) * 1.3 * W, S.y() + std::sin(theta) * 1.3 * W);
    }
    MotifDrawing drawing{ink.stroke(rays, 0.9), ink.fill(motifCirclePath(S, 0.32 * u), 1.6)};
    // Thin on purpose: the spectrum has no 1 px floor.
    const qreal c = 0.12 * u;
    const char16_t* const hues[] = {u"red", u"orange", u"amber", u"green",
                                    u"sky", u"blue",   u"violet"};
    for (int i = 0; i < 7; ++i) {
        const AppHue* hue = AppHues::byName(QStringView(hues[i]));
        // A hue name that is not found is drawn grey rather than dropped, which keeps the other
        // bands in place.
        QColor color = hue ? hue->dark() : QColor(Qt::gray);
        color.setAlphaF(std::clamp(ink.palette.intensity, 0.0, 1.0));
        MotifPiece line;
        line.path.moveTo(0.62 * W, 0.5 * H + i * c);
        // Neighbouring bands start c apart, exactly their width, and end 1.9 c apart, so the
        // spectrum fans out to the right.
        line.path.lineTo(1.05 * W, 0.36 * H + 1.9 * i * c);
        line.pen = QPen(color, c, Qt::SolidLine, Qt::FlatCap);
        drawing.append(line);
    }
    return drawing;
}

MotifDrawing nuclearMotif(qreal W, qreal H, CoverLcg& lcg, const MotifInk& ink) {
    const qreal u = ink.u;
    const QPointF N(0.74 * W, 0.32 * H);
    MotifDrawing drawing;
    for (int i = 0; i < 3; ++i) {
        QTransform t;
        t.translate(N.x(), N.y());
        // Qt applies the later call to the points first: the orbit is built round the origin,
        // turned, then moved to N.
        t.rotateRadians(i * motifPi / 3 + 0.2);
        QPainterPath orbit;
        orbit.addEllipse(QPointF(0, 0), 3.6 * u, 1.3 * u);
        drawing.append(ink.stroke(t.map(orbit), 1.1));
        // The angle runs from 0 to 6.27, nearly a full turn. The dot uses the orbit's radii and
        // transform, so it lies on the line.
        const qreal theta = (lcg.next() % 628) / 100.0;
        drawing.append(
            ink.fill(t.map(motifCirclePath({std::cos(theta) * 3.6 * u, std::sin(theta) * 1.3 * u},
                                           0.24 * u)),
                     1.8));
    }
    QPainterPath nucleus;
    for (const QPointF o : {QPointF(-0.22, 0), QPointF(0.22, 0), QPointF(0, -0.3), QPointF(0, 0.3)})
        addMotifCircle(nucleus, N + 1.6 * u * o, 0.3 * u);
    drawing.append(ink.fill(nucleus, 1.8));
    QPainterPath loose;
    loose.addEllipse(QPointF(0.12 * W, 0.92 * H), 2.5 * u, 0.9 * u);
    drawing.append(ink.stroke(loose, 1, 0.7));
    return drawing;
}

MotifDrawing heatMotif(qreal W, qreal H, CoverLcg& lcg, const MotifInk& ink) {
    const qreal u = ink.u;
    QLinearGradient fade(QPointF(W / 2, H), QPointF(W / 2, 0));
    fade.setColorAt(0, ink.color(1.6));
    fade.setColorAt(1, ink.color(0));
    QPen pen = ink.pen(1.3);
    // Replacing only the brush keeps the width and round ends while the colour fades to nothing at
    // the top.
    pen.setBrush(fade);
    const qreal phi = (lcg.next() % 100) / 100.0 * motifPi;
    MotifDrawing drawing;
    for (int i = 0; i < 6; ++i) {
        const qreal x = (0.08 + 0.17 * i) * W;
        MotifPiece plume;
        plume.pen = pen;
        qreal y = 1.02 * H;
        plume.path.moveTo(x, y);
        while (y > 0.04 * H) {
            // The plumes share one random phase, and adding i radians keeps neighbours from
            // swaying in step. One sway is 2.6 u long.
            plume.path.lineTo(x + 0.38 * u * std::sin(y / (2.6 * u) * 2 * motifPi + phi + i), y);
            y -= 2;
        }
        drawing.append(plume);
    }
    return drawing;
}

MotifDrawing wavesMotif(qreal W, qreal H, CoverLcg& lcg, const MotifInk& ink) {
    const qreal u = ink.u;
    const qreal phi = (lcg.next() % 100) / 100.0 * motifPi;
    MotifDrawing drawing;
    for (int i = 0; i < 5; ++i) {
        const qreal base = (0.18 + 0.17 * i) * H;
        QPainterPath wave;
        wave.moveTo(-2, base);
        for (qreal x = -2; x <= W + 2; x += 2)
            wave.lineTo(
                x, base + (0.22 + 0.09 * i) * u *
                              std::sin(x / ((4.2 - 0.35 * i) * u) * 2 * motifPi + phi + 0.9 * i));
        drawing.append(ink.stroke(wave, 1.1, 0.7 + 0.12 * i));
    }
    return drawing;
}

MotifDrawing constellationMotif(qreal W, qreal H, CoverLcg& lcg, const MotifInk& ink) {
    const qreal u = ink.u;
    QTransform t;
    t.translate(0.86 * W, 0.98 * H);
    t.rotateRadians(-0.28);
    QPainterPath outer, inner;
    outer.addEllipse(QPointF(0, 0), 0.85 * W, 0.475 * H);
    inner.addEllipse(QPointF(0, 0), 0.575 * W, 0.31 * H);
    MotifDrawing drawing{ink.stroke(t.map(outer), 1, 0.9), ink.stroke(t.map(inner), 1, 0.6)};

    QPointF stars[9];
    for (QPointF& star : stars) {
        // The first draw sets x and the second y. The ranges keep stars within 0.06 to 0.939 of W
        // and 0.06 to 0.659 of H; a remainder of 440 for x gives 0.5 W.
        const quint32 r1 = lcg.next(), r2 = lcg.next();
        star = {((r1 % 880) / 1000.0 + 0.06) * W, ((r2 % 600) / 1000.0 + 0.06) * H};
    }
    QPainterPath line;
    line.moveTo(stars[0]);
    // The line joins the first six stars in draw order; the last three stay loose, and two of them
    // get sparkles below.
    for (int k = 1; k <= 5; ++k)
        line.lineTo(stars[k]);
    drawing.append(ink.stroke(line, 0.8, 0.9));

    QPainterPath dots;
    for (int k = 0; k < 9; ++k)
        addMotifCircle(dots, stars[k], k % 2 == 0 ? 0.2 * u : 0.13 * u);
    drawing.append(ink.fill(dots, 1.7));

    QPainterPath sparkles;
    const qreal s = 0.7 * u, q = 0.22 * s;
    for (const int k : {6, 8}) {
        const qreal x = stars[k].x(), y = stars[k].y();
        sparkles.moveTo(x, y - s);
        // Control points close to the centre pull each side inward, which makes a four-pointed
        // star with its tips s away.
        sparkles.quadTo(x + q, y - q, x + s, y);
        sparkles.quadTo(x + q, y + q, x, y + s);
        sparkles.quadTo(x - q, y + q, x - s, y);
        sparkles.quadTo(x - q, y - q, x, y - s);
        sparkles.closeSubpath();
    }
    drawing.append(ink.fill(sparkles, 2));
    return drawing;
}

} // namespace

MotifDrawing drawMotif(CoverMotif motif, const QSizeF& size, qreal u, CoverLcg& lcg,
                       const CoverPalette& palette) {
    // u must be above 0, because the dot and lattice loops advance by multiples of it;
    // CoverPainter::paint ensures this by returning early for an empty size.
    const MotifInk ink{palette, u};
    const qreal W = size.width(), H = size.height();
    switch (motif) {
    case CoverMotif::none:
        return {};
    case CoverMotif::mechanics:
        return mechanicsMotif(W, H, ink);
    case CoverMotif::chemistry:
        return chemistryMotif(W, H, lcg, ink);
    case CoverMotif::electricity:
        return electricityMotif(W, H, lcg, ink);
    case CoverMotif::optics:
        return opticsMotif(W, H, ink);
    case CoverMotif::nuclear:
        return nuclearMotif(W, H, lcg, ink);
    case CoverMotif::heat:
        return heatMotif(W, H, lcg, ink);
    case CoverMotif::waves:
        return wavesMotif(W, H, lcg, ink);
    case CoverMotif::constellation:
        return constellationMotif(W, H, lcg, ink);
    }
    return {};
}

void paintMotif(QPainter& painter, const MotifDrawing& drawing) {
    for (const MotifPiece& piece : drawing) {
        if (piece.clip) {
            // The restore after the piece keeps its clip from cutting later ones, and intersecting
            // respects the clip the caller has set.
            painter.save();
            painter.setClipPath(*piece.clip, Qt::IntersectClip);
        }
        painter.setPen(piece.pen);
        painter.setBrush(piece.brush);
        painter.drawPath(piece.path);
        if (piece.clip)
            painter.restore();
    }
}

} // namespace orva::ui
