/*
 * Merges the string chunks into one table and answers lookups by language and key. AppStrings
 * forwards to a single shared table, while StringTable can also be built from other chunks. Text
 * missing in the requested language is taken from Arabic, and failing that the key itself is
 * shown; placeholders are filled last.
 */
#include "l10n/app_strings.h"

#include "l10n/strings/string_chunks.h"

#include <QHash>
#include <QLocale>

#include <algorithm>

namespace orva::l10n {

namespace {

// In merge order; a key belongs to exactly one chunk.
constexpr StringChunk kChunks[] = {
    {"common", strings::commonStrings},
    {"errors", strings::errorsStrings},
    {"shell", strings::shellStrings},
    {"widgets", strings::widgetsStrings},
    {"session", strings::sessionStrings},
    {"startup", strings::startupStrings},
    {"auth", strings::authStrings},
    {"onboarding", strings::onboardingStrings},
    {"home", strings::homeStrings},
    {"search", strings::searchStrings},
    {"notifications", strings::notificationsStrings},
    {"curriculum", strings::curriculumStrings},
    {"unit", strings::unitStrings},
    {"lesson", strings::lessonStrings},
    {"summary", strings::summaryStrings},
    {"documents", strings::documentsStrings},
    {"exercises", strings::exercisesStrings},
    {"exams", strings::examsStrings},
    {"quiz", strings::quizStrings},
    {"reviews", strings::reviewsStrings},
    {"library", strings::libraryStrings},
    {"more", strings::moreStrings},
    {"profile", strings::profileStrings},
    {"settings", strings::settingsStrings},
    {"about", strings::aboutStrings},
    {"lab_common", strings::labCommonStrings},
    {"lab_chemistry", strings::labChemistryStrings},
    {"lab_mechanics", strings::labMechanicsStrings},
    {"lab_electricity", strings::labElectricityStrings},
    {"planner", strings::plannerStrings},
    {"subjects", strings::subjectsStrings},
};

// Merged on first use; initialisation of a local static runs once even when several threads arrive
// together.
const StringTable& merged() {
    static const StringTable table(kChunks);
    return table;
}

} // namespace

QString fillPlaceholders(QString text, const TrArgs& params) {
    if (params.isEmpty())
        return text;
    // One pass over the template: an inserted value is never scanned, so served text holding
    // "{value}" stays as it is.
    QString out;
    out.reserve(text.size());
    qsizetype from = 0;
    while (from < text.size()) {
        const qsizetype open = text.indexOf(QLatin1Char('{'), from);
        // A template with no further brace pair leaves the loop, and its rest is copied below.
        if (open < 0)
            break;
        const qsizetype close = text.indexOf(QLatin1Char('}'), open + 1);
        if (close < 0)
            break;
        const QStringView name = QStringView(text).sliced(open + 1, close - open - 1);
        // With duplicate names the first parameter wins.
        const auto hit = std::find_if(params.begin(), params.end(),
                                      [&](const TrArg& p) { return p.name == name; });
        out += QStringView(text).sliced(from, open - from);
        if (hit == params.end()) {
            // Not a placeholder of ours: keep the brace and look again just after it.
            out += QLatin1Char('{');
            // Resuming just after the brace lets a real placeholder inside be found: in "{a {n}}"
            // the first name read is "a {n", which is unknown, and the next try finds "n". With n
            // as 5 the result is "{a 5}".
            from = open + 1;
            continue;
        }
        out += hit->value;
        from = close + 1;
    }
    // Copies what follows the last placeholder, including an opening brace that is never closed.
    out += QStringView(text).sliced(from);
    return out;
}

// Rows are counted first so that the table is sized once; repeated keys share an entry, so the
// count is an upper bound. The texts are kept as pointers, so the chunks' strings must outlive the
// table.
StringTable::StringTable(std::span<const StringChunk> chunks) {
    std::size_t rows = 0;
    for (const StringChunk& chunk : chunks)
        rows += chunk.rows().size();
    m_rows.reserve(rows);
    for (const StringChunk& chunk : chunks) {
        for (const StringEntry& row : chunk.rows()) {
            // Per language: a later row's missing text keeps the earlier one's.
            Texts& texts = m_rows[row.key];
            // Only a null text is skipped; an empty string is not null and replaces the earlier
            // text.
            if (row.ar)
                texts.ar = row.ar;
            if (row.fr)
                texts.fr = row.fr;
            if (row.en)
                texts.en = row.en;
        }
    }
}

std::optional<QString> StringTable::lookup(QStringView language, QStringView key) const {
    // A pointer to member picks the language's column once, so the search below is the same for
    // all three. Codes match exactly: "fr_FR" finds nothing.
    const char* Texts::*column = nullptr;
    if (language == u"ar")
        column = &Texts::ar;
    else if (language == u"fr")
        column = &Texts::fr;
    else if (language == u"en")
        column = &Texts::en;
    else
        return std::nullopt;
    // Held in a local because the view passed to find points into its bytes.
    const QByteArray utf8 = key.toUtf8();
    const auto it = m_rows.find(std::string_view(utf8.constData(), std::size_t(utf8.size())));
    // A known key without text in this language also gives none, which lets resolve try Arabic.
    if (it == m_rows.end() || !(it->second.*column))
        return std::nullopt;
    return QString::fromUtf8(it->second.*column);
}

QString StringTable::resolve(QStringView language, QStringView key, const TrArgs& params) const {
    std::optional<QString> text = lookup(language, key);
    if (!text)
        text = lookup(u"ar", key);
    // Placeholders are filled even when the key stands in for a missing text.
    return fillPlaceholders(text ? *std::move(text) : key.toString(), params);
}

// Tells which language resolve's text is in, for instance to choose a text direction. It differs
// from the request only when Arabic filled the gap; a key found in neither reports the requested
// language.
QString StringTable::languageOf(QStringView language, QStringView key) const {
    if (lookup(language, key) || !lookup(u"ar", key))
        return language.toString();
    return QStringLiteral("ar");
}

std::optional<QString> AppStrings::lookup(QStringView language, QStringView key) {
    return merged().lookup(language, key);
}

QString AppStrings::resolve(QStringView language, QStringView key, const TrArgs& params) {
    return merged().resolve(language, key, params);
}

QString AppStrings::languageOf(QStringView language, QStringView key) {
    return merged().languageOf(language, key);
}

// The span views a static array, so it stays valid for the whole program.
std::span<const StringChunk> AppStrings::chunks() {
    return kChunks;
}

// Cuts the territory off the locale name: "fr_FR" gives "fr". A name without an underscore, such
// as "C", is returned whole.
QString languageCodeOf(const QLocale& locale) {
    const QString name = locale.name();
    const qsizetype cut = name.indexOf(u'_');
    return cut < 0 ? name : name.left(cut);
}

} // namespace orva::l10n
