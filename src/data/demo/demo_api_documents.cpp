// Lesson documents (none in the demo) and the placeholder PDFs of summaries and exams.
#include "data/demo/demo_frame.h"
#include "data/demo/demo_pdf_factory.h"
#include "data/demo/demo_seed.h"

namespace orva::data {

namespace {

// The bytes are generated in memory, so no file has to exist. Only the title goes into the
// placeholder, and name is what the document is called.
PdfSource placeholderPdf(DemoFrame& frame, const QString& title, const QString& name) {
    return core::MemoryPdfSource{frame.pdf().placeholder(title), name};
}

Task<PdfSource> summaryPdfBody(DemoFrame& frame, qint64 id) {
    (void)frame.context();
    const SeedSummary* summary = frame.seed().summary(id);
    // The path is tested for presence but not opened: a summary that has none is answered like one
    // that does not exist.
    if (!summary || !summary->pdfPath)
        DemoFrame::notFound();
    co_return placeholderPdf(frame, summary->title, QStringLiteral("summary-%1.pdf").arg(id));
}

// One body serves both files of an exam. The flag selects which path must be present and which
// name is given, so exam 7 gives exam-7.pdf or exam-7-solution.pdf.
Task<PdfSource> examFileBody(DemoFrame& frame, qint64 id, bool solution) {
    (void)frame.context();
    const SeedExam* exam = frame.seed().exam(id);
    // An exam may have its paper without a solution; asking for the solution is then not found
    // although the exam exists.
    if (!exam || !(solution ? exam->solutionFilePath : exam->filePath))
        DemoFrame::notFound();
    co_return placeholderPdf(frame, exam->title,
                             solution ? QStringLiteral("exam-%1-solution.pdf").arg(id)
                                      : QStringLiteral("exam-%1.pdf").arg(id));
}

// The demo has no lesson documents, and asks nobody to be signed in to say so.
template <class T> Task<T> noDocumentBody(DemoFrame&) {
    DemoFrame::notFound();
    // Never reached, but the co_return makes the template a coroutine, so the error travels in the
    // task instead of being thrown by the call itself.
    co_return T{};
}

} // namespace

// The lesson id is ignored, since the answer is the same for every lesson.
Task<QString> DemoPhysicsApi::lessonHtml(qint64) {
    return m_frame->run(false, &noDocumentBody<QString>);
}

Task<PdfSource> DemoPhysicsApi::lessonDocument(qint64) {
    return m_frame->run(false, &noDocumentBody<PdfSource>);
}

Task<PdfSource> DemoPhysicsApi::summaryPdf(qint64 id) {
    return m_frame->run(true, &summaryPdfBody, id);
}

Task<PdfSource> DemoPhysicsApi::examFile(qint64 id) {
    return m_frame->run(true, &examFileBody, id, false);
}

Task<PdfSource> DemoPhysicsApi::examSolutionFile(qint64 id) {
    return m_frame->run(true, &examFileBody, id, true);
}

} // namespace orva::data
