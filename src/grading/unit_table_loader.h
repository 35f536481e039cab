#pragma once
// Reading the unit table from the app's assets. Loading is kept apart from the table so that
// the table's rules can be tested on small inline JSON.

#include "grading/unit_table.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace orva::grading {

// Asset keys tried in order.
inline const QStringList unitTableAssetPaths = {QStringLiteral("assets/data/physics_units.json"),
                                                QStringLiteral("assets/demo/physics_units.json")};

// Reads an asset by key; none when it is missing or unreadable.
using AssetReader = std::function<std::optional<QByteArray>(const QString& key)>;

// A table from JSON text whose top level is an object; none for anything else.
std::optional<UnitTable> unitTableFromText(const QByteArray& text);
// The first table the asset paths give, else the empty table. Never fails.
UnitTable loadUnitTable(const AssetReader& read);
// An asset reader over a folder of the file system (the source tree or an install).
// Keys that would leave the folder are refused.
AssetReader folderAssetReader(const QString& root);

} // namespace orva::grading
