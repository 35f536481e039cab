#pragma once
// The summary's PDF: a saved copy, else the service's PDF, else one made from the sheet; kept
// among the saved documents when the summary may be saved, only shown (and every copy removed)
// when it may not. The bottom bar's one button finds it and opens it.

#include "core/async/lifetime.h"
#include "core/media/pdf_source.h"
#include "core/network/cancel_token.h"
#include "models/download.h"
#include "models/summary.h"

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace orva::ui {
struct ScreenContext;
class KitButton;
} // namespace orva::ui

namespace orva::features::summary {

enum class SummaryPdfStage { preparing, downloading };

struct SummaryDownloadKeys {
    QString generated, server;
};
SummaryDownloadKeys summaryDownloadKeys(const models::SummaryDetail& summary);
// None without a state or for a summary that may not be saved; the service's copy first.
std::optional<models::DownloadedFile> savedSummaryPdf(const models::DownloadsState* state,
                                                      const models::SummaryDetail& summary);
// The title without path and control characters, blanks squeezed; "document" when empty.
QString pdfFileName(const QString& title);

// `caller` gone before the PDF is made ends the run with an `unknown` ApiException.
QCoro::Task<core::PdfSource> resolveSummaryPdf(ui::ScreenContext& context, QPointer<QWidget> caller,
                                               models::SummaryDetail summary,
                                               core::CancelToken cancel,
                                               std::function<void(SummaryPdfStage)> onStage);

class SummaryActionBar : public QWidget {
public:
    SummaryActionBar(ui::ScreenContext& context, models::SummaryDetail summary,
                     QWidget* parent = nullptr);
    ~SummaryActionBar() override;

    ui::KitButton* button() const { return m_button; }
    bool busy() const { return m_busy; }
    std::optional<SummaryPdfStage> stage() const { return m_stage; }

private:
    void press();
    void finish();
    void render();

    ui::ScreenContext& m_context;
    models::SummaryDetail m_summary;
    ui::KitButton* m_button;
    bool m_busy = false;
    std::optional<SummaryPdfStage> m_stage;
    std::optional<core::CancelToken> m_cancel;
    bool m_cancelledByPupil = false;
    double m_progress = 0;
    bool m_saved = false;
    core::Lifetime m_run;
    core::Lifetime m_lifetime;
};

} // namespace orva::features::summary
