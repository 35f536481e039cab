#pragma once
// What the lesson page and the PDF book see of the browser engine, recorded: the views made
// (with their loads and callbacks), the scripts run in them, and the pages served.

#include "platform/web/web_page_view.h"
#include "ui/web/lesson_web.h"

#include <QCoro/QCoroTimer>
#include <QStringList>
#include <QTimer>
#include <QUrl>

#include <vector>

namespace orva::test::web {

struct RecordingWeb {
    struct View {
        ui::LessonPageLoad load;
        ui::LessonWebCallbacks callbacks;
    };
    std::vector<View> views;
    QStringList scripts;

    platform::ScriptEvaluator evaluator() {
        return [this](QString script) -> QCoro::Task<void> {
            scripts << script;
            co_return;
        };
    }
};

struct RecordingServer : ui::LessonPageServer {
    QStringList pages;
    QList<QUrl> served, released;
    // Held like a real server's answer until the gate times out: a closed page's cancellation
    // does not reach it.
    bool held = false;
    QTimer gate;
    QCoro::Task<QUrl> serve(QString html) override {
        pages << html;
        if (held)
            co_await qCoro(&gate).waitForTimeout();
        const QUrl address(QStringLiteral("http://127.0.0.1:9/p/%1.html").arg(served.size() + 1));
        served << address;
        co_return address;
    }
    void release(const QUrl& address) override { released << address; }
};

} // namespace orva::test::web
