/*
 * Reads a display name out of whichever PDF source the variant holds, and a bearer token out of a
 * network source's headers.
 */
#include "core/media/pdf_source.h"

#include "core/util/overloaded.h"

namespace orva::core {

QString pdfDisplayName(const PdfSource& source) {
    return std::visit(overloaded{
                          [](const MemoryPdfSource& s) { return s.name; },
                          [](const SavedPdfSource& s) { return s.name; },
                          [](const NetworkPdfSource& s) { return s.uri.path(); },
                      },
                      source);
}

std::optional<QString> pdfBearerToken(const NetworkPdfSource& source) {
    static const QString prefix = QStringLiteral("Bearer ");
    const auto it = source.headers.constFind(QStringLiteral("Authorization"));
    // The match is exact, space included: "Bearer abc" gives "abc", while "bearer abc" or a
    // missing header gives none.
    if (it == source.headers.constEnd() || !it->startsWith(prefix))
        return std::nullopt;
    return it->mid(prefix.size());
}

} // namespace orva::core
