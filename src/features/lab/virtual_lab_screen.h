#pragma once
// The home of the virtual lab: the pupil's year's experiments by unit, one row each, opening
// the experiment page. A loading configuration shows placeholders; the lab switched off, or
// no school year, show their states.

#include "core/async/lifetime.h"
#include "models/app_config_data.h"
#include "models/experiment.h"
#include "models/user.h"
#include "providers/lab_providers.h"
#include "state/async_value.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <memory>
#include <optional>

class QVBoxLayout;

namespace orva::ui {
struct ScreenContext;
class ScrollPage;
} // namespace orva::ui

namespace orva::features::lab {

// Max(16, (width - 640) / 2).
int labListMargin(int width);
// The trimmed year name, joined to the trimmed stream name by " • "; none without a year name.
std::optional<QString> labYearLine(const std::optional<models::AppUser>& user);
// The icon of a row by slug.
QString labRowIcon(const QString& slug);

// One experiment: icon, title, subtitle and its state (update, done or a chevron).
class ExperimentRow : public QWidget {
    Q_OBJECT
public:
    enum class Status { update, done, open };
    ExperimentRow(models::ExperimentSummary summary, std::function<void()> onTap,
                  QWidget* parent = nullptr);
    Status status() const { return m_status; }
    QString spokenLabel() const;
    const models::ExperimentSummary& summary() const { return m_summary; }

protected:
    void changeEvent(QEvent* event) override;

private:
    models::ExperimentSummary m_summary;
    Status m_status;
};

class VirtualLabScreen : public QWidget {
    Q_OBJECT
public:
    enum class Body { skeleton, disabled, noYear, error, empty, loading, chapters };
    explicit VirtualLabScreen(ui::ScreenContext& context, QWidget* parent = nullptr);
    ~VirtualLabScreen() override;
    std::optional<Body> body() const { return m_body; }
    ui::ScrollPage* page() const { return m_page; }
    QList<ExperimentRow*> rows() const;
    std::optional<QString> yearLine() const { return m_yearLine; }

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    void render();
    QCoro::Task<void> refresh();
    void show(Body body);
    QWidget* noYearState();
    void addYearLine(QVBoxLayout* column);
    void addChapterSections(QVBoxLayout* column);
    void open(const models::ExperimentSummary& summary);

    ui::ScreenContext& m_context;
    ui::ScrollPage* m_page;
    state::AsyncValue<std::optional<models::AppConfigData>> m_config;
    std::optional<qint64> m_year;
    std::optional<qint64> m_stream;
    std::optional<QString> m_yearLine;
    std::optional<providers::YearKey> m_key;
    std::optional<state::AsyncValue<QList<providers::LabChapter>>> m_chapters;
    std::optional<Body> m_body;
    core::Lifetime m_tasks;
    core::Lifetime m_lifetime;
};

} // namespace orva::features::lab
