#pragma once
// What the exercise and exam list pages are made of: the page intro (title, subtitle and a
// summary view) that stays above the list in every state, the body that shows an asynchronous
// list as placeholders, an error, an empty view or the rows, the placeholder cards, the chevron
// of a tappable card and the two text styles of list cards.

#include "core/async/lifetime.h"
#include "state/async_value.h"
#include "ui/kit/async_value_view.h"
#include "ui/kit/kit_text.h"
#include "ui/widgets/live_change.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QWidget>

#include <exception>
#include <functional>
#include <optional>

namespace orva::state {
class ProviderContainer;
}

namespace orva::ui {

class ScrollPage;
class Skeleton;
struct AppTheme;

// The theme's medium title at weight 800, line height 1.4.
TextStyle v2CardTitleStyle(const AppTheme& theme);
// The theme's small body at 13 px, weight 600, line height 1.45, in the tertiary text colour.
TextStyle v2CardMetaStyle(const AppTheme& theme);

struct PageIntroInput {
    LiveText title;
    LiveText subtitle; // blank: none
    QWidget* child = nullptr;
    // A service text that may hold math; such a text is a literal.
    bool titleMath = false;
    bool subtitleMath = false;
};

// The title as a heading, the subtitle when not blank, and the child under them.
class PageIntro : public QWidget {
    Q_OBJECT
public:
    explicit PageIntro(PageIntroInput input, QWidget* parent = nullptr);
    QWidget* titleView() const { return m_title; }
    // Null when the subtitle is blank.
    QWidget* subtitleView() const { return m_subtitle; }
    QWidget* child() const { return m_child; }

private:
    QWidget* m_title = nullptr;
    QWidget* m_subtitle = nullptr;
    QWidget* m_child = nullptr;
};

// `count` shimmering placeholder cards of `height`, radius 24, 12 apart.
class CardsSkeleton : public QWidget {
    Q_OBJECT
public:
    CardsSkeleton(int count, qreal height, QWidget* parent = nullptr);
    int count() const { return m_count; }

private:
    int m_count;
};

// The chevron at the end of a tappable card, in the muted text colour, pointing the way of
// reading; silent for screen readers.
QWidget* makeCardChevron(QWidget* parent = nullptr);

struct IntroListOptions {
    // Pull-to-refresh (while the data shows) and the error view's retry.
    std::function<QCoro::Task<void>()> refresh;
    // The view under the intro when the list is empty.
    std::function<QWidget*()> empty;
    int skeletonCount = 4;
    qreal skeletonHeight = 96;
    // With it a pull also checks the session again, as every refresh of the app does.
    state::ProviderContainer* session = nullptr;
};

// The page's scrolling column: the intro on top in every state; under it the rows, the empty
// view, the placeholders (first load) or the error view. What was shown stays while the value
// reloads; a failed refresh shows the error.
class IntroListBodyBase : public QWidget {
public:
    explicit IntroListBodyBase(IntroListOptions options, QWidget* parent = nullptr);

    ScrollPage* page() const { return m_page; }
    std::optional<AsyncViewKind> kind() const { return m_kind; }
    PageIntro* intro() const { return m_intro; }
    // The rows of the data, in order; empty otherwise.
    const QList<QWidget*>& items() const { return m_items; }
    // The empty view, placeholders or error view under the intro; null while rows show.
    QWidget* status() const { return m_status; }

protected:
    // The error view of this very error is up.
    bool showsError(const std::exception_ptr& error) const {
        return m_kind == AsyncViewKind::error && m_error == error;
    }
    // Ownership of every widget passes to the body.
    void showData(PageIntro* intro, const QList<QWidget*>& items);
    void showLoading(PageIntro* intro);
    void showError(PageIntro* intro, std::exception_ptr error);

private:
    QCoro::Task<void> refreshFromPull();
    void place(PageIntro* intro, QWidget* status, const QList<QWidget*>& items);
    void retry();

    IntroListOptions m_options;
    ScrollPage* m_page;
    PageIntro* m_intro = nullptr;
    QWidget* m_status = nullptr;
    QList<QWidget*> m_items;
    std::optional<AsyncViewKind> m_kind;
    std::exception_ptr m_error;
    bool m_entered = false;
    core::Lifetime m_lifetime;
};

template <class T> class IntroListBody : public IntroListBodyBase {
public:
    // Called with the data, or with null while loading and on error.
    using IntroOf = std::function<PageIntroInput(const T*)>;
    using ItemsOf = std::function<QList<QWidget*>(const T&)>;

    IntroListBody(IntroListOptions options, IntroOf intro, ItemsOf items, QWidget* parent = nullptr)
        : IntroListBodyBase(std::move(options), parent)
        , m_introOf(std::move(intro))
        , m_itemsOf(std::move(items)) {}

    void setValue(const state::AsyncValue<T>& value) {
        switch (asyncViewKindOf(value)) {
        case AsyncViewKind::data: {
            const T& data = *value.valueOrNull();
            showData(new PageIntro(m_introOf(&data)), m_itemsOf(data));
            break;
        }
        case AsyncViewKind::error:
            if (!showsError(value.error()))
                showError(new PageIntro(m_introOf(nullptr)), value.error());
            break;
        case AsyncViewKind::skeleton:
            // Built without data, the intro and the placeholders follow a change by themselves.
            if (kind() != AsyncViewKind::skeleton)
                showLoading(new PageIntro(m_introOf(nullptr)));
            break;
        }
    }

private:
    IntroOf m_introOf;
    ItemsOf m_itemsOf;
};

} // namespace orva::ui
