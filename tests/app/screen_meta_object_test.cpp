// Every screen the catalogue shows has a meta-object of its own: without one, qobject_cast to
// the screen finds nothing and the screen goes by its base class's name wherever it is named
// (accessibility, style sheets, diagnostics).

#include "app/catalogue/catalogue_stage.h"
#include "app/catalogue/screen_catalogue.h"
#include "catalogue_looks.h"
#include "l10n/tr.h"
#include "ui/app_fonts_fixture.h"

#include <QGuiApplication>
#include <QMetaObject>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cxxabi.h>
#include <typeinfo>

namespace orva::test::app {
namespace {

using orva::app::CatalogueStage;
using orva::app::screenCatalogue;

// The C++ name of the widget's own class.
QString dynamicTypeName(const QWidget* w) {
    int status = 0;
    const char* mangled = typeid(*w).name();
    char* name = abi::__cxa_demangle(mangled + (*mangled == '*'), nullptr, nullptr, &status);
    const QString out = status == 0 ? QString::fromLatin1(name) : QString();
    std::free(name);
    return out;
}

// One case per catalogue entry, so that the entries spread over the shards.
class ScreenMetaObjects : public ::testing::TestWithParam<qsizetype> {
protected:
    static void SetUpTestSuite() {
        ui::test::ensureAppFonts();
        if (qEnvironmentVariableIsEmpty("ORVA_ASSET_ROOT"))
            qputenv("ORVA_ASSET_ROOT", ORVA_SOURCE_DIR);
    }
    void TearDown() override {
        l10n::Tr::setLanguage(u"ar");
        QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    }
};

TEST_P(ScreenMetaObjects, everyScreenHasItsOwn) {
    CatalogueStage stage(screenCatalogue()[GetParam()], arabicLightLook());
    stage.settle();
    QList<QWidget*> widgets = stage.window().findChildren<QWidget*>();
    widgets.prepend(&stage.window());
    QStringList faults;
    for (const QWidget* w : widgets) {
        const QString type = dynamicTypeName(w);
        if (!type.startsWith(u"orva::") || !type.endsWith(u"Screen"))
            continue;
        const QString meta = QString::fromLatin1(w->metaObject()->className());
        const QString fault = QStringLiteral("%1 is known as %2").arg(type, meta);
        if (meta != type && !faults.contains(fault))
            faults << fault;
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Catalogue, ScreenMetaObjects,
                         ::testing::Range<qsizetype>(0, screenCatalogue().size()),
                         catalogueScreenName);

} // namespace
} // namespace orva::test::app
