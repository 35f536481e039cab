#pragma once
// Removes the folders of generated lesson pages and of the PDF viewer's own files.

#include <QString>

#include <qcoro/qcorotask.h>

namespace orva::core {

class AppDirs;

class OfflineHousekeeping {
public:
    // Inside the support folder.
    static inline const QString lessonPagesFolder = QStringLiteral("lesson_pages");
    // Inside the cache folder: where the PDF screens keep any file they hand the viewer.
    static inline const QString pdfViewerFolder = QStringLiteral("pdf_viewer");

    explicit OfflineHousekeeping(const AppDirs& dirs)
        : m_dirs(dirs) {}

    // File-system failures are ignored.
    QCoro::Task<> run();

private:
    const AppDirs& m_dirs;
};

} // namespace orva::core
