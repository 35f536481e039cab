#pragma once
// The colour brand of the whole interface: follow the active subject's colours, or one of the
// fixed brands. A tap stores the choice at once; the page keeps no state of its own.

#include "core/async/lifetime.h"
#include "core/theme/app_brand.h"

#include <QList>
#include <QWidget>

#include <optional>

namespace orva::ui {
struct ScreenContext;
class ScrollPage;
} // namespace orva::ui

namespace orva::features::settings {

class BrandRow;

class BrandSettingsScreen : public QWidget {
    Q_OBJECT
public:
    explicit BrandSettingsScreen(ui::ScreenContext& context, QWidget* parent = nullptr);
    ~BrandSettingsScreen() override;

    BrandRow* subjectRow() const { return m_subjectRow; }
    // One per brand, in brand order.
    const QList<BrandRow*>& brandRows() const { return m_brandRows; }

private:
    void choose(std::optional<core::AppBrand> brand);
    void render();

    ui::ScreenContext& m_context;
    ui::ScrollPage* m_page;
    BrandRow* m_subjectRow;
    QList<BrandRow*> m_brandRows;
    std::optional<core::AppBrand> m_choice;
    std::optional<QString> m_subjectName;
    core::AppBrand m_subjectBrand = core::AppBrand::blue;
    core::Lifetime m_lifetime;
};

} // namespace orva::features::settings
