/*
 * Turns each operation of the PhysicsApi list into an override through one macro. An override has
 * describe() flatten its arguments into text by way of the show() overloads, then hands that to
 * reply(), which logs the call and settles the outcome. Tests set the public members beforehand
 * and read the log afterwards.
 */
#pragma once
// A backend for tests: every operation records "name(arguments)" and answers the value set for
// its name (a default value otherwise), or throws `failure` (every operation) or the failure set
// for its name.

#include "core/network/api_exception.h"
#include "data/physics_api_operations.h"

#include <QHash>
#include <QStringList>

#include <any>

namespace orva::test {

using namespace orva::data;

class FakePhysicsApi : public PhysicsApi {
public:
    QStringList calls;
    QHash<QString, std::any> results;
    std::optional<core::ApiException> failure;
    QHash<QString, core::ApiException> failures; // by operation name

    // The type must be exactly the operation's result type, or any_cast throws bad_any_cast: for a
    // qint64 result, a plain 3 is stored as int and does not match. A second answer for a name
    // replaces the first.
    template <class T> void answer(const QString& name, T value) {
        results.insert(name, std::move(value));
    }

// `args` comes with its own parentheses, so `describe args` is a complete call. The arguments
// become text before reply() starts, so its task holds no reference to them.
#define ORVA_FAKE_OP(Result, name, params, args)                                                   \
    Task<Result> name params override {                                                            \
        return reply<Result>(#name, describe args);                                                \
    }
    ORVA_PHYSICS_API_OPERATIONS(ORVA_FAKE_OP)
#undef ORVA_FAKE_OP

private:
    // What a call shows of each argument; arguments the tests never look at show nothing.
    static void show(QStringList& parts, const QString& v) {
        parts.append(v);
    }
    static void show(QStringList& parts, qint64 v) {
        parts.append(QString::number(v));
    }
    static void show(QStringList& parts, bool v) {
        parts.append(v ? QStringLiteral("true") : QStringLiteral("false"));
    }
    static void show(QStringList& parts, const QDateTime& v) {
        parts.append(v.toString(Qt::ISODate));
    }
    // Takes just enums that have a wire() function and records them by that name.
    template <class E>
    requires std::is_enum_v<E> && requires(E e) {
        wire(e);
    }
    static void show(QStringList& parts, E v) {
        parts.append(wire(v));
    }
    // An empty optional still fills its place, so a missing argument differs from one not
    // recorded.
    template <class T> static void show(QStringList& parts, const std::optional<T>& v) {
        if (v)
            show(parts, *v);
        else
            parts.append(QStringLiteral("none"));
    }
    static void show(QStringList& parts, const LessonProgressUpdate& u) {
        show(parts, u.progressPercent);
        show(parts, u.completed);
    }
    static void show(QStringList& parts, const ExamsFilter& f) {
        show(parts, f.schoolYearId);
        show(parts, f.seriesId);
        show(parts, f.type);
        show(parts, f.unitId);
    }
    static void show(QStringList& parts, const QuizzesFilter& f) {
        show(parts, f.lessonId);
        show(parts, f.schoolYearId);
        show(parts, f.unitId);
    }
    static void show(QStringList& parts, const QuizSubmission& s) {
        show(parts, s.durationSeconds);
    }
    static void show(QStringList& parts, const PracticeSubmission& s) {
        show(parts, s.source);
        show(parts, s.durationSeconds);
    }
    static void show(QStringList& parts, const LabRunUpload& u) {
        show(parts, u.durationSeconds);
    }
    static void show(QStringList&, const RegisterRequest&) {}
    static void show(QStringList&, const DeviceLoginRequest&) {}
    static void show(QStringList&, const UpdateMeRequest&) {}
    static void show(QStringList&, const QuizAnswer&) {}
    // Not a template, so it wins over the optional overload above and even "none" is left out.
    static void show(QStringList&, const std::optional<SearchType>&) {}
    static void show(QStringList&, OfflineItemKind) {}

    template <class... A> static QString describe(const A&... args) {
        // The fold runs from left to right, so the text follows argument order: 10 and an empty
        // optional give "10,none".
        QStringList parts;
        (show(parts, args), ...);
        return parts.join(QLatin1Char(','));
    }

    template <class T> Task<T> reply(const char* name, QString arguments) {
        const QString op = QString::fromLatin1(name);
        // Logged before anything is thrown, so failed calls count too. The general failure goes
        // before the one set by name, and both before an answer. Being a coroutine, it delivers
        // the exception through the task.
        calls.append(op + QLatin1Char('(') + arguments + QLatin1Char(')'));
        if (failure)
            throw *failure;
        if (const auto it = failures.constFind(op); it != failures.constEnd())
            throw *it;
        if constexpr (!std::is_void_v<T>) {
            const auto it = results.constFind(op);
            co_return it == results.constEnd() ? T{} : std::any_cast<T>(*it);
        } else {
            co_return;
        }
    }
};

} // namespace orva::test
