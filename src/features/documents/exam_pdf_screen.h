#pragma once
// An exam paper and, on a second tab, its solution, each a PDF: full screen, book mode on wide
// windows (both tabs), zoom per tab, and saving the shown tab's document for offline reading.

#include "core/async/lifetime.h"
#include "core/media/pdf_source.h"
#include "features/documents/exam_tab_bar.h"
#include "features/documents/pdf_document_screen.h"
#include "models/download.h"
#include "models/exam.h"
#include "providers/document_sources.h"
#include "state/async_value.h"
#include "ui/cards/segmented_tabs.h"
#include "ui/navigation/route_args.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>

class QStackedLayout;

namespace orva::state {
class ProviderContainer;
}

namespace orva::ui {
class AppProgressBar;
class EmptyState;
template <class T> class AsyncValueView;
} // namespace orva::ui

namespace orva::features::documents {

class PdfSourceView;
class PdfBookView;

// Saves the exam's paper (or, for examSolution, its solution) as the service serves it now.
QCoro::Task<models::DownloadedFile> saveExamForOffline(state::ProviderContainer& container,
                                                       qint64 examId, models::DownloadKind kind,
                                                       QString title,
                                                       std::optional<QDateTime> updatedAt);

// The tab pages side by side, one view wide, following the tab selection; a sideways drag
// belongs to the page view under it and never switches tabs. A page is built when it first
// comes into view and kept from then on, so coming back to a tab neither fetches nor renders its
// document again. Pages out of view are hidden from the keyboard and screen readers.
class KeepAlive : public QWidget {
public:
    using Build = std::function<QWidget*(int index)>;
    KeepAlive(ui::TabController* controller, int count, Build build, QWidget* parent = nullptr);
    void setController(ui::TabController* controller);
    // None until built.
    QWidget* page(int index) const { return m_pages.value(index); }
    // A page already built is built again (what it shows changed kind).
    void rebuild(int index);

protected:
    void resizeEvent(QResizeEvent*) override;
    void changeEvent(QEvent* event) override;

private:
    void place();

    QPointer<ui::TabController> m_controller;
    Build m_build;
    QList<QWidget*> m_pages;
};

// "Opening the document…" centred, while a tab's source is looked up.
class OpeningPlaceholder : public QWidget {
public:
    explicit OpeningPlaceholder(QWidget* parent = nullptr);
};

// One tab's document: the opening placeholder while its source comes (a saved copy first), the
// error view with retry, then the pages or the book. A solution the service does not have is
// the no-solution state, not an error.
class ExamFileView : public QWidget {
public:
    ExamFileView(ui::ScreenContext& context, providers::ExamSourceKey key, PdfZoomController& zoom,
                 bool book, QWidget* parent = nullptr);
    ~ExamFileView() override;

    const providers::ExamSourceKey& key() const { return m_key; }
    void setBook(bool book);
    void retry();
    // What is shown; none when another view is.
    PdfSourceView* pageView() const;
    PdfBookView* bookView() const;
    ui::EmptyState* noSolution() const;
    QWidget* errorView() const;
    OpeningPlaceholder* placeholder() const;

private:
    void render(const state::AsyncValue<core::PdfSource>& value);
    QWidget* buildDocument(const core::PdfSource& source);

    ui::ScreenContext& m_context;
    providers::ExamSourceKey m_key;
    PdfZoomController& m_zoom;
    bool m_book;
    state::AsyncValue<core::PdfSource> m_value;
    std::optional<core::PdfSource> m_shown;
    QStackedLayout* m_stack;
    ui::AsyncValueView<core::PdfSource>* m_body;
    ui::EmptyState* m_noSolution = nullptr;
    core::Lifetime m_lifetime;
};

class ExamPdfScreen : public PdfDocumentScreen {
    Q_OBJECT
public:
    static constexpr int paperTab = 0, solutionTab = 1;

    ExamPdfScreen(ui::ScreenContext& context, qint64 examId, QString title, bool hasSolution,
                  ui::ExamPdfTab initialTab, QWidget* parent = nullptr);
    ~ExamPdfScreen() override;

    // The tab the screen shows, once the selection has settled on it.
    int tab() const { return m_tab; }
    models::DownloadKind currentKind() const;
    // The caller's word, else the exam's.
    bool hasSolution() const;
    QString title() const;
    // The progress of the shown tab's document while a save of it runs.
    std::optional<double> saveProgress() const;
    ui::AppProgressBar* progressBar() const { return m_progress; }
    ExamTabBar* tabBar() const { return m_tabBar; }
    ui::TabController* tabs() const { return m_tabs; }
    KeepAlive* pages() const { return m_pages; }
    // The tab's file view; none while the tab shows the no-solution state or was never shown.
    ExamFileView* fileView(int tab) const;
    PdfZoomController& zoom(int tab) const { return *m_zooms[tab]; }

    void download() override;

protected:
    HeaderOffer headerOffer() const override;
    void bookChanged() override;

private:
    void makeTabs();
    void tabsMoved();
    QWidget* buildPage(int index);
    void refresh();
    void renderStrip();
    std::optional<QString> currentKey() const;
    void finishDownload(std::optional<QString> failure, const QString& confirmation);

    qint64 m_examId;
    QString m_titleField;
    bool m_hasSolutionField;
    ui::ExamPdfTab m_initialTab;
    std::array<PdfZoomController*, 2> m_zooms{};
    ui::TabController* m_tabs = nullptr;
    bool m_tabsReduced = false;
    int m_tab = paperTab;
    std::optional<models::Exam> m_exam;
    bool m_examLoading = true;
    std::optional<models::DownloadsState> m_downloads;
    std::optional<bool> m_solutionBuiltWith; // the has-solution the solution page was built for
    ExamTabBar* m_tabBar = nullptr;
    QWidget* m_strip = nullptr;
    ui::AppProgressBar* m_progress = nullptr;
    KeepAlive* m_pages = nullptr;
    core::Lifetime m_lifetime;
};

} // namespace orva::features::documents
