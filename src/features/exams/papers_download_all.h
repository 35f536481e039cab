#pragma once
// The control at the head of a paper tab that saves every paper of the list, with the
// solutions, for offline use: a button while something is missing, the run's progress while it
// saves one item after the other, and a saved line once everything is kept.

#include "core/async/lifetime.h"
#include "models/download.h"
#include "models/exam.h"
#include "state/async_value.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <optional>
#include <utility>

namespace orva::ui {
struct ScreenContext;
class KitButton;
class KitText;
class SnackBarHost;
} // namespace orva::ui

namespace orva::features::exams {

// A paper or a solution still to save.
struct MissingDownload {
    models::Exam exam;
    models::DownloadKind kind = models::DownloadKind::exam;
};

// The papers that can be saved (downloadable, with a file), in order.
QList<models::Exam> openPapers(const QList<models::Exam>& exams);
// For each open paper in order: the paper when not saved, then its solution when it has one
// that is not saved. Without a saved-documents state everything is missing.
QList<MissingDownload> missingDownloads(const QList<models::Exam>& exams,
                                        const models::DownloadsState* state);

class DownloadAllRing;

class PapersDownloadAll : public QWidget {
    Q_OBJECT
public:
    enum class Look { none, button, running, saved };
    static constexpr int minHeight = 48;

    PapersDownloadAll(ui::ScreenContext& context, QList<models::Exam> exams,
                      QWidget* parent = nullptr);
    ~PapersDownloadAll() override;

    // The list changed: a run under way goes on over what it set out to save.
    void setExams(QList<models::Exam> exams);
    const QList<models::Exam>& exams() const { return m_exams; }

    Look look() const { return m_look; }
    bool running() const { return m_done.has_value(); }
    std::optional<int> done() const { return m_done; }
    int total() const { return m_total; }
    ui::KitButton* button() const { return m_button; }
    // The running or saved line.
    ui::KitText* statusText() const { return m_text; }
    // Starts a run, as the button does.
    void start();

protected:
    bool event(QEvent* event) override;

private:
    void render();
    void step();
    void finish();

    ui::ScreenContext& m_context;
    QList<models::Exam> m_exams;
    state::AsyncValue<models::DownloadsState> m_state;
    std::optional<int> m_done;
    int m_total = 0;
    std::optional<std::pair<int, int>> m_announced;
    Look m_look = Look::none;
    QPointer<ui::SnackBarHost> m_messenger;
    ui::KitButton* m_button = nullptr;
    QWidget* m_status = nullptr;
    DownloadAllRing* m_ring = nullptr;
    QWidget* m_savedIcon = nullptr;
    ui::KitText* m_text = nullptr;
    core::Lifetime m_lifetime;
};

} // namespace orva::features::exams
