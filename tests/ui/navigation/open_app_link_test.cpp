// Opening service links, and the external URL opener as the only door to the system.
#include "nav_fixture.h"

#include "ui/navigation/external_url_opener.h"
#include "ui/navigation/open_app_link.h"
#include "ui/navigation/placeholder_page.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace orva::ui {
namespace {

// Stands in for the system's launcher. The address is recorded before the fake throws or answers,
// so the list counts attempts, including those that fail.
class RecordingUrlLauncher : public platform::UrlLauncher {
public:
    bool openExternal(const QUrl& uri) override {
        opened.push_back(uri);
        if (throws)
            throw std::runtime_error("no handler");
        return answer;
    }
    QList<QUrl> opened;
    bool answer = true;
    bool throws = false;
};

// A fake launcher under the real opener, and the four navigators of the shown shell.
class OpenAppLinkTest : public NavFixture {
protected:
    OpenAppLinkTest()
        : OpenAppLinkTest(std::make_shared<RecordingUrlLauncher>()) {}
    // The fake has to exist before the base class is built, because the container takes its
    // overrides in its constructor. The base is initialised before the member, so the pointer is
    // copied into the override first and moved into the launcher after.
    explicit OpenAppLinkTest(std::shared_ptr<RecordingUrlLauncher> fake)
        : NavFixture(
              {urlLauncherProvider.overrideWithValue(std::shared_ptr<platform::UrlLauncher>(fake))})
        , launcher(std::move(fake)) {}

    // Gives an empty string when the top page is not a placeholder page.
    QString topDetails(const PageNavigator& navigator) {
        const auto* page = qobject_cast<PlaceholderPage*>(navigator.topPage());
        return page ? page->details() : QString();
    }
    // Draws the one frame that opening in a tab waits for. The ended flag is dropped, since such a
    // task may stay open until its page is popped.
    void open(const models::AppLink& link) {
        auto ended = endOf(openAppLink(context, link));
        frames.drawFrame();
    }

    std::shared_ptr<RecordingUrlLauncher> launcher;
    // Each navigator registers under its key and starts with one page, so the four depths add up
    // to 4 while nothing is pushed.
    PageNavigator root{context, &rootNavigatorKey(), namedPage("shell")};
    PageNavigator home{context, &tabNavigatorKey(AppTab::home), namedPage("home")};
    PageNavigator library{context, &tabNavigatorKey(AppTab::library), namedPage("library")};
    PageNavigator more{context, &tabNavigatorKey(AppTab::more), namedPage("more")};
};

TEST_F(OpenAppLinkTest, InAppLinksOpenInTheHomeTab) {
    struct Case {
        models::AppLink link;
        const PageNavigator* lands; // on the home tab's navigator or the root
        const char* details;
    };
    // The exam and the summary land on the root navigator, over the shell, yet the home tab is
    // still selected beneath them.
    const Case cases[] = {
        {models::LessonLink{12}, &home, "lesson — id 12, section none"},
        {models::ExamLink{5, std::nullopt}, &root,
         "exam-pdf — id 5, title \"\", solution false, tab paper"},
        {models::ExamsLink{}, &home, "exams — year none, segment devoirs"},
        {models::ReviewsLink{}, &home, "reviews — year none"},
        {models::SummaryLink{4}, &root, "summary — summary 4"},
        {models::ExperimentLink{"lens"}, &home, "experiment — slug lens, title none"},
    };
    for (const Case& c : cases) {
        // Starting from the library tab makes index 0 afterwards proof of a switch.
        setTabIndex(1);
        // Pages pile up across the rows, so the depth is compared with the one just before: the
        // lesson takes home from 1 to 2, the exams list from 2 to 3.
        const int before = c.lands->depth();
        open(c.link);
        EXPECT_EQ(tabIndex(), 0) << c.details;
        EXPECT_EQ(c.lands->depth(), before + 1) << c.details;
        EXPECT_EQ(topDetails(*c.lands), QString::fromUtf8(c.details));
    }
    EXPECT_EQ(library.depth(), 1);
    EXPECT_TRUE(launcher->opened.isEmpty());
}

TEST_F(OpenAppLinkTest, LibraryNothingAndAddresses) {
    // With a second page on the library, a depth of 1 afterwards shows that the link returns the
    // tab to its first page.
    library.push(namedPage("saved"));
    open(models::LibraryLink{});
    EXPECT_EQ(library.depth(), 1);
    EXPECT_EQ(tabIndex(), 1);

    open(models::NoLink{});
    EXPECT_EQ(tabIndex(), 1);
    EXPECT_EQ(root.depth() + home.depth() + library.depth() + more.depth(), 4);

    const QUrl mail(QStringLiteral("mailto:support@orva.example"));
    open(models::UrlLink{mail});
    EXPECT_EQ(launcher->opened, QList<QUrl>{mail});
    EXPECT_EQ(tabIndex(), 1);
    EXPECT_EQ(root.depth() + home.depth() + library.depth() + more.depth(), 4);
}

TEST_F(OpenAppLinkTest, TheOpenerPassesOnlyWebAndMailAddresses) {
    const auto opener = container.read(externalUrlOpenerProvider);
    // A task that has not ended also reads as false, so a true answer means the opener finished
    // without a frame being drawn.
    const auto answer = [&](const char* address) {
        auto outcome = outcomeOf(opener(QUrl(QString::fromUtf8(address))));
        return outcome->value_or(false);
    };
    for (const char* address : {"https://orva.example/privacy", "http://orva.example",
                                "mailto:support@orva.example?subject=x"})
        EXPECT_TRUE(answer(address)) << address;
    EXPECT_EQ(launcher->opened.size(), 3);

    for (const char* address : {"file:///etc/passwd", "ftp://x/y", "javascript:alert(1)",
                                "orva://lesson/3", "https:///no-host", "mailto:", "not a url"})
        EXPECT_FALSE(answer(address)) << address;
    // Still the three from the accepted addresses: the refused ones never reached the launcher.
    EXPECT_EQ(launcher->opened.size(), 3);

    launcher->answer = false;
    EXPECT_FALSE(answer("https://orva.example"));
    launcher->throws = true;
    EXPECT_FALSE(answer("https://orva.example"));
}

TEST_F(OpenAppLinkTest, AMailAddressGoesOutWithItsRecipientSubjectAndBodyOnly) {
    const auto opener = container.read(externalUrlOpenerProvider);
    // Only subject and body survive, and "Subject" is matched whatever its case and sent in lower
    // case. The body "a%26b%2Bc" must stay encoded, or its "&" would split it into another field.
    // The fragment is dropped as well.
    const std::pair<const char*, const char*> cases[] = {
        {"mailto:a@example.com?attach=/etc/passwd&body=x", "mailto:a@example.com?body=x"},
        {"mailto:a@example.com?cc=c@evil.d&Subject=Hi%20there&bcc=d@evil.d&to=e@evil.d"
         "&body=a%26b%2Bc&attachment=%2Fetc%2Fshadow",
         "mailto:a@example.com?subject=Hi%20there&body=a%26b%2Bc"},
        {"MAILTO:a@example.com#attach=/x", "mailto:a@example.com"},
    };
    for (const auto& [given, sent] : cases) {
        launcher->opened.clear();
        EXPECT_TRUE(outcomeOf(opener(QUrl(QString::fromUtf8(given))))->value_or(false)) << given;
        ASSERT_EQ(launcher->opened.size(), 1) << given;
        EXPECT_EQ(launcher->opened[0].toString(QUrl::FullyEncoded), QString::fromUtf8(sent));
    }
    launcher->opened.clear();
    // The recipient has to stand in the path; one given only as a "to" field is refused.
    EXPECT_FALSE(
        outcomeOf(opener(QUrl(QStringLiteral("mailto:?to=a@example.com"))))->value_or(false));
    EXPECT_TRUE(launcher->opened.isEmpty());
}

} // namespace
} // namespace orva::ui
