#pragma once
// The placeholder PDFs of the demo backend: one A4 page with the item's title and a note that
// the real file needs the server. The theme font is read from the asset bundle once.

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

namespace orva::core {
class AssetBundle;
}

namespace orva::data {

class DemoPdfFactory {
public:
    static inline const QString fontKey = QStringLiteral("assets/fonts/Cairo-400.ttf");

    explicit DemoPdfFactory(std::shared_ptr<const core::AssetBundle> bundle);

    QByteArray placeholder(const QString& title);
    // How many times the font asset was read (at most once).
    int fontLoads() const { return m_fontLoads; }

private:
    // The family of the loaded font; empty when it is missing or unreadable.
    const QString& fontFamily();

    std::shared_ptr<const core::AssetBundle> m_bundle;
    std::optional<QString> m_family;
    int m_fontLoads = 0;
};

} // namespace orva::data
