#pragma once
// The six colour brands. The name of a member is what the brand setting stores and what a
// subject's "palette" names; the palettes themselves belong to the UI layer.

#include <QString>
#include <QStringView>

#include <array>

namespace orva::core {

// The order is stable: it is the order of the brand settings list.
enum class AppBrand { blue, green, violet, physics, amber, teal };

inline constexpr std::array<AppBrand, 6> appBrands{AppBrand::blue,   AppBrand::green,
                                                   AppBrand::violet, AppBrand::physics,
                                                   AppBrand::amber,  AppBrand::teal};

QString memberName(AppBrand brand);
// The member of exactly that name; blue for any other text, the empty one included.
AppBrand appBrandByName(QStringView name);

} // namespace orva::core
