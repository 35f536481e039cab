/*
 * Sets up a page that starts one play-through and keeps its sticky start bar in step with the
 * label callback and the busy flag. start() sets the flag, redraws the bar and opens the player;
 * when the player closes, the flag is cleared, the bar redrawn and the caller told.
 */
#include "features/quiz/widgets/quiz_start_frame.h"

#include "features/quiz/widgets/quiz_list_kit.h"
#include "ui/cards/soft_kit.h"
#include "ui/kit/form_parts.h"
#include "ui/kit/scroll_page.h"
#include "ui/kit/section_header.h"
#include "ui/navigation/app_nav.h"
#include "ui/navigation/routes.h"

#include <QVBoxLayout>

namespace orva::features::quiz {

ui::SoftCard* quizPlainCard(QWidget* body, int inset, qreal radius) {
    ui::SoftCardInput card;
    card.inset = QMargins(inset, inset, inset, inset);
    card.radius = radius;
    auto* surface = new ui::SoftCard(card);
    surface->setChild(body);
    return surface;
}

QuizStartFrame::QuizStartFrame(QWidget& screen, ui::ScreenContext& context, const char* titleKey,
                               ui::PullToRefresh::Refresh reload, ui::MaterialIcon startIcon,
                               std::function<void()> onStart, StartLabel startLabel)
    : m_screen(screen)
    , m_context(context)
    , m_reload(std::move(reload))
    , m_startIcon(std::move(startIcon))
    , m_onStart(std::move(onStart))
    , m_startLabel(std::move(startLabel)) {
    ui::AppBarOptions bar;
    bar.title = ui::LiveText(titleKey);
    m_page = quizListScrollPage(context, bar, m_reload);
    auto* outer = new QVBoxLayout(&screen);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_page);
}

// The retry keeps `this` and `lifetime` by reference, so both must outlive the body's use of it.
// The reload is the one a pull runs.
void QuizStartFrame::setBody(ui::AsyncValueViewBase* body, core::Lifetime& lifetime) {
    body->setOnRetry([this, &lifetime] { lifetime.track([&] { return m_reload(); }, [] {}); });
    m_page->column()->addWidget(body);
    m_page->column()->addStretch(1);
}

void QuizStartFrame::renderStartBar() {
    std::optional<ui::LiveText> label = m_startLabel();
    if (!label) {
        // The bar is taken away through the page, then the pointer is forgotten, so the next label
        // builds a new one.
        if (m_cta)
            m_page->setBottom(nullptr);
        m_cta = nullptr;
        return;
    }
    if (!m_cta) {
        m_cta = new ui::StickyCta(QString(), m_onStart, m_startIcon);
        m_page->setBottom(m_cta);
    }
    // Label and busy state are set on each call because a new bar starts without them; one rebuilt
    // while the player is open is busy again.
    m_cta->button()->setLabel(std::move(*label));
    m_cta->setBusy(m_busy);
}

void QuizStartFrame::start(core::Lifetime& lifetime, const models::QuizLaunch& launch,
                           std::function<void()> onClosed) {
    if (m_busy)
        return;
    m_busy = true;
    renderStartBar();
    lifetime.track([&] { return ui::AppNav::open(m_screen, ui::Routes::quizPlayer(launch)); },
                   [this, onClosed = std::move(onClosed)](const QVariant&) {
                       // Cleared before `onClosed` runs, so that callback may call start() again.
                       m_busy = false;
                       renderStartBar();
                       onClosed();
                   });
}

} // namespace orva::features::quiz
