/*
 * Supplies the fixed pupil, school years and subjects that catalogue entries share, and gathers
 * all entries into one list. Each feature's add function appends to the same list, which is built
 * on the first request and then kept unchanged for the rest of the run. Two small helpers serve
 * whoever shows an entry: one puts a screen edge to edge in a window, the other lets its posted
 * events run.
 */
#include "app/catalogue/screen_catalogue.h"

#include <QCoreApplication>
#include <QVBoxLayout>
#include <QWidget>

namespace orva::app {

namespace {

// Stream ids are derived from the year's id so that they stay distinct across years: year 2 gets
// 21, 22 and 23, year 3 starts at 31. This holds for up to ten streams a year; an eleventh in year
// 2 would also be 31.
models::SchoolYear year(qint64 id, const QString& slug, const QString& name,
                        const QString& subtitle, const QStringList& streams) {
    models::SchoolYear y;
    y.id = id;
    y.slug = slug;
    y.name = name;
    y.subtitle = subtitle;
    for (qsizetype i = 0; i < streams.size(); ++i)
        y.streams << models::StreamOption{id * 10 + i + 1, streams[i]};
    return y;
}

// The short name repeats the full one. A coefficient of nullopt means the subject has none, which
// differs from zero.
models::Subject subject(qint64 id, const QString& name, const QString& icon,
                        std::optional<qint64> coefficient, const QString& palette = {}) {
    models::Subject s;
    s.id = id;
    s.name = name;
    s.shortName = name;
    s.icon = icon;
    s.coefficient = coefficient;
    s.palette = palette;
    return s;
}

} // namespace

// Handling one event can post another, so a single pass may leave work behind. Six is a fixed
// bound, not a wait until the queue is empty.
void settleEvents() {
    for (int i = 0; i < 6; ++i)
        QCoreApplication::processEvents();
}

// The window must not have a layout yet, as Qt keeps only the first one. Adding the screen makes
// the window its parent and so its owner.
void fillWindow(QWidget& window, QWidget* screen) {
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(screen);
}

models::AppUser cataloguePupil(std::optional<qint64> year, std::optional<qint64> stream) {
    models::AppUser user;
    user.id = 1;
    user.name = QStringLiteral("Sara Amrani");
    user.email = QStringLiteral("sara.amrani@example.com");
    user.schoolYearId = year;
    user.streamId = stream;
    return user;
}

// Content names stay Arabic in every interface language, as the service sends them.
QList<models::SchoolYear> catalogueYears() {
    return {year(1, QStringLiteral("1as"), QStringLiteral("السنة الأولى ثانوي"),
                 QStringLiteral("جذع مشترك"), {}),
            year(2, QStringLiteral("2as"), QStringLiteral("السنة الثانية ثانوي"),
                 QStringLiteral("علوم تجريبية ورياضيات"),
                 {QStringLiteral("علوم تجريبية"), QStringLiteral("رياضيات"),
                  QStringLiteral("تقني رياضي")}),
            year(3, QStringLiteral("bac"), QStringLiteral("السنة الثالثة ثانوي"),
                 QStringLiteral("سنة البكالوريا"), {QStringLiteral("علوم تجريبية")})};
}

QList<models::Subject> catalogueSubjects() {
    return {subject(1, QStringLiteral("العلوم الفيزيائية"), QStringLiteral("atom"), 5,
                    QStringLiteral("physics")),
            subject(2, QStringLiteral("الرياضيات"), QStringLiteral("sigma"), 5),
            subject(3, QStringLiteral("اللغة العربية"), QStringLiteral("letter_ar"), std::nullopt),
            subject(4, QStringLiteral("اللغة الفرنسية"), QStringLiteral("letter_fr"), 2)};
}

const QList<CatalogueScreen>& screenCatalogue() {
    // Entries keep the order of these calls. An add function must not call screenCatalogue()
    // itself, because the static is still being initialised.
    static const QList<CatalogueScreen> screens = [] {
        QList<CatalogueScreen> out;
        addAuthScreens(out);
        addAccountScreens(out);
        addSettingsScreens(out);
        addShellScreens(out);
        addGateScreens(out);
        addQuizScreens(out);
        addQuizPlayerScreens(out);
        addQuizListScreens(out);
        addQuizPlayScreens(out);
        addCurriculumScreens(out);
        addDocumentsScreens(out);
        addUnitScreens(out);
        addUnitOfflineScreens(out);
        addHomeScreens(out);
        addPlannerScreens(out);
        addReviewsScreens(out);
        addLabScreens(out);
        addLessonScreens(out);
        addLibraryScreens(out);
        addExerciseScreens(out);
        addExamScreens(out);
        return out;
    }();
    return screens;
}

} // namespace orva::app
