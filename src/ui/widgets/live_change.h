#pragma once
// Live settings: what a widget re-reads when the pupil changes the language or the theme while
// it is open. The app delivers QEvent::LanguageChange to every widget of every window, and
// QEvent::StyleChange to every widget once a theme change has settled (colours follow every
// frame of the change by repaint, since painting reads themeOf()).

#include "l10n/app_strings.h"

#include <QString>

#include <functional>
#include <vector>

class QWidget;

namespace orva::ui {

// A text as a widget keeps it: a key with its arguments, a count of a noun ("3 lessons") or
// texts joined by a separator, re-read in the language of the moment; or a literal that no
// language changes (a name, an address, a number).
struct LiveText {
    LiveText() = default;
    // A key: `LiveText("more.title")`.
    LiveText(const char* key, l10n::TrArgs args = {});
    static LiveText ofKey(QString key, l10n::TrArgs args = {});
    static LiveText literal(QString text);
    // `n` of `noun` in the language's count form.
    static LiveText count(QString noun, qint64 n);
    // The parts that are not empty, joined by the separator key's text.
    static LiveText joined(std::vector<LiveText> parts, QString separatorKey);

    QString resolve() const;
    bool isEmpty() const {
        return key.isEmpty() && text.isEmpty() && countNoun.isEmpty() && parts.empty();
    }
    // Its text changes with the language.
    bool followsLanguage() const {
        return !key.isEmpty() || !countNoun.isEmpty() || !parts.empty();
    }
    // The language its text comes in: a key's own (an Arabic-only key on a French screen),
    // else the interface's.
    QString language() const;
    bool operator==(const LiveText& other) const;

    QString key; // empty: one of the forms below, else `text` is the text
    l10n::TrArgs args;
    QString text;
    QString countNoun;
    qint64 countOf = 0;
    std::vector<LiveText> parts;
    QString separatorKey;
};

// Runs `apply` now and again on each language change that reaches `widget`, for as long as the
// widget lives. For a widget whose text is set by a setter of its own (a button, a field).
void onLanguageChange(QWidget* widget, std::function<void()> apply);
// Runs `apply` after each settled theme change (brightness, brand, fonts) that reaches `widget`;
// not now.
void onThemeChange(QWidget* widget, std::function<void()> apply);
enum class RunNow { no, yes };
// Runs `apply` now and after each language or theme change: for a screen that rebuilds its rows
// in place. `RunNow::no` when something else builds them first (a followed value's callback).
void onSettingsChange(QWidget* widget, std::function<void()> apply, RunNow now = RunNow::yes);

// Sends a language change to every widget of every window (pages under the top one included).
void broadcastLanguageChange();
// Sends a style change to every widget of every window.
void broadcastThemeChange();

} // namespace orva::ui
