#pragma once
// One lesson's served web page, with zoom, full screen and the book presentation whose marks
// are kept per pupil.

#include "core/async/lifetime.h"
#include "platform/web/web_page_view.h"
#include "state/async_value.h"
#include "ui/blocks/document_pieces.h"
#include "ui/web/lesson_web.h"

#include <QString>
#include <QWidget>

#include <optional>

class QStackedLayout;
class QVBoxLayout;

namespace orva::ui {
struct ScreenContext;
class BreadcrumbHeader;
class PdfFullscreen;
class BookToggle;
class DocumentZoomActions;
template <class T> class AsyncValueView;
} // namespace orva::ui

namespace orva::features::lesson {

class LessonPageScreen : public QWidget {
    Q_OBJECT
public:
    LessonPageScreen(ui::ScreenContext& context, const qint64& lessonId, const QString& title,
                     QWidget* parent = nullptr);
    ~LessonPageScreen() override;

    double zoom() const { return m_zoom; }
    bool bookMode() const { return m_book; }
    bool failed() const { return m_failed; }
    bool isShown() const;
    ui::BreadcrumbHeader* header() const { return m_header; }
    ui::PdfFullscreen* fullscreen() const { return m_fullscreen; }
    // The header's book toggle and zoom buttons; none while not offered.
    ui::BookToggle* bookToggle() const { return m_bookToggle; }
    ui::DocumentZoomActions* zoomActions() const { return m_zoomActions; }
    QWidget* pageArea() const { return m_area; }
    // The page's document key for its marks.
    QString marksKey() const;

    void setZoom(double zoom);
    void setBook(bool on);
    void retry();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void render(const state::AsyncValue<ui::LessonPageLoad>& value);
    void renderHeader();
    void onLoaded(platform::ScriptEvaluator evaluator);
    QCoro::Task<void> setUp(platform::ScriptEvaluator evaluator);
    void onFailed();
    void run(const QString& script);

    ui::ScreenContext& m_context;
    qint64 m_lessonId;
    QString m_title;
    double m_zoom = 1.0;
    bool m_book = false;
    bool m_failed = false;
    bool m_loadShown = false; // the load has a value and no error
    ui::BookWidthCheck m_bookWidth;
    std::optional<platform::ScriptEvaluator> m_evaluator;
    std::optional<QUrl> m_address; // of the view built
    QVBoxLayout* m_column;
    ui::BreadcrumbHeader* m_header = nullptr;
    ui::BookToggle* m_bookToggle = nullptr;
    ui::DocumentZoomActions* m_zoomActions = nullptr;
    QWidget* m_area;
    QStackedLayout* m_stack;
    ui::AsyncValueView<ui::LessonPageLoad>* m_body;
    QWidget* m_failedView = nullptr;
    ui::PdfFullscreen* m_fullscreen;
    core::Lifetime m_lifetime;
};

} // namespace orva::features::lesson
