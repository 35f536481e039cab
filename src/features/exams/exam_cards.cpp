/*
 * Builds three tappable cards and a painted badge from plain input structs. Each card's
 * constructor hands its callbacks to the SoftCard base through softInput, lays out tile, texts and
 * chevron with cardRow, and passes the finished content to setChild last. Tiles, chips, the badge
 * and the progress bar let the mouse through, so that presses on them reach the card. The badge
 * stores one flag and works out its geometry again for each size query and each paint, through the
 * same layout function. Of the cards, ExamCard alone can change after it is built, when its paper
 * becomes saved or stops being so.
 */
#include "features/exams/exam_cards.h"

#include "l10n/tr.h"
#include "ui/cards/card_kit.h"
#include "ui/cards/intro_list.h"
#include "ui/cards/list_card.h"
#include "ui/cards/progress_views.h"
#include "ui/kit/kit_text.h"
#include "ui/mathtext/math_markup.h"
#include "ui/text/icon_paint.h"
#include "ui/theme/app_hues.h"
#include "ui/theme/app_spacing.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/widgets/theme_lookup.h"
#include "ui/widgets/wrap_layout.h"

#include <QContextMenuEvent>
#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <QtMath>

#include <cmath>

namespace orva::features::exams {

using l10n::Tr;
using models::ExamType;

namespace {

constexpr int kTile = 56;
const QMargins kCardInset{ui::AppSpacing::lg, ui::AppSpacing::lg, ui::AppSpacing::lg,
                          ui::AppSpacing::lg};

// The name must be one that AppHues knows, because the result of the lookup is dereferenced
// directly. The callers pass fixed literals, such as u"amber".
const ui::AppHue& hue(QStringView name) {
    return *ui::AppHues::byName(name);
}

QWidget* iconTile(const char* icon, QStringView hueName) {
    ui::IconTileInput tile;
    tile.icon = ui::MaterialIcon{QLatin1String(icon)};
    tile.hue = hue(hueName);
    tile.size = kTile;
    auto* view = ui::KitPieceView::iconTile(tile);
    // Without this the tile would be the widget under the pointer and would get the press before
    // the card.
    view->setAttribute(Qt::WA_TransparentForMouseEvents);
    return view;
}

// Pass std::nullopt as the icon for a chip of text alone, as the type and mode chips do.
QWidget* tagChip(const QString& label, std::optional<ui::MaterialIcon> icon, QStringView hueName,
                 bool filled) {
    auto* chip = ui::KitPieceView::tagChip({label, std::move(icon), hue(hueName), filled});
    chip->setAttribute(Qt::WA_TransparentForMouseEvents);
    return chip;
}

// The row every card shares: the tile, the column of texts, the chevron.
QHBoxLayout* cardRow(QWidget* content, QWidget* tile, QVBoxLayout* texts) {
    // This installs the row as content's layout, so content must not have a layout yet. Callers
    // fill texts after this call: once the column hangs under this row, the widgets added to it
    // become children of content.
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(ui::AppSpacing::cozy);
    row->addWidget(tile, 0, Qt::AlignVCenter);
    texts->setSpacing(ui::AppSpacing::snug);
    // The texts alone have a stretch factor, so they take the spare width while the tile and the
    // chevron keep theirs.
    row->addLayout(texts, 1);
    row->addWidget(ui::makeCardChevron(), 0, Qt::AlignVCenter);
    return row;
}

// For texts that are already translated or formatted: literal wraps the string itself, not a
// translation key.
QWidget* metaText(const QString& text, int maxLines) {
    auto* view = new ui::KitText(ui::LiveText::literal(text), ui::v2CardMetaStyle);
    view->setMaxLines(maxLines);
    return view;
}

// Gathers the base's settings in one expression, so that constructors can call it in their
// initialiser lists. The long press may be empty: the folder and quiz cards pass {}.
ui::SoftCardInput softInput(std::function<void()> onTap, std::function<void()> onLongPress,
                            QString semantics) {
    ui::SoftCardInput card;
    card.onTap = std::move(onTap);
    card.onLongPress = std::move(onLongPress);
    card.inset = kCardInset;
    card.semanticLabel = std::move(semantics);
    return card;
}

} // namespace

// Applying this twice gives the same result, so examTypeHueName can take a raw type or one already
// mapped, as ExamCard passes it.
ExamType shownExamType(ExamType type) {
    return type == ExamType::unknown ? ExamType::exam : type;
}

// The view returned points at a string literal, so it stays valid however long the caller keeps
// it.
QStringView examTypeHueName(ExamType type) {
    switch (shownExamType(type)) {
    case ExamType::test:
        return u"orange";
    case ExamType::prep:
    case ExamType::exerciseSeries:
        return u"blue";
    default:
        break;
    }
    return u"red";
}

// --- PDF badge ----------------------------------------------------------------------------

namespace {

constexpr qreal kBadgeIcon = 15;
// The horizontal padding stands at both ends, the vertical one above and below, and the gap
// between neighbouring parts.
constexpr qreal kBadgePadX = 10, kBadgePadY = 4, kBadgeGap = 4;

} // namespace

// Walks x from left to right and centres each part on the pill's height. With a text box of 24 by
// 16, for example, inner is 16 and the height 24; the PDF icon starts at x 10, the text at 29, and
// the pill is 63 wide. When downloaded, the second icon starts at 57 and the width grows to 82.
PdfBadgeState layoutPdfBadge(bool downloaded, const ui::AppTheme& theme) {
    PdfBadgeState s;
    s.fill = theme.tokens->brandSoft;
    s.ink = theme.tokens->brandInk;
    ui::TextRequest request;
    request.text = Tr::tr(u"widgets.exam.pdf_badge");
    // The ink goes into the style here because paintPdfBadge gives paintText no colour.
    request.style = theme.text.labelMedium.withSize(12.5).withWeight(800).withColor(s.ink);
    request.direction = Qt::LeftToRight;
    request.maxLines = 1;
    s.text = ui::layoutText(request);
    // The taller of icon and text sets the height, so a large font makes the pill grow instead of
    // spilling out of it.
    const qreal inner = std::max(kBadgeIcon, s.text.size.height());
    const qreal height = inner + 2 * kBadgePadY;
    qreal x = kBadgePadX;
    s.pdfIcon = QRectF(x, (height - kBadgeIcon) / 2, kBadgeIcon, kBadgeIcon);
    x += kBadgeIcon + kBadgeGap;
    s.textAt = QPointF(x, (height - s.text.size.height()) / 2);
    x += s.text.size.width();
    // When this is skipped, doneIcon stays empty, which tells paintPdfBadge to draw no second
    // icon.
    if (downloaded) {
        x += kBadgeGap;
        s.doneIcon = QRectF(x, (height - kBadgeIcon) / 2, kBadgeIcon, kBadgeIcon);
        s.doneInk = ui::AppHueInk::ink(hue(u"green"), theme);
        x += kBadgeIcon;
    }
    x += kBadgePadX;
    // Rounding up keeps the last fraction of a pixel inside the widget: 62.3 becomes 63. sizeHint
    // then converts whole numbers and loses nothing.
    s.size = QSizeF(std::ceil(x), std::ceil(height));
    s.pill = QRectF(QPointF(0, 0), s.size);
    return s;
}

// Measures nothing itself: it draws what the state holds, with the pill's corner at the painter's
// origin. The pill comes first so that icons and text lie on top of it. The painter is left with
// the changed hint, pen and brush.
void paintPdfBadge(QPainter& painter, const PdfBadgeState& state) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(state.fill);
    // A radius of half the height turns both ends into half circles.
    const qreal r = state.pill.height() / 2;
    painter.drawRoundedRect(state.pill, r, r);
    ui::paintMaterialIcon(painter, state.pdfIcon,
                          ui::MaterialIcon{QStringLiteral("picture_as_pdf")}, state.ink,
                          kBadgeIcon);
    ui::paintText(painter, state.text, state.textAt);
    if (state.doneIcon)
        ui::paintMaterialIcon(painter, *state.doneIcon,
                              ui::MaterialIcon{QStringLiteral("download_done")}, state.doneInk,
                              kBadgeIcon);
}

PdfBadge::PdfBadge(bool downloaded, QWidget* parent)
    : QWidget(parent)
    , m_downloaded(downloaded) {
    setObjectName(QStringLiteral("exam-pdf-badge"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setLayoutDirection(Qt::LeftToRight);
    // The pill is painted at its own size from the top left corner, so stretching the widget would
    // just add empty space.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void PdfBadge::setDownloaded(bool downloaded) {
    if (downloaded == m_downloaded)
        return;
    m_downloaded = downloaded;
    // The saved mark changes the width, so the parent layout has to ask for sizeHint again; a
    // repaint alone would keep the old width.
    updateGeometry();
    update();
}

// Worked out on each call from the flag, the current theme and the current language, so there is
// no cached layout to keep up to date.
PdfBadgeState PdfBadge::state() const {
    return layoutPdfBadge(m_downloaded, ui::themeOf(this));
}

QSize PdfBadge::sizeHint() const {
    return state().size.toSize();
}

void PdfBadge::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paintPdfBadge(p, state());
}

void PdfBadge::changeEvent(QEvent* event) {
    // The label's words depend on the language and their measure on the style, so either event can
    // make the size hint stale.
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::StyleChange)
        updateGeometry();
    QWidget::changeEvent(event);
}

// --- Exam card ----------------------------------------------------------------------------

ExamCard::ExamCard(ExamCardInput input, QWidget* parent)
    : ui::SoftCard(softInput(input.onTap, input.onLongPress, QString()), parent)
    , m_input(std::move(input)) {
    // The base was built first, from copies of the callbacks, and then input was moved into
    // m_input. From here on the body must read m_input, not input.
    setObjectName(QStringLiteral("exam-card"));
    const ExamType type = shownExamType(m_input.type);
    const QStringView hueName = examTypeHueName(type);

    auto* content = new QWidget;
    auto* texts = new QVBoxLayout;
    cardRow(content, iconTile("description", hueName), texts);
    auto* typeRow = new QHBoxLayout;
    typeRow->setContentsMargins(0, 0, 0, 0);
    typeRow->addWidget(tagChip(Tr::tr(models::labelKey(type)), std::nullopt, hueName, false));
    typeRow->addStretch(1);
    texts->addLayout(typeRow);
    texts->addWidget(new ui::ThemedContentText(m_input.title.trimmed(), ui::v2CardTitleStyle));
    if (m_input.meta)
        texts->addWidget(metaText(*m_input.meta, 2));
    auto* badges = new QWidget;
    auto* wrap = new ui::WrapLayout(badges, ui::AppSpacing::sm);
    wrap->setContentsMargins(0, 0, 0, 0);
    m_badge = new PdfBadge(m_input.downloaded);
    wrap->addWidget(m_badge);
    if (m_input.hasSolution) {
        auto* solution = tagChip(Tr::tr(u"widgets.exam.with_solution"),
                                 ui::MaterialIcon{QStringLiteral("checklist")}, u"green", true);
        solution->setObjectName(QStringLiteral("exam-solution-chip"));
        wrap->addWidget(solution);
    }
    // This container also covers the space between and beside the badges, where a press must reach
    // the card too.
    badges->setAttribute(Qt::WA_TransparentForMouseEvents);
    texts->addWidget(badges);
    setChild(content);
    // The base was given an empty label because semantics() reads m_input, which did not exist yet
    // at that point.
    setAccessibleName(semantics());
}

// Missing parts are passed as nullopt. A paper with a solution but no saved copy gives its type,
// title, meta text and solution label, then nullopt for the last part.
QString ExamCard::semantics() const {
    const ExamType type = shownExamType(m_input.type);
    return ui::cardSemantics(
        {Tr::tr(models::labelKey(type)), ui::markup::spokenText(m_input.title.trimmed()),
         m_input.meta,
         m_input.hasSolution ? std::optional(Tr::tr(u"widgets.exam.with_solution")) : std::nullopt,
         m_input.downloaded ? std::optional(Tr::tr(u"exams.actions.downloaded")) : std::nullopt});
}

void ExamCard::setDownloaded(bool downloaded) {
    if (downloaded == m_input.downloaded)
        return;
    // The flag has to change before the name is set again, because semantics() reads it from
    // m_input.
    m_input.downloaded = downloaded;
    m_badge->setDownloaded(downloaded);
    setAccessibleName(semantics());
}

void ExamCard::contextMenuEvent(QContextMenuEvent* event) {
    if (!m_input.onLongPress) {
        // Qt passes an ignored context-menu event on to the parent widget, so an ancestor can
        // still answer it.
        event->ignore();
        return;
    }
    event->accept();
    m_input.onLongPress();
}

// --- Series folder ------------------------------------------------------------------------

namespace {

// A free function, because its result is needed for the base before the card itself exists.
QString folderSemantics(const SeriesFolderCardInput& input) {
    const QString subtitle = input.subtitle.trimmed();
    return ui::cardSemantics({ui::markup::spokenText(input.title),
                              input.subtitleIsContent ? ui::markup::spokenText(subtitle) : subtitle,
                              input.countLabel});
}

} // namespace

SeriesFolderCard::SeriesFolderCard(const SeriesFolderCardInput& input, QWidget* parent)
    : ui::SoftCard(softInput(input.onTap, {}, folderSemantics(input)), parent) {
    auto* content = new QWidget;
    auto* texts = new QVBoxLayout;
    cardRow(content, iconTile("folder", u"amber"), texts);
    texts->addWidget(new ui::ThemedContentText(input.title.trimmed(), ui::v2CardTitleStyle));
    const QString subtitle = input.subtitle.trimmed();
    if (!subtitle.isEmpty()) {
        // Either of two view types can end up in m_subtitle, which is why the member is a plain
        // QWidget pointer.
        if (input.subtitleIsContent)
            m_subtitle = new ui::ThemedContentText(subtitle, ui::v2CardMetaStyle);
        else
            m_subtitle = metaText(subtitle, 0);
        m_subtitle->setObjectName(QStringLiteral("exam-series-subtitle"));
        texts->addWidget(m_subtitle);
    }
    auto* chipRow = new QHBoxLayout;
    chipRow->setContentsMargins(0, 0, 0, 0);
    chipRow->addWidget(
        tagChip(input.countLabel, ui::MaterialIcon{QStringLiteral("description")}, u"amber", true));
    chipRow->addStretch(1);
    texts->addLayout(chipRow);
    setChild(content);
}

// --- Quiz card ----------------------------------------------------------------------------

namespace {

QString quizSemantics(const QuizItemCardInput& input, const QString& mode) {
    QList<std::optional<QString>> parts{ui::markup::spokenText(input.title), input.subtitle, mode};
    // A best score adds two parts, the verdict and then the percentage as a whole number.
    // std::lround rounds halves away from zero, so 72.5 is spoken as 73.
    if (input.bestPercent) {
        parts << Tr::tr(u"exams.quiz.best", {{QStringLiteral("verdict"),
                                              Tr::tr(input.bestPassed ? u"widgets.quiz.passed"
                                                                      : u"widgets.quiz.failed")}});
        parts << Tr::tr(u"widgets.quiz.best",
                        {{QStringLiteral("p"), qint64(std::lround(*input.bestPercent))}});
    }
    return ui::cardSemantics(parts);
}

// Shared by the chip and the spoken label, so that both name the mode with the same words.
QString modeText(bool examMode) {
    return Tr::tr(examMode ? u"widgets.quiz.mode.exam" : u"widgets.quiz.mode.practice");
}

} // namespace

// bestPassed is read just where bestPercent has a value; without one it has no effect.
QuizItemCard::QuizItemCard(const QuizItemCardInput& input, QWidget* parent)
    : ui::SoftCard(softInput(input.onTap, {}, quizSemantics(input, modeText(input.examMode))),
                   parent) {
    const QStringView modeHue = input.examMode ? u"orange" : u"blue";
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ui::AppSpacing::md);
    // cardRow installs a layout on the widget it receives, and content already has the column, so
    // the row needs a widget of its own. The bar can then span the full width below the tile and
    // the texts.
    auto* row = new QWidget;
    auto* texts = new QVBoxLayout;
    cardRow(row, iconTile(input.examMode ? "timer" : "quiz", modeHue), texts);
    texts->addWidget(new ui::ThemedContentText(input.title.trimmed(), ui::v2CardTitleStyle));
    texts->addWidget(metaText(input.subtitle, 2));
    auto* chipRow = new QHBoxLayout;
    chipRow->setContentsMargins(0, 0, 0, 0);
    chipRow->addWidget(tagChip(modeText(input.examMode), std::nullopt, modeHue, true));
    chipRow->addStretch(1);
    texts->addLayout(chipRow);
    column->addWidget(row);
    if (input.bestPercent) {
        ui::ThinProgressInput bar;
        // The score is a percentage and the bar takes a fraction: 85 becomes 0.85.
        bar.fraction = *input.bestPercent / 100.0;
        bar.hue = hue(input.bestPassed ? u"green" : u"orange");
        // The verdict is translated here and passed as a finished string, so it keeps the language
        // in which the card was built.
        bar.label = ui::LiveText(
            "exams.quiz.best",
            {{QStringLiteral("verdict"),
              Tr::tr(input.bestPassed ? u"widgets.quiz.passed" : u"widgets.quiz.failed")}});
        bar.showPercent = true;
        bar.height = 6;
        auto* progress = new ui::ThinProgress(bar, false);
        progress->setObjectName(QStringLiteral("quiz-best-bar"));
        progress->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_bar = progress;
        column->addWidget(progress);
    }
    setChild(content);
}

} // namespace orva::features::exams
