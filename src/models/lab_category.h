#pragma once
// The six categories of lab experiments; on the wire a category is its member name.

#include <QString>
#include <QStringView>

#include <optional>

namespace orva::models {

enum class LabCategory { electricity, mechanics, optics, heat, chemistry, nuclear };

QString labCategoryName(LabCategory category);
// The member of exactly that name (letter case included); none for any other text.
std::optional<LabCategory> tryParseLabCategory(QStringView text);
// The icon name drawn on the lab's thumbnails.
QString labCategoryGlyph(LabCategory category);

} // namespace orva::models
