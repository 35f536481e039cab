#pragma once
// Which PDF to show and how its bytes are obtained: a saved copy first (dropping copies the
// service no longer lets the pupil keep), the service's document otherwise; a broken saved
// copy is dropped and fetched again.

#include "core/media/pdf_source.h"
#include "models/download.h"
#include "state/future_provider.h"
#include "state/provider.h"
#include "state/provider_container.h"

#include <QByteArray>
#include <QDateTime>
#include <QUrl>

#include <functional>
#include <optional>
#include <stdexcept>

namespace orva::core {
class MediaFetcher;
}
namespace orva::data {
class PhysicsApi;
}

namespace orva::providers {

class DownloadsNotifier;

// The document a service address names, so that a viewer can offer to save it.
struct DownloadTarget {
    qint64 id = 0;
    models::DownloadKind kind = models::DownloadKind::summary;
    bool operator==(const DownloadTarget&) const = default;
};
// From the address's path (query ignored); none when no known document matches.
std::optional<DownloadTarget> downloadTargetOf(const QUrl& uri);

// The saved copy to show, or none. Not downloadable: every saved version is deleted (in the
// background) and none is returned. Otherwise any version will do when the record is unknown
// or the network is offline, only the exact version when online with a known record.
std::optional<core::SavedPdfSource> savedPdf(DownloadsNotifier& downloads,
                                             const models::DownloadsState& state, bool downloadable,
                                             qint64 id, models::DownloadKind kind, bool online,
                                             const std::optional<QDateTime>& updatedAt, bool known);

// A lesson's attached document: the saved copy that fits (as `savedPdf` picks it, once the
// saved documents are known), else the service's file.
QCoro::Task<core::PdfSource> lessonDocumentSource(state::ContainerHandle graph, qint64 id,
                                                  std::optional<QDateTime> updatedAt,
                                                  bool downloadable);

struct ExamSourceKey {
    qint64 examId = 0;
    bool solution = false;
    bool operator==(const ExamSourceKey&) const = default;
};
size_t qHash(const ExamSourceKey& key, size_t seed = 0);

// An exam paper or its solution: a saved copy first, the service's file otherwise.
extern const state::FutureProviderFamily<core::PdfSource, ExamSourceKey> examPdfSourceProvider;

// A saved file that could not be read.
class SavedPdfReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

using PdfProgress = std::function<void(double)>;
// The bytes of any source; `onProgress` hears fractions 0..1 of a network fetch.
using PdfBytesLoader = std::function<QCoro::Task<QByteArray>(core::PdfSource, PdfProgress)>;
extern const state::Provider<PdfBytesLoader> pdfBytesProvider;

// The service's source of the document a saved-copy key names; none for a generated summary,
// an unknown kind or a key of fewer than three parts.
QCoro::Task<std::optional<core::PdfSource>> onlineSourceOf(std::shared_ptr<data::PhysicsApi> api,
                                                           QString key);
// The bearer token of the source's "Authorization" header; none for any other value.
std::optional<QString> pdfTokenOf(const core::NetworkPdfSource& source);
// Sends only the token (and the fetcher's device id, to the service's origin alone).
QCoro::Task<QByteArray> networkPdfBytes(std::shared_ptr<core::MediaFetcher> fetcher,
                                        core::NetworkPdfSource source, PdfProgress onProgress);
// The name of a memory or saved source; the address's path for a network source.
QString pdfNameOf(const core::PdfSource& source);

} // namespace orva::providers
