/*
 * Builds a one-page A4 PDF in memory, showing a fixed name, the given title and a fixed note,
 * centred and laid out right to left. The title goes two ways: into XMP metadata, and into an HTML
 * fragment that QTextDocument lays out against the PDF writer. The font family is looked up by the
 * first page that draws text and kept in the object, so later pages reuse it.
 */
#include "data/demo/demo_pdf_factory.h"

#include "core/storage/asset_bundle.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTextDocument>

namespace orva::data {

namespace {

// Applied to all four sides: an A4 page of about 595 x 842 points keeps about 499 x 746 for the
// text.
constexpr qreal kMarginPoints = 48;
const QString kAuthor = QStringLiteral("الأستاذة هلفان");
const QString kNote = QStringLiteral("نسخة تجريبية — الملف الأصلي متاح عند الاتصال بالخادم");

QString escapedXml(const QString& text) {
    return text.toHtmlEscaped();
}

// The author goes into XMP metadata: the writer has no author field of its own.
QByteArray xmpOf(const QString& title) {
    // Both values go through one arg() call, which substitutes in a single pass; with chained
    // calls a title containing "%2" would have that text replaced too.
    return QStringLiteral(
               "<?xpacket begin='' id='W5M0MpCehiHzreSzNTczkc9d'?>"
               "<x:xmpmeta xmlns:x='adobe:ns:meta/'>"
               "<rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>"
               "<rdf:Description rdf:about='' xmlns:dc='http://purl.org/dc/elements/1.1/'>"
               "<dc:title><rdf:Alt><rdf:li xml:lang='x-default'>%1</rdf:li></rdf:Alt></dc:title>"
               "<dc:creator><rdf:Seq><rdf:li>%2</rdf:li></rdf:Seq></dc:creator>"
               "</rdf:Description></rdf:RDF></x:xmpmeta><?xpacket end='w'?>")
        .arg(escapedXml(title), escapedXml(kAuthor))
        .toUtf8();
}

QString pageHtml(const QString& title, const QString& family) {
    // An empty family leaves the declaration out, so the text falls back to the document's default
    // font.
    const QString face =
        family.isEmpty() ? QString() : QStringLiteral("font-family:'%1';").arg(family);
    return QStringLiteral("<div dir='rtl' align='center' style='%1'>"
                          "<p style='font-size:28pt;color:#02306A;margin-bottom:24pt'>%2</p>"
                          "<p style='font-size:22pt;margin-bottom:16pt'>%3</p>"
                          "<p style='font-size:14pt;color:#4A5578'>%4</p></div>")
        .arg(face, kAuthor.toHtmlEscaped(), title.toHtmlEscaped(), kNote.toHtmlEscaped());
}

} // namespace

DemoPdfFactory::DemoPdfFactory(std::shared_ptr<const core::AssetBundle> bundle)
    : m_bundle(std::move(bundle)) {}

const QString& DemoPdfFactory::fontFamily() {
    if (!m_family) {
        // Set before the attempt, so a missing or unusable font counts as tried and is not looked
        // for again on the next page.
        m_family = QString();
        ++m_fontLoads;
        const auto bytes = m_bundle ? m_bundle->tryLoad(fontKey) : std::nullopt;
        if (bytes && qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
            const int id = QFontDatabase::addApplicationFontFromData(*bytes);
            // A rejected font has id -1, which yields an empty list and leaves the family empty.
            const QStringList families = QFontDatabase::applicationFontFamilies(id);
            if (!families.isEmpty())
                m_family = families.first();
        }
    }
    return *m_family;
}

QByteArray DemoPdfFactory::placeholder(const QString& title) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner scope destroys the painter, then the writer, so the PDF is finished before the
        // buffer is closed and its bytes are returned.
        QPdfWriter writer(&buffer);
        writer.setTitle(title);
        writer.setDocumentXmpMetadata(xmpOf(title));
        writer.setPageLayout(
            QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                        QMarginsF(kMarginPoints, kMarginPoints, kMarginPoints, kMarginPoints),
                        QPageLayout::Point));
        QPainter painter(&writer);
        // Text needs the font system of a GUI application; without one the page stays blank.
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
            const QString family = fontFamily();
            QTextDocument document;
            // Point sizes measured on the writer itself, not on the screen.
            document.documentLayout()->setPaintDevice(&writer);
            QTextOption option(Qt::AlignHCenter);
            option.setTextDirection(Qt::RightToLeft);
            document.setDefaultTextOption(option);
            document.setHtml(pageHtml(title, family));
            const QRectF page = painter.viewport();
            // The width decides where lines wrap, so it must be set before the height is read.
            document.setTextWidth(page.width());
            const qreal height = document.size().height();
            // Centres the text vertically: on a page 1000 high, text 400 high moves down 300. Text
            // taller than the page starts at the top.
            painter.translate(0, std::max(0.0, (page.height() - height) / 2));
            // The text without a colour of its own is the writer's black: drawContents would
            // take the application's palette, near-white in the dark theme.
            QAbstractTextDocumentLayout::PaintContext context;
            context.palette.setColor(QPalette::Text, QColor(Qt::black));
            document.documentLayout()->draw(&painter, context);
        }
    }
    buffer.close();
    return bytes;
}

} // namespace orva::data
