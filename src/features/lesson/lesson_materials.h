#pragma once
// The lesson's materials on the reader's first page: its web page and its PDF documents, each
// opened from the pupil's saved copy when one fits, from the service otherwise; one at a time.

#include "core/async/lifetime.h"
#include "models/download.h"
#include "models/lesson.h"
#include "state/async_value.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace orva::ui {
struct ScreenContext;
}

namespace orva::features::lesson {

class LessonMaterials : public QWidget {
    Q_OBJECT
public:
    // A web page or at least one document.
    static bool showsFor(const models::LessonDetail& lesson);

    LessonMaterials(ui::ScreenContext& context, models::LessonDetail lesson,
                    QWidget* parent = nullptr);
    ~LessonMaterials() override;

    std::optional<qint64> openingId() const { return m_openingId; }
    // Whether the row of document `id` shows the saved pin.
    bool shownSaved(qint64 id) const;
    void open(const models::LessonDocument& document);

private:
    void build();
    QWidget* pageCard();
    QWidget* documentCard(const models::LessonDocument& document);
    bool savedNow(const models::LessonDocument& document) const;

    ui::ScreenContext& m_context;
    models::LessonDetail m_lesson;
    std::optional<models::DownloadsState> m_saved; // none while loading
    std::optional<qint64> m_openingId;
    QVBoxLayout* m_column;
    QPointer<QWidget> m_pageCard;
    QList<qint64> m_savedShown;
    core::Lifetime m_lifetime;
};

} // namespace orva::features::lesson
