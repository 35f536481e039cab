#pragma once
// Chips dragged onto targets: a token around a chip that starts a drag on press and move,
// one MIME type per kind of data (so a target takes only its own kind), and the look of a
// target while a chip hovers over it.

#include "ui/theme/app_radius.h"

#include <QWidget>

#include <functional>
#include <optional>

class QDrag;
class QMimeData;
class QPainter;

namespace orva::ui {
struct AppTheme;
}

namespace orva::features::quiz {

// A chip's key, or an index into a list.
inline constexpr char kDragKeyMime[] = "application/x-orva-quiz-key";
inline constexpr char kDragIndexMime[] = "application/x-orva-quiz-index";

QMimeData* dragKeyData(const QString& key);
QMimeData* dragIndexData(int index);
std::optional<QString> droppedKey(const QMimeData* data);
std::optional<int> droppedIndex(const QMimeData* data);

class DragTokenBase : public QWidget {
    Q_OBJECT
public:
    // Runs the drag; the default is QDrag::exec.
    using DragRunner = std::function<void(QDrag*)>;

    // Takes `child` and fills itself with it.
    DragTokenBase(QWidget* child, bool enabled, QWidget* parent);
    QWidget* child() const { return m_child; }
    bool dragEnabled() const { return m_enabled; }
    void setDragRunner(DragRunner runner) { m_runner = std::move(runner); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    virtual QMimeData* makeData() const = 0;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void startDrag(QPoint grab);
    QPixmap ghost(QPoint& hotSpot) const;

    QWidget* m_child;
    bool m_enabled;
    DragRunner m_runner;
    std::optional<QPoint> m_press;
    bool m_eatRelease = false;
};

template <class T> class DragToken;

template <> class DragToken<QString> : public DragTokenBase {
public:
    DragToken(QString data, QWidget* child, bool enabled, QWidget* parent = nullptr)
        : DragTokenBase(child, enabled, parent)
        , m_data(std::move(data)) {}
    const QString& data() const { return m_data; }

protected:
    QMimeData* makeData() const override { return dragKeyData(m_data); }

private:
    QString m_data;
};

template <> class DragToken<int> : public DragTokenBase {
public:
    DragToken(int data, QWidget* child, bool enabled, QWidget* parent = nullptr)
        : DragTokenBase(child, enabled, parent)
        , m_data(data) {}
    int data() const { return m_data; }

protected:
    QMimeData* makeData() const override { return dragIndexData(m_data); }

private:
    int m_data;
};

// Brand-soft fill, a 1.6 border in the primary colour at 40 %.
void paintDropHighlight(QPainter& painter, const QRectF& box, const ui::AppTheme& theme,
                        qreal radius = ui::AppRadius::md);

// A target's side of a drop of keys: call from the target's event(); true when the event was
// a drag event (handled). `hovered` follows the drag; `accept` gets the dropped key.
bool handleKeyDrop(QWidget* target, QEvent* event, bool& hovered,
                   const std::function<void(const QString&)>& accept);

} // namespace orva::features::quiz
