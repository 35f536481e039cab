#pragma once
// The appearance settings the catalogue tests show each screen in.

#include "app/catalogue/screen_catalogue.h"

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

} // namespace orva::test::app
