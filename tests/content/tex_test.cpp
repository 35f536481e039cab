// Every formula of the shipped content sets with the application's TeX engine: the math spans
// of every text ($…$ inline, $$…$$ display) and the TeX of every formula block.

#include "content_fixture.h"

#include "core/json/json_coercion.h"
#include "ui/math/math_font.h"
#include "ui/math/math_layout_cache.h"

#include <QRegularExpression>

#include <algorithm>

#include <gtest/gtest.h>

namespace orva::content::test {
namespace {

using namespace orva::math;

// The markup of content texts: "\$" is a literal dollar, "$$…$$" display math, "$…$" inline.
const QRegularExpression& mathSpans() {
    static const QRegularExpression pattern(
        QStringLiteral("\\$\\$([\\s\\S]+?)\\$\\$|\\$([^$\\n]+?)\\$"));
    return pattern;
}

struct Formula {
    QString where;
    QString tex;
    MathStyle style;
    bool block = false; // a formula block, not a span of a text
};

QList<Formula> allFormulas(QStringList& strayDollars) {
    QList<Formula> formulas;
    forEachText(everything(), QStringLiteral("content"), [&](const QString& where, QString text) {
        text.replace(QStringLiteral("\\$"), QChar(0));
        auto it = mathSpans().globalMatch(text);
        while (it.hasNext()) {
            const auto match = it.next();
            const bool display = match.capturedLength(1) > 0;
            QString tex = (display ? match.captured(1) : match.captured(2)).trimmed();
            tex.replace(QChar(0), u'$');
            formulas.append({where, tex, display ? MathStyle::display : MathStyle::text});
        }
        // A dollar left outside every span would show literally.
        if (QString(text).remove(mathSpans()).contains(u'$'))
            strayDollars.append(where + QStringLiteral(": ") + text);
    });
    forEachObject(everything(), QStringLiteral("content"),
                  [&](const QString& where, const Json& o) {
                      const std::string type = o.value("type", "");
                      if (type != "formula" && type != "chem" && type != "equation")
                          return;
                      if (const auto source = core::pick(o))
                          formulas.append({where, qs(*source), MathStyle::display, true});
                  });
    return formulas;
}

TEST(ContentTex, EveryFormulaSets) {
    const auto font = MathFont::systemDefault();
    ASSERT_NE(font, nullptr) << "no OpenType math font is installed (run scripts/setup.sh)";
    QStringList strayDollars;
    const QList<Formula> formulas = allFormulas(strayDollars);
    // Texts use both spans, and there are formula blocks.
    for (const auto& [style, block] :
         {std::pair{MathStyle::text, false}, std::pair{MathStyle::display, false},
          std::pair{MathStyle::display, true}})
        EXPECT_TRUE(std::any_of(formulas.begin(), formulas.end(), [&](const Formula& f) {
            return f.style == style && f.block == block;
        }));
    EXPECT_TRUE(strayDollars.isEmpty()) << qPrintable(strayDollars.join(u'\n'));
    for (const Formula& formula : formulas) {
        MathLayoutOptions options;
        options.style = formula.style;
        options.fontSize = 20;
        const MathResult result = layoutMath(formula.tex, options, *font);
        if (const auto* error = std::get_if<MathError>(&result))
            ADD_FAILURE() << qPrintable(formula.where) << "\n  " << qPrintable(formula.tex)
                          << "\n  " << qPrintable(error->message) << " at " << error->position;
        else
            EXPECT_FALSE(std::get<MathBox>(result).isEmpty()) << qPrintable(formula.tex);
    }
}

} // namespace
} // namespace orva::content::test
