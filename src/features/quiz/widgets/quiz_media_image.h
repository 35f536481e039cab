#pragma once
// A question's picture in a frame of its own ratio, with a zoom button; the full-screen zoom
// page it opens (the wheel zooms from the fitted size up to five times, a drag pans).

#include "core/async/lifetime.h"
#include "features/quiz/widgets/quiz_view_kit.h"
#include "models/quiz_question.h"
#include "ui/kit/kit_icon_button.h"

#include <QCoro/QCoroTask>
#include <QVariant>
#include <QWidget>

#include <optional>

namespace orva::ui {
struct ScreenContext;
class AppNetworkImage;
} // namespace orva::ui

namespace orva::features::quiz {

// Width over height when both are at least 1, else 16:9.
qreal mediaAspect(const models::QuizMedia& media);

// Pushes the zoom page "quiz-image" on the root navigator; done when it is closed.
QCoro::Task<QVariant> openImageZoom(const QWidget& from, std::optional<QString> alt, QString url);

// A zoom-in icon in the primary colour on the surface colour, at least 48 by 48.
class ZoomButton : public ui::IconButton {
    Q_OBJECT
public:
    explicit ZoomButton(std::function<void()> onPressed, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

class QuizMediaImage : public QWidget, public TileAccess {
    Q_OBJECT
public:
    // Shows nothing, and takes no room, unless the media is an image.
    QuizMediaImage(ui::ScreenContext& context, std::optional<models::QuizMedia> media,
                   QWidget* parent = nullptr);

    bool showsImage() const { return m_image != nullptr; }
    ui::AppNetworkImage* image() const { return m_image; }
    ZoomButton* zoomButton() const { return m_zoom; }
    void zoom();
    QString tileLabel() const override;
    int tileRole() const override;
    QList<TileAction> tileActions() const override;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void place();

    std::optional<models::QuizMedia> m_media;
    ui::AppNetworkImage* m_image = nullptr;
    ZoomButton* m_zoom = nullptr;
    core::Lifetime m_lifetime; // last: ends first
};

// The picture inside a pan-and-zoom viewport; the scale runs from 1 (fitted) to 5.
class ImageZoomViewer : public QWidget {
    Q_OBJECT
public:
    static constexpr qreal minScale = 1, maxScale = 5;

    ImageZoomViewer(ui::ScreenContext& context, const QString& url, std::optional<QString> alt,
                    QWidget* parent = nullptr);
    qreal scale() const { return m_scale; }
    QPointF offset() const { return m_offset; }
    // Clamped to [1, 5], about `anchor` (viewport coordinates).
    void zoomTo(qreal scale, const QPointF& anchor);
    void panBy(const QPointF& delta);
    ui::AppNetworkImage* image() const { return m_image; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void place();

    ui::AppNetworkImage* m_image;
    qreal m_scale = 1;
    QPointF m_offset; // of the scaled picture's top-left corner
    std::optional<QPointF> m_dragFrom;
};

// The zoom page: an app bar whose leading control closes the page, and the viewer.
class ImageZoomPage : public QWidget {
    Q_OBJECT
public:
    ImageZoomPage(ui::ScreenContext& context, QString url, std::optional<QString> alt,
                  QWidget* parent = nullptr);
    ImageZoomViewer* viewer() const { return m_viewer; }
    ui::IconButton* closeButton() const { return m_close; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ui::IconButton* m_close;
    ImageZoomViewer* m_viewer;
};

} // namespace orva::features::quiz
