/*
 * Registers the screen that each of the two PDF routes opens, the plain viewer and the exam
 * viewer, on the caller's table.
 */
#include "features/documents/document_routes.h"

#include "features/documents/exam_pdf_screen.h"
#include "features/documents/pdf_viewer_screen.h"
#include "ui/screen/screen_context.h"

namespace orva::features {

void installDocumentRoutes(ui::RouteScreens& routes) {
    routes.install<ui::route::Pdf, documents::PdfViewerScreen>();
    routes.install<ui::route::ExamPdf, documents::ExamPdfScreen>();
}

} // namespace orva::features
