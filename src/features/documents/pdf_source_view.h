#pragma once
// The page view of any PDF source: loads its bytes (with progress), hands them to the page
// column, and lays the scroll thumb and the page indicator over the pages. Drives the screen's
// zoom controller while the pages are shown.

#include "core/async/lifetime.h"
#include "core/media/pdf_source.h"
#include "features/documents/pdf_zoom.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class QVariantAnimation;

namespace orva::state {
class ProviderContainer;
}

namespace orva::features::documents {

class PdfPageColumn;

// "3 / 10" in a pill, read left to right in any language.
class PdfPageIndicator : public QWidget {
public:
    static constexpr int bottomGap = 16;
    explicit PdfPageIndicator(QWidget* parent = nullptr);
    void setPage(int page, int total);
    QString text() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void changeEvent(QEvent* event) override;

private:
    void refreshName();
    int m_page = 0, m_total = 0;
};

// The thumb at the end edge (the left one right to left); dragging it scrolls.
class PdfScrollThumb : public QWidget {
public:
    static constexpr int thumbWidth = 6, thumbHeight = 56, margin = 2;
    explicit PdfScrollThumb(PdfPageColumn* column, QWidget* parent);
    // Places itself over `area` at the column's scroll position.
    void follow(const QRect& area);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;

private:
    PdfPageColumn* m_column;
    QRect m_area;
    int m_grab = 0;
};

// Centred bar (determinate with a fraction) and the loading text, by key.
class PdfLoadingView : public QWidget {
public:
    static constexpr int barWidth = 132, barHeight = 4, gap = 12;
    explicit PdfLoadingView(QWidget* parent = nullptr,
                            const char* textKey = "documents.viewer.loading");
    void setFraction(std::optional<double> fraction);
    std::optional<double> fraction() const { return m_fraction; }

protected:
    void paintEvent(QPaintEvent*) override;
    void changeEvent(QEvent* event) override;

private:
    QString m_textKey;
    std::optional<double> m_fraction;
    double m_phase = 0;
    QVariantAnimation* m_sweep;
};

class PdfSourceView : public QWidget {
public:
    enum class Shown { placeholder, loading, error, viewer };

    PdfSourceView(state::ProviderContainer& container, core::PdfSource source,
                  PdfZoomController& zoom, QWidget* parent = nullptr);
    ~PdfSourceView() override;

    // Another document in the same view; the retry count is kept.
    void setSource(core::PdfSource source);
    void setZoom(PdfZoomController& zoom);
    void retry();

    Shown shown() const { return m_shown; }
    int retryCount() const { return m_retries; }
    std::optional<int> currentPage() const { return m_page; }
    std::optional<int> pageCount() const { return m_pages; }
    PdfLoadingView* loadingView() const { return m_loading; }
    PdfPageColumn* column() const { return m_column; }
    PdfPageIndicator* indicator() const { return m_indicator; }
    PdfScrollThumb* thumb() const { return m_thumb; }
    QWidget* errorView() const { return m_error; }

protected:
    void resizeEvent(QResizeEvent*) override;
    void paintEvent(QPaintEvent*) override;
    void changeEvent(QEvent* event) override;

private:
    void start();
    void detachZoom();
    void forget();
    void showViewer(const QByteArray& bytes);
    void showError();
    void present(Shown shown);
    void placeOverlays();

    state::ProviderContainer& m_container;
    core::PdfSource m_source;
    QPointer<PdfZoomController> m_zoom; // the screen's; it may go first
    int m_retries = 0;
    std::optional<int> m_page, m_pages;
    Shown m_shown = Shown::loading;
    PdfLoadingView* m_loading = nullptr;
    QWidget* m_error = nullptr;
    PdfPageColumn* m_column = nullptr;
    PdfPageIndicator* m_indicator = nullptr;
    PdfScrollThumb* m_thumb = nullptr;
    core::Lifetime m_request; // the bytes request of the current source and try
    core::Lifetime m_lifetime;
};

} // namespace orva::features::documents
