/*
 * Loads the demo content from the asset bundle and turns it into an indexed, read-only seed.
 * DemoSeed::read() decodes the manifest and the files it lists, hashes their bytes into a
 * fingerprint and hands everything to a DemoSeedBuilder. Its build() passes each file to the
 * reader for its kind in manifest order, links the quizzes, leaves out hidden content and copies
 * the rest into the seed. The readers share the builder's counters and key maps, so what one file
 * can refer to depends on what was read before it. The indexes store list positions and are built
 * last, once the lists are final.
 */
#include "data/demo/demo_seed.h"

#include "core/json/json_coercion.h"
#include "core/json/json_parse.h"
#include "core/storage/asset_bundle.h"
#include "data/demo/demo_seed_builder.h"
#include "models/model_json.h"

#include <QDebug>
#include <QDir>

namespace orva::data {

namespace {

const QString kManifestKey = QStringLiteral("assets/demo/manifest.json");
// The trailing slash matters to the prefix test in demoKey(): without it a sibling folder such as
// "assets/demo2" would pass.
const QString kDemoFolder = QStringLiteral("assets/demo/");
const QString kDemoRoot = QStringLiteral("assets/demo");

// Derives the date from the fingerprint, so equal content gives an equal date. The remainder keeps
// it less than 365 days after the base: "00015180" is 86400 seconds, one day later. Text that is
// not hexadecimal gives the base date itself.
QDateTime contentDateOf(const QString& fingerprint) {
    bool ok = false;
    const quint64 f = fingerprint.toULongLong(&ok, 16);
    const QDateTime base(QDate(2026, 9, 1), QTime(0, 0), Qt::UTC);
    return base.addSecs(ok ? qint64(f % 31536000u) : 0);
}

QString pathOf(const Json& entry) {
    return core::read::text(entry, "path");
}

// The key of a manifest path, or none when the path would leave the demo folder.
std::optional<QString> demoKey(const QString& path) {
    if (path.isEmpty())
        return std::nullopt;
    // Cleaning must come before the prefix test, because it resolves "..": "units/../a.json"
    // becomes "assets/demo/a.json" and passes, while "../a.json" becomes "assets/a.json" and is
    // refused.
    const QString key = QDir::cleanPath(kDemoFolder + path);
    if (!key.startsWith(kDemoFolder))
        return std::nullopt;
    return key;
}

// Returns a pointer into the list itself, so it holds only while the list is left unchanged.
template <class T>
const T* at(const QList<T>& list, const QHash<qint64, qsizetype>& index, qint64 id) {
    const auto it = index.constFind(id);
    return it == index.cend() ? nullptr : &list.at(*it);
}

// When two items share an id, the later one replaces the earlier in the index; both stay in the
// list.
template <class T> void indexById(const QList<T>& list, QHash<qint64, qsizetype>& index) {
    index.reserve(list.size());
    for (qsizetype i = 0; i < list.size(); ++i)
        index.insert(list.at(i).id, i);
}

} // namespace

// ---- hashing and decoding ----

void Fnv1a::add(const QByteArray& bytes) {
    // Continues from the stored hash, so adding two arrays in turn equals adding them joined. The
    // product wraps modulo 2^32, as the 32-bit hash requires.
    quint32 h = m_hash;
    for (const char c : bytes) {
        // The cast keeps bytes above 127 from being sign-extended where char is signed, which
        // would change the upper bits of the hash.
        h ^= static_cast<quint8>(c);
        h *= 16777619u;
    }
    m_hash = h;
}

QString Fnv1a::hex() const {
    // Padded with zeros to eight digits, so 0x1a2b gives "00001a2b".
    return QStringLiteral("%1").arg(m_hash, 8, 16, QLatin1Char('0'));
}

std::optional<Json> decodeDemoJson(const QByteArray& bytes) {
    QString text = QString::fromUtf8(bytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    Json parsed = core::parseJson(core::toStdString(text));
    if (parsed.is_discarded() || parsed.is_null())
        return std::nullopt;
    return parsed;
}

// ---- loading ----

DemoSeed::DemoSeed()
    : m_fingerprint(QStringLiteral("00000000")) {
    // Uses the same rule as build(); the zero fingerprint gives the base date, so even an empty
    // seed has a valid date.
    m_contentDate = contentDateOf(m_fingerprint);
}

DemoSeed::LoadResult DemoSeed::read(const core::AssetBundle& bundle, Now clock) {
    const auto manifestBytes = bundle.tryLoadWithin(kDemoRoot, kManifestKey);
    // Adds no warning; the caller sees a missing manifest only by complete, which keeps its
    // default of false.
    if (!manifestBytes)
        return {DemoSeed::empty(), {}};

    // Covers the manifest and then each decoded file in manifest order, so reordering the entries
    // changes the fingerprint as much as editing a file does.
    Fnv1a hash;
    hash.add(*manifestBytes);
    const std::optional<Json> manifest = decodeDemoJson(*manifestBytes);
    // An undecodable manifest gives no entries but does not stop here: the seed is built without
    // content, yet with the fingerprint of the manifest's bytes.
    const QList<Json> entries =
        manifest ? core::asMapList(core::field(*manifest, "files")) : QList<Json>();
    bool complete = manifest && manifest->is_object() && core::field(*manifest, "files").is_array();

    QStringList warnings;
    QHash<QString, Json> files;
    for (const Json& entry : entries) {
        const QString path = pathOf(entry);
        const auto key = demoKey(path);
        // A path refused by demoKey() is handled like a file that is not there: a warning, and the
        // loop goes on.
        const auto bytes = key ? bundle.tryLoadWithin(kDemoRoot, *key) : std::nullopt;
        if (!bytes) {
            warnings.append(QStringLiteral("missing file: ") + path);
            complete = false;
            continue;
        }
        auto content = decodeDemoJson(*bytes);
        if (!content) {
            warnings.append(QStringLiteral("invalid JSON: ") + path);
            complete = false;
            continue;
        }
        // Added only after decoding worked, so a broken file has no part in the fingerprint.
        hash.add(*bytes);
        files.insert(path, *std::move(content));
    }

    DemoSeedBuilder builder(entries, std::move(files), std::move(clock), hash.hex(),
                            std::move(warnings));
    DemoSeed seed = builder.build();
    // The warnings are taken after build(), which adds those of the readers to those gathered
    // above. Reader warnings do not change complete; it speaks only of files that could not be
    // read or decoded.
    return {std::move(seed), builder.warnings(), complete};
}

QCoro::Task<DemoSeed> DemoSeed::load(const core::AssetBundle& bundle, Now clock) {
    // Nothing is awaited before this call, and that is what lets the bundle go away once load()
    // has returned. An await placed ahead of it would break that promise.
    LoadResult result = read(bundle, std::move(clock));
    for (const QString& warning : std::as_const(result.warnings))
        qDebug().noquote() << "[demo]" << warning;
    co_return std::move(result.seed);
}

// ---- building ----

DemoSeedBuilder::DemoSeedBuilder(QList<Json> entries, QHash<QString, Json> files,
                                 DemoSeed::Now clock, QString fingerprint, QStringList warnings)
    : entries(std::move(entries))
    , files(std::move(files))
    , clock(std::move(clock))
    , fingerprint(std::move(fingerprint))
    , m_warnings(std::move(warnings)) {}

// A kind not seen before starts at 0, so its first id is 1. Ids follow the reading order and may
// shift when the manifest is reordered.
qint64 DemoSeedBuilder::next(const QString& kind) {
    qint64& last = counters[kind];
    return ++last;
}

// Hands the id back so that registering can be part of an expression; a repeated key keeps the
// latest id.
qint64 DemoSeedBuilder::key(const QString& kind, const QString& key, qint64 id) {
    keyRegistry[kind].insert(key, id);
    return id;
}

std::optional<qint64> DemoSeedBuilder::lookupKey(const QString& kind, const QString& key) const {
    const auto registry = keyRegistry.constFind(kind);
    if (registry == keyRegistry.cend())
        return std::nullopt;
    const auto it = registry->constFind(key);
    if (it == registry->cend())
        return std::nullopt;
    return *it;
}

std::optional<QString> DemoSeedBuilder::image(const std::optional<QString>& path) {
    if (path && path->startsWith(u"files/images/"))
        return QStringLiteral("demo://") + *path;
    return path;
}

void DemoSeedBuilder::apply(const QString& path, const std::optional<QString>& kind,
                            const Json& content) {
    // An entry without a kind fails each test below and ends in the warning branch.
    const QString k = kind.value_or(QString());
    if (kind && k == u"settings") {
        const Json& value = core::field(content, "settings");
        // A later settings file replaces the earlier one as a whole; the two are not merged.
        settings = value.is_object() ? models::jsonCopy(value) : Json::object();
    } else if (kind && k == u"physics_units") {
        physicsUnits = content;
    } else if (kind && k == u"lab_param_schema") {
        labParamSchema = content;
    } else if (kind && k == u"school_years") {
        readYears(content);
    } else if (kind && k == u"unit") {
        readUnitFile(path, content);
    } else if (kind && k == u"exams") {
        // Exams look up their year, unit and stream in what has been read so far, so the manifest
        // must list those files first.
        readExams(content);
    } else if (kind && k == u"lab_experiments") {
        readLabExperiments(content);
    } else if (kind && k == u"notifications") {
        readNotifications(content);
    } else if (kind && k == u"news") {
        readNews(content);
    } else {
        warn(QStringLiteral("unknown manifest kind in ") + path);
    }
}

// Call it once per builder: a second call would read the files again into the same lists and
// counters.
DemoSeed DemoSeedBuilder::build() {
    for (const Json& entry : std::as_const(entries)) {
        const QString path = pathOf(entry);
        const auto file = files.constFind(path);
        // Already warned about in read(), so it is passed over quietly.
        if (file == files.cend())
            continue;
        // The readers always get an object; a file whose top level is an array, say, is read as an
        // empty one.
        const Json content = file->is_object() ? *file : Json::object();
        apply(path, core::read::optText(entry, "kind"), content);
    }
    // After every file, so the experiments file may come before or after the unit files.
    linkLabQuizzes();

    DemoSeed seed;
    seed.m_settings = settings;
    for (qsizetype i = 0; i < years.size(); ++i) {
        // The flags run parallel to years by position; a missing flag reads as false and hides the
        // year.
        if (yearPublished.value(i))
            seed.m_years.append(years.at(i));
    }
    QSet<qint64> visibleYearIds;
    for (const SeedYear& y : std::as_const(seed.m_years))
        visibleYearIds.insert(y.id);

    // Exams are filtered before series because a series stays only if a visible exam names it. If
    // its two exams sit in a hidden unit and a hidden year, the series goes too.
    QSet<qint64> keptSeriesIds;
    for (const SeedExam& exam : std::as_const(exams)) {
        // An exam without a unit is judged by its year alone.
        const bool unitShown = !exam.unitId || !hiddenUnitIds.contains(*exam.unitId);
        if (visibleYearIds.contains(exam.schoolYearId) && unitShown) {
            seed.m_exams.append(exam);
            if (exam.examSeriesId)
                keptSeriesIds.insert(*exam.examSeriesId);
        }
    }
    for (const SeedExamSeries& s : std::as_const(examSeries)) {
        if (visibleYearIds.contains(s.schoolYearId) && keptSeriesIds.contains(s.id))
            seed.m_examSeries.append(s);
    }
    for (const SeedUnit& u : std::as_const(units)) {
        if (!hiddenUnitIds.contains(u.id))
            seed.m_units.append(u);
    }
    for (const SeedLesson& l : std::as_const(lessons)) {
        if (!hiddenLessonIds.contains(l.id))
            seed.m_lessons.append(l);
    }
    // From here on the lists are copied unfiltered, so what they hold is settled while the files
    // are read.
    seed.m_subjects = subjects;
    seed.m_summaries = summaries;
    seed.m_exercises = exercises;
    seed.m_quizzes = quizzes;
    seed.m_flashcards = flashcards;
    seed.m_experiments = experiments;
    seed.m_notifications = notifications;
    seed.m_news = news;
    seed.m_physicsUnits = physicsUnits;
    seed.m_labParamSchema = labParamSchema;
    seed.m_answerKeys = answerKeys;
    seed.m_explanations = explanations;
    seed.m_solutions = solutions;
    seed.m_fingerprint = fingerprint;
    seed.m_contentDate = contentDateOf(fingerprint);
    seed.buildIndexes();
    return seed;
}

// ---- lookups ----

void DemoSeed::buildIndexes() {
    indexById(m_years, m_yearIndex);
    // Streams are nested in years, so the index needs two positions: the third stream of the
    // second year is stored as {1, 2}. Questions within quizzes work the same way.
    for (qsizetype y = 0; y < m_years.size(); ++y) {
        const auto& streams = m_years.at(y).streams;
        for (qsizetype s = 0; s < streams.size(); ++s)
            m_streamIndex.insert(streams.at(s).id, {y, s});
    }
    indexById(m_units, m_unitIndex);
    indexById(m_lessons, m_lessonIndex);
    indexById(m_summaries, m_summaryIndex);
    indexById(m_exercises, m_exerciseIndex);
    indexById(m_quizzes, m_quizIndex);
    for (qsizetype q = 0; q < m_quizzes.size(); ++q) {
        const auto& questions = m_quizzes.at(q).questions;
        for (qsizetype i = 0; i < questions.size(); ++i)
            m_questionIndex.insert(questions.at(i).id, {q, i});
    }
    indexById(m_flashcards, m_flashcardIndex);
    indexById(m_experiments, m_experimentIndex);
    for (qsizetype i = 0; i < m_experiments.size(); ++i)
        m_experimentSlugIndex.insert(m_experiments.at(i).slug, i);
    indexById(m_examSeries, m_seriesIndex);
    indexById(m_exams, m_examIndex);
}

// Only published years are in the list, so the id of a hidden year gives null; hidden units,
// lessons and exams behave alike.
const SeedYear* DemoSeed::year(qint64 id) const {
    return at(m_years, m_yearIndex, id);
}
const SeedUnit* DemoSeed::unit(qint64 id) const {
    return at(m_units, m_unitIndex, id);
}
const SeedLesson* DemoSeed::lesson(qint64 id) const {
    return at(m_lessons, m_lessonIndex, id);
}
const SeedSummary* DemoSeed::summary(qint64 id) const {
    return at(m_summaries, m_summaryIndex, id);
}
const SeedExercise* DemoSeed::exercise(qint64 id) const {
    return at(m_exercises, m_exerciseIndex, id);
}
const SeedQuiz* DemoSeed::quiz(qint64 id) const {
    return at(m_quizzes, m_quizIndex, id);
}
const SeedFlashcard* DemoSeed::flashcard(qint64 id) const {
    return at(m_flashcards, m_flashcardIndex, id);
}
const SeedExperiment* DemoSeed::experimentById(qint64 id) const {
    return at(m_experiments, m_experimentIndex, id);
}
const SeedExamSeries* DemoSeed::series(qint64 id) const {
    return at(m_examSeries, m_seriesIndex, id);
}
const SeedExam* DemoSeed::exam(qint64 id) const {
    return at(m_exams, m_examIndex, id);
}

const SeedStream* DemoSeed::stream(qint64 id) const {
    const auto it = m_streamIndex.constFind(id);
    return it == m_streamIndex.cend() ? nullptr : &m_years.at(it->first).streams.at(it->second);
}

const SeedQuestion* DemoSeed::question(qint64 id) const {
    const auto it = m_questionIndex.constFind(id);
    return it == m_questionIndex.cend() ? nullptr
                                        : &m_quizzes.at(it->first).questions.at(it->second);
}

const SeedExperiment* DemoSeed::experimentBySlug(const QString& slug) const {
    const auto it = m_experimentSlugIndex.constFind(slug);
    return it == m_experimentSlugIndex.cend() ? nullptr : &m_experiments.at(*it);
}

const Json* DemoSeed::answerKeyOf(qint64 questionId) const {
    const auto it = m_answerKeys.constFind(questionId);
    return it == m_answerKeys.cend() ? nullptr : &*it;
}

// An unknown question and a question without an explanation both give none; the caller cannot tell
// them apart.
std::optional<QString> DemoSeed::explanationOf(qint64 questionId) const {
    return m_explanations.value(questionId);
}

const Json* DemoSeed::solutionOf(qint64 exerciseId) const {
    const auto it = m_solutions.constFind(exerciseId);
    return it == m_solutions.cend() ? nullptr : &*it;
}

} // namespace orva::data
