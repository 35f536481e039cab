#pragma once
// The root page of the library tab: the pupil's own material under one app bar, in three
// tabs (continue, saved, downloads) that slide under a segmented strip. While the downloads
// tab is selected and documents are saved, the app bar offers to delete them all.

#include "core/async/lifetime.h"

#include <QWidget>

namespace orva::ui {
struct ScreenContext;
class AppBar;
class AppSegmentedTabs;
class KitButton;
class TabController;
class TabPager;
} // namespace orva::ui

namespace orva::features::library {

class ContinueTab;
class SavedTab;
class DownloadsTab;

class LibraryScreen : public QWidget {
    Q_OBJECT
public:
    explicit LibraryScreen(ui::ScreenContext& context, QWidget* parent = nullptr);
    ~LibraryScreen() override;

    ui::AppBar* appBar() const { return m_bar; }
    ui::TabController* controller() const { return m_controller; }
    ui::AppSegmentedTabs* tabs() const { return m_tabs; }
    ui::TabPager* pager() const { return m_pager; }
    ContinueTab* continueTab() const { return m_continue; }
    SavedTab* savedTab() const { return m_saved; }
    DownloadsTab* downloadsTab() const { return m_downloads; }
    // Shown only on the downloads tab while documents are saved.
    ui::KitButton* deleteAll() const { return m_deleteAll; }
    bool deleteAllShown() const;

    void confirmDeleteAll();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void syncDeleteAll();

    ui::ScreenContext& m_context;
    ui::AppBar* m_bar;
    ui::KitButton* m_deleteAll;
    ui::TabController* m_controller;
    QWidget* m_strip;
    ui::AppSegmentedTabs* m_tabs = nullptr;
    ui::TabPager* m_pager;
    ContinueTab* m_continue;
    SavedTab* m_saved;
    DownloadsTab* m_downloads;
    bool m_hasDocuments = false;
    core::Lifetime m_lifetime;
};

} // namespace orva::features::library
