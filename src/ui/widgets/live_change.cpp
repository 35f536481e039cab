/*
 * Keeps texts in a form that can be looked up again, and runs callbacks when the language or theme
 * changes. The on-change functions attach a watcher to a widget as an event filter; the broadcast
 * functions send the events those watchers wait for. A LiveText stores no translated result: each
 * factory fills one form, and resolve() looks the text up at every call.
 */
#include "ui/widgets/live_change.h"

#include "l10n/tr.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <utility>

namespace orva::ui {

LiveText::LiveText(const char* key, l10n::TrArgs args)
    : key(QString::fromUtf8(key))
    , args(std::move(args)) {}

LiveText LiveText::ofKey(QString key, l10n::TrArgs args) {
    LiveText t;
    t.key = std::move(key);
    t.args = std::move(args);
    return t;
}

LiveText LiveText::literal(QString text) {
    LiveText t;
    t.text = std::move(text);
    return t;
}

LiveText LiveText::count(QString noun, qint64 n) {
    LiveText t;
    t.countNoun = std::move(noun);
    t.countOf = n;
    return t;
}

LiveText LiveText::joined(std::vector<LiveText> parts, QString separatorKey) {
    LiveText t;
    t.parts = std::move(parts);
    t.separatorKey = std::move(separatorKey);
    return t;
}

QString LiveText::resolve() const {
    // The first form that is filled wins: parts, count, key, then the literal. Empty parts are
    // dropped before joining, so "a", "" and "b" get one separator, not two.
    if (!parts.empty()) {
        QStringList texts;
        for (const LiveText& part : parts)
            if (QString text = part.resolve(); !text.isEmpty())
                texts << text;
        return texts.join(l10n::Tr::tr(separatorKey));
    }
    if (!countNoun.isEmpty())
        return l10n::Tr::trCount(countNoun, countOf);
    return key.isEmpty() ? text : l10n::Tr::tr(key, args);
}

QString LiveText::language() const {
    // A count or joined text reports the interface's language, even when a part's key has a
    // language of its own.
    return key.isEmpty() ? l10n::Tr::language() : l10n::Tr::languageOf(key);
}

bool LiveText::operator==(const LiveText& other) const {
    if (key != other.key || text != other.text || args.size() != other.args.size() ||
        countNoun != other.countNoun || countOf != other.countOf ||
        separatorKey != other.separatorKey || parts != other.parts)
        return false;
    // Arguments are compared by position: the same ones in another order make a different text.
    // The sizes were found equal above, so the index fits both.
    for (qsizetype i = 0; i < args.size(); ++i)
        if (args[i].name != other.args[i].name || args[i].value != other.args[i].value)
            return false;
    return true;
}

namespace {

// Filters its parent's events; it lives as the parent's child, so it ends with it.
class ChangeWatcher : public QObject {
public:
    ChangeWatcher(QWidget* widget, bool language, bool theme, std::function<void()> apply)
        : QObject(widget)
        , m_language(language)
        , m_theme(theme)
        , m_apply(std::move(apply)) {
        widget->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == parent() && ((m_language && event->type() == QEvent::LanguageChange) ||
                                    (m_theme && event->type() == QEvent::StyleChange)))
            m_apply();
        // The event is not consumed, so the widget still handles it itself after the callback.
        return false;
    }

private:
    bool m_language, m_theme;
    std::function<void()> m_apply;
};

void sendToEveryWidget(QEvent::Type type) {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    // A handler may rebuild rows: hold the widgets weakly.
    const auto widgets = QApplication::allWidgets();
    QList<QPointer<QWidget>> held;
    held.reserve(widgets.size());
    for (QWidget* w : widgets)
        held.append(w);
    for (const auto& w : held) {
        if (!w)
            continue;
        // Each widget gets a fresh event, so nothing one handler sets on it reaches the next. It
        // is sent, not posted: the callbacks have run when this returns.
        QEvent event(type);
        QCoreApplication::sendEvent(w, &event);
    }
}

} // namespace

void onLanguageChange(QWidget* widget, std::function<void()> apply) {
    // Must run before the move below, after which `apply` can't be relied on to hold the callback.
    apply();
    new ChangeWatcher(widget, true, false, std::move(apply));
}

void onThemeChange(QWidget* widget, std::function<void()> apply) {
    new ChangeWatcher(widget, false, true, std::move(apply));
}

void onSettingsChange(QWidget* widget, std::function<void()> apply, RunNow now) {
    if (now == RunNow::yes)
        apply();
    new ChangeWatcher(widget, true, true, std::move(apply));
}

void broadcastLanguageChange() {
    // QWidget hands a language change on to its children; each window gets one.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    const auto windows = QApplication::topLevelWidgets();
    // Held weakly, since a handler may delete a window that is still to come.
    QList<QPointer<QWidget>> held(windows.begin(), windows.end());
    for (const auto& w : held) {
        if (!w)
            continue;
        QEvent event(QEvent::LanguageChange);
        QCoreApplication::sendEvent(w, &event);
    }
}

void broadcastThemeChange() {
    // QWidget doesn't hand a style change on to its children as it does a language change, so each
    // widget is sent its own.
    sendToEveryWidget(QEvent::StyleChange);
}

} // namespace orva::ui
