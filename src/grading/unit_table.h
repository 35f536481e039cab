#pragma once
// The catalogue of units a numeric answer may be given in, with their aliases, and the
// canonical form of a typed unit ("m / s" -> "m/s", "kΩ" -> "kohm", "م / ث" -> "م/ث").

#include "core/json/json_fwd.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>
#include <utility>

namespace orva::grading {

// A non-string gives the empty text. Letter case is kept: "mm" and "Mm" differ.
QString unitCanon(const Json& value);
QString unitCanon(QStringView text);
// A QString would convert to either of the above.
inline QString unitCanon(const QString& text) {
    return unitCanon(QStringView(text));
}

struct UnitDefinition {
    QString symbol; // as written in the asset
    QString name;   // empty when the asset gives none
    QStringList aliases;

    bool operator==(const UnitDefinition&) const = default;
};

struct UnitFamily {
    QString key;
    QString base;
    QString name;

    bool operator==(const UnitFamily&) const = default;
};

class UnitTable {
public:
    static constexpr int maxSuggestions = 6;

    // Never fails on content: elements that do not count are skipped.
    static UnitTable fromJson(const Json& json);
    // The table without families, units or aliases.
    static const UnitTable& empty();

    const QList<UnitFamily>& families() const { return m_families; }
    const QList<UnitDefinition>& units() const { return m_units; }
    // Canonical alias -> unit symbol, in the order the aliases were claimed.
    const QList<std::pair<QString, QString>>& aliases() const { return m_aliases; }
    // The symbol that owns a canonical text, if any.
    std::optional<QString> symbolFor(const QString& canonical) const;

    // The symbol of a known unit, else the canonical text itself; none when that is empty.
    std::optional<QString> unitId(const Json& value) const;
    std::optional<QString> unitId(QStringView text) const;
    std::optional<QString> unitId(const QString& text) const { return unitId(QStringView(text)); }
    // Up to six units whose aliases start with the typed prefix, in alias order.
    QList<UnitDefinition> suggestions(QStringView prefix) const;
    std::optional<UnitDefinition> bySymbol(QStringView symbol) const;

private:
    std::optional<QString> idOfCanonical(const QString& canonical) const;

    QList<UnitFamily> m_families;
    QList<UnitDefinition> m_units;
    QList<std::pair<QString, QString>> m_aliases;
    QHash<QString, QString> m_aliasIndex;
};

} // namespace orva::grading
