// The subject switcher: it reloads on every opening, lists the visible subjects with their
// emblem and coefficient, marks and keeps the active one, and takes its texts from the
// configuration when it has them.

#include "../shell/study_graph.h"

#include "core/run_task.h"
#include "core/theme/app_motion.h"
#include "features/subjects/subject_glyph.h"
#include "features/subjects/subject_switcher.h"
#include "l10n/tr.h"
#include "providers/subject_providers.h"
#include "ui/kit/kit_text.h"
#include "ui/widgets/modal_route.h"

#include <QTest>

#include <gtest/gtest.h>

namespace orva::features::subjects {
namespace {

using l10n::Tr;
using test::study::StudyGraph;

// The id also makes the name, so subject 3 is "Subject 3". The slug is read as Latin-1 and so has
// to stay plain. Without an icon or coefficient the field stays unset, which is the case several
// tests look for.
models::Subject subjectOf(qint64 id, const char* slug, std::optional<QString> icon,
                          std::optional<qint64> coefficient = std::nullopt, bool hidden = false) {
    models::Subject s;
    s.id = id;
    s.slug = QString::fromLatin1(slug);
    s.name = QStringLiteral("Subject %1").arg(id);
    s.icon = std::move(icon);
    s.coefficient = coefficient;
    s.isHidden = hidden;
    return s;
}

// The sheet lands at once, so that clicks reach its rows.
struct ReducedMotion {
    ReducedMotion() { core::AppMotion::setUserReduced(true); }
    ~ReducedMotion() { core::AppMotion::setUserReduced(false); }
};

// Members are built from the top down and destroyed in reverse. Motion is therefore reduced before
// the graph exists, and the window takes its sheets with it while the graph's context is still
// alive.
struct SwitcherHarness {
    ReducedMotion still;
    StudyGraph graph;
    QWidget window;

    // Pass nullopt to start with no stored active subject. `config` stands in for the whole app
    // configuration, so a default one leaves the switcher with its translated texts.
    explicit SwitcherHarness(std::optional<qint64> storedActive = 1,
                             models::AppConfigData config = {})
        : graph(test::study::studyPupil(1), config) {
        // One subject for each kind of row: an icon with a coefficient, a letter emblem, an icon
        // name the emblem table lacks, no icon at all, and a hidden subject. The hidden one has an
        // icon and a coefficient too, so only its flag can keep it off the list.
        graph.api->answer("mySubjects", QList<models::Subject>{
                                            subjectOf(1, "physics", QStringLiteral("atom"), 4),
                                            subjectOf(2, "arabic", QStringLiteral("letter_ar")),
                                            subjectOf(3, "mystery", QStringLiteral("mystery")),
                                            subjectOf(4, "plain", std::nullopt),
                                            subjectOf(5, "hidden", QStringLiteral("leaf"), 2, true),
                                        });
        // Written before the first opening, so that the sheet finds the choice already stored.
        if (storedActive)
            test::runTask(graph.base.store->setInt(providers::activeSubjectKey, *storedActive));
        window.resize(420, 800);
        window.show();
    }
    // settle() only calls processEvents(), which leaves deferred deletions pending, so they are
    // delivered explicitly here. Otherwise option(), which searches the whole window, could return
    // a row of the previous sheet. The settling afterwards lets the subjects arrive before a test
    // looks at the rows.
    ui::ModalRoute* open() {
        // A closed sheet goes first, so that only the new one is found.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ui::ModalRoute* route = openSubjectSwitcher(&window, *graph.context);
        graph.settle();
        return route;
    }
    // The open sheet (a closed one may linger until its deferred deletion).
    SubjectSwitcherSheet* sheet() const {
        // The last route counts as the open one. The result is null when the window has no route,
        // so callers that dereference it must have opened the sheet first.
        const auto routes = ui::ModalRoute::routesOf(&window);
        return routes.isEmpty() ? nullptr : routes.last()->findChild<SubjectSwitcherSheet*>();
    }
    // Ids in the order of the sheet's rows, taken from their object names: the part of
    // "switch-subject-3" after the second dash is 3. Needs an open sheet.
    QList<qint64> listedIds() const {
        QList<qint64> ids;
        for (auto* option : sheet()->options())
            ids << option->objectName().section(QLatin1Char('-'), 2).toLongLong();
        return ids;
    }
    // Null when no such row exists, which is how a test sees that a subject is not listed.
    detail::SubjectOption* option(qint64 id) const {
        return window.findChild<detail::SubjectOption*>(
            QStringLiteral("switch-subject-%1").arg(id));
    }
};

TEST(SubjectSwitcher, EveryOpeningReloadsTheSubjects) {
    SwitcherHarness h;
    ui::ModalRoute* first = h.open();
    const int afterFirst = h.graph.calls(QStringLiteral("mySubjects"));
    // The first opening may load more than once, so only the second is held to an exact number:
    // one more call.
    EXPECT_GE(afterFirst, 1);
    first->close();
    h.graph.settle();
    h.open();
    EXPECT_EQ(h.graph.calls(QStringLiteral("mySubjects")), afterFirst + 1);
}

TEST(SubjectSwitcher, ListsOnlyVisibleSubjectsAlsoWhenTheStoredOneIsHidden) {
    for (const std::optional<qint64> stored :
         {std::optional<qint64>(1), std::optional<qint64>(5)}) {
        // Names the stored id in a failure, since both rounds share the same checks.
        SCOPED_TRACE(*stored);
        SwitcherHarness h(stored);
        h.open();
        EXPECT_EQ(h.listedIds(), (QList<qint64>{1, 2, 3, 4}));
        EXPECT_EQ(h.option(5), nullptr);
        // With 5 stored, the hidden subject cannot be marked and the selection falls back to 1,
        // the first visible one.
        EXPECT_TRUE(h.option(1)->isSelected());
    }
}

TEST(SubjectSwitcher, ShowsTheCoefficientOnlyWhenThereIsOne) {
    SwitcherHarness h;
    h.open();
    // Asserted, because the next check dereferences the label.
    ASSERT_NE(h.option(1)->coefficient(), nullptr);
    EXPECT_EQ(h.option(1)->coefficient()->text(),
              Tr::tr(u"subjects.coefficient", {{QStringLiteral("n"), 4}}));
    EXPECT_EQ(h.option(2)->coefficient(), nullptr);
}

TEST(SubjectSwitcher, EmblemsFromTheTableElseTheClassIcon) {
    struct Case {
        std::optional<QString> name;
        std::optional<QString> letters;
        QString ligature;
    };
    // Rows with letters leave the ligature empty, as it is compared only when there are none. An
    // unknown name and a missing one must both end at "class".
    const Case cases[] = {
        {QStringLiteral("letter_ar"), QStringLiteral("ض"), {}},
        {QStringLiteral("letter_fr"), QStringLiteral("Fr"), {}},
        {QStringLiteral("atom"), std::nullopt, QStringLiteral("science")},
        {QStringLiteral("bulb"), std::nullopt, QStringLiteral("lightbulb")},
        {QStringLiteral("mystery"), std::nullopt, QStringLiteral("class")},
        {std::nullopt, std::nullopt, QStringLiteral("class")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.value_or(QStringLiteral("none")).toStdString());
        const SubjectEmblem e = subjectEmblemOf(c.name);
        EXPECT_EQ(e.letters, c.letters);
        if (!c.letters) {
            EXPECT_EQ(e.icon.ligature, c.ligature);
        }
    }
    EXPECT_EQ(subjectEmblemOf(QStringLiteral("letter_ar")).direction, Qt::RightToLeft);
    EXPECT_EQ(subjectEmblemOf(QStringLiteral("mystery")).icon.style, ui::IconStyle::outlined);

    // The tiles of the sheet draw them.
    SwitcherHarness h;
    h.open();
    // Subject 2 carries "letter_ar" and subject 4 no icon, so one tile shows letters and the other
    // the fallback.
    EXPECT_EQ(h.option(2)->findChild<SubjectGlyph*>()->emblem().letters, u"ض");
    EXPECT_EQ(h.option(4)->findChild<SubjectGlyph*>()->emblem().icon.ligature, u"class");
}

TEST(SubjectSwitcher, ChoosingClosesTheSheetAndChangesOnlyAnotherSubject) {
    SwitcherHarness h;
    h.open();
    // Counted after the opening's own load, so any rise from here on would come from the click.
    const int loads = h.graph.calls(QStringLiteral("mySubjects"));
    QTest::mouseClick(h.option(1), Qt::LeftButton);
    h.graph.settle();
    EXPECT_TRUE(ui::ModalRoute::routesOf(&h.window).isEmpty());
    EXPECT_EQ(h.graph.container->read(providers::activeSubjectIdProvider), 1);
    // The harness stored 1 already; choosing it again must leave it there and, as the next check
    // shows, load nothing.
    EXPECT_EQ(h.graph.base.store->getInt(providers::activeSubjectKey), 1);
    EXPECT_EQ(h.graph.calls(QStringLiteral("mySubjects")), loads);

    h.open();
    h.option(2)->click();
    h.graph.settle();
    EXPECT_TRUE(ui::ModalRoute::routesOf(&h.window).isEmpty());
    EXPECT_EQ(h.graph.container->read(providers::activeSubjectIdProvider), 2);
    // The new choice must reach the store as well as the provider.
    EXPECT_EQ(h.graph.base.store->getInt(providers::activeSubjectKey), 2);
}

TEST(SubjectSwitcher, TheConfigurationsTextsReplaceTheKeys) {
    {
        // The scope destroys this harness, with its process-wide motion and haptics settings,
        // before the second one installs its own.
        SwitcherHarness h;
        h.open();
        EXPECT_EQ(h.sheet()->titleText(), Tr::tr(u"subjects.switcher.title"));
        EXPECT_EQ(h.sheet()->noteText(), Tr::tr(u"subjects.switcher.by_admin"));
    }
    models::AppConfigData config;
    config.subjects.sheetTitle = QStringLiteral("Pick one");
    config.subjects.sheetNote = QStringLiteral("Set by your school");
    SwitcherHarness h(1, config);
    h.open();
    EXPECT_EQ(h.sheet()->titleText(), u"Pick one");
    EXPECT_EQ(h.sheet()->noteText(), u"Set by your school");
}

} // namespace
} // namespace orva::features::subjects
