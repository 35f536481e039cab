#pragma once
// Inline objects of a math paragraph: each takes the size its format carries and paints
// nothing, since the paragraph paints its formulas after the text.

#include <QList>
#include <QObject>
#include <QRectF>
#include <QTextObjectInterface>

namespace orva::ui {

inline constexpr int kInlineSlotObjectType = QTextFormat::UserObject + 41;
inline constexpr int kInlineSlotSizeProperty = QTextFormat::UserProperty + 41;

class InlineSlotHandler : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)
public:
    QSizeF intrinsicSize(QTextDocument*, int, const QTextFormat& format) override {
        return format.property(kInlineSlotSizeProperty).toSizeF();
    }
    void drawObject(QPainter*, const QRectF&, QTextDocument*, int, const QTextFormat&) override {}
};

// Notes where the text layout draws each object, by its position in the document.
class InlineSlotRecorder : public InlineSlotHandler {
public:
    void drawObject(QPainter*, const QRectF& rect, QTextDocument*, int position,
                    const QTextFormat&) override {
        drawn.append({position, rect});
    }
    QList<std::pair<int, QRectF>> drawn;
};

} // namespace orva::ui
