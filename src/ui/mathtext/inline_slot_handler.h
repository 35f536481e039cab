#pragma once
// Inline objects of a math paragraph: each takes the size its format carries.

#include <QList>
#include <QObject>
#include <QRectF>
#include <QTextObjectInterface>

namespace orva::ui {

inline constexpr int kInlineSlotObjectType = QTextFormat::UserObject + 41;
inline constexpr int kInlineSlotSizeProperty = QTextFormat::UserProperty + 41;

// One per document: the paragraph paints its formulas itself, so drawing an object only notes
// where the text layout put it, while a list to note it in is given.
class InlineSlotHandler : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)
public:
    using QObject::QObject;

    QSizeF intrinsicSize(QTextDocument*, int, const QTextFormat& format) override {
        return format.property(kInlineSlotSizeProperty).toSizeF();
    }
    void drawObject(QPainter*, const QRectF& rect, QTextDocument*, int position,
                    const QTextFormat&) override {
        if (drawn)
            drawn->append({position, rect});
    }

    QList<std::pair<int, QRectF>>* drawn = nullptr;
};

} // namespace orva::ui
