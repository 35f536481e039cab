#pragma once
// The page that always leads to the pupil's own school year: its units, or, while the pupil has
// chosen no year, a page that sends them to choose one.

#include "core/async/lifetime.h"

#include <QString>
#include <QWidget>

#include <optional>

namespace orva::ui {
struct ScreenContext;
class EmptyState;
} // namespace orva::ui

namespace orva::features::curriculum {

class UnitsScreen;

class SchoolYearsScreen : public QWidget {
    Q_OBJECT
public:
    explicit SchoolYearsScreen(ui::ScreenContext& context, QWidget* parent = nullptr);
    ~SchoolYearsScreen() override;
    // The units of the pupil's year; null on the no-year page.
    UnitsScreen* units() const { return m_units; }
    // The no-year page's empty state; null while a year is shown.
    ui::EmptyState* noYear() const { return m_noYear; }

private:
    struct Shown {
        std::optional<qint64> yearId;
        std::optional<QString> yearName;
        bool operator==(const Shown&) const = default;
    };
    void render(const Shown& shown);

    ui::ScreenContext& m_context;
    std::optional<Shown> m_shown;
    QWidget* m_page = nullptr;
    UnitsScreen* m_units = nullptr;
    ui::EmptyState* m_noYear = nullptr;
    core::Lifetime m_lifetime;
};

} // namespace orva::features::curriculum
