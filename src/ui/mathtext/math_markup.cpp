/*
 * Splits marked-up text into paragraphs and display formulas, and reads the same markup out as
 * plain or spoken text. Scanning starts by swapping escaped dollars for a placeholder, so the
 * formula pattern meets only dollars that delimit; the literal dollars come back in the values
 * handed out. The two readings share one routine and differ only in the function that turns a
 * formula into words.
 */
#include "ui/mathtext/math_markup.h"

#include "l10n/tr.h"
#include "ui/math/math_reading.h"

#include <QRegularExpression>

#include <atomic>
#include <utility>

namespace orva::ui::markup {

namespace {

std::atomic<int> markupWalks{0};

QString mathSpanSource(const QRegularExpressionMatch& m) {
    // Group 1 belongs to the double-dollar form and group 2 to the single one. A group that took
    // no part in the match starts at -1, which tells them apart.
    const QString source = m.capturedStart(1) >= 0 ? m.captured(1) : m.captured(2);
    return restoreDollars(source).trimmed();
}

// Text between formulas: gap markers split it into text and gap runs.
void appendMarkupPlainRuns(QList<MathRun>& line, const QString& protectedText) {
    qsizetype from = 0;
    auto it = gapPattern().globalMatch(protectedText);
    while (it.hasNext()) {
        const auto m = it.next();
        // Skips empty stretches: "a[[g1]][[g2]]" gives the text "a" and two gaps, with no blank
        // run between them.
        if (m.capturedStart() > from)
            line.append({MathRun::Kind::text,
                         restoreDollars(protectedText.mid(from, m.capturedStart() - from))});
        line.append({MathRun::Kind::gap, m.captured(1)});
        from = m.capturedEnd();
    }
    if (from < protectedText.size())
        line.append({MathRun::Kind::text, restoreDollars(protectedText.mid(from))});
}

} // namespace

const QRegularExpression& mathPattern() {
    // Double dollars may enclose line breaks; single ones may hold neither a line break nor
    // another dollar. The lazy repeats stop at the nearest closing mark, so "$a$ or $b$" is two
    // formulas.
    static const QRegularExpression re(QStringLiteral(R"(\$\$([\s\S]+?)\$\$|\$([^$\n]+?)\$)"));
    return re;
}

const QRegularExpression& gapPattern() {
    // Accepts g1 to g10 without leading zeros; [[g0]], [[g01]] and [[g11]] remain ordinary text.
    static const QRegularExpression re(QStringLiteral(R"(\[\[(g(?:10|[1-9]))\]\])"));
    return re;
}

QString protectDollars(QString text) {
    // Two characters become one, so match offsets are valid only in the returned string, not in
    // the original text.
    return text.replace(QStringLiteral("\\$"), QString(QChar(kDollarPlaceholder)));
}

QString restoreDollars(QString text) {
    return text.replace(QChar(kDollarPlaceholder), u'$');
}

// Inline formulas join the current line, while a display formula closes it and stands alone. "a
// $x$ b $$y$$ c" gives a paragraph of "a ", x and " b ", then the display formula y, then a
// paragraph of " c".
QList<MathPiece> splitPieces(const QString& text) {
    ++markupWalks;
    const QString source = protectDollars(text);
    QList<MathPiece> pieces;
    QList<MathRun> line;
    const auto flush = [&] {
        // The exchange empties the line for the next paragraph, and the check above keeps
        // neighbouring display formulas from getting a blank paragraph between them.
        if (!line.isEmpty())
            pieces.append({false, {}, std::exchange(line, {})});
    };
    qsizetype from = 0;
    auto it = mathPattern().globalMatch(source);
    while (it.hasNext()) {
        const auto m = it.next();
        if (m.capturedStart() > from)
            appendMarkupPlainRuns(line, source.mid(from, m.capturedStart() - from));
        if (m.capturedStart(1) >= 0) {
            flush();
            pieces.append({true, mathSpanSource(m), {}});
        } else {
            line.append({MathRun::Kind::math, mathSpanSource(m)});
        }
        from = m.capturedEnd();
    }
    if (from < source.size())
        appendMarkupPlainRuns(line, source.mid(from));
    flush();
    return pieces;
}

bool hasMath(const QString& text) {
    return mathPattern().match(protectDollars(text)).hasMatch();
}

namespace {

// Works in two passes: formulas are replaced first, then gap markers in the joined result, so a
// marker left in a formula's reading is replaced as well. The formula reader receives TeX that
// still holds the placeholder.
template <typename ReadFormula>
QString readMarkup(const QString& text, const QString& gapWord, ReadFormula readFormula) {
    const QString source = protectDollars(text);
    QString withFormulas;
    qsizetype from = 0;
    auto it = mathPattern().globalMatch(source);
    while (it.hasNext()) {
        const auto m = it.next();
        withFormulas += QStringView(source).mid(from, m.capturedStart() - from);
        withFormulas +=
            readFormula((m.capturedStart(1) >= 0 ? m.captured(1) : m.captured(2)).trimmed());
        from = m.capturedEnd();
    }
    withFormulas += QStringView(source).mid(from);
    // The gap word goes in literally, never as a replacement pattern.
    QString out;
    from = 0;
    auto gaps = gapPattern().globalMatch(withFormulas);
    while (gaps.hasNext()) {
        const auto m = gaps.next();
        out += QStringView(withFormulas).mid(from, m.capturedStart() - from);
        out += gapWord;
        from = m.capturedEnd();
    }
    out += QStringView(withFormulas).mid(from);
    return restoreDollars(out);
}

} // namespace

QString plainText(const QString& text, const QString& gapWord) {
    return readMarkup(text, gapWord, [](const QString& tex) { return tex; });
}

QString spokenText(const QString& text, const QString& gapWord) {
    // A dollar inside a formula is the placeholder until the reader has it.
    return readMarkup(text, gapWord,
                      [](const QString& tex) { return spokenFormula(restoreDollars(tex)); });
}

math::ScriptWords spokenScriptWords() {
    return {l10n::Tr::tr(u"widgets.formula.subscript"), l10n::Tr::tr(u"widgets.formula.power")};
}

QString spokenFormula(const QString& tex) {
    return math::readFormula(tex, spokenScriptWords());
}

int walkCount() {
    return markupWalks.load();
}

} // namespace orva::ui::markup
