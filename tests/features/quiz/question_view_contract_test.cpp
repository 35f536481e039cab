// The question-view contract without a display: option states, the revealed correct set, the
// derived maps and commit; the dashed outline by length.

#include "features/quiz/views/question_view_args.h"
#include "features/quiz/widgets/dashed_border_painter.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace orva::test::quiz {
namespace {

using features::quiz::choiceState;
using features::quiz::QuestionViewArgs;
using features::quiz::QuizOptionState;
using features::quiz::revealedCorrect;

TEST(QuestionViewContract, choiceStateTable) {
    // No set means nothing is revealed yet, which is different from a revealed set that is empty:
    // with the first a chosen option is selected, with the second it is incorrect.
    const std::optional<QSet<QString>> none;
    const std::optional<QSet<QString>> correct = QSet<QString>{QStringLiteral("k")};
    const std::optional<QSet<QString>> other = QSet<QString>{QStringLiteral("x")};
    const QSet<QString> chosen{QStringLiteral("k")}, notChosen{QStringLiteral("y")};
    struct Row {
        std::optional<QSet<QString>> correct;
        QSet<QString> selected;
        QuizOptionState state;
    };
    // The option asked about is "k". Without a revealed set only the choice counts. With one,
    // chosen and in the set is correct, chosen and outside it incorrect, in the set but not chosen
    // missed, and neither of the two idle.
    const Row rows[] = {
        {none, chosen, QuizOptionState::selected},     {none, notChosen, QuizOptionState::idle},
        {correct, chosen, QuizOptionState::correct},   {other, chosen, QuizOptionState::incorrect},
        {correct, notChosen, QuizOptionState::missed}, {other, notChosen, QuizOptionState::idle},
    };
    // The state is printed as a number on failure, which tells which row failed.
    for (const Row& r : rows)
        EXPECT_EQ(choiceState(QStringLiteral("k"), r.correct, r.selected), r.state) << int(r.state);
}

QuestionViewArgs withReveal(std::optional<Json> key, std::optional<Json> marks = std::nullopt) {
    QuestionViewArgs a;
    // Without a key the arguments get no verdict at all. A verdict that lacks a reveal is a
    // separate case and has to be built by hand, as noReveal is below.
    if (key) {
        models::QuestionVerdict v;
        models::QuestionReveal reveal;
        reveal.key = *key;
        reveal.marks = std::move(marks);
        v.reveal = reveal;
        a.verdict = v;
    }
    return a;
}

TEST(QuestionViewContract, revealedCorrectReadsOnlyTextsOfAList) {
    EXPECT_FALSE(revealedCorrect(withReveal(std::nullopt)));
    QuestionViewArgs noReveal;
    noReveal.verdict = models::QuestionVerdict{};
    EXPECT_FALSE(revealedCorrect(noReveal));
    EXPECT_FALSE(noReveal.revealed());

    // The reveal is there but has no "correct" entry. The result must be a set, though an empty
    // one, so that the question still counts as revealed.
    const auto missing = revealedCorrect(withReveal(Json::object()));
    ASSERT_TRUE(missing);
    EXPECT_TRUE(missing->isEmpty());
    const auto notList = revealedCorrect(withReveal(Json{{"correct", "a"}}));
    ASSERT_TRUE(notList);
    EXPECT_TRUE(notList->isEmpty());
    // Chosen options are then wrong and none is missed.
    EXPECT_EQ(choiceState(QStringLiteral("a"), notList, {QStringLiteral("a")}),
              QuizOptionState::incorrect);
    EXPECT_EQ(choiceState(QStringLiteral("b"), notList, {QStringLiteral("a")}),
              QuizOptionState::idle);

    const auto mixed = revealedCorrect(withReveal(Json{{"correct", {"a", 2, nullptr, "c"}}}));
    EXPECT_EQ(mixed, (QSet<QString>{QStringLiteral("a"), QStringLiteral("c")}));
}

TEST(QuestionViewContract, commitWithoutOnCommitOnlyChanges) {
    QStringList calls;
    QuestionViewArgs a;
    a.onChanged = [&](std::optional<models::QuizAnswer> v) {
        calls << (v ? v->kindName() : QStringLiteral("none"));
    };
    // With onCommit unset, commit must skip it and still report the change.
    a.commit(models::BoolAnswer{true});
    EXPECT_EQ(calls, QStringList{QStringLiteral("BoolAnswer")});
    a.onCommit = [&] { calls << QStringLiteral("commit"); };
    // The change is reported before the commit, so a host already has the new answer when it is
    // told to act on it.
    a.commit(models::BoolAnswer{false});
    EXPECT_EQ(calls, (QStringList{QStringLiteral("BoolAnswer"), QStringLiteral("BoolAnswer"),
                                  QStringLiteral("commit")}));
}

// Alpha of the stroke at a point `d` along the outline's first contour.
int alphaAlong(const QImage& image, const QPainterPath& contour, qreal d) {
    // The percentage along a path with curves is not linear in its length, so the distance is
    // converted first. Rounding stays inside the picture: the outline runs from 0.8 to 199.2 and
    // from 0.8 to 59.2, which gives pixels 1 to 199 and 1 to 59.
    const QPointF p = contour.pointAtPercent(contour.percentAtLength(d));
    return qAlpha(image.pixel(p.toPoint()));
}

TEST(DashedBorder, dashesOfSixAndGapsOfFourFromEachContourStart) {
    features::quiz::DashedBorderPainter painter{Qt::black};
    const QSizeF size(200, 60);
    const QList<QPainterPath> pieces = painter.pieces(size);
    QPainterPath outline;
    // The outline is built here a second time, with an inset of 0.8 and a radius of 16. Both must
    // match the painter's defaults, or the lengths and probes below no longer fit.
    outline.addRoundedRect(QRectF(QPointF(0, 0), size).adjusted(0.8, 0.8, -0.8, -0.8), 16, 16);
    const QList<QPainterPath> contours = features::quiz::contoursOf(outline);
    ASSERT_EQ(contours.size(), 1);
    const qreal length = contours[0].length();
    // A dash starts every 10 along the outline, and a shorter rest at the end still gets a piece.
    // The straight parts add up to 385.6 and the corners to about 100.5, so a length near 486
    // gives 49 pieces.
    EXPECT_EQ(pieces.size(), qsizetype(std::ceil(length / 10)));
    EXPECT_NEAR(pieces[0].length(), 6, 0.05);
    EXPECT_EQ(pieces[0].pointAtPercent(0), contours[0].pointAtPercent(0));

    QImage image(200, 60, QImage::Format_ARGB32_Premultiplied);
    // On a transparent ground the alpha of a pixel comes from the stroke alone.
    image.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the pixels are read.
        QPainter p(&image);
        painter.paint(p, size);
    }
    // Probes on the long straight edges: the middle of dashes inked, of gaps clear.
    int inked = 0, clear = 0;
    for (int k = 0; k < int(length / 10); ++k) {
        // Dash k covers 10k to 10k + 6 and its gap runs on to 10k + 10, so the middles lie at 3
        // and 8: for k = 2 the probes are at 23 and 28.
        const qreal dash = k * 10 + 3, gap = k * 10 + 8;
        if (alphaAlong(image, contours[0], dash) > 100)
            ++inked;
        if (alphaAlong(image, contours[0], gap) < 40)
            ++clear;
    }
    // There are 48 full periods, so at least 43 dashes must be inked and 38 gaps clear. The margin
    // leaves room for probes that rounding moves off the stroke or onto the edge of a dash.
    EXPECT_GE(inked, int(length / 10) * 9 / 10);
    EXPECT_GE(clear, int(length / 10) * 8 / 10);
}

TEST(DashedBorder, aTinyBoxGetsOnePiecePerContourAndOnlyColourRepaints) {
    features::quiz::DashedBorderPainter painter{Qt::green};
    // With the inset the box is 1.2 wide. A radius of 0.5 leaves 0.2 of each side, and 0.8 plus
    // 3.14 for the corners is less than one dash of 6.
    painter.radius = 0.5;
    EXPECT_EQ(painter.pieces(QSizeF(2.8, 2.8)).size(), 1); // the outline is 4 long
    features::quiz::DashedBorderPainter same = painter;
    // A changed dash length alone asks for no repaint. Code that changes it on a painter already
    // shown cannot count on shouldRepaint.
    same.dash = 9;
    EXPECT_FALSE(same.shouldRepaint(painter));
    same.color = Qt::red;
    EXPECT_TRUE(same.shouldRepaint(painter));
}

} // namespace
} // namespace orva::test::quiz
