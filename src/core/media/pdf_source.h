#pragma once
// A PDF that a screen shows, shares or saves: bytes in memory, a saved file, or a file on
// the service fetched with the given headers.

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QUrl>

#include <optional>
#include <variant>

namespace orva::core {

struct MemoryPdfSource {
    QByteArray bytes;
    QString name; // the file name to share or save under
    bool operator==(const MemoryPdfSource&) const = default;
};

struct SavedPdfSource {
    QString path; // full path of the saved file
    QString name; // the file name to show or share
    bool operator==(const SavedPdfSource&) const = default;
};

struct NetworkPdfSource {
    QUrl uri;
    QMap<QString, QString> headers;
    bool operator==(const NetworkPdfSource&) const = default;
};

using PdfSource = std::variant<MemoryPdfSource, SavedPdfSource, NetworkPdfSource>;

// `name` for memory and saved sources, the address's path for a network source.
QString pdfDisplayName(const PdfSource& source);

// The token of an "Authorization: Bearer <token>" header, for fetching a network source.
std::optional<QString> pdfBearerToken(const NetworkPdfSource& source);

} // namespace orva::core
