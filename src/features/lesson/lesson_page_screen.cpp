#include "features/lesson/lesson_page_screen.h"

#include "core/async/post_frame.h"
#include "core/device/app_orientation.h"
#include "providers/lesson_providers.h"
#include "state/follow.h"
#include "state/provider_container.h"
#include "ui/blocks/document_controls.h"
#include "ui/blocks/document_pieces.h"
#include "ui/blocks/pdf_fullscreen.h"
#include "ui/kit/async_value_view.h"
#include "ui/kit/breadcrumb_header.h"
#include "ui/kit/status_views.h"
#include "ui/screen/screen_context.h"
#include "ui/widgets/live_change.h"
#include "ui/widgets/theme_lookup.h"

#include <QPainter>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <stdexcept>

namespace orva::features::lesson {

namespace {

// The document ground behind the page, read from the theme at each paint.
class PageGround : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter(this).fillRect(rect(), ui::DocumentLook::ground(ui::themeOf(this)));
    }
};

} // namespace

LessonPageScreen::LessonPageScreen(ui::ScreenContext& context, const qint64& lessonId,
                                   const QString& title, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_lessonId(lessonId)
    , m_title(title) {
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    m_area = new PageGround(this);
    m_stack = new QStackedLayout(m_area);
    m_body = new ui::AsyncValueView<ui::LessonPageLoad>([this](const ui::LessonPageLoad& load) {
        ui::LessonWebCallbacks callbacks;
        const auto guard = m_lifetime.guard();
        callbacks.onLoaded = [this, guard](platform::ScriptEvaluator evaluator) {
            if (guard)
                onLoaded(std::move(evaluator));
        };
        callbacks.onFailed = [this, guard] {
            if (guard)
                onFailed();
        };
        callbacks.onMarks = [this, guard](QString text) {
            if (!guard)
                return;
            const ui::BookMarks marks = m_context.container.read(ui::bookMarksProvider);
            marks.write(marksKey(), std::move(text)); // not waited for
        };
        const auto builder = m_context.container.read(ui::lessonWebViewBuilderProvider);
        return builder(load, std::move(callbacks));
    });
    m_body->setOnRetry([this] { retry(); });
    m_stack->addWidget(m_body);
    m_column->addWidget(m_area, 1);

    m_fullscreen = new ui::PdfFullscreen(
        m_area,
        [this](bool on) {
            if (m_header)
                m_header->setVisible(!on);
        },
        core::AppOrientation::shared());
    m_fullscreen->setParent(this);

    renderHeader();
    ui::onSettingsChange(this, [this] { renderHeader(); });

    // Warmed in the background; the setup waits for it.
    m_lifetime.track([&] { return m_context.container.future(ui::bookAssetsProvider).task(); },
                     [](const ui::BookAssets&) {}, [](std::exception_ptr) {});
    state::follow(m_lifetime, context.container, ui::lessonPageProvider(m_lessonId),
                  [this](const state::AsyncValue<ui::LessonPageLoad>& value) { render(value); });
}

LessonPageScreen::~LessonPageScreen() {
    m_lifetime.end();
}

QString LessonPageScreen::marksKey() const {
    return QStringLiteral("lesson:") + QString::number(m_lessonId);
}

bool LessonPageScreen::isShown() const {
    return m_loadShown && !m_failed;
}

void LessonPageScreen::render(const state::AsyncValue<ui::LessonPageLoad>& value) {
    const bool wasShown = isShown();
    const auto* load = value.hasError() ? nullptr : value.valueOrNull();
    m_loadShown = load != nullptr;
    if (load) {
        // A new record, a new view: the same address is the same page.
        if (m_address != load->address) {
            m_address = load->address;
            m_evaluator.reset();
            m_body->setValue(value);
        }
    } else if (value.hasError() || !value.hasValue()) {
        m_address.reset();
        m_evaluator.reset();
        m_body->setValue(value);
    }
    if (wasShown != isShown())
        renderHeader();
}

void LessonPageScreen::renderHeader() {
    const ui::AppTheme& theme = ui::themeOf(this);
    ui::BreadcrumbHeaderInput in;
    in.title = m_title;
    in.mathTitle = true;
    m_bookToggle = nullptr;
    m_zoomActions = nullptr;
    if (isShown()) {
        if (ui::DocumentBook::fits(QSizeF(size()))) {
            m_bookToggle = new ui::BookToggle(theme, m_book, [this](bool on) { setBook(on); });
            in.center = m_bookToggle;
        }
        in.actions.append(m_fullscreen->fullscreenAction(nullptr));
        if (!m_book) {
            m_zoomActions =
                new ui::DocumentZoomActions(theme, m_zoom, [this](double z) { setZoom(z); });
            in.actions.append(m_zoomActions);
        }
    }
    const bool hasToggle = in.center != nullptr;
    auto* header = new ui::BreadcrumbHeader(in);
    header->setProperty("zqBookToggle", hasToggle);
    ui::swapHeader(*m_column, m_header, header);
    // Only once it has a parent: shown before, it would be a window of its own.
    header->setVisible(!m_fullscreen->isOn());
}

void LessonPageScreen::onLoaded(platform::ScriptEvaluator evaluator) {
    m_evaluator.reset();
    m_lifetime.track([&] { return setUp(std::move(evaluator)); }, [] {});
}

QCoro::Task<void> LessonPageScreen::setUp(platform::ScriptEvaluator evaluator) {
    const auto open = m_lifetime.guard();
    try {
        const auto pending = m_context.container.future(ui::bookAssetsProvider);
        const ui::BookAssets assets = co_await pending;
        if (!open)
            co_return;
        const QJsonArray marks = m_context.container.read(ui::bookMarksProvider).read(marksKey());
        const QString setup = ui::LessonPageBook::setup(assets, marks);
        co_await evaluator(setup);
    } catch (const core::CancelledError&) {
        throw;
    } catch (...) {
        // The page stays as the service sent it.
    }
    if (!open)
        co_return;
    m_evaluator = evaluator;
    if (m_book)
        run(ui::LessonPageBook::toggle(true));
    else if (m_zoom != 1.0)
        run(ui::LessonPageZoom::script(m_zoom));
}

void LessonPageScreen::onFailed() {
    if (m_failed)
        return;
    m_failed = true;
    m_evaluator.reset();
    m_failedView = new ui::ErrorStateView(
        std::make_exception_ptr(std::runtime_error("web view load failed")), [this] { retry(); });
    m_stack->addWidget(m_failedView);
    m_stack->setCurrentWidget(m_failedView);
    renderHeader();
}

void LessonPageScreen::run(const QString& script) {
    if (m_evaluator)
        (*m_evaluator)(script); // runs on its own; a failure is the page's
}

void LessonPageScreen::setZoom(double zoom) {
    const double clamped = ui::DocumentZoom::clamp(zoom);
    if (clamped == m_zoom)
        return;
    m_zoom = clamped;
    run(ui::LessonPageZoom::script(m_zoom));
    renderHeader();
}

void LessonPageScreen::setBook(bool on) {
    if (on == m_book)
        return;
    m_book = on;
    run(ui::LessonPageBook::toggle(on));
    renderHeader();
}

void LessonPageScreen::retry() {
    auto& container = m_context.container;
    if (m_failed) {
        m_lifetime.track([&] { return container.reload(ui::lessonPageProvider(m_lessonId)); },
                         [this] {
                             m_failed = false;
                             if (m_failedView) {
                                 m_stack->removeWidget(m_failedView);
                                 m_failedView->deleteLater();
                                 m_failedView = nullptr;
                             }
                             m_stack->setCurrentWidget(m_body);
                             renderHeader();
                         });
        return;
    }
    if (container.read(ui::lessonWebViewEnvironmentProvider).hasError())
        container.invalidate(ui::lessonWebViewEnvironmentProvider);
    if (container.exists(providers::lessonHtmlProvider(m_lessonId)) &&
        container.read(providers::lessonHtmlProvider(m_lessonId)).hasError())
        container.invalidate(providers::lessonHtmlProvider(m_lessonId));
    m_lifetime.track([&] { return container.reload(ui::lessonPageProvider(m_lessonId)); }, [] {});
}

void LessonPageScreen::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const bool fits = ui::DocumentBook::fits(QSizeF(size()));
    const bool hasToggle = m_header && m_header->property("zqBookToggle").toBool();
    if (isShown() && fits != hasToggle)
        renderHeader();
    m_bookWidth.check(*this, m_book, m_context.frames, m_lifetime, [this] { setBook(false); });
}

} // namespace orva::features::lesson
