/*
 * Translates brands to names and back through one table; the reverse lookup compares exactly, case
 * included.
 */
#include "core/theme/app_brand.h"

namespace orva::core {

namespace {

// Indexed by enumerator value, so its order must match AppBrand: physics is 3.
constexpr std::array<const char16_t*, 6> names{u"blue",    u"green", u"violet",
                                               u"physics", u"amber", u"teal"};

} // namespace

QString memberName(AppBrand brand) {
    return QString::fromUtf16(names[static_cast<std::size_t>(brand)]);
}

AppBrand appBrandByName(QStringView name) {
    for (AppBrand brand : appBrands)
        if (name == QStringView(names[static_cast<std::size_t>(brand)]))
            return brand;
    return AppBrand::blue;
}

} // namespace orva::core
