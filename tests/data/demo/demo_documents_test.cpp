/*
 * Checks the PDF documents the demo backend makes for summaries, exams and exam solutions by
 * running poppler's command line tools on their bytes. SetUp() writes a small exam list whose
 * papers name their files, and each test takes a document from memory and inspects its page count,
 * size, title, text or rendered pixels. The font is installed by the tests that need it before
 * they ask for a document, because a document can also be made without one. The last test covers
 * what has no document and must answer not found. Tests are skipped where the tools are not
 * installed.
 */
#include "data/demo/demo_pdf_factory.h"
#include "demo_backend_fixture.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPalette>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <gtest/gtest.h>

#include <algorithm>

namespace orva::data::test {
namespace {

using core::ApiErrorCode;

// The tests use these papers as exams 1 and 2, in this order. Only the second names a solution
// file, so examSolutionFile(1) must fail while examSolutionFile(2) gives a document.
const char* kFileExams = R"({"exams": [
  {"school_year_slug": "1as", "title": "Paper only", "file_path": "files/pdf/e.pdf"},
  {"school_year_slug": "1as", "title": "Both papers", "file_path": "files/pdf/e.pdf",
   "solution_file_path": "files/pdf/s.pdf"}]})";

// Runs a poppler tool on the PDF bytes and gives its standard output.
QString poppler(const char* tool, const QByteArray& pdf, QStringList arguments = {}) {
    // The file is removed when this object is destroyed, so it has to stay in scope until the tool
    // has finished reading it.
    QTemporaryFile file;
    if (!file.open())
        return QString();
    file.write(pdf);
    // Without the flush the bytes could still sit in Qt's buffer while the other process reads a
    // short or empty file.
    file.flush();
    arguments.append(file.fileName());
    // By default pdftotext writes a text file next to its input; "-" as the output name sends the
    // text to standard output, where it is read below.
    if (QString::fromLatin1(tool) == u"pdftotext")
        arguments.append(QStringLiteral("-"));
    QProcess process;
    process.start(QString::fromLatin1(tool), arguments);
    // If the tool fails to start or runs past 30 seconds, the output is empty or partial, and the
    // caller's expectations on the text fail.
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Arabic comes out of the PDF as presentation forms with breaks between letters: compare base
// letters without spaces, breaks and direction marks.
QString squeezed(const QString& text) {
    QString letters;
    // Compatibility normalization (NFKC) turns the presentation forms back into base letters, and
    // the Other_Format category covers the direction marks. The expected text must go through the
    // same function before comparing.
    for (const QChar c : text.normalized(QString::NormalizationForm_KC))
        if (!c.isSpace() && c.category() != QChar::Other_Format)
            letters.append(c);
    return letters;
}

class DemoDocumentsTest : public DemoBackendFixture {
protected:
    void SetUp() override {
        DemoBackendFixture::SetUp();
        // Skipping inside SetUp() returns from it at once and the test body does not run, so the
        // files below are not needed then.
        if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
            GTEST_SKIP() << "poppler-utils is not installed";
        writeFile("file_exams.json", Json::parse(kFileExams));
        writeManifest({{"school_years.json", "school_years"},
                       {"units/u1.json", "unit"},
                       {"file_exams.json", "exams"}});
    }
    void installFont() {
        QFile font(QStringLiteral("/usr/share/fonts/truetype/noto/NotoNaskhArabic-Regular.ttf"));
        ASSERT_TRUE(font.open(QIODevice::ReadOnly));
        // The bytes go under the key the PDF factory names for its font, so this has to run before
        // the first document is requested.
        writeRaw(DemoPdfFactory::fontKey, font.readAll());
    }
    static core::MemoryPdfSource memory(const PdfSource& source) {
        // std::get throws if the source is not the in-memory kind, so each use also checks how the
        // document is delivered.
        return std::get<core::MemoryPdfSource>(source);
    }
};

TEST_F(DemoDocumentsTest, PlaceholdersAreOneA4PageWithTheirTexts) {
    installFont();
    signIn();
    struct Case {
        PdfSource source;
        const char* name;
        const char* title;
    };
    const QList<Case> cases{
        {settle(api().summaryPdf(2)), "summary-2.pdf", "S1a"},
        {settle(api().examFile(1)), "exam-1.pdf", "Paper only"},
        {settle(api().examSolutionFile(2)), "exam-2-solution.pdf", "Both papers"},
    };
    for (const Case& c : cases) {
        const core::MemoryPdfSource pdf = memory(c.source);
        EXPECT_EQ(pdf.name, c.name);
        const QString info = poppler("pdfinfo", pdf.bytes);
        // The newline in the pattern pins the count to exactly 1; without it, 10 or 12 pages would
        // match too.
        EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))))
            << info.toStdString();
        EXPECT_TRUE(info.contains(QStringLiteral("(A4)"))) << info.toStdString();
        // pdfinfo lines its values up in one column: "Title:" is 6 characters, so 11 spaces fill
        // the 17 before the value. The closing newline makes the whole title count, not just its
        // beginning.
        EXPECT_TRUE(info.contains(QStringLiteral("Title:") + QString(11, u' ') +
                                  QString::fromUtf8(c.title) + u'\n'))
            << info.toStdString();
        const QString text = squeezed(poppler("pdftotext", pdf.bytes));
        for (const QString& expected :
             {QString::fromUtf8(c.title), QStringLiteral("الأستاذة هلفان"),
              QStringLiteral("نسخة تجريبية — الملف الأصلي متاح عند الاتصال بالخادم")})
            EXPECT_TRUE(text.contains(squeezed(expected))) << text.toStdString();
    }
    // Three documents were made, but the font was loaded once: it is kept between documents.
    EXPECT_EQ(api().frame().pdf().fontLoads(), 1);
}

// The page is paper whatever the app looks like: text without a colour of its own is black,
// also while the application's palette is the dark theme's.
TEST_F(DemoDocumentsTest, TitleIsDarkOnThePageUnderADarkApplicationPalette) {
    // SetUp() looks only for pdfinfo, so this other tool needs a check of its own.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        GTEST_SKIP() << "pdftoppm is not installed";
    installFont();
    signIn();
    // The palette belongs to the whole application. It is put back as soon as the bytes exist, so
    // the tests that follow do not run under the dark one.
    const QPalette before = QGuiApplication::palette();
    QPalette dark = before;
    // Near-white text roles: if the page took its text colour from the palette, the title would
    // come out pale and the count of dark pixels would stay near zero.
    for (QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
        dark.setColor(role, QColor(0xE6, 0xED, 0xF8));
    dark.setColor(QPalette::Base, QColor(0x0B, 0x12, 0x20));
    QGuiApplication::setPalette(dark);
    const QByteArray bytes = memory(settle(api().examFile(1))).bytes;
    QGuiApplication::setPalette(before);

    // The poppler() helper decodes output as UTF-8, which would damage PNG bytes, so the tool is
    // run here and its raw output kept. With no output name pdftoppm writes to standard output. At
    // 50 dots per inch an A4 page is only about 413 by 585 pixels.
    const QByteArray png = [&] {
        QTemporaryFile file;
        if (!file.open())
            return QByteArray();
        file.write(bytes);
        file.flush();
        QProcess process;
        process.start(QStringLiteral("pdftoppm"),
                      {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("50"),
                       QStringLiteral("-singlefile"), file.fileName()});
        process.waitForFinished(30000);
        return process.readAllStandardOutput();
    }();
    const QImage page = QImage::fromData(png, "PNG").convertToFormat(QImage::Format_RGB32);
    // A failed run gives no bytes and therefore a null image; this stops the test before the pixel
    // loop.
    ASSERT_FALSE(page.isNull());
    // The title is the only black ink: the author line is navy and the note slate.
    int black = 0;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            const QColor c = page.pixelColor(x, y);
            // The comparison adds 1 when even the strongest channel is below 60. The dark theme's
            // text colour peaks at 0xF8, or 248, so it would not count.
            black += std::max({c.red(), c.green(), c.blue()}) < 60;
        }
    }
    EXPECT_GT(black, 20);
}

TEST_F(DemoDocumentsTest, MissingFilesAndLessonDocuments) {
    // Without the font asset a placeholder is still made.
    signIn();
    const core::MemoryPdfSource plain = memory(settle(api().examFile(2)));
    EXPECT_TRUE(poppler("pdfinfo", plain.bytes).contains(QStringLiteral("Pages:")));
    EXPECT_EQ(failure(api().examSolutionFile(1)).code(), ApiErrorCode::notFound);
    EXPECT_EQ(failure(api().summaryPdf(1)).code(), ApiErrorCode::notFound);
    EXPECT_EQ(failure(api().examFile(9)).code(), ApiErrorCode::notFound);
    // Lesson documents are asked for after signing out: they must answer not found rather than
    // 401, and neither they nor the logout may report an ended session.
    settle(api().logout());
    EXPECT_EQ(failure(api().lessonDocument(1)).code(), ApiErrorCode::notFound);
    EXPECT_EQ(failure(api().lessonHtml(1)).code(), ApiErrorCode::notFound);
    EXPECT_TRUE(m_sessionEnds.empty());
}

} // namespace
} // namespace orva::data::test
