#pragma once
// A lesson's summary as one decorated sheet, with the favourite toggle and the PDF bar once it
// has loaded.

#include "core/async/lifetime.h"
#include "models/summary.h"
#include "state/async_value.h"
#include "ui/navigation/route_args.h"

#include <QWidget>

#include <optional>

namespace orva::ui {
struct ScreenContext;
class AppBar;
class ScrollPage;
template <class T> class AsyncValueView;
} // namespace orva::ui

namespace orva::features::summary {

class SummaryActionBar;

class SummaryScreen : public QWidget {
    Q_OBJECT
public:
    using Loaded = std::optional<models::SummaryDetail>; // none: the lesson has no summary

    SummaryScreen(ui::ScreenContext& context, ui::SummaryRef ref, QWidget* parent = nullptr);
    ~SummaryScreen() override;

    ui::AppBar* appBar() const;
    SummaryActionBar* actionBar() const { return m_actions; }
    ui::AsyncValueView<Loaded>* body() const { return m_body; }

    // A lesson's missing summary (notFound) is a loaded "none"; other failures stay errors.
    static state::AsyncValue<Loaded>
    interpret(const state::AsyncValue<models::SummaryDetail>& value, const ui::SummaryRef& ref);

private:
    void render(const state::AsyncValue<models::SummaryDetail>& value);
    void reload();

    ui::ScreenContext& m_context;
    ui::SummaryRef m_ref;
    ui::ScrollPage* m_page;
    ui::AsyncValueView<Loaded>* m_body;
    QWidget* m_favorite = nullptr;
    SummaryActionBar* m_actions = nullptr;
    std::optional<models::SummaryDetail> m_shown; // what the bar and toggle were built for
    core::Lifetime m_lifetime;
};

} // namespace orva::features::summary
