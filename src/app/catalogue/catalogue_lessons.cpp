#include "app/catalogue/catalogue_stage.h"
#include "app/catalogue/screen_catalogue.h"

#include "core/async/shared_future.h"
#include "core/network/api_exception.h"
#include "features/lesson/lesson_page_screen.h"
#include "providers/backend_providers.h"
#include "ui/blocks/pdf_fullscreen.h"
#include "ui/screen/screen_context.h"
#include "ui/web/lesson_web.h"

#include <QCoro/QCoroTask>

namespace orva::app {

namespace {

using features::lesson::LessonPageScreen;

const QString lessonTitle = QStringLiteral("قانون أوم $U = R \\cdot I$");

// The page as the loopback server would give it; the web view is the placeholder area.
CatalogueSetup lessonPageSetup(std::function<QCoro::Task<ui::LessonPageLoad>()> load,
                               std::shared_ptr<std::function<void()>> failView = {}) {
    CatalogueSetup s;
    s.user = cataloguePupil(3, 31);
    s.subjects = catalogueSubjects();
    s.extra = [load, failView] {
        QList<state::Override> out{
            providers::fakeMediaProvider.overrideWithValue(true),
            ui::lessonPageProvider.overrideWith(
                [load](state::Ref&, const qint64&) -> QCoro::Task<ui::LessonPageLoad> {
                    co_return co_await load();
                }),
        };
        if (failView)
            out << ui::lessonWebViewBuilderProvider.overrideWithValue(ui::LessonWebViewBuilder(
                [failView](const ui::LessonPageLoad&, ui::LessonWebCallbacks callbacks) {
                    *failView = callbacks.onFailed;
                    auto* area = new QWidget;
                    area->setObjectName(ui::fakeWebViewName);
                    return area;
                }));
        return out;
    };
    return s;
}

QCoro::Task<ui::LessonPageLoad> servedPage() {
    co_return ui::LessonPageLoad{QUrl(QStringLiteral("http://127.0.0.1:1/p/0.html")), nullptr};
}

LessonPageScreen* lessonPage(CatalogueGraph& g, QWidget& w) {
    auto* screen = new LessonPageScreen(g.context(), 4, lessonTitle);
    fillWindow(w, screen);
    settleEvents();
    return screen;
}

} // namespace

void addLessonScreens(QList<CatalogueScreen>& out) {
    const QSize phone(440, 860);
    const QSize wide(900, 700);
    const QString sheet = QStringLiteral("lessons");

    out << CatalogueScreen{sheet, QStringLiteral("LessonPageScreen · loading"), phone,
                           lessonPageSetup([]() -> QCoro::Task<ui::LessonPageLoad> {
                               static core::SharedPromise<ui::LessonPageLoad> never;
                               co_return co_await never.future();
                           }),
                           [](CatalogueGraph& g, QWidget& w) { lessonPage(g, w); }};
    out << CatalogueScreen{sheet, QStringLiteral("LessonPageScreen · page shown"), wide,
                           lessonPageSetup(servedPage),
                           [](CatalogueGraph& g, QWidget& w) { lessonPage(g, w); }};
    out << CatalogueScreen{sheet, QStringLiteral("LessonPageScreen · book mode"), wide,
                           lessonPageSetup(servedPage), [](CatalogueGraph& g, QWidget& w) {
                               lessonPage(g, w)->setBook(true);
                               settleEvents();
                           }};
    out << CatalogueScreen{sheet, QStringLiteral("LessonPageScreen · full screen"), phone,
                           lessonPageSetup(servedPage), [](CatalogueGraph& g, QWidget& w) {
                               lessonPage(g, w)->fullscreen()->setFullscreen(true);
                               settleEvents();
                           }};
    out << CatalogueScreen{sheet, QStringLiteral("LessonPageScreen · load failed"), phone,
                           lessonPageSetup([]() -> QCoro::Task<ui::LessonPageLoad> {
                               throw core::ApiException(core::ApiErrorCode::network);
                               co_return co_await servedPage();
                           }),
                           [](CatalogueGraph& g, QWidget& w) { lessonPage(g, w); }};
    auto failView = std::make_shared<std::function<void()>>();
    out << CatalogueScreen{sheet, QStringLiteral("LessonPageScreen · web view failed"), phone,
                           lessonPageSetup(servedPage, failView),
                           [failView](CatalogueGraph& g, QWidget& w) {
                               lessonPage(g, w);
                               if (*failView)
                                   (*failView)();
                               settleEvents();
                           }};
}

} // namespace orva::app
