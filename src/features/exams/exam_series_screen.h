#pragma once
// The papers of one exam series under its intro: the title (the opener's, else the series'),
// the description and the count of its papers.

#include "core/async/lifetime.h"
#include "models/exam.h"
#include "state/async_value.h"
#include "ui/navigation/route_args.h"

#include <QWidget>

#include <optional>

namespace orva::ui {
struct ScreenContext;
class BreadcrumbHeader;
template <class T> class IntroListBody;
} // namespace orva::ui

namespace orva::features::exams {

// Compositions when the series has papers and none of them is a test; tests otherwise.
ui::ExamsSegment examSeriesSegment(const models::ExamSeries& series);

class ExamSeriesScreen : public QWidget {
    Q_OBJECT
public:
    // `title`: the series' as the opener shows it; kept once the series has loaded.
    ExamSeriesScreen(ui::ScreenContext& context, qint64 id, std::optional<QString> title,
                     QWidget* parent = nullptr);
    ~ExamSeriesScreen() override;

    ui::IntroListBody<models::ExamSeries>* body() const { return m_body; }
    ui::BreadcrumbHeader* header() const { return m_header; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void renderHeader();
    void render();

    ui::ScreenContext& m_context;
    qint64 m_id;
    std::optional<QString> m_title;
    state::AsyncValue<models::ExamSeries> m_value;
    ui::BreadcrumbHeader* m_header = nullptr;
    ui::IntroListBody<models::ExamSeries>* m_body = nullptr;
    core::Lifetime m_lifetime;
};

} // namespace orva::features::exams
