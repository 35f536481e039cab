#include "features/documents/pdf_viewer_screen.h"

#include "core/async/post_frame.h"
#include "core/device/app_orientation.h"
#include "core/network/api_exception.h"
#include "features/documents/pdf_book_view.h"
#include "features/documents/pdf_source_view.h"
#include "features/documents/pdf_zoom.h"
#include "features/documents/saved_in_app_mark.h"
#include "l10n/error_text.h"
#include "l10n/tr.h"
#include "providers/downloads_notifier.h"
#include "providers/exam_providers.h"
#include "providers/lesson_providers.h"
#include "state/provider_container.h"
#include "ui/blocks/document_controls.h"
#include "ui/blocks/document_pieces.h"
#include "ui/blocks/pdf_fullscreen.h"
#include "ui/cards/pager_bars.h"
#include "ui/screen/screen_context.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/live_change.h"
#include "ui/widgets/snack_bar_host.h"
#include "ui/widgets/spinner.h"
#include "ui/widgets/theme_lookup.h"

#include <QApplication>
#include <QPainter>
#include <QVBoxLayout>

namespace orva::features::documents {

namespace {

using models::DownloadKind;

constexpr qreal kSpinnerStroke = 2;

} // namespace

// ---- the save button

PdfDownloadButton::PdfDownloadButton(QWidget* parent)
    : ui::IconButton({QStringLiteral("download")}, 24, parent)
    , m_spinner(new ui::SpinnerClock(this)) {
    setObjectName(QStringLiteral("pdf-download"));
    setLabel(ui::LiveText("documents.viewer.download"));
}

void PdfDownloadButton::setBusy(bool busy) {
    m_busy = busy;
    setEnabled(!busy);
    m_spinner->setRunning(busy);
    update();
}

void PdfDownloadButton::paintEvent(QPaintEvent* event) {
    if (!m_busy) {
        ui::IconButton::paintEvent(event);
        return;
    }
    const ui::IconButtonState s = state();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal inset = s.iconBox.width() / 6;
    ui::paintSpinner(p, s.iconBox.adjusted(inset, inset, -inset, -inset),
                     ui::themeOf(this).scheme.primary, kSpinnerStroke, m_spinner->phase());
}

// ---- saving

QCoro::Task<models::DownloadedFile>
savePdfForOffline(state::ProviderContainer& container, core::PdfSource source,
                  providers::DownloadTarget target, QString title, std::optional<QDateTime> version,
                  bool downloadable) {
    const state::ContainerHandle graph = container.handle();
    std::optional<QDateTime> updatedAt = version;
    bool allowed = downloadable;
    switch (target.kind) {
    case DownloadKind::summary:
    case DownloadKind::summaryGenerated: {
        auto pending = container.future(providers::summaryProvider(target.id));
        const models::SummaryDetail summary = co_await pending;
        updatedAt = summary.updatedAt;
        allowed = summary.isDownloadable;
        break;
    }
    case DownloadKind::exam:
    case DownloadKind::examSolution: {
        auto pending = container.future(providers::examProvider(target.id));
        const models::Exam exam = co_await pending;
        updatedAt = exam.updatedAt;
        allowed = exam.isDownloadable;
        break;
    }
    case DownloadKind::lessonDocument:
        break;
    }
    if (!allowed)
        throw core::ApiException(core::ApiErrorCode::notDownloadable);
    state::ProviderContainer* live = graph.get();
    if (!live)
        throw core::ApiException(core::ApiErrorCode::unknown);
    models::DownloadRequest request{
        models::DownloadRequest::keyFor(target.kind, target.id, updatedAt), target.kind, title,
        std::move(source)};
    auto downloads = live->notifierHandle(providers::downloadsProvider);
    co_return co_await downloads->ensure(std::move(request));
}

// ---- the screen

PdfViewerScreen::PdfViewerScreen(ui::ScreenContext& context, const core::PdfSource& source,
                                 const QString& title, const bool& downloadable,
                                 const std::optional<QDateTime>& version, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_source(source)
    , m_title(title)
    , m_downloadable(downloadable)
    , m_version(version)
    , m_zoom(new PdfZoomController) {
    setObjectName(QStringLiteral("pdf-viewer"));
    m_zoom->setParent(this);
    if (const auto* network = std::get_if<core::NetworkPdfSource>(&m_source))
        m_target = providers::downloadTargetOf(network->uri);

    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    m_area = new QWidget(this);
    m_areaLayout = new QVBoxLayout(m_area);
    m_areaLayout->setContentsMargins(0, 0, 0, 0);
    m_areaLayout->setSpacing(0);
    m_column->addWidget(m_area, 1);

    m_fullscreen = new ui::PdfFullscreen(
        m_area,
        [this](bool on) {
            if (!m_header)
                return;
            // The keyboard follows the control that stays: the exit pill, then the button.
            QWidget* focus = QApplication::focusWidget();
            const bool keyboardHere = focus && (focus == this || isAncestorOf(focus));
            m_header->setVisible(!on);
            if (!keyboardHere)
                return;
            if (on)
                m_fullscreen->exitButton()->setFocus(Qt::OtherFocusReason);
            else if (auto* button = m_header->findChild<QWidget*>("pdf-fullscreen"))
                button->setFocus(Qt::OtherFocusReason);
        },
        core::AppOrientation::shared());
    m_fullscreen->setParent(this);

    // The header now and after each settings change; first, so the pages are laid out below it.
    ui::onSettingsChange(this, [this] { renderHeader(); });
    renderBody();
}

PdfViewerScreen::~PdfViewerScreen() {
    m_lifetime.end();
    m_zoom->dispose();
}

bool PdfViewerScreen::savedShown() const {
    return m_saved || std::holds_alternative<core::SavedPdfSource>(m_source);
}

bool PdfViewerScreen::allowsPop() const {
    return !m_fullscreen->isOn();
}

void PdfViewerScreen::popRefused() {
    m_fullscreen->setFullscreen(false);
}

void PdfViewerScreen::renderHeader() {
    const ui::AppTheme& theme = ui::themeOf(this);
    // The control that had the keyboard comes back in the new header.
    QString focused;
    if (QWidget* f = QApplication::focusWidget(); f && m_header && m_header->isAncestorOf(f))
        focused = f->objectName();

    ui::BreadcrumbHeaderInput in;
    in.title = m_title;
    in.mathTitle = true;
    const auto* nav = ui::PageNavigator::of(this);
    in.canGoBack = nav && nav->canPop();
    m_headerBack = in.canGoBack;
    in.onBack = [this] {
        if (auto* n = ui::PageNavigator::of(this))
            n->maybePop();
    };
    m_bookToggle = nullptr;
    m_zoomActions = nullptr;
    m_downloadButton = nullptr;
    m_savedMark = nullptr;
    if (ui::DocumentBook::fits(QSizeF(size()))) {
        m_bookToggle = new ui::BookToggle(theme, m_book, [this](bool on) { setBook(on); });
        in.center = m_bookToggle;
    }
    QWidget* full = m_fullscreen->fullscreenAction(nullptr);
    full->setObjectName(QStringLiteral("pdf-fullscreen"));
    in.actions.append(full);
    if (savedShown()) {
        m_savedMark = new SavedInAppMark;
        in.actions.append(m_savedMark);
    } else if (m_target && m_downloadable) {
        m_downloadButton = new PdfDownloadButton;
        m_downloadButton->setBusy(m_downloading);
        connect(m_downloadButton, &QAbstractButton::clicked, this, [this] { download(); });
        in.actions.append(m_downloadButton);
    }
    if (!m_book) {
        m_zoomActions = new PdfZoomActions(*m_zoom);
        in.actions.append(m_zoomActions);
    }
    const bool hasToggle = in.center != nullptr;
    auto* header = new ui::BreadcrumbHeader(in);
    header->setProperty("zqBookToggle", hasToggle);
    if (m_header) {
        delete m_column->replaceWidget(m_header, header);
        m_header->hide();
        m_header->deleteLater();
    } else {
        m_column->insertWidget(0, header);
    }
    m_header = header;
    // Only once it has a parent: shown before, it would be a window of its own.
    header->setVisible(!m_fullscreen->isOn());
    if (!focused.isEmpty()) {
        if (auto* again = header->findChild<QWidget*>(focused); again && again->isEnabled())
            again->setFocus(Qt::OtherFocusReason);
    }
}

void PdfViewerScreen::renderBody() {
    // The book or the pages are built anew; the zoom stays with the screen.
    QWidget* old = m_bookView ? static_cast<QWidget*>(m_bookView) : m_pageView;
    m_bookView = nullptr;
    m_pageView = nullptr;
    QWidget* body;
    // Made without a parent, the layout places them: a page view made as a child opens at a
    // child's first size (100 by 30) and keeps that view's centre, part way down the document.
    if (m_book) {
        m_bookView = new PdfBookView(m_context, m_source);
        body = m_bookView;
    } else {
        m_pageView = new PdfSourceView(m_context.container, m_source, *m_zoom);
        body = m_pageView;
    }
    if (old) {
        delete m_areaLayout->replaceWidget(old, body);
        delete old;
    } else {
        m_areaLayout->addWidget(body);
    }
    if (m_fullscreen->isOn() && m_fullscreen->exitButton())
        m_fullscreen->exitButton()->raise();
}

void PdfViewerScreen::setBook(bool on) {
    if (on == m_book)
        return;
    m_book = on;
    renderBody();
    renderHeader();
}

void PdfViewerScreen::download() {
    if (m_downloading || savedShown() || !m_target || !m_downloadable)
        return;
    const QString confirmation = l10n::Tr::tr(u"documents.viewer.downloaded");
    m_downloading = true;
    if (m_downloadButton)
        m_downloadButton->setBusy(true);
    // Under the app's lifetime: a save outlives the screen; only the screen's answer is dropped.
    m_context.appLifetime.track(
        [&] {
            return savePdfForOffline(m_context.container, m_source, *m_target, m_title, m_version,
                                     m_downloadable);
        },
        m_lifetime.bind([this, confirmation](const models::DownloadedFile&) {
            finishDownload(std::nullopt, confirmation);
        }),
        m_lifetime.bind([this, confirmation](std::exception_ptr error) {
            finishDownload(l10n::errorText(error), confirmation);
        }));
}

void PdfViewerScreen::finishDownload(std::optional<QString> failure, const QString& confirmation) {
    m_downloading = false;
    if (failure) {
        if (m_downloadButton)
            m_downloadButton->setBusy(false);
        showSnack(*failure);
        return;
    }
    m_saved = true; // the saved mark takes the button's place
    renderHeader();
    showSnack(confirmation);
}

void PdfViewerScreen::showSnack(const QString& text) {
    if (auto* host = ui::SnackBarHost::of(this)) {
        host->hideCurrent();
        host->show(text);
    }
}

void PdfViewerScreen::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const bool fits = ui::DocumentBook::fits(QSizeF(size()));
    const bool hasToggle = m_header && m_header->property("zqBookToggle").toBool();
    if (fits != hasToggle)
        renderHeader();
    checkWidth();
}

void PdfViewerScreen::checkWidth() {
    // Book mode ends after the frame that found the window too narrow.
    if (!m_book || m_widthCheckPending || ui::DocumentBook::fits(QSizeF(size())))
        return;
    m_widthCheckPending = true;
    m_context.frames.addPostFrameCallback(m_lifetime.bind([this] {
        m_widthCheckPending = false;
        if (!ui::DocumentBook::fits(QSizeF(size())))
            setBook(false);
    }));
}

void PdfViewerScreen::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    const auto* nav = ui::PageNavigator::of(this);
    if ((nav && nav->canPop()) != m_headerBack)
        renderHeader();
}

} // namespace orva::features::documents
