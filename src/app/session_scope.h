#pragma once
// Lives while a fully onboarded pupil is signed in, around the shell. After its first frame it
// replays the outbox, reports a session restored offline, aligns the profile's language with
// the interface and offers an optional update once per version; on every return to the
// foreground it refreshes the unread count and the subjects, replays the outbox and reloads
// home data older than 10 minutes.

#include "core/async/lifetime.h"

#include <QWidget>

class QLocale;

namespace orva::ui {
struct ScreenContext;
}

namespace orva::app {

class SessionScope : public QWidget {
    Q_OBJECT
public:
    static constexpr qint64 homeStaleAfterSeconds = 600;

    // Takes `content` (the shell).
    SessionScope(ui::ScreenContext& context, QWidget* content, QWidget* parent = nullptr);
    ~SessionScope() override;
    QWidget* content() const { return m_content; }
    bool updateOffered() const { return m_updateOffered; }

private:
    void afterFirstFrame();
    void flushOutbox();
    void reportOffline();
    void syncLocale(const QLocale& locale);
    void offerUpdate();
    void onResume();

    ui::ScreenContext& m_context;
    QWidget* m_content;
    bool m_updateOffered = false;
    core::Lifetime m_lifetime;
};

} // namespace orva::app
