#pragma once
// Arabic number agreement for counted nouns, answer letters and ordinals. Numbers are written
// in ASCII digits.

#include <QString>
#include <QStringView>

namespace orva::core {

class ArabicCount {
public:
    // The counted noun for n ("lessons", "units", ...; "compositions" reads as "exams" and
    // "flashcards" as "cards"); an unknown noun gives only the number.
    static QString of(QStringView noun, qint64 n);

    static QString lessons(qint64 n) { return of(u"lessons", n); }
    static QString units(qint64 n) { return of(u"units", n); }
    static QString minutes(qint64 n) { return of(u"minutes", n); }
    static QString hours(qint64 n) { return of(u"hours", n); }
    static QString questions(qint64 n) { return of(u"questions", n); }
    static QString exercises(qint64 n) { return of(u"exercises", n); }
    static QString exams(qint64 n) { return of(u"exams", n); }
    static QString tests(qint64 n) { return of(u"tests", n); }
    static QString papers(qint64 n) { return of(u"papers", n); }
    static QString series(qint64 n) { return of(u"series", n); }
    static QString summaries(qint64 n) { return of(u"summaries", n); }
    static QString experiments(qint64 n) { return of(u"experiments", n); }
    static QString cards(qint64 n) { return of(u"cards", n); }
    static QString days(qint64 n) { return of(u"days", n); }
    static QString attempts(qint64 n) { return of(u"attempts", n); }
    static QString notifications(qint64 n) { return of(u"notifications", n); }
    static QString points(qint64 n) { return of(u"points", n); }
    static QString subjects(qint64 n) { return of(u"subjects", n); }
    static QString sessions(qint64 n) { return of(u"sessions", n); }

    // The letter of a multiple-choice option for 0..9; otherwise index + 1.
    static QString choiceLetter(qint64 index);
};

class ArabicOrdinal {
public:
    // "الأولى" .. "العاشرة" for 1..10; otherwise n.
    static QString feminineWord(qint64 n);
    // "الأول" .. "العاشر" for 1..10; otherwise n.
    static QString masculineWord(qint64 n);
};

} // namespace orva::core
