#pragma once
// Texts in the interface language. The language is one process-wide value, "ar" until the
// locale setting writes it.

#include "l10n/app_strings.h"

#include <QString>
#include <QStringView>

#include <functional>

namespace orva::l10n {

// A translate function bound to one language, for code that takes one as an argument.
using Translate = std::function<QString(QStringView key, const TrArgs& params)>;

class Tr {
public:
    static QString language();
    // A language code ("fr") or a locale name ("fr_DZ"); only the language part is kept.
    static void setLanguage(QStringView code);
    static bool isArabicUi();

    static QString tr(QStringView key, const TrArgs& params = {});
    // The language tr(key) comes in: the interface's, or Arabic for a key that has only Arabic
    // (the quiz texts). Counts and dates placed inside that text are written in it.
    static QString languageOf(QStringView key);
    // "{n} lessons" in French and English; the Arabic agreement ("درسان") in Arabic.
    static QString trCount(QStringView noun, qint64 n);
    static QString trCount(QStringView language, QStringView noun, qint64 n);
    // Bound to the current language.
    static Translate translator();
};

// The Arabic plural category of n: "zero", "one", "two", "few", "many" or "other"; the
// screens that hold keys per category pick them with it.
QString arabicPluralCategory(qint64 n);

// Sets the interface language for a scope and restores the previous one after.
class ScopedLanguage {
public:
    explicit ScopedLanguage(QStringView code)
        : m_previous(Tr::language()) {
        Tr::setLanguage(code);
    }
    ~ScopedLanguage() { Tr::setLanguage(m_previous); }
    ScopedLanguage(const ScopedLanguage&) = delete;
    ScopedLanguage& operator=(const ScopedLanguage&) = delete;

private:
    QString m_previous;
};

} // namespace orva::l10n
