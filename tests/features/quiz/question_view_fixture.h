/*
 * Builds question records and verdicts from short lists, shows the matching view in a real window
 * and keeps a log of what the view reports. A test makes its arguments with args(), which ties
 * them to the one log of the fixture, and passes them to show() or hosted(). With show() the
 * arguments stay as given, so a second click is still judged against the first answer. With
 * hosted() each reported answer is set on the view again, as in a running screen. The log collects
 * the calls of all views in a test, so it has to be cleared between two parts that are compared
 * apart.
 */
#pragma once
// Question views over fixed records: a screen context without a service, records built from
// a few items, and the calls a view makes recorded.

#include "core/async/post_frame.h"
#include "core/json/json_coercion.h"
#include "core/storage/asset_bundle.h"
#include "core/time/manual_clock.h"
#include "features/quiz/views/question_view.h"
#include "providers/backend_providers.h"
#include "state/provider_container.h"
#include "ui/screen/screen_context.h"

#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace orva::test::quiz {

using features::quiz::QuestionViewArgs;
using models::QuestionType;

// Key and role are read as Latin-1, so only the text can hold Arabic. A text left out is still
// passed on as an empty one, not as absent.
inline models::QuizItem item(const char* key, const char* role, const QString& text = {},
                             std::optional<QString> image = std::nullopt) {
    return {QString::fromLatin1(key), QString::fromLatin1(role), text, std::move(image)};
}

inline models::QuizQuestion question(QuestionType type, const QList<models::QuizItem>& items,
                                     Json payload = Json::object()) {
    models::QuizQuestion q;
    q.id = 7;
    q.type = type;
    Json list = Json::array();
    for (const auto& i : items) {
        Json e = {{"key", core::toStdString(i.key)}, {"role", core::toStdString(i.role)}};
        // An absent text or picture leaves its entry out of the payload instead of writing a null.
        if (i.text)
            e["text"] = core::toStdString(*i.text);
        if (i.imageUrl)
            e["image_url"] = core::toStdString(*i.imageUrl);
        list.push_back(e);
    }
    // The items are written last and replace an "items" entry the caller may have put in the
    // payload.
    payload["items"] = list;
    q.payload = payload;
    return q;
}

// The feedback is keyed by the key of the option it belongs to, or by "true" and "false" for a
// true/false question.
inline models::QuestionVerdict verdict(Json key, std::optional<Json> marks = std::nullopt,
                                       QMap<QString, QString> feedback = {}) {
    models::QuestionVerdict v;
    models::QuestionReveal r;
    r.key = std::move(key);
    r.marks = std::move(marks);
    r.itemFeedback = std::move(feedback);
    v.reveal = r;
    return v;
}

// What a view reported, in order: "changed:<json>", "changed:none", "commit".
struct CallLog {
    QStringList calls;
    void attach(QuestionViewArgs& args, bool withCommit) {
        // The callbacks hold the address of this log, so it must stay in place for as long as a
        // view may call them.
        args.onChanged = [this](std::optional<models::QuizAnswer> a) {
            calls << (a ? QStringLiteral("changed:") + core::toQString(a->toJson().dump())
                        : QStringLiteral("changed:none"));
        };
        // Without this the arguments have no onCommit, and a view can report changes only.
        if (withCommit)
            args.onCommit = [this] { calls << QStringLiteral("commit"); };
    }
};

class QuestionViewTest : public ::testing::Test {
protected:
    // The context is built from the container and the frame scheduler, so both must stay declared
    // before it: members are constructed in the order of their declaration.
    QuestionViewTest()
        : container(QList<state::Override>{providers::assetBundleProvider.overrideWithValue(
              std::make_shared<const core::AssetBundle>(QStringLiteral(ORVA_SOURCE_DIR)))})
        , context(container, frames) {}

    QuestionViewArgs args(models::QuizQuestion q, std::optional<models::QuizAnswer> answer = {},
                          std::optional<models::QuestionVerdict> v = {}, bool locked = false,
                          bool withCommit = true) {
        QuestionViewArgs a;
        a.question = std::move(q);
        a.answer = std::move(answer);
        a.verdict = std::move(v);
        a.locked = locked;
        log.attach(a, withCommit);
        return a;
    }

    // The view for the record's type, shown at `width` in a window of its own.
    template <class View = features::quiz::QuestionView>
    View* show(QuestionViewArgs a, int width = 400) {
        // The view comes from the question's type, not from the template argument, so the cast
        // below also checks that the type leads to the expected view.
        auto* view = features::quiz::questionViewFor(a.question.type)(context, &window);
        // The arguments go in before the height is asked for, because the height depends on the
        // content they bring.
        view->setArgs(std::move(a));
        view->setGeometry(0, 0, width, view->heightForWidth(width));
        window.resize(width, view->height());
        // A child added to a window that is already visible stays hidden until it is shown itself,
        // which matters for the second view of a test.
        view->show();
        window.show();
        QCoreApplication::processEvents();
        // A view of another class fails the test here but does not stop it, and the caller gets
        // null.
        auto* typed = dynamic_cast<View*>(view);
        EXPECT_NE(typed, nullptr);
        return typed;
    }

    // The view, fed back its own answers as a host would.
    template <class View> View* hosted(QuestionViewArgs a) {
        auto* view = show<View>(a);
        auto base = std::make_shared<QuestionViewArgs>(a);
        // This is the logging callback, taken out before it is replaced, so the log still gets
        // each change.
        const auto onChanged = base->onChanged;
        // The arguments hold the callback that holds them: the test keeps them, not the cycle.
        base->onChanged = [view, weak = std::weak_ptr<QuestionViewArgs>(base),
                           onChanged](std::optional<models::QuizAnswer> next) {
            // The change is logged first and then given back to the view, so the next click starts
            // from the new answer.
            onChanged(next);
            const auto hostArgs = weak.lock();
            if (!hostArgs)
                return;
            // The copy starts from the first arguments with only the answer replaced. It carries
            // this same callback, so later changes come back too.
            QuestionViewArgs again = *hostArgs;
            again.answer = next;
            view->setArgs(again);
        };
        view->setArgs(*base);
        // The callback holds only a weak pointer. Without this owner the arguments would be gone
        // after the return, and answers would be logged but no longer fed back.
        m_hosted.push_back(base);
        return view;
    }

    static void click(QWidget* w) {
        // The click lands in the middle of the width and a quarter down: on a widget 100 by 80
        // that is the point (50, 20).
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->width() / 2, w->height() / 4));
    }

    core::ManualClock clock;
    state::ProviderContainer container;
    core::ManualPostFrameScheduler frames;
    ui::ScreenContext context;
    QWidget window;
    CallLog log;
    std::vector<std::shared_ptr<QuestionViewArgs>> m_hosted;
};

} // namespace orva::test::quiz
