#pragma once
// The third tab of the library: the documents saved for offline reading, newest first. A tap
// opens the saved copy; a swipe toward the start deletes it at once, without undo.

#include "core/async/lifetime.h"
#include "models/download.h"
#include "state/async_value.h"

#include <QSet>
#include <QWidget>

namespace orva::ui {
struct ScreenContext;
class AsyncValueViewBase;
template <class T> class AsyncValueView;
class ScrollPage;
class SwipeRow;
} // namespace orva::ui

namespace orva::features::library {

class DownloadsTab : public QWidget {
    Q_OBJECT
public:
    explicit DownloadsTab(ui::ScreenContext& context, QWidget* parent = nullptr);
    ~DownloadsTab() override;

    ui::ScrollPage* page() const { return m_page; }
    ui::AsyncValueViewBase* content() const;
    // The row of a document ("download-<key>"), when listed.
    ui::SwipeRow* row(const QString& key) const;
    // The documents shown, in order.
    QStringList shownKeys() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void start();
    void render();
    QWidget* buildList(const models::DownloadsState& state);
    void open(const models::DownloadedFile& file);
    void remove(const models::DownloadedFile& file);

    ui::ScreenContext& m_context;
    ui::ScrollPage* m_page;
    ui::AsyncValueView<models::DownloadsState>* m_async;
    state::AsyncValue<models::DownloadsState> m_state;
    QSet<QString> m_deleting; // keys whose deletion runs: their rows are hidden meanwhile
    QStringList m_shown;
    bool m_started = false;
    bool m_starting = false;
    core::Lifetime m_lifetime;
};

} // namespace orva::features::library
