/*
 * Offers to save the papers and solutions of a list that are not stored yet, and shows where that
 * stands: a button, a running count or a saved mark. render derives the look from the papers, the
 * followed downloads state and m_done, which holds a value only during a run. A click reaches
 * start, which fixes the list of missing items and hands it to saveMissing; that reports back
 * through step after an item, and the run ends in finish, whether it succeeded or failed. New
 * papers or a new downloads state do not change the items or the total of a run under way.
 */
#include "features/exams/papers_download_all.h"

#include "core/network/api_exception.h"
#include "data/physics_api.h"
#include "features/exams/exam_actions.h"
#include "l10n/tr.h"
#include "providers/backend_providers.h"
#include "providers/downloads_notifier.h"
#include "state/follow.h"
#include "state/provider_container.h"
#include "ui/kit/icon_view.h"
#include "ui/kit/kit_button.h"
#include "ui/kit/kit_text.h"
#include "ui/screen/screen_context.h"
#include "ui/theme/app_spacing.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/widgets/announcer.h"
#include "ui/widgets/snack_bar_host.h"
#include "ui/widgets/spinner.h"
#include "ui/widgets/theme_lookup.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHash>
#include <QPainter>

namespace orva::features::exams {

using l10n::Tr;
using models::DownloadKind;
using models::DownloadRequest;
using models::Exam;

// Both flags are required, and the order of the list is kept. Whether the control shows and what
// it saves both rest on this choice.
QList<Exam> openPapers(const QList<Exam>& exams) {
    QList<Exam> out;
    for (const Exam& exam : exams)
        if (exam.hasFile && exam.isDownloadable)
            out << exam;
    return out;
}

// A paper can give two items, itself and then its solution: three open papers, two of them with a
// solution and nothing saved, give five. A null state counts as nothing saved.
QList<MissingDownload> missingDownloads(const QList<Exam>& exams,
                                        const models::DownloadsState* state) {
    const auto saved = [state](const QString& key) {
        return state && state->fileFor(key).has_value();
    };
    QList<MissingDownload> out;
    for (const Exam& exam : openPapers(exams)) {
        if (!saved(examDownloadKey(exam)))
            out << MissingDownload{exam, DownloadKind::exam};
        if (exam.hasSolution && !saved(examSolutionDownloadKey(exam)))
            out << MissingDownload{exam, DownloadKind::examSolution};
    }
    return out;
}

namespace {

// One item after the other, while the control is shown. Items whose exam the service no
// longer has or no longer lets be saved count as done; any other failure ends the run.
QCoro::Task<void> saveMissing(ui::ScreenContext& context, core::LifetimeGuard shown,
                              QPointer<ui::SnackBarHost> messenger, QList<MissingDownload> items,
                              std::function<void()> onStep) {
    // The context is a reference and is used only here, before the first co_await. The other
    // arguments are taken by value, so they live in the coroutine's own frame.
    const auto api = context.container.read(providers::physicsApiProvider);
    auto downloads = context.container.notifierHandle(providers::downloadsProvider);
    QHash<qint64, Exam> records; // a paper and its solution share the record
    for (const MissingDownload& item : items) {
        if (!shown)
            co_return; // left: no further item, no message
        const qint64 id = item.exam.id;
        const bool solution = item.kind == DownloadKind::examSolution;
        // Declared before the try: GCC 12 mishandles locals initialised from a co_await
        // inside a try block when that await throws.
        std::exception_ptr failure;
        std::optional<Exam> record;
        std::optional<core::PdfSource> source;
        try {
            if (const auto known = records.constFind(id); known != records.constEnd()) {
                record = *known;
            } else {
                record = co_await api->exam(id);
                records.insert(id, *record);
            }
            // The record just fetched decides, not the listed exam. If it may not be downloaded,
            // the item passes on to onStep without a file.
            if (record->isDownloadable) {
                if (solution)
                    source = co_await api->examSolutionFile(id);
                else
                    source = co_await api->examFile(id);
                // Made from the listed exam, as in missingDownloads, so that the check there finds
                // the file under the same key.
                const QString key =
                    solution ? examSolutionDownloadKey(item.exam) : examDownloadKey(item.exam);
                DownloadRequest request{key, item.kind, item.exam.title, *source};
                co_await downloads->ensure(std::move(request));
            }
        } catch (const core::ApiException& error) {
            if (error.code() != core::ApiErrorCode::notFound &&
                error.code() != core::ApiErrorCode::notDownloadable)
                failure = std::current_exception();
        } catch (...) {
            failure = std::current_exception();
        }
        // Thrown on, the failure leaves the coroutine and reaches the error callback that start
        // gave to track.
        if (failure)
            std::rethrow_exception(failure);
        // The control may have gone during the waits above, so the guard is asked again before the
        // callback.
        if (shown)
            onStep();
    }
    // Held by a QPointer, since the message bar can be deleted while files are being saved.
    if (messenger) {
        messenger->hideCurrent();
        messenger->show(Tr::tr(u"exams.download_all.done"));
    }
}

} // namespace

// The run's progress: done of total on a small circle, turning while the total is 0.
class DownloadAllRing : public QWidget {
public:
    static constexpr int side = 18;
    static constexpr qreal stroke = 2.2;

    explicit DownloadAllRing(QWidget* parent = nullptr)
        : QWidget(parent)
        , m_clock(new ui::SpinnerClock(this)) {
        setFixedSize(side, side);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
    }
    void setProgress(int done, int total) {
        m_done = done;
        m_total = total;
        // A hidden ring does not keep the clock running; showEvent and hideEvent settle it when
        // the visibility changes later.
        m_clock->setRunning(total == 0 && isVisible());
        update();
    }

protected:
    void showEvent(QShowEvent*) override { m_clock->setRunning(m_total == 0); }
    void hideEvent(QHideEvent*) override { m_clock->setRunning(false); }
    void paintEvent(QPaintEvent*) override {
        const ui::AppTheme& theme = ui::themeOf(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The pen is centred on the outline, so the box shrinks by half the stroke, 1.1 on each
        // side; otherwise the edge of the circle would be cut off.
        const QRectF box =
            QRectF(rect()).adjusted(stroke / 2, stroke / 2, -stroke / 2, -stroke / 2);
        if (m_total == 0) {
            ui::paintSpinner(p, box, theme.scheme.primary, stroke, m_clock->phase());
            return;
        }
        p.setPen(QPen(theme.tokens->brandSoft, stroke));
        p.drawEllipse(box);
        // The total is not 0 here, so the division is defined. Qt counts angles in sixteenths of a
        // degree, anticlockwise from three o'clock: 1 of 4 gives 0.25 * 360 * 16 = 1440, and the
        // minus sign below turns it clockwise.
        const double fraction = std::clamp(double(m_done) / double(m_total), 0.0, 1.0);
        QPen arc(theme.scheme.primary, stroke);
        arc.setCapStyle(Qt::RoundCap);
        p.setPen(arc);
        // Clockwise from the top.
        p.drawArc(box, 90 * 16, -qRound(fraction * 360 * 16));
    }

private:
    ui::SpinnerClock* m_clock;
    int m_done = 0, m_total = 0;
};

PapersDownloadAll::PapersDownloadAll(ui::ScreenContext& context, QList<Exam> exams, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_exams(std::move(exams)) {
    setObjectName(QStringLiteral("exams-download-all-control"));
    setMinimumHeight(minHeight);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    m_button = new ui::KitButton(ui::ButtonKind::text);
    m_button->setObjectName(QStringLiteral("exams.download_all"));
    m_button->setContent({QString(), ui::MaterialIcon{QStringLiteral("download_for_offline")}});
    connect(m_button, &QAbstractButton::clicked, this, [this] { start(); });
    row->addWidget(m_button, 0, Qt::AlignVCenter);

    m_status = new QWidget;
    auto* status = new QHBoxLayout(m_status);
    status->setContentsMargins(0, 0, 0, 0);
    status->setSpacing(ui::AppSpacing::compact);
    m_ring = new DownloadAllRing;
    status->addWidget(m_ring, 0, Qt::AlignVCenter);
    m_savedIcon = new ui::IconView(ui::MaterialIcon{QStringLiteral("offline_pin")}, 20,
                                   [](const ui::AppTheme& t) { return t.tokens->success; });
    m_savedIcon->setFixedSize(20, 20);
    status->addWidget(m_savedIcon, 0, Qt::AlignVCenter);
    m_text = new ui::KitText(ui::LiveText("exams.download_all.saved"), [](const ui::AppTheme& t) {
        return t.text.bodyMedium.withWeight(600).withColor(t.scheme.onSurfaceVariant);
    });
    status->addWidget(m_text, 1, Qt::AlignVCenter);
    row->addWidget(m_status, 1);
    row->addStretch(0);

    // Comes last, because render touches the button, the ring, the icon and the text made above.
    state::follow(m_lifetime, context.container, providers::downloadsProvider,
                  [this](const state::AsyncValue<models::DownloadsState>& value) {
                      m_state = value;
                      render();
                  });
}

PapersDownloadAll::~PapersDownloadAll() {
    m_lifetime.end();
}

bool PapersDownloadAll::event(QEvent* event) {
    // render sets the visibility only inside a parent, so it has to run again when the control is
    // put into one.
    if (event->type() == QEvent::ParentChange)
        render();
    return QWidget::event(event);
}

void PapersDownloadAll::setExams(QList<Exam> exams) {
    m_exams = std::move(exams);
    render();
}

void PapersDownloadAll::render() {
    // A run keeps the control shown even if the new papers include none that can be saved.
    const QList<Exam> papers = openPapers(m_exams);
    // Shown or hidden only inside a parent: shown on its own it would open a window.
    const bool shown = !papers.isEmpty() || m_done;
    if (parentWidget())
        setVisible(shown);
    if (!shown) {
        m_look = Look::none;
        return;
    }
    if (m_done) {
        m_look = Look::running;
        const ui::LiveText text("exams.download_all.running", {{QStringLiteral("done"), *m_done},
                                                               {QStringLiteral("total"), m_total}});
        m_button->hide();
        m_status->show();
        m_savedIcon->hide();
        m_ring->show();
        m_ring->setProgress(*m_done, m_total);
        m_text->setText(text);
        // A live region while it runs: each step is read out once.
        if (m_announced != std::pair{*m_done, m_total}) {
            // Holds the last pair read out, so that a render caused by a change in the downloads
            // between two steps does not repeat it.
            m_announced = {*m_done, m_total};
            ui::announce(this, text.resolve(), layoutDirection());
        }
        return;
    }
    // Worked out anew each time, so the button returns when a saved file leaves the downloads
    // state.
    const QList<MissingDownload> missing = missingDownloads(papers, m_state.valueOrNull());
    if (!missing.isEmpty()) {
        m_look = Look::button;
        m_status->hide();
        m_button->show();
        // The number is that of the open papers, not of the missing files: four papers with one
        // file missing give 4. The total of a run counts files.
        m_button->setLabel(ui::LiveText("exams.download_all.action",
                                        {{QStringLiteral("n"), qint64(papers.size())}}));
        // Without an action while the downloads load, as the missing items are not certain until
        // then; start makes the same check.
        m_button->setHasAction(!m_state.isLoading());
        return;
    }
    m_look = Look::saved;
    m_button->hide();
    m_status->show();
    m_ring->hide();
    m_savedIcon->show();
    m_text->setText(ui::LiveText("exams.download_all.saved"));
}

void PapersDownloadAll::start() {
    if (m_done || m_state.isLoading())
        return;
    m_messenger = ui::SnackBarHost::of(this);
    const QList<MissingDownload> items = missingDownloads(m_exams, m_state.valueOrNull());
    // Set before the task starts, so that the first step finds a count to raise and render already
    // shows the ring.
    m_done = 0;
    m_total = int(items.size());
    render();
    // Bound to m_lifetime, which the destructor ends, because the callback reaches into this
    // widget.
    const auto onStep = m_lifetime.bind([this] { step(); });
    m_lifetime.track(
        [&] { return saveMissing(m_context, m_lifetime.guard(), m_messenger, items, onStep); },
        [this] { finish(); },
        [this](std::exception_ptr error) {
            reportExamFailure(m_messenger, error);
            finish();
        });
}

void PapersDownloadAll::step() {
    // finish leaves m_done empty, and an empty optional must not be read, so a step outside a run
    // is dropped.
    if (!m_done)
        return;
    m_done = *m_done + 1;
    render();
}

void PapersDownloadAll::finish() {
    // All reset before render, which would otherwise still take the running branch. With
    // m_announced empty, the next run reads out its first count even if it equals the last one.
    // After a failure the button comes back for what is still missing, and a new click starts from
    // that shorter list.
    m_done.reset();
    m_announced.reset();
    m_total = 0;
    render();
}

} // namespace orva::features::exams
