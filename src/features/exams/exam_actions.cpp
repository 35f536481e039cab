/*
 * Runs the actions on an exam paper and draws the sheet that offers them. showExamActions() works
 * out what may be offered, shows an ExamActionsSheet and waits; a pressed tile closes the route
 * with its ExamAction as an int, which is then turned into openExam() or downloadExam(). Since the
 * originating widget can disappear during any wait, it is held by QPointer and tested again
 * afterwards. Tiles are painted in two steps: a layout function computes all the geometry and
 * colours from plain input, and a paint function only draws the result.
 */
#include "features/exams/exam_actions.h"

#include "core/async/cancel_scope.h"
#include "core/network/api_exception.h"
#include "data/physics_api.h"
#include "l10n/error_text.h"
#include "l10n/tr.h"
#include "models/download.h"
#include "providers/backend_providers.h"
#include "providers/downloads_notifier.h"
#include "state/provider_container.h"
#include "ui/cards/list_card.h"
#include "ui/kit/dialogs.h"
#include "ui/kit/focus_ring.h"
#include "ui/navigation/app_nav.h"
#include "ui/navigation/routes.h"
#include "ui/screen/screen_context.h"
#include "ui/text/icon_paint.h"
#include "ui/text/text_layout.h"
#include "ui/theme/app_radius.h"
#include "ui/theme/app_spacing.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/widgets/focus_keys.h"
#include "ui/widgets/modal_sheet.h"
#include "ui/widgets/snack_bar_host.h"
#include "ui/widgets/theme_lookup.h"

#include <QEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <QtMath>

#include <optional>

namespace orva::features::exams {

using l10n::Tr;
using models::DownloadKind;
using models::DownloadRequest;

QString examDownloadKey(const models::Exam& exam) {
    // The update time is part of the key, so a paper changed since it was saved gets a new key and
    // is offered for download again.
    return DownloadRequest::keyFor(DownloadKind::exam, exam.id, exam.updatedAt);
}

QString examSolutionDownloadKey(const models::Exam& exam) {
    return DownloadRequest::keyFor(DownloadKind::examSolution, exam.id, exam.updatedAt);
}

QCoro::Task<QVariant> openExam(const QWidget& from, const models::Exam& exam, bool solution) {
    return ui::AppNav::open(
        from, ui::Routes::examPdf(exam.id, exam.title, exam.hasSolution,
                                  solution ? ui::ExamPdfTab::solution : ui::ExamPdfTab::paper));
}

void reportExamFailure(ui::SnackBarHost* messenger, const std::exception_ptr& error) {
    if (!messenger)
        return;
    messenger->hideCurrent();
    messenger->show(l10n::errorText(error));
}

namespace {

// An exception_ptr reveals its type only by being rethrown. It must not be null, which
// downloadExam() ensures by testing for success first.
bool isCancellation(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const core::CancelledError&) {
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace

QCoro::Task<void> downloadExam(ui::ScreenContext& context, QPointer<QWidget> from,
                               models::Exam exam) {
    // Held weakly because the bar's host may be destroyed while the download is suspended; each
    // later use tests it again.
    QPointer<ui::SnackBarHost> messenger = from ? ui::SnackBarHost::of(from) : nullptr;
    // Resolved before the first wait, so the closing message keeps the language in which the
    // download began.
    const QString done = Tr::tr(u"exams.download.done", {{QStringLiteral("title"), exam.title}});
    if (messenger) {
        messenger->hideCurrent();
        messenger->show(Tr::tr(u"exams.actions.downloading"));
    }
    // Both handles keep what they hold for as long as the save runs.
    const auto api = context.container.read(providers::physicsApiProvider);
    auto downloads = context.container.notifierHandle(providers::downloadsProvider);
    // Declared before the try: GCC 12 mishandles locals initialised from a co_await inside a
    // try block when that await throws.
    std::exception_ptr failure;
    std::optional<core::PdfSource> source;
    try {
        // Two waits that can both fail: first the file's source is obtained, then the notifier
        // stores it under the key showExamActions() looks up.
        source = co_await api->examFile(exam.id);
        DownloadRequest request{examDownloadKey(exam), DownloadKind::exam, exam.title, *source};
        co_await downloads->ensure(std::move(request));
    } catch (...) {
        failure = std::current_exception();
    }
    // Success is told even when the originating widget has gone, provided the bar's host is still
    // there.
    if (!failure) {
        if (messenger) {
            messenger->hideCurrent();
            messenger->show(done);
        }
        co_return;
    }
    // A cancellation is not a failure to report: it goes on to the awaiting caller and no error
    // bar appears.
    if (isCancellation(failure))
        std::rethrow_exception(failure);
    if (!from)
        co_return;
    reportExamFailure(messenger, failure);
}

QCoro::Task<void> showExamActions(ui::ScreenContext& context, QPointer<QWidget> from,
                                  models::Exam exam) {
    if (!from)
        co_return;
    const auto saved = context.container.read(providers::downloadsProvider);
    // Null when the downloads state has no value; the paper then counts as not saved and the sheet
    // offers the download.
    const models::DownloadsState* state = saved.valueOrNull();
    const bool downloaded = state && state->fileFor(examDownloadKey(exam)).has_value();
    const bool canDownload = exam.isDownloadable && exam.hasFile;
    // Captures copies, so the builder does not depend on this coroutine's locals.
    std::function<QWidget*()> build = [exam, canDownload, downloaded]() -> QWidget* {
        return new ExamActionsSheet(exam, canDownload, downloaded);
    };
    const QVariant chosen = co_await ui::showAppSheet(from, build);
    // An invalid value means the sheet closed without a choice. The widget is tested again because
    // it may have gone while the sheet was open, and the cases below dereference it.
    if (!chosen.isValid() || !from)
        co_return;
    switch (static_cast<ExamAction>(chosen.toInt())) {
    case ExamAction::solution:
        co_await openExam(*from, exam, true);
        break;
    case ExamAction::download:
        co_await downloadExam(context, from, exam);
        break;
    case ExamAction::open:
        co_await openExam(*from, exam);
        break;
    }
}

// --- Sheet --------------------------------------------------------------------------------

namespace {

constexpr qreal kTileIcon = 24;

// Shared by sizeHint() and layoutExamTile(), so the label is measured for the height with the same
// style and line limit it is painted with. A tile too narrow for its paddings gives a width of 0
// instead of a negative one.
ui::TextBox tileLabel(const QString& text, const ui::AppTheme& theme, bool enabled,
                      Qt::LayoutDirection direction, qreal maxWidth) {
    ui::TextRequest request;
    request.text = text;
    request.style = theme.text.bodyLarge.withWeight(600).withColor(
        enabled ? theme.scheme.onSurface : theme.tokens->textMuted);
    request.direction = direction;
    request.maxLines = 2;
    request.maxWidth = std::max<qreal>(0, maxWidth);
    return ui::layoutText(request);
}

struct ExamTileInput {
    QString label;
    ui::MaterialIcon icon;
    QColor iconColor;
    bool enabled = true, pressed = false, focused = false;
};

// The icon at the start and the label after it; the soft wash under a press or the pointer.
struct ExamTileState {
    QRectF box, bounds, icon;
    std::optional<QColor> wash;
    ui::MaterialIcon iconName;
    QColor iconColor;
    ui::TextBox label;
    QPointF labelAt;
    std::optional<ui::BorderSide> ring;
};

// Works in the tile's own coordinates and touches no widget. Right to left mirrors the row: the
// icon sits at the right edge and the label ends one gap before it.
ExamTileState layoutExamTile(const QSizeF& size, const ExamTileInput& in,
                             Qt::LayoutDirection direction, const ui::AppTheme& theme) {
    ExamTileState s;
    s.bounds = QRectF(QPointF(0, 0), size);
    // Half a pixel in on each side keeps the antialiased edge of the wash inside the widget.
    s.box = s.bounds.adjusted(0.5, 0.5, -0.5, -0.5);
    if (in.pressed)
        s.wash = theme.colors.soft;
    const bool rtl = direction == Qt::RightToLeft;
    const qreal pad = ui::AppSpacing::lg;
    const qreal width = size.width(), height = size.height();
    // In a tile 320 wide the icon starts at 296 - pad when mirrored, otherwise at pad.
    const qreal iconX = rtl ? width - pad - kTileIcon : pad;
    s.icon = QRectF(iconX, (height - kTileIcon) / 2, kTileIcon, kTileIcon);
    s.iconName = in.icon;
    s.iconColor = in.iconColor;
    // Three paddings are taken off: one at each edge and one between icon and label. A width of
    // 320 leaves 296 - 3 * pad for the text.
    s.label = tileLabel(in.label, theme, in.enabled, direction, width - 3 * pad - kTileIcon);
    // Mirrored, the measured label width is subtracted as well, so a short label stays next to the
    // icon.
    const qreal textX = rtl ? iconX - ui::AppSpacing::lg - s.label.size.width()
                            : iconX + kTileIcon + ui::AppSpacing::lg;
    s.labelAt = QPointF(textX, (height - s.label.size.height()) / 2);
    if (in.focused)
        s.ring = theme.controls.focusRing;
    return s;
}

// The order matters: the wash lies under the icon and the label, and the focus ring goes on last
// so that nothing covers it.
void paintExamTile(QPainter& p, const ExamTileState& s) {
    p.setRenderHint(QPainter::Antialiasing);
    if (s.wash) {
        p.setPen(Qt::NoPen);
        p.setBrush(*s.wash);
        p.drawRoundedRect(s.box, ui::AppRadius::md, ui::AppRadius::md);
    }
    ui::paintMaterialIcon(p, s.icon, s.iconName, s.iconColor, kTileIcon);
    ui::paintText(p, s.label, s.labelAt);
    if (s.ring)
        ui::paintFocusRing(p, s.bounds, ui::AppRadius::md, *s.ring);
}

} // namespace

ExamActionTile::ExamActionTile(ui::MaterialIcon icon, ui::LiveText label,
                               std::optional<ExamAction> action, ColorOf iconColor, QWidget* parent)
    : QAbstractButton(parent)
    , m_icon(std::move(icon))
    , m_label(std::move(label))
    , m_action(action)
    , m_iconColor(std::move(iconColor)) {
    // A tile without an action is only a notice, such as the one for a paper already saved: it
    // takes no press and its label is muted.
    setEnabled(m_action.has_value());
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    ui::useFocusKeys(this);
    // Painting resolves m_label itself; the button's text and accessible name are separate copies,
    // which changeEvent() has to renew.
    setText(m_label.resolve());
    setAccessibleName(m_label.resolve());
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize ExamActionTile::sizeHint() const {
    const ui::AppTheme& theme = ui::themeOf(this);
    // A tile not yet laid out may report a very small width, which would wrap the label too early;
    // 320 is the least width assumed here.
    const qreal textWidth = std::max(width(), 320) - 3.0 * ui::AppSpacing::lg - kTileIcon;
    const ui::TextBox text =
        tileLabel(m_label.resolve(), theme, isEnabled(), layoutDirection(), textWidth);
    // Rounded up so that a fractional text height is not cut off. A single short line normally
    // leaves minHeight in charge, while a label on two lines can make the tile taller.
    const int height = std::max(minHeight, qCeil(text.size.height()) + 2 * ui::AppSpacing::md);
    return {ui::AppSpacing::tapTarget * 5, height};
}

void ExamActionTile::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        setText(m_label.resolve());
        setAccessibleName(m_label.resolve());
        // The label in the new language may wrap differently, so the layout has to ask for the
        // height again.
        updateGeometry();
    }
    QAbstractButton::changeEvent(event);
}

void ExamActionTile::paintEvent(QPaintEvent*) {
    const ui::AppTheme& theme = ui::themeOf(this);
    ExamTileInput in;
    in.label = m_label.resolve();
    in.icon = m_icon;
    // Calling an empty std::function would throw, so a tile without its own colour takes the
    // primary one.
    in.iconColor = m_iconColor ? m_iconColor(theme) : theme.scheme.primary;
    in.enabled = isEnabled();
    // Hovering shares the wash with pressing, but a disabled tile shows none under the pointer.
    in.pressed = isDown() || (underMouse() && isEnabled());
    in.focused = ui::hasKeyboardFocus(this);
    QPainter p(this);
    paintExamTile(p, layoutExamTile(QSizeF(size()), in, layoutDirection(), theme));
}

ExamActionsSheet::ExamActionsSheet(const models::Exam& exam, bool canDownload, bool downloaded,
                                   QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("exam-actions-sheet"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(ui::AppSpacing::lg, 0, ui::AppSpacing::lg, ui::AppSpacing::lg);
    column->setSpacing(ui::AppSpacing::xs);

    auto* title = new ui::ThemedContentText(
        exam.title, [](const ui::AppTheme& t) { return t.text.titleMedium.withWeight(800); });
    title->setHeading(true);
    title->setContentsMargins(ui::AppSpacing::sm, 0, ui::AppSpacing::sm, ui::AppSpacing::sm);
    column->addWidget(title);

    // Builds one row and appends it, so the order of the calls below is the order on screen. The
    // key serves both as the label's text key and as the object name.
    const auto add = [this, column](const char* icon, const char* key,
                                    std::optional<ExamAction> action,
                                    ExamActionTile::ColorOf color = {}) {
        auto* tile = new ExamActionTile(ui::MaterialIcon{QLatin1String(icon)}, ui::LiveText(key),
                                        action, std::move(color));
        tile->setObjectName(QLatin1String(key));
        if (action) {
            // Copied out because the click comes long after this lambda's parameters are gone.
            const int value = static_cast<int>(*action);
            connect(tile, &QAbstractButton::clicked, this, [this, value] {
                // After the click has returned: the route takes the sheet with it.
                QMetaObject::invokeMethod(
                    this,
                    [this, value] {
                        // The value becomes the result showExamActions() is waiting for. The
                        // queued call is dropped if the sheet is destroyed first, and a sheet
                        // outside a route does nothing.
                        if (ui::ModalRoute* route = ui::routeOf(this))
                            route->close(value);
                    },
                    Qt::QueuedConnection);
            });
        }
        column->addWidget(tile);
    };
    add("picture_as_pdf", "exams.actions.open", ExamAction::open);
    // A paper that may not be saved gets neither row, even if a copy was saved earlier.
    if (canDownload) {
        if (downloaded)
            add("download_done", "exams.actions.downloaded", std::nullopt,
                [](const ui::AppTheme& t) { return t.tokens->success; });
        else
            add("download", "exams.actions.download", ExamAction::download);
    }
    if (exam.hasSolution)
        add("checklist", "exams.actions.solution", ExamAction::solution);
}

QList<ExamActionTile*> ExamActionsSheet::tiles() const {
    // Children are listed in the order they were added, so the tiles come back from top to bottom.
    return findChildren<ExamActionTile*>();
}

} // namespace orva::features::exams
