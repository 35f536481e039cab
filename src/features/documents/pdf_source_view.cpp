/*
 * Takes a PDF source from bytes to pages on screen, with a state for loading, for failure and for
 * tests that use fake media. start() is the hub: bytes already in memory go straight to
 * showViewer(), others are requested behind a loading bar and end in showViewer() or showError().
 * Once the page column reports ready, its signals keep the page number, the thumb, the pill and
 * the zoom controller in step. setSource() and retry() both run forget() before start(), so that
 * nothing of the previous document survives into the next. The child widgets sit in no layout, so
 * their places are set by hand here.
 */
#include "features/documents/pdf_source_view.h"

#include "features/documents/pdf_page_column.h"
#include "features/documents/pdf_zoom.h"
#include "l10n/tr.h"
#include "providers/backend_providers.h"
#include "providers/document_sources.h"
#include "state/provider_container.h"
#include "ui/blocks/document_pieces.h"
#include "ui/kit/icon_view.h"
#include "ui/kit/kit_button.h"
#include "ui/kit/kit_text.h"
#include "ui/kit/status_views.h"
#include "ui/text/icon_paint.h"
#include "ui/theme/app_motion.h"
#include "ui/theme/app_spacing.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/theme/brand_palette.h"
#include "ui/widgets/live_change.h"
#include "ui/widgets/theme_lookup.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <cmath>

namespace orva::features::documents {

namespace {

constexpr double kIndicatorPillOpacity = 0.92, kThumbOpacity = 0.55;
constexpr qreal kPillPadX = 12, kPillPadY = 6;
constexpr qreal kErrorIcon = 48;

QFont indicatorFont(const ui::AppTheme& theme) {
    QFont font = theme.text.labelLarge.toFont();
    font.setStyleHint(QFont::Monospace); // even digits where the family has no tabular set
    return font;
}

// The click handler keeps its own copy of onRetry and has the column as its context, so the
// connection ends when the column is destroyed.
QWidget* makeErrorView(std::function<void()> onRetry, QWidget* parent) {
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setSpacing(ui::AppSpacing::lg);
    auto* icon = new ui::IconView(
        ui::MaterialIcon{QStringLiteral("error_outline")}, kErrorIcon,
        [](const ui::AppTheme&) { return ui::dangerRed(); }, column);
    layout->addWidget(icon, 0, Qt::AlignHCenter);
    auto* text = new ui::KitText(
        ui::LiveText("documents.viewer.error"),
        [](const ui::AppTheme& t) { return t.text.bodyLarge; }, column);
    text->setAlignment(Qt::AlignHCenter);
    layout->addWidget(text);
    auto* retry = new ui::KitButton(ui::ButtonKind::filled, column);
    retry->setContent({QString(), ui::MaterialIcon{QStringLiteral("refresh")}});
    retry->setLabel(ui::LiveText("common.retry"));
    retry->setObjectName(QStringLiteral("pdf-retry"));
    QObject::connect(retry, &QAbstractButton::clicked, column, [onRetry] { onRetry(); });
    layout->addWidget(retry, 0, Qt::AlignHCenter);
    auto* scroll = new ui::CenteredScrollable(column, parent);
    scroll->setObjectName(QStringLiteral("pdf-error"));
    return scroll;
}

} // namespace

// ---- indicator

PdfPageIndicator::PdfPageIndicator(QWidget* parent)
    : QWidget(parent) {
    // Clicks and drags on the pill go through to the pages beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

// The text can get wider, as from "9 / 10" to "10 / 10". updateGeometry() only tells a layout
// about that, so the owner has to place the pill again after this call, as placeOverlays() does.
void PdfPageIndicator::setPage(int page, int total) {
    m_page = page;
    m_total = total;
    refreshName();
    updateGeometry();
    update();
}

QString PdfPageIndicator::text() const {
    return QStringLiteral("%1 / %2").arg(m_page).arg(m_total);
}

void PdfPageIndicator::refreshName() {
    setAccessibleName(
        l10n::Tr::tr(u"documents.viewer.page_semantics",
                     {{"page", QString::number(m_page)}, {"total", QString::number(m_total)}}));
}

QSize PdfPageIndicator::sizeHint() const {
    const QFontMetricsF metrics(indicatorFont(ui::themeOf(this)));
    return QSizeF(metrics.horizontalAdvance(text()) + 2 * kPillPadX,
                  metrics.height() + 2 * kPillPadY)
        .toSize();
}

void PdfPageIndicator::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        refreshName();
    if (event->type() == QEvent::StyleChange)
        updateGeometry();
    QWidget::changeEvent(event);
}

void PdfPageIndicator::paintEvent(QPaintEvent*) {
    const ui::AppTheme& theme = ui::themeOf(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor fill = theme.colors.surface;
    fill.setAlphaF(fill.alphaF() * kIndicatorPillOpacity);
    // Half a pixel in from each side, so the one pixel outline falls wholly inside the widget and
    // is not cut off at its edge.
    const QRectF pill = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(theme.colors.line, 1));
    p.setBrush(fill);
    p.drawRoundedRect(pill, pill.height() / 2, pill.height() / 2);
    p.setFont(indicatorFont(theme));
    p.setPen(theme.colors.text);
    p.setLayoutDirection(Qt::LeftToRight);
    p.drawText(rect(), Qt::AlignCenter | Qt::TextForceLeftToRight, text());
}

// ---- scroll thumb

PdfScrollThumb::PdfScrollThumb(PdfPageColumn* column, QWidget* parent)
    : QWidget(parent)
    , m_column(column) {
    setCursor(Qt::OpenHandCursor);
    // The margin goes on both sides: 6 + 2 * 2 = 10 wide and 56 + 2 * 2 = 60 high. The whole of it
    // takes the mouse, not just the painted bar.
    setFixedSize(thumbWidth + 2 * margin, thumbHeight + 2 * margin);
}

// The thumb's top travels over the area's height less its own. In an area 800 high the 60 high
// thumb has 740 of room, so a scroll fraction of 0.5 puts it 370 below the top. The area is kept
// because a later drag turns positions back into fractions with it.
void PdfScrollThumb::follow(const QRect& area) {
    m_area = area;
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // QRect::right() is the last column inside the rectangle, hence the + 1 to sit flush with the
    // edge.
    const int x = rtl ? area.left() : area.right() + 1 - width();
    // Zero when the area is shorter than the thumb, which then stays at the top.
    const int room = std::max(0, area.height() - height());
    const int y = area.top() + int(std::lround(m_column->scrollFraction() * room));
    move(x, y);
}

void PdfScrollThumb::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor colour = ui::AppColors::brand();
    colour.setAlphaF(kThumbOpacity);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawRoundedRect(QRectF(margin, margin, thumbWidth, thumbHeight), thumbWidth / 2.0,
                      thumbWidth / 2.0);
}

// Remembers how far below the thumb's top it was grabbed, so that it does not jump to the pointer
// on the first move. The base class is not called because it would ignore the press, and the moves
// would then not come here.
void PdfScrollThumb::mousePressEvent(QMouseEvent* event) {
    m_grab = int(event->position().y());
}

// The reverse of follow(): grabbed 30 down and dragged to 400 below the area's top, the thumb's
// top should be at 370, and 370 / 740 scrolls to 0.5. The position is mapped to the parent because
// the thumb itself moves during the drag. It is not moved here, only by follow(). Past either end
// the fraction passed on lies outside 0 to 1.
void PdfScrollThumb::mouseMoveEvent(QMouseEvent* event) {
    // At least 1, since it is divided by below.
    const int room = std::max(1, m_area.height() - height());
    const int top = mapToParent(event->position().toPoint()).y() - m_grab - m_area.top();
    m_column->scrollToFraction(double(top) / room);
}

// ---- loading

PdfLoadingView::PdfLoadingView(QWidget* parent, const char* textKey)
    : QWidget(parent)
    , m_textKey(QString::fromLatin1(textKey))
    , m_sweep(new QVariantAnimation(this)) {
    setObjectName(QStringLiteral("pdf-loading"));
    m_sweep->setStartValue(0.0);
    m_sweep->setEndValue(1.0);
    m_sweep->setLoopCount(-1);
    connect(m_sweep, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_phase = v.toDouble();
        update();
    });
    ui::onLanguageChange(this, [this] {
        setAccessibleName(l10n::Tr::tr(m_textKey));
        update();
    });
    // Comes last, as it starts the sweep, which needs its values, loop count and handler in place.
    setFraction(std::nullopt);
}

// No fraction means the length is unknown and the sweep runs; a fraction stops it and fills the
// bar. The check on the state keeps repeated calls without a fraction from starting the sweep
// over.
void PdfLoadingView::setFraction(std::optional<double> fraction) {
    m_fraction = fraction;
    if (!fraction && m_sweep->state() != QAbstractAnimation::Running)
        ui::AppMotion::start(*m_sweep, std::chrono::milliseconds(1200));
    else if (fraction)
        m_sweep->stop();
    update();
}

void PdfLoadingView::changeEvent(QEvent* event) {
    if (event->type() == QEvent::StyleChange)
        update();
    QWidget::changeEvent(event);
}

void PdfLoadingView::paintEvent(QPaintEvent*) {
    const ui::AppTheme& theme = ui::themeOf(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QFont font = theme.text.bodyMedium.toFont();
    const QFontMetricsF metrics(font);
    // Bar, gap and one line of text are centred as one block, so the bar itself sits above the
    // middle.
    const qreal total = barHeight + gap + metrics.height();
    const QRectF bar((width() - barWidth) / 2.0, (height() - total) / 2.0, barWidth, barHeight);
    const qreal r = barHeight / 2.0;
    p.setPen(Qt::NoPen);
    p.setBrush(theme.scheme.surfaceContainerHighest);
    p.drawRoundedRect(bar, r, r);
    p.setBrush(theme.scheme.primary);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    if (m_fraction) {
        // Clamped so that a progress value out of range cannot draw past the bar. A fraction of
        // 0.25 fills 33 of the 132 pixels.
        const qreal w = bar.width() * std::clamp(*m_fraction, 0.0, 1.0);
        p.drawRoundedRect(QRectF(rtl ? bar.right() - w : bar.left(), bar.top(), w, bar.height()), r,
                          r);
    } else {
        const qreal w = bar.width() * 0.3;
        // Runs from just before the bar to just past it. With w = 39.6 the piece starts at -39.6
        // for phase 0 and at 132 for phase 1, both out of sight under the clip, so the jump back
        // at each loop does not show.
        const qreal at = (bar.width() + w) * m_phase - w;
        QRectF sweep(rtl ? bar.right() - at - w : bar.left() + at, bar.top(), w, bar.height());
        p.setClipRect(bar);
        p.drawRoundedRect(sweep, r, r);
        p.setClipping(false);
    }
    p.setFont(font);
    p.setPen(theme.colors.secondaryText);
    p.drawText(QRectF(0, bar.bottom() + gap, width(), metrics.height()), Qt::AlignHCenter,
               l10n::Tr::tr(m_textKey));
}

// ---- the view

PdfSourceView::PdfSourceView(state::ProviderContainer& container, core::PdfSource source,
                             PdfZoomController& zoom, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_source(std::move(source))
    , m_zoom(&zoom) {
    // With fake media nothing is loaded and no child widget is made; setSource() leaves this state
    // alone too.
    if (m_container.read(providers::fakeMediaProvider)) {
        setObjectName(QStringLiteral("pdf-view"));
        m_shown = Shown::placeholder;
        return;
    }
    start();
}

// The request ends first, so that its callbacks cannot reach a view being torn down. The zoom
// controller is detached while the column it was given still exists, as child widgets are
// destroyed only after this body.
PdfSourceView::~PdfSourceView() {
    m_request.end();
    detachZoom();
}

void PdfSourceView::detachZoom() {
    if (m_zoom)
        m_zoom->detach();
}

void PdfSourceView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), ui::DocumentLook::ground(ui::themeOf(this)));
}

// Back to a state from which start() can run. The zoom lets go of the column before the column is
// deleted, and the request ends before the widgets its callbacks use are gone. The source and the
// retry count stay.
void PdfSourceView::forget() {
    detachZoom();
    m_request.end();
    m_page.reset();
    m_pages.reset();
    delete m_loading;
    delete m_error;
    delete m_column;
    delete m_indicator;
    delete m_thumb;
    m_loading = nullptr;
    m_error = nullptr;
    m_column = nullptr;
    m_indicator = nullptr;
    m_thumb = nullptr;
}

void PdfSourceView::setSource(core::PdfSource source) {
    if (m_shown == Shown::placeholder)
        return;
    forget();
    m_source = std::move(source);
    start();
}

// Attaches at once only when the pages are already up. Before that the handler of the column's
// ready signal does it, with whichever controller is set by then.
void PdfSourceView::setZoom(PdfZoomController& zoom) {
    detachZoom();
    m_zoom = &zoom;
    if (m_column && m_column->isReady() && m_pages)
        m_zoom->attach({m_column});
}

void PdfSourceView::retry() {
    forget();
    // Counted before start(), because showViewer() makes the count part of the document's name.
    ++m_retries;
    start();
}

void PdfSourceView::start() {
    if (const auto* memory = std::get_if<core::MemoryPdfSource>(&m_source)) {
        showViewer(memory->bytes);
        return;
    }
    m_loading = new PdfLoadingView(this);
    present(Shown::loading);
    const auto load = m_container.read(providers::pdfBytesProvider);
    // The bar is deleted by forget(), showViewer() and showError(); the guarded pointer is then
    // null and a late progress report does nothing.
    QPointer<PdfLoadingView> loading(m_loading);
    auto progress = m_request.bind([loading](double fraction) {
        if (loading)
            loading->setFraction(fraction);
    });
    // Started inside the request's lifetime, so a load still waiting ends with the view.
    m_request.track([&] { return load(m_source, progress); },
                    [this](const QByteArray& bytes) { showViewer(bytes); },
                    [this](std::exception_ptr) { showError(); });
}

void PdfSourceView::showViewer(const QByteArray& bytes) {
    delete m_loading;
    m_loading = nullptr;
    m_column = new PdfPageColumn(this);
    // The name changes with the source, the content or the try, so a retry that brings the same
    // bytes still opens under a new name.
    const QString name = QStringLiteral("%1#%2-%3")
                             .arg(providers::pdfNameOf(m_source))
                             .arg(qHash(bytes), 0, 16)
                             .arg(m_retries);
    connect(m_column, &PdfPageColumn::failed, this, [this] { showError(); });
    // The overlays are made only now, when there is a page count to show. Made after the column,
    // they are stacked above it, and they need show() because children added to a visible parent
    // stay hidden.
    connect(m_column, &PdfPageColumn::ready, this, [this] {
        m_pages = m_column->pageCount();
        m_page = std::max(1, m_column->currentPage());
        if (m_zoom)
            m_zoom->attach({m_column});
        m_thumb = new PdfScrollThumb(m_column, this);
        m_indicator = new PdfPageIndicator(this);
        m_indicator->setPage(*m_page, *m_pages);
        m_thumb->show();
        m_indicator->show();
        placeOverlays();
    });
    connect(m_column, &PdfPageColumn::pageChanged, this, [this](int page) {
        // Until ready has set m_pages there is no indicator to update. Page numbers count from 1,
        // so zero or less is no page.
        if (!m_pages || page <= 0 || page == m_page)
            return;
        m_page = page;
        m_indicator->setPage(page, *m_pages);
        placeOverlays();
    });
    connect(m_column, &PdfPageColumn::scrolled, this, [this] {
        if (m_thumb)
            placeOverlays();
    });
    connect(m_column, &PdfPageColumn::viewResized, this, [this] {
        if (m_zoom)
            m_zoom->refit();
    });
    connect(m_column, &PdfPageColumn::interactionEnded, this, [this] {
        if (m_zoom)
            m_zoom->sync();
    });
    present(Shown::viewer);
    m_column->setGeometry(rect());
    m_column->show();
    // Opened last, with the signals connected and the size set, so that even a signal sent from
    // inside open() is handled.
    m_column->open(bytes, name);
}

void PdfSourceView::showError() {
    detachZoom();
    delete m_loading;
    m_loading = nullptr;
    // This can run from the column's own failed signal, so the column must outlive the call and is
    // deleted later. The pointer is cleared at once, which keeps resizeEvent() and setZoom() from
    // using it.
    if (m_column)
        m_column->deleteLater();
    m_column = nullptr;
    m_error = makeErrorView([this] { retry(); }, this);
    present(Shown::error);
}

// Only the loading and error views are laid out here; showViewer() places the column itself.
void PdfSourceView::present(Shown shown) {
    m_shown = shown;
    for (QWidget* w : {static_cast<QWidget*>(m_loading), m_error}) {
        if (w) {
            w->setGeometry(rect());
            w->show();
        }
    }
}

// Does nothing before the pages are ready. In a view of 800 x 600 a pill of 80 x 32 goes to x =
// 360 and y = 600 - 16 - 32 = 552.
void PdfSourceView::placeOverlays() {
    if (m_thumb)
        m_thumb->follow(rect());
    if (m_indicator) {
        const QSize hint = m_indicator->sizeHint();
        m_indicator->setGeometry((width() - hint.width()) / 2,
                                 height() - PdfPageIndicator::bottomGap - hint.height(),
                                 hint.width(), hint.height());
        m_indicator->raise();
    }
}

void PdfSourceView::changeEvent(QEvent* event) {
    // The pill's size follows the font of the language and theme; after the children have
    // taken the change too.
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::LanguageChange ||
        event->type() == QEvent::LayoutDirectionChange) {
        placeOverlays();
        // With this view as the context, the queued call is dropped if the view is destroyed
        // first.
        QMetaObject::invokeMethod(
            this, [this] { placeOverlays(); }, Qt::QueuedConnection);
    }
    QWidget::changeEvent(event);
}

// The column gets its new size before placeOverlays() asks it for the scroll fraction.
void PdfSourceView::resizeEvent(QResizeEvent*) {
    for (QWidget* w :
         {static_cast<QWidget*>(m_loading), m_error, static_cast<QWidget*>(m_column)}) {
        if (w)
            w->setGeometry(rect());
    }
    placeOverlays();
}

} // namespace orva::features::documents
