#pragma once
// One section of a unit on a page of its own: the app bar with the unit's title, the section's
// title block, then the section's rows in the shared frame.

#include "core/async/lifetime.h"
#include "features/unit/unit_sections.h"
#include "models/curriculum.h"
#include "state/async_value.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <exception>
#include <functional>
#include <optional>

class QScrollArea;
class QVBoxLayout;

namespace orva::data {
struct ExamsFilter;
}

namespace orva::ui {
struct ScreenContext;
class PullToRefresh;
class BreadcrumbHeader;
class ScrollPage;
} // namespace orva::ui

namespace orva::features::unit {

// The section's icon tile, title and subtitle.
class UnitPageTitle : public QWidget {
    Q_OBJECT
public:
    explicit UnitPageTitle(UnitSection section, QWidget* parent = nullptr);
};

// The rows of a section: the title block, then the rows, the placeholders on the first load,
// the error or the empty view; pull-to-refresh; the scroll position kept across rebuilds.
class UnitTabFrame : public QWidget {
    Q_OBJECT
public:
    using Refresh = std::function<QCoro::Task<void>()>;
    UnitTabFrame(ui::ScreenContext& context, QString storageKey, int placeholderHeight,
                 QWidget* header, Refresh onRefresh, QWidget* parent = nullptr);

    // `rows` empty: the `empty` view alone.
    void showRows(const QList<QWidget*>& rows, const std::function<QWidget*()>& empty);
    // Only while nothing was shown yet.
    void showLoading();
    void showError(std::exception_ptr error);

    template <class T>
    void setValue(const state::AsyncValue<T>& value,
                  const std::function<QList<QWidget*>(const T&)>& rows,
                  const std::function<QWidget*()>& empty) {
        if (value.hasError() && !value.isLoading())
            showError(value.error());
        else if (const T* data = value.valueOrNull())
            showRows(rows(*data), empty);
        else if (value.hasError())
            showError(value.error());
        else
            showLoading();
    }

    const QString& storageKey() const { return m_storageKey; }
    QScrollArea* scrollArea() const;
    QList<QWidget*> items() const { return m_items; }
    bool showsPlaceholders() const { return m_placeholders; }

private:
    void place(QList<QWidget*> items, bool placeholders);

    ui::ScreenContext& m_context;
    QString m_storageKey;
    int m_placeholderHeight;
    QWidget* m_header;
    ui::ScrollPage* m_page;
    QList<QWidget*> m_items;
    bool m_placeholders = false;
    bool m_shown = false;
    bool m_entered = false;
};

class UnitSectionPage : public QWidget {
    Q_OBJECT
public:
    UnitSectionPage(ui::ScreenContext& context, qint64 unitId, UnitSection section,
                    std::optional<QString> title, QWidget* parent = nullptr);
    ~UnitSectionPage() override;

    UnitSection section() const { return m_section; }
    QString unitTitle() const;
    UnitTabFrame* frame() const { return m_frame; }
    ui::BreadcrumbHeader* header() const { return m_header; }

private:
    void renderHeader();
    void renderRows();
    void followSection();
    void followLessons();
    void followSummaries();
    void followExercises();
    void followSimulations();
    void followQuizzes();
    void followPapers();
    QCoro::Task<void> refreshSection();
    data::ExamsFilter papersFilter() const;

    ui::ScreenContext& m_context;
    qint64 m_unitId;
    UnitSection m_section;
    std::optional<QString> m_title;
    std::optional<models::UnitDetail> m_unit;
    QVBoxLayout* m_layout;
    ui::BreadcrumbHeader* m_header = nullptr;
    UnitTabFrame* m_frame = nullptr;
    std::function<void()> m_render;

    core::Lifetime m_tasks;
    core::Lifetime m_lifetime;
};

} // namespace orva::features::unit
