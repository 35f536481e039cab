#pragma once
// The solution a verdict reveals, read once into one record per question type. An entry of
// another JSON type than the one a view reads counts as absent; without a reveal every record
// is empty.

#include "models/quiz_verdict.h"

#include <QList>
#include <QMap>
#include <QPointF>
#include <QRectF>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace orva::features::quiz {

using Verdict = std::optional<models::QuestionVerdict>;

// Single, multiple and image choice.
struct ChoiceReveal {
    // The text entries of "correct"; none without a reveal, empty when it is not a list.
    std::optional<QSet<QString>> correct;
    static ChoiceReveal of(const Verdict& verdict);
};

struct TrueFalseReveal {
    std::optional<bool> value;
    static TrueFalseReveal of(const Verdict& verdict);
};

struct FillBlankReveal {
    QMap<QString, QStringList> accepted; // gap id to its accepted texts, the main one first
    QMap<QString, bool> marks;           // gap id to right or wrong
    static FillBlankReveal of(const Verdict& verdict);
};

struct MatchingReveal {
    QMap<QString, QString> pairs; // left item key to right item key
    QMap<QString, bool> marks;    // left item key to right or wrong
    static MatchingReveal of(const Verdict& verdict);
};

struct ClassificationReveal {
    QMap<QString, QString> bins; // item key to category key
    QMap<QString, bool> marks;   // item key to right or wrong
    static ClassificationReveal of(const Verdict& verdict);
};

// One region of a hotspot picture, in fractions of the picture's width and height (a circle's
// radius in fractions of the width).
struct HotspotRegion {
    enum class Shape { circle, rect, polygon };
    Shape shape = Shape::circle;
    QPointF centre;
    double radius = 0;
    QRectF box;
    QList<QPointF> points;

    // The usable regions of a JSON list; entries that draw nothing are left out.
    static QList<HotspotRegion> listOf(const Json& regions);
};

struct HotspotReveal {
    QList<HotspotRegion> regions;
    QList<std::optional<bool>> points; // one per answer point, in its order
    static HotspotReveal of(const Verdict& verdict);
};

struct NumericReveal {
    std::optional<QString> display; // may hold math
    std::optional<QString> tolerance;
    std::optional<bool> parseOk, valueOk, unitOk, sigFigsOk;
    static NumericReveal of(const Verdict& verdict);
};

struct OrderingReveal {
    QList<std::optional<QString>> order; // none: an entry that is no text
    QList<std::optional<bool>> positions;
    // Every place marked right.
    bool allRight() const;
    static OrderingReveal of(const Verdict& verdict);
};

struct ShortAnswerReveal {
    std::optional<QString> modelAnswer; // not blank
    bool keywordMode = false;
    QStringList hit, missed;
    static ShortAnswerReveal of(const Verdict& verdict);
};

struct SliderReveal {
    std::optional<double> target, minOk, maxOk;
    std::optional<QString> tolerance;
    std::optional<double> snapped; // the pupil's value as graded
    static SliderReveal of(const Verdict& verdict);
};

} // namespace orva::features::quiz
