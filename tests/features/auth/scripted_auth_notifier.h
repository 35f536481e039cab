#pragma once
// A session notifier for the registration and reset screens: signed out, and every
// registration, code request, code check and reset waits until the test answers it.

#include "core/async/shared_future.h"
#include "core/network/api_exception.h"
#include "models/user.h"
#include "platform/url/url_launcher.h"
#include "providers/auth_notifier.h"

#include <QList>
#include <QStringList>
#include <QUrl>

#include <chrono>
#include <memory>

namespace orva::test::signin {

struct ScriptedAuthCall {
    QString op; // "register", "forgot", "verify", "reset"
    QStringList args;
    core::SharedPromise<std::chrono::seconds> answer;
};

struct AuthScript {
    QList<ScriptedAuthCall> calls;

    QList<ScriptedAuthCall> of(const QString& op) const {
        QList<ScriptedAuthCall> found;
        for (const auto& call : calls)
            if (call.op == op)
                found.append(call);
        return found;
    }
    // The newest call of `op`, answered.
    void succeed(const QString& op, std::chrono::seconds delay = std::chrono::seconds(60)) {
        of(op).last().answer.setValue(delay);
    }
    void fail(const QString& op, const core::ApiException& error) {
        of(op).last().answer.setError(std::make_exception_ptr(error));
    }
};

class ScriptedAuthNotifier : public providers::AuthNotifier {
public:
    explicit ScriptedAuthNotifier(std::shared_ptr<AuthScript> script)
        : m_script(std::move(script)) {}

    // Arguments are gathered outside the coroutines: GCC 12 rejects braced lists and string
    // literals in them.
    QCoro::Task<void> registerAccount(models::RegisterRequest r) override {
        return asVoid(
            wait("register", QStringList{r.name, r.email, r.password, r.passwordConfirmation}));
    }
    QCoro::Task<std::chrono::seconds> requestPasswordReset(QString email) override {
        return wait("forgot", QStringList{email});
    }
    QCoro::Task<void> verifyResetCode(QString email, QString code) override {
        return asVoid(wait("verify", QStringList{email, code}));
    }
    QCoro::Task<void> resetPassword(QString email, QString code, QString password,
                                    QString confirmation) override {
        return asVoid(wait("reset", QStringList{email, code, password, confirmation}));
    }

protected:
    QCoro::Task<providers::AuthState> build(state::Ref&) override {
        co_return providers::AuthSignedOut{};
    }

private:
    static QCoro::Task<void> asVoid(QCoro::Task<std::chrono::seconds> answer) {
        co_await std::move(answer);
    }
    // Waits for the test's answer; the graph's end ends the wait (no answer can come then).
    QCoro::Task<std::chrono::seconds> wait(const char* op, QStringList args) {
        const core::CancelScope::Enter in(work());
        return waitForAnswer(op, std::move(args));
    }
    QCoro::Task<std::chrono::seconds> waitForAnswer(const char* op, QStringList args) {
        ScriptedAuthCall call;
        call.op = QString::fromLatin1(op);
        call.args = std::move(args);
        const auto answer = call.answer.future();
        m_script->calls.append(call);
        co_return co_await answer;
    }
    std::shared_ptr<AuthScript> m_script;
};

// Takes every address it is handed, unless told to refuse.
struct RecordingUrlLauncher : platform::UrlLauncher {
    QList<QUrl> opened;
    bool accept = true;
    bool openExternal(const QUrl& uri) override {
        opened.append(uri);
        return accept;
    }
};

} // namespace orva::test::signin
