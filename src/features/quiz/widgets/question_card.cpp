/*
 * Stacks one question's parts in a column where each optional part adds the spacing above itself,
 * so a part left out leaves no gap. The constructor decides once, from the question's type and
 * fields, which parts exist, and the accessors return null for those it skipped. The hint is
 * worked out from the type and the JSON payload, and again from the stored question when the
 * language changes. A payload field that is missing or of the wrong type leads to the general
 * wording.
 */
#include "features/quiz/widgets/question_card.h"

#include "core/json/json.h"
#include "features/quiz/widgets/quiz_media_image.h"
#include "features/quiz/widgets/quiz_view_kit.h"
#include "l10n/tr.h"
#include "ui/kit/kit_text.h"
#include "ui/theme/app_radius.h"
#include "ui/theme/app_spacing.h"
#include "ui/theme/app_surfaces.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/theme/paint_decoration.h"
#include "ui/widgets/live_change.h"
#include "ui/widgets/theme_lookup.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace orva::features::quiz {

namespace {

constexpr qreal questionCardRadius = ui::AppRadius::quizCard;
constexpr qreal questionHintSize = 13;
constexpr qreal questionStemSize = 18;

// The points chip: the counted points on the soft fill, fully rounded.
class QuestionPointsChip : public ui::KitText {
public:
    QuestionPointsChip(qint64 points, QWidget* parent)
        : ui::KitText(parent) {
        // The margins are the chip's padding: paintEvent fills the whole widget, margins included,
        // and the text sits inside them.
        setContentsMargins(ui::AppSpacing::md, ui::AppSpacing::xs, ui::AppSpacing::md,
                           ui::AppSpacing::xs);
        setStyle([](const ui::AppTheme& t) { return t.text.labelMedium; });
        ui::onLanguageChange(this, [this, points] {
            setText(ui::LiveText::literal(l10n::Tr::trCount(u"points", points)));
        });
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        {
            // The inner block ends this painter before the base class paints the text, since a
            // widget can have only one active painter at a time.
            QPainter painter(this);
            painter.setRenderHint(QPainter::Antialiasing);
            QPainterPath path;
            const qreal r = height() / 2.0;
            path.addRoundedRect(QRectF(rect()), r, r);
            painter.fillPath(path, ui::themeOf(this).tokens->softFill);
        }
        ui::KitText::paintEvent(event);
    }
};

// Gives a count only for a positive integer. A payload that is no object, a missing field, a
// fraction, a string, zero or a negative number all give nullopt, and the caller then uses the
// hint without a count.
std::optional<qint64> hintCountOf(const Json& payload) {
    if (!payload.is_object())
        return std::nullopt;
    const auto found = payload.find("select_count_hint");
    if (found == payload.end() || !found->is_number_integer())
        return std::nullopt;
    const qint64 n = found->get<qint64>();
    return n > 0 ? std::optional(n) : std::nullopt;
}

} // namespace

QString answersCount(qint64 n) {
    if (n == 1)
        return l10n::Tr::tr(u"quiz.hint.answers_one");
    if (n == 2)
        return l10n::Tr::tr(u"quiz.hint.answers_two");
    // The last two digits choose the form, as Arabic plurals need: 5, 10 and 103 take "few", while
    // 11, 100 and 102 take "many". The forms for exactly 1 and 2 are given no number to insert.
    const l10n::TrArgs args{{QStringLiteral("n"), QString::number(n)}};
    const qint64 rest = n % 100;
    if (rest >= 3 && rest <= 10)
        return l10n::Tr::tr(u"quiz.hint.answers_few", args);
    return l10n::Tr::tr(u"quiz.hint.answers_many", args);
}

QString questionHint(const models::QuizQuestion& question) {
    using models::QuestionType;
    const Json& payload = question.payload;
    switch (question.type) {
    case QuestionType::multipleChoice:
        // The count goes in as a phrase that is already translated, so with a hint of 3 the "few"
        // form of answersCount fills the place of {count}.
        if (const auto n = hintCountOf(payload))
            return l10n::Tr::tr(u"quiz.hint.multiple_choice_count",
                                {{QStringLiteral("count"), answersCount(*n)}});
        return l10n::Tr::tr(u"quiz.hint.multiple_choice");
    case QuestionType::fillBlank: {
        // The payload is const, so operator[] can't add a missing key; contains() has to come
        // first in this chain.
        const bool one = payload.is_object() && payload.contains("gaps") &&
                         payload["gaps"].is_array() && payload["gaps"].size() == 1;
        return l10n::Tr::tr(one ? u"quiz.hint.fill_blank_one" : u"quiz.hint.fill_blank");
    }
    case QuestionType::imageChoice: {
        // Only a JSON true counts. A 1 or the string "true" gives the single-choice hint.
        const bool many = payload.is_object() && payload.contains("multiple") &&
                          payload["multiple"].is_boolean() && payload["multiple"].get<bool>();
        return l10n::Tr::tr(many ? u"quiz.hint.image_choice_multiple" : u"quiz.hint.image_choice");
    }
    case QuestionType::unknown:
        return l10n::Tr::tr(u"quiz.player.unsupported_hint");
    default:
        // The key is built from the type's wire name, so a new question type needs a matching
        // quiz.hint entry. Because of this default branch the compiler won't warn about a type
        // that was forgotten here.
        return l10n::Tr::tr(QString(QStringLiteral("quiz.hint.") + models::wire(question.type)));
    }
}

// The question is moved out of parts, so the body below reads m_question and never parts.question.
QuestionCard::QuestionCard(ui::ScreenContext& context, QuestionCardParts parts, QWidget* parent)
    : QWidget(parent)
    , m_question(std::move(parts.question))
    , m_body(parts.body) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(ui::AppSpacing::all(ui::AppSpacing::xl));
    column->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setSpacing(ui::AppSpacing::sm);
    if (parts.numberDisc)
        header->addWidget(parts.numberDisc, 0, Qt::AlignVCenter);
    m_hint = new ui::KitText(this);
    m_hint->setStyle([](const ui::AppTheme& t) {
        return t.text.labelLarge.withSize(questionHintSize)
            .withWeight(700)
            .withColor(t.scheme.primary);
    });
    // The stretch of 1 gives the hint all the spare width and pushes the points chip to the far
    // end.
    header->addWidget(m_hint, 1);
    header->addWidget(new QuestionPointsChip(m_question.points, this), 0, Qt::AlignVCenter);
    column->addLayout(header);
    ui::onLanguageChange(
        m_hint, [this] { m_hint->setText(ui::LiveText::literal(questionHint(m_question))); });

    // A question with no origin, or with an untitled one, gets no line, and origin() stays null.
    if (m_question.origin && !m_question.origin->quizTitle.isEmpty()) {
        column->addSpacing(ui::AppSpacing::xs);
        m_origin = new ui::KitText(
            ui::LiveText("quiz.player.origin",
                         {{QStringLiteral("title"), m_question.origin->quizTitle}}),
            [](const ui::AppTheme& t) {
                return t.text.bodySmall.withColor(t.tokens->textTertiary);
            },
            this);
        column->addWidget(m_origin);
    }
    // A fillBlank question gets no stem widget, so callers of stem() must expect null.
    if (m_question.type != models::QuestionType::fillBlank) {
        column->addSpacing(ui::AppSpacing::md);
        auto* stem = new QuizText(m_question.stem, [](const ui::AppTheme& t) {
            ui::TextStyle style = t.text.titleMedium.withSize(questionStemSize).withWeight(700);
            style.lineHeight = 1.6;
            return style;
        });
        stem->setHeading(true);
        m_stem = stem;
        column->addWidget(m_stem);
    }
    // media() is null for a hotspot question even when the question has an image.
    if (m_question.media && m_question.type != models::QuestionType::hotspot) {
        column->addSpacing(ui::AppSpacing::md);
        m_media = new QuizMediaImage(context, m_question.media, this);
        column->addWidget(m_media);
    }
    // Adding a widget to the layout makes it a child of the card, so the card owns and deletes the
    // body, the verdict card and the number disc it was given.
    if (m_body) {
        column->addSpacing(ui::AppSpacing::lg);
        column->addWidget(m_body);
    }
    if (parts.verdictCard) {
        column->addSpacing(ui::AppSpacing::lg);
        column->addWidget(parts.verdictCard);
    }
}

void QuestionCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The shared card decoration is copied and only its radius replaced, so other surfaces keep
    // theirs.
    ui::BoxDecoration card = ui::AppSurfaces::card(ui::themeOf(this));
    card.radius = questionCardRadius;
    ui::paintBoxDecoration(painter, QRectF(rect()), card);
}

} // namespace orva::features::quiz
