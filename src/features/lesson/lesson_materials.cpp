/*
 * Shows a lesson's web page and documents as cards and opens them, rebuilding the document cards
 * whenever what they show has changed. build() draws from the lesson, the downloads in m_saved and
 * the document in m_openingId; it runs on a language change, on a change in what is saved, and
 * when an opening starts or ends. documentCard() notes the saved documents in m_savedShown, which
 * the downloads listener compares with the new state to avoid needless rebuilds. open() holds
 * m_openingId from the tap until the viewer closes or something fails, which is what keeps
 * openings to one at a time.
 */
#include "features/lesson/lesson_materials.h"

#include "core/network/api_exception.h"
#include "l10n/error_text.h"
#include "l10n/tr.h"
#include "providers/document_sources.h"
#include "providers/downloads_notifier.h"
#include "state/follow.h"
#include "state/provider_container.h"
#include "ui/cards/soft_kit.h"
#include "ui/kit/icon_view.h"
#include "ui/kit/kit_text.h"
#include "ui/navigation/app_nav.h"
#include "ui/navigation/routes.h"
#include "ui/screen/screen_context.h"
#include "ui/theme/app_hues.h"
#include "ui/theme/app_radius.h"
#include "ui/theme/app_spacing.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/widgets/live_change.h"
#include "ui/widgets/snack_bar_host.h"
#include "ui/widgets/spinner.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace orva::features::lesson {

using l10n::Tr;

namespace {

// The hue is a bare pointer to a name and owns nothing; lookOf() fills it with string literals,
// which live as long as the program.
struct DocumentLook {
    ui::MaterialIcon icon;
    const char16_t* hue;
};

DocumentLook lookOf(const QString& kind) {
    const auto outlined = [](const char* name) {
        return ui::MaterialIcon{QString::fromLatin1(name), ui::IconStyle::outlined};
    };
    if (kind == u"summary")
        return {outlined("summarize"), u"teal"};
    if (kind == u"laws")
        return {ui::MaterialIcon{QStringLiteral("functions")}, u"violet"};
    if (kind == u"questions")
        return {outlined("help"), u"amber"};
    if (kind == u"exercises")
        return {ui::MaterialIcon{QStringLiteral("edit_note")}, u"orange"};
    if (kind == u"solutions")
        return {outlined("fact_check"), u"green"};
    // A kind not listed above still gets a card, with the general PDF icon in blue.
    return {outlined("picture_as_pdf"), u"blue"};
}

// The end of a document's row that can be opened: the saved pin, the PDF chip, a chevron.
void addDocumentTrail(QHBoxLayout* h, const QString& key, bool saved) {
    if (saved) {
        auto* pin = new ui::IconView(ui::MaterialIcon{QStringLiteral("offline_pin")}, 20,
                                     [](const ui::AppTheme& t) { return t.tokens->success; });
        pin->setObjectName(key + QStringLiteral(".saved"));
        pin->setToolTip(Tr::tr(u"lesson.documents.saved"));
        // A widget that lets mouse events through gets no hover, and its tooltip would not appear.
        pin->setAttribute(Qt::WA_TransparentForMouseEvents, false);
        h->addWidget(pin);
    }
    h->addWidget(ui::KitPieceView::tagChip(
        {Tr::tr(u"lesson.documents.pdf"), std::nullopt, *ui::AppHues::byName(u"blue"), true}));
    h->addWidget(new ui::IconView(ui::MaterialIcon{QStringLiteral("chevron_right")}, 20,
                                  [](const ui::AppTheme& t) { return t.tokens->textMuted; }));
}

} // namespace

bool LessonMaterials::showsFor(const models::LessonDetail& lesson) {
    // An address that is present but empty counts as no page. build() makes the same test, so the
    // two must change together.
    return (lesson.htmlUrl && !lesson.htmlUrl->isEmpty()) || !lesson.documents.isEmpty();
}

LessonMaterials::LessonMaterials(ui::ScreenContext& context, models::LessonDetail lesson,
                                 QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_lesson(std::move(lesson)) {
    setObjectName(QStringLiteral("lesson-materials"));
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    // The document cards hold resolved texts: made again in the new language.
    ui::onLanguageChange(this, [this] { build(); });
    // Follows the downloads for as long as m_lifetime lasts. The list can change for reasons that
    // don't concern this lesson, so the new state is stored each time but the cards are rebuilt
    // only when needed.
    state::follow(m_lifetime, context.container, providers::downloadsProvider,
                  [this](const state::AsyncValue<models::DownloadsState>& v) {
                      // Stays empty when the provider has no value, and savedNow() then answers
                      // false for all documents.
                      std::optional<models::DownloadsState> saved;
                      if (const auto* s = v.valueOrNull())
                          saved = *s;
                      const bool was = m_saved.has_value();
                      m_saved = std::move(saved);
                      // Gathered in the order of the documents, the same order in which build()
                      // fills m_savedShown, so comparing the lists is enough. If document 7 has
                      // just been saved, [7] differs from [] and the cards are rebuilt.
                      QList<qint64> now;
                      for (const auto& d : m_lesson.documents)
                          if (savedNow(d))
                              now << d.id;
                      if (now != m_savedShown || was != m_saved.has_value())
                          build();
                  });
}

LessonMaterials::~LessonMaterials() {
    m_lifetime.end();
}

bool LessonMaterials::shownSaved(qint64 id) const {
    return m_savedShown.contains(id);
}

bool LessonMaterials::savedNow(const models::LessonDocument& d) const {
    // This also guards the dereference of m_saved below. A document that can't be downloaded never
    // counts as saved.
    if (!d.isDownloadable || !m_saved)
        return false;
    // The document's update time goes along to find a copy that fits; the last argument is true
    // just when there is no such time to go by.
    return m_saved->savedCopy(models::DownloadKind::lessonDocument, d.id, d.updatedAt, !d.updatedAt)
        .has_value();
}

void LessonMaterials::build() {
    // The page card reads its texts again by itself and stays, with the focus it may hold.
    while (QLayoutItem* item = m_column->takeAt(0)) {
        // This can run inside a tap on one of these cards, by way of open(). Deleting the card at
        // once would destroy it in the middle of its own handler, so it is hidden now and deleted
        // later.
        if (QWidget* w = item->widget(); w && w != m_pageCard) {
            w->hide();
            w->deleteLater();
        }
        // takeAt() hands over the layout item, which has to be freed here; that does not delete
        // the widget it held.
        delete item;
    }
    // Emptied before the cards are made, since documentCard() adds to it.
    m_savedShown.clear();
    const bool hasPage = m_lesson.htmlUrl && !m_lesson.htmlUrl->isEmpty();
    if (hasPage) {
        // Made once and then put back into the column by each later build.
        if (!m_pageCard)
            m_pageCard = pageCard();
        m_column->addWidget(m_pageCard);
    }
    if (m_lesson.documents.isEmpty())
        return;
    if (hasPage)
        m_column->addSpacing(ui::AppSpacing::xl);
    auto* heading =
        new ui::KitText(ui::LiveText("lesson.documents.title"),
                        [](const ui::AppTheme& t) { return t.text.titleMedium.withWeight(700); });
    heading->setRole(ui::TextRole::header);
    m_column->addWidget(heading);
    m_column->addSpacing(ui::AppSpacing::md);
    for (const models::LessonDocument& d : m_lesson.documents) {
        m_column->addWidget(documentCard(d));
        m_column->addSpacing(ui::AppSpacing::sm);
    }
}

// The card that opens the lesson's web page.
QWidget* LessonMaterials::pageCard() {
    const qint64 id = m_lesson.id;
    const QString title = m_lesson.title;
    ui::SoftCard* card = ui::makeSectionCard(
        {ui::MaterialIcon{QStringLiteral("menu_book")},
         *ui::AppHues::byName(u"blue"),
         {},
         {},
         {},
         [this, id, title] {
             m_lifetime.track(
                 [&] { return ui::AppNav::open(*this, ui::Routes::lessonPage(id, title)); },
                 [](const QVariant&) {});
         }},
        {ui::LiveText("lesson.page.title"), ui::LiveText("lesson.page.subtitle"),
         ui::LiveText("lesson.page.action")});
    card->setObjectName(QStringLiteral("lesson.page"));
    return card;
}

// One document's card: its kind's tile and title, then a spinner while it opens, else the
// saved pin, the PDF chip and a chevron. Records the documents shown as saved.
QWidget* LessonMaterials::documentCard(const models::LessonDocument& d) {
    // An empty m_openingId equals no id, so with nothing opening this is false for each card.
    const bool opening = m_openingId == d.id;
    const bool saved = savedNow(d);
    if (saved)
        m_savedShown << d.id;
    const QString key = QStringLiteral("lesson.document.") + QString::number(d.id);
    // The card is read out as one phrase, such as "Optics, PDF", with the saved note added when it
    // applies.
    QStringList spoken{d.title, QStringLiteral("PDF")};
    if (saved)
        spoken << Tr::tr(u"lesson.documents.saved");
    ui::SoftCardInput in;
    // The card being opened gets no tap handler. The others keep theirs, but open() turns them
    // away until it is done. The document is copied into the handler.
    if (!opening)
        in.onTap = [this, d] { open(d); };
    in.inset =
        QMargins(ui::AppSpacing::lg, ui::AppSpacing::md, ui::AppSpacing::lg, ui::AppSpacing::md);
    in.radius = ui::AppRadius::xl;
    in.semanticLabel = spoken.join(QStringLiteral(", "));
    auto* card = new ui::SoftCard(in);
    card->setObjectName(key);
    auto* row = new QWidget;
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(ui::AppSpacing::md);
    const DocumentLook look = lookOf(d.kind);
    ui::IconTileInput tile;
    tile.icon = look.icon;
    tile.hue = *ui::AppHues::byName(QStringView(look.hue));
    tile.size = 44;
    h->addWidget(ui::KitPieceView::iconTile(tile));
    h->addWidget(
        new ui::KitText(ui::LiveText::literal(d.title),
                        [](const ui::AppTheme& t) { return t.text.titleSmall.withWeight(700); }),
        1);
    // The spinner takes the place of the whole trail, so pin, chip and chevron are gone while the
    // document opens.
    if (opening)
        h->addWidget(
            new ui::SpinnerView(20, [](const ui::AppTheme& t) { return t.scheme.primary; }));
    else
        addDocumentTrail(h, key, saved);
    card->setChild(row);
    return card;
}

void LessonMaterials::open(const models::LessonDocument& document) {
    // One opening at a time: further calls, even for the same document, are dropped until
    // m_openingId is reset.
    if (m_openingId)
        return;
    // Set before build(), which reads it to put the spinner on the right card.
    m_openingId = document.id;
    build();
    // `document` may live in the tap handler of a card that build() has just retired. Deletion is
    // deferred, so it can still be read here, but the later callbacks need this copy.
    const models::LessonDocument d = document;
    // The source first; the viewer then, awaited until it closes.
    m_lifetime.track(
        [&] {
            return providers::lessonDocumentSource(m_context.container.handle(), d.id, d.updatedAt,
                                                   d.isDownloadable);
        },
        [this, d](const core::PdfSource& source) {
            // Tracked from within the first callback, so the viewer opens only once there is a
            // source to show.
            m_lifetime.track(
                [&] {
                    return ui::AppNav::open(
                        *this, ui::Routes::pdf(source, d.title, d.isDownloadable, d.updatedAt));
                },
                [this](const QVariant&) {
                    // Each way out, here and in both failure handlers, must reset the id and
                    // rebuild; otherwise the spinner would stay and no document could be opened
                    // again.
                    m_openingId.reset();
                    build();
                },
                [this](std::exception_ptr) {
                    m_openingId.reset();
                    build();
                });
        },
        [this](std::exception_ptr error) {
            m_openingId.reset();
            build();
            // Rethrown to tell errors apart by type: an ApiException is put into words for the
            // user, anything else ends without a message.
            try {
                std::rethrow_exception(error);
            } catch (const core::ApiException& e) {
                if (auto* host = ui::SnackBarHost::of(this)) {
                    host->hideCurrent();
                    host->show(l10n::errorText(e));
                }
            } catch (...) {
            }
        });
}

} // namespace orva::features::lesson
