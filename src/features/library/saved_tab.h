#pragma once
// The second tab of the library: the lesson sections marked for review, newest first, then
// the favourites by type. A row swiped toward the start is removed, with an undo offer.

#include "core/async/lifetime.h"
#include "models/library.h"
#include "providers/review_marks_notifier.h"
#include "state/async_value.h"
#include "ui/kit/windowed_column.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

#include <vector>

namespace orva::ui {
struct ScreenContext;
class AsyncValueViewBase;
template <class T> class AsyncValueView;
class ScrollPage;
class SwipeRow;
} // namespace orva::ui

namespace orva::features::library {

class SavedTab : public QWidget {
    Q_OBJECT
public:
    explicit SavedTab(ui::ScreenContext& context, QWidget* parent = nullptr);
    ~SavedTab() override;

    ui::ScrollPage* page() const { return m_page; }
    ui::AsyncValueViewBase* content() const;
    QCoro::Task<void> refresh();
    // The row of a favourite ("saved-lesson-4") or a mark ("review-mark-4-0"), when listed.
    ui::SwipeRow* row(const QString& identity) const;

    static QString keyOf(const models::FavoriteItem& favorite);
    static QString keyOf(const providers::ReviewMark& mark);

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct Slot;

    void start();
    void render();
    // Drops the rows kept so far: every row is built again in the settings of the moment.
    void rebuild();
    QWidget* buildList(const QList<models::FavoriteItem>& favorites);
    // Brings the shown list to the favourites and marks of the moment, building only the rows
    // that are new or changed.
    void update(const QList<models::FavoriteItem>& favorites);
    std::vector<Slot> wanted(const QList<models::FavoriteItem>& favorites) const;
    ui::WindowedColumn::Entry entryOf(const Slot& slot);
    ui::SwipeRow* favoriteRow(const models::FavoriteItem& favorite, QWidget* parent);
    ui::SwipeRow* markRow(const providers::ReviewMark& mark, QWidget* parent);
    void open(const models::FavoriteItem& favorite);
    void removeFavorite(const models::FavoriteItem& favorite);
    void restoreFavorite(const models::FavoriteItem& favorite);
    void removeMark(const providers::ReviewMark& mark);
    void restoreMark(const providers::ReviewMark& mark);

    ui::ScreenContext& m_context;
    ui::ScrollPage* m_page;
    ui::AsyncValueView<QList<models::FavoriteItem>>* m_async;
    state::AsyncValue<QList<models::FavoriteItem>> m_favorites;
    QList<providers::ReviewMark> m_marks;
    // The shown list and what it holds, in its order.
    QPointer<ui::WindowedColumn> m_list;
    std::vector<Slot> m_slots;
    bool m_started = false;
    bool m_starting = false;
    core::Lifetime m_lifetime;
};

} // namespace orva::features::library
