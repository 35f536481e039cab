#pragma once
// The page of one experiment: the guided view with the stage, its strip, the step card, the
// result, the scrubber, the data section and the links over a step bar; the update page for a
// slug this version cannot run; the lab's disabled state, the skeleton and the error view.

#include "core/async/lifetime.h"
#include "features/lab/guided_experiment_view.h"
#include "models/app_config_data.h"
#include "models/experiment.h"
#include "state/async_value.h"

#include <QWidget>

#include <exception>
#include <memory>
#include <optional>

class QVBoxLayout;

namespace orva::ui {
class NavBarHold;
struct ScreenContext;
class BreadcrumbHeader;
} // namespace orva::ui

namespace orva::features::lab {

class ExperimentScreen : public QWidget {
    Q_OBJECT
public:
    enum class Body { skeleton, disabled, error, guided, unsupported };

    ExperimentScreen(ui::ScreenContext& context, const QString& slug,
                     const std::optional<QString>& title, QWidget* parent = nullptr);
    ~ExperimentScreen() override;

    std::optional<Body> body() const { return m_body; }
    ui::BreadcrumbHeader* header() const { return m_header; }
    QString headerTitle() const;
    std::optional<QString> headerSubtitle() const;
    GuidedExperimentView* guided() const { return m_guided; }
    QWidget* bodyWidget() const { return m_bodyWidget; }
    bool holdsNavBar() const;

private:
    void render();
    void followPage();
    void setBody(Body body, QWidget* widget);
    void rebuildHeader();

    ui::ScreenContext& m_context;
    QString m_slug;
    std::optional<QString> m_title;
    state::AsyncValue<std::optional<models::AppConfigData>> m_config;
    std::optional<state::AsyncValue<models::ExperimentDetail>> m_page;
    std::optional<models::ExperimentDetail> m_detail;
    std::optional<Body> m_body;
    std::exception_ptr m_shownError;
    QVBoxLayout* m_layout;
    ui::BreadcrumbHeader* m_header = nullptr;
    QWidget* m_bodyWidget = nullptr;
    GuidedExperimentView* m_guided = nullptr;
    ui::NavBarHold* m_barHold;
    core::Lifetime m_pageWatch;
    core::Lifetime m_lifetime;
};

} // namespace orva::features::lab
