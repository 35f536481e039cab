// Every catalogue screen follows a live change of language, theme, brand and font: switched
// while open, it looks exactly as the same screen built afresh in the new settings.

#include "app/catalogue/catalogue_stage.h"
#include "app/catalogue/screen_catalogue.h"
#include "catalogue_looks.h"
#include "core/theme/app_motion.h"
#include "l10n/tr.h"
#include "ui/app_fonts_fixture.h"
#include "ui/manual_animation_driver.h"

#include <QDir>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace orva::test::app {
namespace {

using orva::app::CatalogueLook;
using orva::app::CatalogueStage;
using orva::app::screenCatalogue;

const CatalogueLook arabicLight = arabicLightLook();
const CatalogueLook frenchDark = frenchDarkLook();
const CatalogueLook englishTeal = englishTealLook();

// Qt warnings while a screen is shown are faults too.
QStringList g_warnings;
void recordWarnings(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type != QtDebugMsg && type != QtInfoMsg &&
        !message.contains(QStringLiteral("does not support propagateSizeHints")))
        g_warnings << message;
}

class ScreenSwitch : public ::testing::TestWithParam<qsizetype> {
protected:
    static void SetUpTestSuite() {
        ui::test::ensureAppFonts();
        if (qEnvironmentVariableIsEmpty("ORVA_ASSET_ROOT"))
            qputenv("ORVA_ASSET_ROOT", ORVA_SOURCE_DIR);
    }
    void SetUp() override {
        g_warnings.clear();
        m_previous = qInstallMessageHandler(recordWarnings);
    }
    void TearDown() override {
        qInstallMessageHandler(m_previous);
        l10n::Tr::setLanguage(u"ar");
        QGuiApplication::setLayoutDirection(Qt::LeftToRight);
        core::AppMotion::setUserReduced(false);
        EXPECT_TRUE(g_warnings.isEmpty()) << g_warnings.join(u'\n').toStdString();
    }

    // Past every animation a change or a first build starts (the theme change, entrances).
    void finish(CatalogueStage& stage) {
        for (int i = 0; i < 4; ++i) {
            m_clock.advanceBy(400);
            stage.settle();
        }
    }

    QImage live(const CatalogueLook& from, const CatalogueLook& to) {
        CatalogueStage stage(screenCatalogue()[GetParam()], from);
        finish(stage);
        stage.switchTo(to);
        finish(stage);
        return stage.grab();
    }

    // As long on the animation clock as the switched one, so that a looping animation (the
    // splash's rail) is at the same point.
    QImage fresh(const CatalogueLook& in) {
        CatalogueStage stage(screenCatalogue()[GetParam()], in);
        finish(stage);
        finish(stage);
        return stage.grab();
    }

    void expectSame(const QImage& switched, const QImage& built, const char* what) {
        ASSERT_EQ(switched.size(), built.size());
        if (switched == built)
            return;
        const QString dir = QDir::temp().filePath(QStringLiteral("orva-switch"));
        QDir().mkpath(dir);
        QString name = screenCatalogue()[GetParam()].name;
        name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("-"));
        const QString stem = dir + u'/' + name + u'-' + QString::fromLatin1(what);
        switched.save(stem + QStringLiteral("-switched.png"));
        built.save(stem + QStringLiteral("-built.png"));
        ADD_FAILURE() << what << ": the switched screen differs from one built afresh; see "
                      << stem.toStdString() << "-{switched,built}.png";
    }

    ui::ManualAnimationDriver m_clock;
    QtMessageHandler m_previous = nullptr;
};

TEST_P(ScreenSwitch, followsLiveChangesBothWaysAndInEnglish) {
    expectSame(live(arabicLight, frenchDark), fresh(frenchDark), "ar-to-fr");
    expectSame(live(frenchDark, arabicLight), fresh(arabicLight), "fr-to-ar");
    expectSame(live(arabicLight, englishTeal), fresh(englishTeal), "ar-to-en");
}

INSTANTIATE_TEST_SUITE_P(Catalogue, ScreenSwitch,
                         ::testing::Range<qsizetype>(0, screenCatalogue().size()),
                         catalogueScreenName);

} // namespace
} // namespace orva::test::app
