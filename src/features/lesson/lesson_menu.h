#pragma once
// The reader's overflow menu: keeps the lesson in the favourites or takes it out, and shares
// a short text about it.

#include "core/async/lifetime.h"
#include "state/provider.h"
#include "ui/kit/kit_icon_button.h"
#include "ui/kit/popup_list.h"

#include <QCoro/QCoroTask>
#include <QPointer>

#include <functional>

namespace orva::state {
class ProviderContainer;
}

namespace orva::features::lesson {

// Hands a text and its subject to the system's share sheet; replaced in tests.
using LessonShare = std::function<QCoro::Task<void>(QString text, QString subject)>;
extern const state::Provider<LessonShare> lessonShareProvider;

class LessonMenu : public ui::IconButton {
    Q_OBJECT
public:
    LessonMenu(state::ProviderContainer& container, qint64 lessonId, QString lessonTitle,
               QString shareText, QWidget* parent = nullptr);
    ~LessonMenu() override;
    bool favorite() const { return m_favorite; }
    // The open menu; null while closed.
    ui::PopupList* menu() const { return m_menu.data(); }

    void toggleFavorite();
    void share();

private:
    void open();

    state::ProviderContainer& m_container;
    qint64 m_lessonId;
    QString m_lessonTitle, m_shareText;
    bool m_favorite = false;
    QPointer<ui::PopupList> m_menu; // cleared when the menu closes and goes
    core::Lifetime m_lifetime;
};

} // namespace orva::features::lesson
