#pragma once
// The first tab of the library: the progress summary, up to three lessons to resume, the
// recent activity and, for a pupil with a school year, the progress of each unit.

#include "core/async/lifetime.h"
#include "models/curriculum.h"
#include "models/library.h"
#include "models/user.h"
#include "state/async_value.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <optional>

namespace orva::ui {
struct ScreenContext;
class AsyncValueViewBase;
template <class T> class AsyncValueView;
class ScrollPage;
} // namespace orva::ui

namespace orva::features::library {

class ContinueTab : public QWidget {
    Q_OBJECT
public:
    explicit ContinueTab(ui::ScreenContext& context, QWidget* parent = nullptr);
    ~ContinueTab() override;

    ui::ScrollPage* page() const { return m_page; }
    ui::AsyncValueViewBase* content() const;
    // Reloads the overview (and so the year); a failure shows in the list's place.
    QCoro::Task<void> refresh();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void start();
    void render();
    QWidget* buildList(const models::LibraryData& data);
    QWidget* buildUnits();

    ui::ScreenContext& m_context;
    ui::ScrollPage* m_page;
    ui::AsyncValueView<models::LibraryData>* m_async;
    state::AsyncValue<models::LibraryData> m_library;
    std::optional<models::AppUser> m_user;
    state::AsyncValue<std::optional<models::YearDetail>> m_units;
    bool m_started = false;
    bool m_starting = false;
    core::Lifetime m_lifetime;
};

} // namespace orva::features::library
