#pragma once
// The appearance settings the catalogue tests show each screen in.

#include "app/catalogue/screen_catalogue.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

#include <string>

namespace orva::test::app {

inline orva::app::CatalogueLook catalogueLook(const char* language, providers::ThemeMode mode,
                                              providers::BrandChoice brand, models::AppFont font) {
    orva::app::CatalogueLook l;
    l.language = QString::fromLatin1(language);
    l.mode = mode;
    l.brand = brand;
    l.fonts = models::FontSettings{font, std::nullopt};
    return l;
}

inline orva::app::CatalogueLook arabicLightLook() {
    return catalogueLook("ar", providers::ThemeMode::light, std::nullopt, models::AppFont::tajawal);
}
inline orva::app::CatalogueLook frenchDarkLook() {
    return catalogueLook("fr", providers::ThemeMode::dark, core::AppBrand::violet,
                         models::AppFont::cairo);
}
inline orva::app::CatalogueLook englishTealLook() {
    return catalogueLook("en", providers::ThemeMode::light, core::AppBrand::teal,
                         models::AppFont::readexPro);
}

// The name of a case over one catalogue entry: its index, then its name in letters and digits.
inline std::string catalogueScreenName(const ::testing::TestParamInfo<qsizetype>& info) {
    QString name = orva::app::screenCatalogue()[info.param].name;
    name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("_"));
    return QString::number(info.param).toStdString() + "_" + name.toStdString();
}

} // namespace orva::test::app
