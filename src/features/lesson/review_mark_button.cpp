/*
 * Keeps a checkable bookmark in step with the stored review marks. A press does not change the
 * look: it asks the marks notifier to toggle a mark, and the look changes when the followed
 * provider answers for this lesson and section. The confirmation waits for the write to finish, on
 * a separate path from the new look.
 */
#include "features/lesson/review_mark_button.h"
#include "ui/widgets/tap_access.h"

#include "core/feedback/haptics.h"
#include "core/time/clock.h"
#include "l10n/tr.h"
#include "providers/core_providers.h"
#include "providers/review_marks_notifier.h"
#include "state/follow.h"
#include "state/provider_container.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/widgets/snack_bar_host.h"

namespace orva::features::lesson {

ReviewMarkButton::ReviewMarkButton(state::ProviderContainer& container, qint64 lessonId,
                                   int sectionIndex, QString lessonTitle, QString sectionTitle,
                                   std::optional<qint64> unitId, QWidget* parent)
    : ui::IconButton({QStringLiteral("bookmark"), ui::IconStyle::outlined}, 24, parent)
    , m_container(container)
    , m_lessonId(lessonId)
    , m_sectionIndex(sectionIndex)
    , m_lessonTitle(std::move(lessonTitle))
    , m_sectionTitle(std::move(sectionTitle))
    , m_unitId(unitId) {
    setObjectName(QStringLiteral("review-mark"));
    setCheckable(true);
    ui::makeClickToChoose(this, ui::TapRole::checkBox);
    connect(this, &QAbstractButton::clicked, this, [this] { press(); });
    // Only this pair's answer: the button hears nothing of other marks.
    state::follow(
        m_lifetime, container,
        providers::isReviewMarkedProvider(providers::ReviewMarkKey{lessonId, sectionIndex}),
        [this](bool marked) { showMarked(marked); });
}

// The one place that changes m_marked, so icon, checked state, colour and label cannot drift
// apart. The empty colour takes back the brand ink of a marked section.
void ReviewMarkButton::showMarked(bool marked) {
    m_marked = marked;
    setChecked(marked);
    setIcon({QStringLiteral("bookmark"), marked ? ui::IconStyle::filled : ui::IconStyle::outlined});
    if (marked)
        setColor([](const ui::AppTheme& t) { return t.tokens->brandInk; });
    else
        setColor({});
    setLabel(ui::LiveText(marked ? "lesson.review.remove" : "lesson.review.add"));
}

void ReviewMarkButton::press() {
    setChecked(m_marked); // the state follows the marks, not the click
    // Chosen before the toggle starts, because m_marked may have flipped by the time the write is
    // over. A press on a marked section thus still confirms the removal.
    const char* confirmation = m_marked ? "lesson.review.removed" : "lesson.review.added";
    core::Haptics::selection();
    // The mark carries its titles and unit besides the lesson and section, and its time in UTC.
    providers::ReviewMark mark{
        m_lessonId,     m_sectionIndex, m_lessonTitle,
        m_sectionTitle, m_unitId,       m_container.read(providers::clockProvider)->now().toUTC()};
    auto marks = m_container.notifierHandle(providers::reviewMarksProvider);
    // A failed write ends the press here (logged): no confirmation.
    m_lifetime.track(marks->toggle(std::move(mark)), [this, confirmation] {
        // Looked up only once the write is over; without a host the confirmation is skipped. The
        // message on show is hidden first, so that the new one takes its place.
        if (auto* host = ui::SnackBarHost::of(this)) {
            host->hideCurrent();
            host->show(l10n::Tr::tr(QString::fromLatin1(confirmation)));
        }
    });
}

} // namespace orva::features::lesson
