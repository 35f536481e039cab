// Overlay strokes and labels: what the renderer paints over its rasterised batches.
#include "lab3d/engine/lab_renderer.h"
#include "lab3d/engine/scene.h"

#include <QPainter>
#include <QPainterPath>

#include <charconv>

namespace orva::lab3d {

namespace {

// Paints what lies over the rasterised batches: first the overlay-layer polylines and line sets
// through the stroke rasteriser, then the labels through a QPainter. drawStrokesAndLabels runs
// both passes and skips either one that has nothing to draw. For a label, drawLabel projects the
// anchor, leaves it out when it is off screen or hidden, and asks labelPaint for the text picture.
// labelPaint looks in the label cache first and lays text out only on a miss. Projection and
// occlusion read the frame state, so that has to be set before any of this runs.
constexpr double kLabelMargin = 40; // pixels a label anchor may lie outside the view
constexpr double kHaloWidth = 4;

// A double as "12.0", "12.5": integral values keep one decimal.
QString doubleKey(double v) {
    // The shortest digits that read back to the same double, independent of the locale. They take
    // at most 24 characters, so the buffer cannot run out.
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    QString s = QString::fromLatin1(buf, r.ptr - buf);
    // 12 comes out as "12" and becomes "12.0"; 12.5 has its point and 1e+30 its exponent. The 'n'
    // catches both "nan" and "inf", which must not get a decimal.
    if (!s.contains(QChar('.')) && !s.contains(QChar('e')) && !s.contains(QChar('n'))) {
        s += QStringLiteral(".0");
    }
    return s;
}

bool isArabic(char32_t c) {
    // Whole Unicode blocks, so Arabic digits and punctuation in them count as well as letters.
    return (c >= 0x0600 && c <= 0x06FF) || (c >= 0x0750 && c <= 0x077F) ||
           (c >= 0x08A0 && c <= 0x08FF) || (c >= 0xFB50 && c <= 0xFDFF) ||
           (c >= 0xFE70 && c <= 0xFEFF);
}

bool isLatin(char32_t c) {
    // Digits, spaces and ASCII punctuation are in neither set, so the scan in directionOf passes
    // over them: "12 V" is decided by the V.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 0x00C0 && c <= 0x024F);
}

} // namespace

Qt::LayoutDirection LabRenderer::directionOf(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        // A surrogate pair is read as one character and its second half skipped.
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        if (isArabic(c)) {
            return Qt::RightToLeft;
        }
        if (isLatin(c)) {
            return Qt::LeftToRight;
        }
    }
    // Reached by empty text, by digits and signs alone, and by letters of other scripts.
    return Qt::LeftToRight;
}

QString LabRenderer::labelText(const Label3D& label) const {
    // Calling an empty std::function throws, so the translator is tested before the prefix.
    if (m_translate && label.text.startsWith(QLatin1String("lab."))) {
        return m_translate(label.text);
    }
    return label.text;
}

void LabRenderer::drawStrokesAndLabels(QImage& canvas, const QRect& clip, const QSizeF& size,
                                       const Scene3D& scene, Brightness brightness) {
    // These conditions repeat those of the drawing loops below; change them together, or strokes
    // are missed.
    bool strokes = false;
    for (const auto& p : scene.polylines) {
        strokes = strokes || (p && p->visible && p->layer == RenderLayer::overlay);
    }
    for (const auto& l : scene.lines) {
        strokes = strokes || (l && l->layer == RenderLayer::overlay);
    }
    if (strokes && m_strokes.begin(canvas, clip)) {
        const double scale = canvas.devicePixelRatio();
        for (const auto& p : scene.polylines) {
            if (p && p->visible && p->layer == RenderLayer::overlay) {
                drawOverlayPolyline(*p, scale);
            }
        }
        for (const auto& l : scene.lines) {
            if (l && l->layer == RenderLayer::overlay) {
                drawOverlaySegments(*l, scale);
            }
        }
    }
    bool labels = false;
    for (const auto& l : scene.labels) {
        labels = labels || (l && l->visible && !l->text.isEmpty());
    }
    if (!labels) {
        return; // no painter for a frame without text
    }
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::Antialiasing);
    // The painter works in logical pixels because the image carries the device pixel ratio, while
    // the strokes above are scaled to device pixels by hand.
    painter.setClipRect(QRectF(QPointF(0, 0), size));
    const bool darkBackground = scene.stage != StageStyle::studio || brightness == Brightness::dark;
    for (const auto& l : scene.labels) {
        if (l && l->visible) {
            drawLabel(painter, *l, brightness, darkBackground, scene.stage);
        }
    }
}

void LabRenderer::drawLabel(QPainter& painter, const Label3D& label, Brightness brightness,
                            bool darkBackground, StageStyle stage) {
    if (label.text.isEmpty()) {
        return;
    }
    const auto s = project(label.anchor);
    if (!s) {
        return;
    }
    const RenderFrame& f = m_frame;
    // Tests the anchor, not the text box: in a view 800 wide an anchor at x = 830 is kept, since
    // its text may still reach inside, and one at 841 is dropped.
    if (s->x() < -kLabelMargin || s->y() < -kLabelMargin || s->x() > f.width + kLabelMargin ||
        s->y() > f.height + kLabelMargin) {
        return;
    }
    if (label.occludable && occluded(label.anchor)) {
        return;
    }
    const LabelPaint& paint = labelPaint(label, brightness, darkBackground, stage);
    const QSizeF box = paint.main->size();
    const double inset = label.style == LabelStyle::chip ? 6 : 0; // the plate's side margin
    QPointF topLeft = *s + label.offset - QPointF(box.width() / 2, box.height() / 2);
    // Moves the text to the right of a sphere around the anchor. Focal 800, radius 0.5 and depth 4
    // give 100 pixels. The depth is positive here because project succeeded. The inset makes a
    // chip's plate, not its text, start at that edge.
    if (label.clearRadius > 0) {
        const double radius = f.focal * label.clearRadius / -toView(label.anchor).z;
        topLeft.setX(s->x() + radius + label.offset.x() + inset);
    }
    if (label.style == LabelStyle::chip) {
        QPainterPath plate;
        // The plate reaches 6 pixels past the text on each side, the same 6 as the inset above;
        // keep the two equal.
        plate.addRoundedRect(QRectF(topLeft - QPointF(6, 3), box + QSizeF(12, 6)), 8, 8);
        // The plate follows the ground the text was chosen for: a white plate under the light
        // text of a dark stage would leave it blank.
        painter.fillPath(plate, QColor::fromRgba(darkBackground ? 0xE016263F : 0xE0FFFFFF));
    }
    if (paint.halo) {
        paint.halo->paint(painter, topLeft);
    }
    paint.main->paint(painter, topLeft);
}

const LabelPaint& LabRenderer::labelPaint(const Label3D& label, Brightness brightness,
                                          bool darkBackground, StageStyle stage) {
    const QString text = labelText(label);
    // Translated text takes its direction from its own letters; literal text keeps the one set on
    // the label.
    const bool translated = m_translate && label.text.startsWith(QLatin1String("lab."));
    const Qt::LayoutDirection direction = translated ? directionOf(text) : label.direction;
    const QString family =
        label.style == LabelStyle::lcd ? QStringLiteral("Tajawal") : m_fontFamily;
    // Holds whatever changes the picture, or a label would be shown with a stale one.
    // darkBackground is left out because stage and brightness determine it. The text comes last,
    // so a '|' inside it cannot be taken for a separator.
    const QString key = QString::number(int(label.style)) + QChar('|') + doubleKey(label.fontSize) +
                        QChar('|') +
                        (label.color ? QString::number(*label.color) : QStringLiteral("null")) +
                        QChar('|') + QString::number(brightness == Brightness::dark ? 0 : 1) +
                        QChar('|') + QString::number(int(stage)) + QChar('|') +
                        QString::number(direction == Qt::RightToLeft ? 0 : 1) + QChar('|') +
                        family + QChar('|') + text;
    if (const LabelPaint* hit = m_labels.find(key)) {
        return *hit;
    }

    quint32 color = 0;
    int weight = 700;
    switch (label.style) {
    case LabelStyle::plain:
        color = brightness == Brightness::dark ? 0xFFE6EDF8 : 0xFF0F1B45;
        break;
    case LabelStyle::lcd:
        color = 0xFF0E1726;
        break;
    case LabelStyle::chip:
        color = darkBackground ? 0xFFE6EDF8 : 0xFF0F1B45;
        weight = 600;
        break;
    }
    // A colour set on the label wins over the one chosen by style.
    TextStyle style{.color = QColor::fromRgba(label.color.value_or(color)),
                    .fontSize = label.fontSize,
                    .weight = weight,
                    .family = family,
                    .direction = direction};
    LabelPaint paint;
    paint.main = std::make_shared<TextPainter>(text, style);
    if (label.style == LabelStyle::plain) {
        // The halo shares the text's font and direction but takes the middle colour of the
        // backdrop, so it sets the letters off from geometry behind them.
        style.color = QColor::fromRgba(stageMid(stage, brightness));
        paint.halo = TextPainter::halo(text, style, kHaloWidth);
    }
    return m_labels.insert(key, std::move(paint));
}

} // namespace orva::lab3d
