/*
 * Shows the quiz question views in fixed states, a few to a catalogue screen. The stage functions
 * write questions, answers and verdicts by hand: quizItem and quizQuestion build the question,
 * revealVerdict the grading, and viewArgs packs them for QuizViewStage::add, which makes the view
 * that fits the question type. addQuizScreens wraps a stage function in a builder, so the widgets
 * are made when the builder runs, not when the screen is listed. A stage function adds its views
 * from top to bottom and calls finish() last. Nothing is graded here, so an answer, its key and
 * its marks have to be changed together.
 */
#include "app/catalogue/catalogue_stage.h"
#include "app/catalogue/screen_catalogue.h"
#include "core/json/json_parse.h"

#include "features/quiz/views/classification_view.h"
#include "features/quiz/views/fill_blank_view.h"
#include "features/quiz/views/matching_view.h"
#include "features/quiz/views/question_view.h"
#include "features/quiz/widgets/drag_token.h"
#include "features/quiz/widgets/numeric_answer_field.h"
#include "features/quiz/widgets/quiz_media_image.h"
#include "features/quiz/widgets/tap_place_controller.h"
#include "ui/theme/app_spacing.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/theme_lookup.h"

#include <QClipboard>
#include <QDragEnterEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QPainter>
#include <QVBoxLayout>

namespace orva::app {

namespace {

using features::quiz::QuestionViewArgs;
using models::QuestionType;

// The question views stacked on the page colour, each over its fixed record.
class QuizViewStage : public QWidget {
public:
    // The context is kept as a reference and handed to views added later, so it has to outlive the
    // stage.
    explicit QuizViewStage(ui::ScreenContext& context)
        : m_context(context) {
        m_column = new QVBoxLayout(this);
        m_column->setContentsMargins(ui::AppSpacing::all(ui::AppSpacing::lg));
        m_column->setSpacing(ui::AppSpacing::xxl);
    }
    // questionViewFor gives a factory for the type, called with the context and the stage. The
    // type must be read before args is moved from. The view is returned so that midDragStage can
    // go on working on it.
    features::quiz::QuestionView* add(QuestionViewArgs args) {
        features::quiz::QuestionView* view =
            features::quiz::questionViewFor(args.question.type)(m_context, this);
        view->setArgs(std::move(args));
        m_column->addWidget(view);
        return view;
    }
    void addWidget(QWidget* widget) { m_column->addWidget(widget); }
    // The stretch takes up the height left over, which keeps the views at the top. A widget added
    // after it would land below the gap.
    void finish() { m_column->addStretch(1); }

protected:
    void paintEvent(QPaintEvent*) override {
        // The theme is looked up on each paint, so a repaint after a theme change picks up the new
        // page colour.
        QPainter painter(this);
        painter.fillRect(rect(), ui::themeOf(this).colors.page);
    }

private:
    ui::ScreenContext& m_context;
    QVBoxLayout* m_column;
};

models::QuizItem quizItem(const char* key, const char* role, const QString& text,
                          std::optional<QString> image = std::nullopt) {
    // Key and role are read as Latin-1 and so must stay plain ASCII, while text may hold Arabic. A
    // null QString as text still fills the optional, so quizQuestion writes a text entry for it; a
    // missing image writes none.
    return {QString::fromLatin1(key), QString::fromLatin1(role), text, std::move(image)};
}

models::QuizQuestion quizQuestion(QuestionType type, const QList<models::QuizItem>& items,
                                  Json payload = Json::object()) {
    // The items end up as JSON under "items" in the payload, beside settings such as layout or
    // columns. An "items" value already there is overwritten, and a question without items gets an
    // empty array.
    models::QuizQuestion q;
    q.id = 1;
    q.type = type;
    Json list = Json::array();
    for (const auto& item : items) {
        Json entry = {{"key", core::toStdString(item.key)}, {"role", core::toStdString(item.role)}};
        if (item.text)
            entry["text"] = core::toStdString(*item.text);
        if (item.imageUrl)
            entry["image_url"] = core::toStdString(*item.imageUrl);
        list.push_back(entry);
    }
    payload["items"] = list;
    q.payload = payload;
    return q;
}

models::QuestionVerdict revealVerdict(QuestionType type, Json key, std::optional<Json> marks,
                                      QMap<QString, QString> feedback = {}) {
    // key holds the right answer and marks the outcome of the parts, both in a layout that depends
    // on the type. itemFeedback maps a part's key to its note. The choice and true/false stages
    // pass no marks, so there the outcome has to follow from key and answer.
    models::QuestionVerdict v;
    v.type = type;
    models::QuestionReveal reveal;
    reveal.key = std::move(key);
    reveal.marks = std::move(marks);
    reveal.itemFeedback = std::move(feedback);
    v.reveal = reveal;
    return v;
}

QuestionViewArgs viewArgs(models::QuizQuestion q, std::optional<models::QuizAnswer> answer,
                          std::optional<models::QuestionVerdict> verdict, bool locked) {
    // Answer, verdict and lock are independent: a verdict without an answer is a missed question,
    // and a lock without a verdict is one closed but not graded.
    QuestionViewArgs a;
    a.question = std::move(q);
    a.answer = std::move(answer);
    a.verdict = std::move(verdict);
    a.locked = locked;
    // A change reported by a view is dropped, as the record is fixed. The empty lambda still gives
    // the view something to call; an unset std::function would throw.
    a.onChanged = [](std::optional<models::QuizAnswer>) {};
    return a;
}

QList<models::QuizItem> choiceOptions() {
    // Option c is a TeX formula between dollar signs, so maths and plain Arabic text stand side by
    // side. The single and multiple choice stages share these options.
    return {quizItem("a", "option", QStringLiteral("تزداد سرعة الجسم")),
            quizItem("b", "option", QStringLiteral("تبقى سرعة الجسم ثابتة")),
            quizItem("c", "option", QStringLiteral("$v = \\frac{d}{t}$")),
            quizItem("d", "option", QStringLiteral("تتناقص سرعة الجسم"))};
}

void choiceStage(QuizViewStage& s) {
    const auto single = quizQuestion(QuestionType::singleChoice, choiceOptions());
    s.add(viewArgs(single, models::ChoiceAnswer{{QStringLiteral("b")}}, std::nullopt, false));
    // Option a is chosen while b is correct, and the feedback is filed under a, the option that
    // was picked.
    s.add(
        viewArgs(single, models::ChoiceAnswer{{QStringLiteral("a")}},
                 revealVerdict(QuestionType::singleChoice, {{"correct", {"b"}}}, std::nullopt,
                               {{QStringLiteral("a"), QStringLiteral("السرعة لا تتغير دون قوة")}}),
                 true));
    const auto grid = quizQuestion(QuestionType::singleChoice,
                                   {quizItem("a", "option", QStringLiteral("نعم")),
                                    quizItem("b", "option", QStringLiteral("لا")),
                                    quizItem("c", "option", QStringLiteral("أحيانًا")),
                                    quizItem("d", "option", QStringLiteral("لا أدري"))},
                                   {{"layout", "grid2"}});
    s.add(viewArgs(grid, models::ChoiceAnswer{{QStringLiteral("c")}}, std::nullopt, true));
    s.finish();
}

void multipleStage(QuizViewStage& s) {
    const auto q = quizQuestion(QuestionType::multipleChoice, choiceOptions());
    s.add(viewArgs(q, models::ChoiceAnswer{{QStringLiteral("a"), QStringLiteral("c")}},
                   std::nullopt, false));
    // With a and c chosen and c and d correct, one view covers four outcomes: a is a wrong pick, b
    // is rightly left, c is a right pick and d is missed.
    s.add(viewArgs(
        q, models::ChoiceAnswer{{QStringLiteral("a"), QStringLiteral("c")}},
        revealVerdict(QuestionType::multipleChoice, {{"correct", {"c", "d"}}}, std::nullopt),
        true));
    s.finish();
}

void trueFalseStage(QuizViewStage& s) {
    const auto plain = quizQuestion(QuestionType::trueFalse, {});
    const auto labelled = quizQuestion(QuestionType::trueFalse, {},
                                       {{"labels", {{"true", "يتحرك"}, {"false", "ساكن"}}}});
    s.add(viewArgs(plain, std::nullopt, std::nullopt, false));
    s.add(viewArgs(labelled, models::BoolAnswer{true}, std::nullopt, true));
    s.add(viewArgs(plain, models::BoolAnswer{false},
                   revealVerdict(QuestionType::trueFalse, {{"value", true}}, std::nullopt,
                                 {{QStringLiteral("false"), QStringLiteral("الضوء ينكسر هنا")}}),
                   true));
    // A verdict without an answer: the question was graded although nothing was chosen.
    s.add(viewArgs(plain, std::nullopt,
                   revealVerdict(QuestionType::trueFalse, {{"value", false}}, std::nullopt), true));
    s.finish();
}

QList<models::QuizItem> imageOptions(bool captions) {
    const auto img = [](const char* name) {
        return QStringLiteral("demo://files/images/refraction-choice-%1.png")
            .arg(QLatin1String(name));
    };
    // With captions off, the text is a null string rather than left out. Option d has no picture
    // in either case, so the view also meets an option that lacks one.
    return {
        quizItem("a", "option", captions ? QStringLiteral("يقترب من الناظم") : QString(),
                 img("toward")),
        quizItem("b", "option", captions ? QStringLiteral("يبتعد عن الناظم") : QString(),
                 img("away")),
        quizItem("c", "option", captions ? QStringLiteral("لا ينحرف") : QString(), img("straight")),
        quizItem("d", "option", captions ? QStringLiteral("بلا صورة") : QString())};
}

void imageStage(QuizViewStage& s) {
    s.add(viewArgs(quizQuestion(QuestionType::imageChoice, imageOptions(true)),
                   models::ChoiceAnswer{{QStringLiteral("b")}}, std::nullopt, false));
    // The payload allows several answers here. Against the key a and c, the answer a and b gives a
    // right pick, a wrong pick with its own note, and c missed.
    s.add(
        viewArgs(quizQuestion(QuestionType::imageChoice, imageOptions(false),
                              {{"multiple", true}, {"columns", 3}}),
                 models::ChoiceAnswer{{QStringLiteral("a"), QStringLiteral("b")}},
                 revealVerdict(QuestionType::imageChoice, {{"correct", {"a", "c"}}}, std::nullopt,
                               {{QStringLiteral("b"), QStringLiteral("الشعاع ينحرف نحو الناظم")}}),
                 true));
    s.finish();
}

QList<models::QuizItem> orderItems() {
    return {quizItem("m", "item", QStringLiteral("قياس الكتلة")),
            quizItem("v", "item", QStringLiteral("قياس الحجم")),
            quizItem("r", "item", QStringLiteral("$\\rho = \\frac{m}{V}$"))};
}

void orderingStage(QuizViewStage& s) {
    const auto q = quizQuestion(QuestionType::ordering, orderItems(), {{"start_label", "أولًا"}});
    s.add(viewArgs(q, std::nullopt, std::nullopt, false));
    // The answer is compared slot by slot with the key: v stands where m belongs and m where v
    // belongs, so the first two are false, while r is third in both, so the last is true.
    s.add(viewArgs(
        q, models::OrderAnswer{{QStringLiteral("v"), QStringLiteral("m"), QStringLiteral("r")}},
        revealVerdict(QuestionType::ordering, {{"order", {"m", "v", "r"}}},
                      Json{{"positions", {false, false, true}}}),
        true));
    s.finish();
}

QList<models::QuizItem> matchItems() {
    // Both columns share one list and are told apart by role. The numbers pair up, l1 with r1 and
    // so on, as in the key matchingStage uses.
    return {quizItem("l1", "left", QStringLiteral("الكتلة")),
            quizItem("l2", "left", QStringLiteral("السرعة")),
            quizItem("l3", "left", QStringLiteral("القوة")),
            quizItem("r1", "right", QStringLiteral("kg")),
            quizItem("r2", "right", QStringLiteral("$m \\cdot s^{-1}$")),
            quizItem("r3", "right", QStringLiteral("N"))};
}

void matchingStage(QuizViewStage& s) {
    const auto q = quizQuestion(QuestionType::matching, matchItems());
    s.add(viewArgs(q, models::PairsAnswer{{{QStringLiteral("l1"), QStringLiteral("r1")}}},
                   std::nullopt, false));
    s.add(viewArgs(q, std::nullopt, std::nullopt, true));
    // l1 with r1 is right, l2 with r3 is wrong as the key wants r2, and l3 was left open. The open
    // l3 is marked false, not left out of the marks.
    s.add(viewArgs(q,
                   models::PairsAnswer{{{QStringLiteral("l1"), QStringLiteral("r1")},
                                        {QStringLiteral("l2"), QStringLiteral("r3")}}},
                   revealVerdict(QuestionType::matching,
                                 {{"pairs", {{"l1", "r1"}, {"l2", "r2"}, {"l3", "r3"}}}},
                                 Json{{"pairs", {{"l1", true}, {"l2", false}, {"l3", false}}}},
                                 {{QStringLiteral("l2"), QStringLiteral("القوة تقاس بالنيوتن")}}),
                   true));
    s.finish();
}

QList<models::QuizItem> classItems() {
    return {quizItem("c1", "category", QStringLiteral("معادن")),
            quizItem("c2", "category", QStringLiteral("لا فلزات")),
            quizItem("fe", "item", QStringLiteral("الحديد")),
            quizItem("cu", "item", QStringLiteral("النحاس")),
            quizItem("o", "item", QStringLiteral("الأكسجين")),
            quizItem("s", "item", QStringLiteral("الكبريت"))};
}

void classificationStage(QuizViewStage& s) {
    const auto q = quizQuestion(QuestionType::classification, classItems());
    s.add(viewArgs(q, models::MapAnswer{{{QStringLiteral("fe"), QStringLiteral("c1")}}},
                   std::nullopt, false));
    s.add(viewArgs(q, std::nullopt, std::nullopt, true));
    // Iron in c1 is right and oxygen in c1 is wrong, since the key puts it in c2. Copper and
    // sulphur were not placed, and unlike the open l3 in matchingStage they have no entry in the
    // marks.
    s.add(viewArgs(q,
                   models::MapAnswer{{{QStringLiteral("fe"), QStringLiteral("c1")},
                                      {QStringLiteral("o"), QStringLiteral("c1")}}},
                   revealVerdict(QuestionType::classification,
                                 {{"map", {{"fe", "c1"}, {"cu", "c1"}, {"o", "c2"}, {"s", "c2"}}}},
                                 Json{{"items", {{"fe", true}, {"o", false}}}},
                                 {{QStringLiteral("o"), QStringLiteral("الأكسجين غاز")}}),
                   true));
    s.finish();
}

models::QuizQuestion fillQuestion(const Json& payload) {
    // The gaps sit in the stem as [[g1]] to [[g3]], and the ids in the payload, answers and
    // verdicts must be these same names. Words to choose from come from the payload, not from
    // items.
    auto q = quizQuestion(QuestionType::fillBlank, {}, payload);
    q.stem = QStringLiteral("يغلي الماء عند [[g1]] درجة مئوية، ويتحول إلى [[g2]] عند [[g3]].");
    return q;
}

void fillBlankStage(QuizViewStage& s) {
    const Json gaps =
        Json::array({{{"id", "g1"}}, {{"id", "g2"}, {"size", "long"}}, {{"id", "g3"}}});
    const auto bank = fillQuestion({{"gaps", gaps}, {"word_bank", {"100", "بخار", "جليد", "0"}}});
    s.add(viewArgs(bank, models::GapsAnswer{{{QStringLiteral("g1"), QStringLiteral("100")}}},
                   std::nullopt, false));
    // This question has no word bank: g1 takes a number with a suffix, g2 picks from its own
    // choices, and g3 names no input kind, which leaves that to the view.
    const auto inputs =
        fillQuestion({{"gaps",
                       {{{"id", "g1"}, {"input", "number"}, {"unit_suffix", "°C"}},
                        {{"id", "g2"}, {"input", "choice"}, {"choices", {"بخار", "جليد"}}},
                        {{"id", "g3"}}}}});
    s.add(viewArgs(inputs, models::GapsAnswer{{{QStringLiteral("g2"), QStringLiteral("بخار")}}},
                   std::nullopt, false));
    s.add(viewArgs(inputs, std::nullopt, std::nullopt, true));
    // A gap's key is a list of accepted answers. g1 holds 100 and is right; g2 holds جليد, which
    // is neither بخار nor غاز, so it is false; g3 was left empty and is marked false too.
    s.add(viewArgs(
        bank,
        models::GapsAnswer{{{QStringLiteral("g1"), QStringLiteral("100")},
                            {QStringLiteral("g2"), QStringLiteral("جليد")}}},
        revealVerdict(QuestionType::fillBlank,
                      {{"gaps", {{"g1", {"100"}}, {"g2", {"بخار", "غاز"}}, {"g3", {"0"}}}}},
                      Json{{"gaps", {{"g1", true}, {"g2", false}, {"g3", false}}}}),
        true));
    s.finish();
}

// A chip held over a target, as a drag shows it: the target's drop highlight.
void holdOverTarget(QWidget* target, QMimeData* mime) {
    if (target) {
        // The event is sent directly, so the target's handler has run by the time sendEvent
        // returns. No leave or drop follows, so nothing here takes the highlight away again.
        QDragEnterEvent enter(target->rect().center(), Qt::MoveAction, mime, Qt::LeftButton, {});
        QCoreApplication::sendEvent(target, &enter);
    }
    // This function owns the mime data, with or without a target. QDragEnterEvent just borrows the
    // pointer, so it has to live until sendEvent has returned, and the target must not keep it.
    delete mime;
}

// Matching, classification and fill-blank with a chip picked and another held over a target.
void midDragStage(QuizViewStage& s) {
    // add() returns the base type, and the cast gives access to the rows and the tap controller.
    // The result is used at once, so questionViewFor has to supply a MatchingView for the matching
    // type.
    auto* matching = dynamic_cast<features::quiz::MatchingView*>(s.add(viewArgs(
        quizQuestion(QuestionType::matching, matchItems()),
        models::PairsAnswer{{{QStringLiteral("l1"), QStringLiteral("r1")}}}, std::nullopt, false)));
    // r1 is already paired with l1, so the picked r2 and the held r3 are both chips still free.
    matching->tapPlace()->toggle(QStringLiteral("r2"));
    holdOverTarget(matching->rows()[1], features::quiz::dragKeyData(QStringLiteral("r3")));
    auto* sorting = dynamic_cast<features::quiz::ClassificationView*>(s.add(viewArgs(
        quizQuestion(QuestionType::classification, classItems()),
        models::MapAnswer{{{QStringLiteral("fe"), QStringLiteral("c1")}}}, std::nullopt, false)));
    sorting->tapPlace()->toggle(QStringLiteral("cu"));
    holdOverTarget(sorting->bins()[1], features::quiz::dragKeyData(QStringLiteral("o")));
    const Json gaps =
        Json::array({{{"id", "g1"}}, {{"id", "g2"}, {"size", "long"}}, {{"id", "g3"}}});
    auto* filling = dynamic_cast<features::quiz::FillBlankView*>(s.add(viewArgs(
        fillQuestion({{"gaps", gaps}, {"word_bank", {"100", "بخار", "جليد", "0"}}}),
        models::GapsAnswer{{{QStringLiteral("g1"), QStringLiteral("100")}}}, std::nullopt, false)));
    // The drag data carries a number here instead of a key, and no chip is picked in this view.
    // value() yields a null pointer for a gap without a chip, which holdOverTarget passes over.
    holdOverTarget(filling->gapChips().value(QStringLiteral("g2")),
                   features::quiz::dragIndexData(1));
    s.finish();
}

models::QuizQuestion hotspotQuestion(int maxPoints) {
    auto q = quizQuestion(QuestionType::hotspot, {}, {{"max_points", maxPoints}});
    models::QuizMedia media;
    media.url = QStringLiteral("demo://files/images/refraction.png");
    media.alt = QStringLiteral("انكسار الضوء");
    media.width = 800;
    media.height = 600;
    q.media = media;
    return q;
}

void hotspotStage(QuizViewStage& s) {
    // Coordinates run from 0 to 1, not in pixels. Two of the three points allowed are set.
    s.add(viewArgs(hotspotQuestion(3), models::PointsAnswer{{{0.3, 0.4}, {0.6, 0.5}}}, std::nullopt,
                   false));
    s.add(viewArgs(hotspotQuestion(1), models::PointsAnswer{{{0.5, 0.5}}}, std::nullopt, true));
    // The first point is the centre of the circle, so it is true. The rectangle spans 0.5 to 0.7
    // across and 0.1 to 0.3 down, and the second point at (0.7, 0.7) lies far below it, so it is
    // false. Points have no item keys, hence the feedback is filed under p2.
    s.add(viewArgs(
        hotspotQuestion(2), models::PointsAnswer{{{0.25, 0.3}, {0.7, 0.7}}},
        revealVerdict(QuestionType::hotspot,
                      {{"regions",
                        {{{"shape", "circle"}, {"cx", 0.25}, {"cy", 0.3}, {"r", 0.08}},
                         {{"shape", "rect"}, {"x", 0.5}, {"y", 0.1}, {"w", 0.2}, {"h", 0.2}}}}},
                      Json{{"points", {true, false}}},
                      {{QStringLiteral("p2"), QStringLiteral("هذه النقطة خارج الشعاع المنكسر")}}),
        true));
    s.finish();
}

void mediaStage(QuizViewStage& s, ui::ScreenContext& context) {
    models::QuizMedia media;
    media.url = QStringLiteral("demo://files/images/refraction.png");
    media.alt = QStringLiteral("انكسار الضوء");
    media.width = 800;
    media.height = 600;
    s.addWidget(new features::quiz::QuizMediaImage(context, media, &s));
    s.add(viewArgs(quizQuestion(QuestionType::unknown, {}), std::nullopt, std::nullopt, false));
    s.finish();
}

// A few units with names and aliases, for the chips and suggestions.
grading::UnitTable stageUnits() {
    // Factors relate the units of one family: km/h has 0.2777 against 1 for m/s, so 36 km/h comes
    // to about 10 m/s. The choices in the numeric stages use these same symbols.
    return grading::UnitTable::fromJson(core::parseJson(R"({"units": [
        {"symbol": "m/s", "family": "speed", "factor": 1, "name": "متر في الثانية"},
        {"symbol": "m/s²", "family": "acceleration", "factor": 1, "name": "متر في الثانية مربع"},
        {"symbol": "km/h", "family": "speed", "factor": 0.2777, "name": "كيلومتر في الساعة"},
        {"symbol": "mol", "family": "amount", "factor": 1, "name": "مول"},
        {"symbol": "mol/L", "family": "concentration", "factor": 1, "name": "مول في اللتر"}]})"));
}

void numericFieldStage(QuizViewStage& s) {
    using features::quiz::NumericAnswerField;
    using features::quiz::NumericFieldOptions;
    const auto noop = [](const QString&) {};
    NumericFieldOptions closed;
    closed.unit = QStringLiteral("m/s");
    s.addWidget(new NumericAnswerField(QStringLiteral("3.00e8"), closed, noop, &s));
    NumericFieldOptions open;
    open.autoOpen = true;
    auto* power = new NumericAnswerField(QStringLiteral("6.02"), open, noop, &s);
    power->press(features::quiz::ExponentKey{});
    s.addWidget(power);
    // A word on the clipboard, pasted; the pupil's clipboard is given back.
    QClipboard* clipboard = QGuiApplication::clipboard();
    const QString kept = clipboard->text();
    clipboard->setText(QStringLiteral("سرعة"));
    auto* failed = new NumericAnswerField(QStringLiteral("12"), {}, noop, &s);
    // The pasted word has no digits and so can't pass as a number. paste() has to read the
    // clipboard before it returns, as the next line puts the old text back.
    failed->paste();
    clipboard->setText(kept);
    s.addWidget(failed);
    NumericFieldOptions compact;
    compact.compact = true;
    compact.unit = QStringLiteral("mol");
    s.addWidget(new NumericAnswerField(QStringLiteral("-1.5e-3"), compact, noop, &s));
    NumericFieldOptions hint;
    hint.compact = true;
    s.addWidget(new NumericAnswerField(QString(), hint, noop, &s));
    s.finish();
}

void numericUnitsStage(QuizViewStage& s) {
    const auto units = stageUnits();
    auto plain =
        viewArgs(quizQuestion(QuestionType::numeric, {}),
                 models::NumericAnswer{QStringLiteral("2e3"), std::nullopt}, std::nullopt, false);
    s.add(plain);
    auto choose = viewArgs(
        quizQuestion(QuestionType::numeric, {},
                     {{"unit_mode", "choose"}, {"unit_choices", {"m/s", "km/h", "m/s²"}}}),
        models::NumericAnswer{QStringLiteral("12.5"), QStringLiteral("m/s")}, std::nullopt, false);
    // viewArgs has no parameter for the unit table, so it is set on the result. This must come
    // before add(), which takes a copy; a later change would not reach the view.
    choose.units = units;
    s.add(choose);
    auto free = viewArgs(quizQuestion(QuestionType::numeric, {}, {{"unit_mode", "free"}}),
                         models::NumericAnswer{QStringLiteral("0.25"), QStringLiteral("mol")},
                         std::nullopt, false);
    free.units = units;
    s.add(free);
    s.finish();
}

void numericRevealStage(QuizViewStage& s) {
    const auto fixed =
        quizQuestion(QuestionType::numeric, {},
                     {{"unit_mode", "fixed"}, {"unit", "m/s²"}, {"placeholder", "g"}});
    s.add(viewArgs(fixed, std::nullopt, std::nullopt, false));
    // Two decimal points can't be read as one number, so this is the unreadable case.
    s.add(viewArgs(fixed, models::NumericAnswer{QStringLiteral("1.2.3"), std::nullopt},
                   std::nullopt, false));
    // The marks follow from 9.8 km/h against 9.81 m/s: the value is 0.01 off, well within 2%
    // (about 0.2), so value_ok is true; the unit differs, so unit_ok is false; and 9.8 has two
    // significant figures where 9.81 has three.
    auto graded =
        viewArgs(quizQuestion(QuestionType::numeric, {},
                              {{"unit_mode", "choose"}, {"unit_choices", {"m/s", "km/h"}}}),
                 models::NumericAnswer{QStringLiteral("9.8"), QStringLiteral("km/h")},
                 revealVerdict(QuestionType::numeric,
                               {{"display", "$9.81\\ \\mathrm{m/s}$"}, {"tolerance", "2%"}},
                               Json{{"parse_ok", true},
                                    {"value_ok", true},
                                    {"unit_ok", false},
                                    {"sig_figs_ok", false}}),
                 true);
    graded.units = stageUnits();
    s.add(graded);
    s.finish();
}

void shortAnswerStage(QuizViewStage& s) {
    s.add(viewArgs(quizQuestion(QuestionType::shortAnswer, {}, {{"max_len", 120}}),
                   models::TextAnswer{QStringLiteral("يتناقص التيار تدريجيًا")}, std::nullopt,
                   false));
    s.add(viewArgs(quizQuestion(QuestionType::shortAnswer, {},
                                {{"multiline", true}, {"placeholder", "اشرح بجملتين"}}),
                   std::nullopt, std::nullopt, false));
    // The answer contains الطاقة but neither ثابتة nor the formula, so the marks put one keyword
    // under hit and two under missed.
    s.add(
        viewArgs(quizQuestion(QuestionType::shortAnswer, {}),
                 models::TextAnswer{QStringLiteral("الطاقة محفوظة")},
                 revealVerdict(QuestionType::shortAnswer,
                               {{"mode", "keywords"},
                                {"model_answer", "تبقى الطاقة الكلية ثابتة: $E_c + E_p = C^{te}$"}},
                               Json{{"hit", {"الطاقة"}}, {"missed", {"ثابتة", "$E_c$"}}}),
                 true));
    s.finish();
}

void sliderStage(QuizViewStage& s) {
    // Steps of 5 from 0 to 100 give 21 stops, and both the initial 20 and the answer 65 fall on
    // one. The tick at 150 lies beyond max, so the view also meets a tick outside its range.
    const Json payload = {{"min", 0},
                          {"max", 100},
                          {"step", 5},
                          {"unit", "°C"},
                          {"initial", 20},
                          {"ticks", {0, 25, 50, 75, 100, 150}},
                          {"label", "درجة حرارة الماء"}};
    // Without an answer the slider counts as untouched; initial is a starting place, not an
    // answer.
    s.add(viewArgs(quizQuestion(QuestionType::slider, {}, payload), std::nullopt, std::nullopt,
                   false));
    s.add(viewArgs(quizQuestion(QuestionType::slider, {}, payload),
                   models::SliderAnswer{qint64(65)}, std::nullopt, false));
    // The target 80 with ±5 gives the accepted range 75 to 85, so the answer 65 falls short. An
    // empty object is not the same as no marks: the optional is filled.
    auto graded = revealVerdict(
        QuestionType::slider, {{"target", 80}, {"min_ok", 75}, {"max_ok", 85}, {"tolerance", "±5"}},
        Json::object());
    s.add(viewArgs(quizQuestion(QuestionType::slider, {}, payload),
                   models::SliderAnswer{qint64(65)}, graded, true));
    // Nothing was answered, and the key leaves out min_ok and max_ok, so the range is given by
    // target and tolerance alone.
    s.add(viewArgs(quizQuestion(QuestionType::slider, {},
                                {{"min", 0}, {"max", 1}, {"step", 0.1}, {"decimals", 1}}),
                   std::nullopt,
                   revealVerdict(QuestionType::slider, {{"target", 0.5}, {"tolerance", "0.1"}},
                                 Json::object()),
                   true));
    s.finish();
}

} // namespace

void addQuizScreens(QList<CatalogueScreen>& out) {
    const QSize size(440, 900);
    // The outer lambda may capture by reference because it is used up within this function. The
    // builder it stores runs later, so that one holds its own copy of fill.
    const auto add = [&](const char* name, int height,
                         std::function<void(QuizViewStage&, CatalogueGraph&)> fill) {
        out << CatalogueScreen{QStringLiteral("quiz-views"),
                               QString::fromUtf8(name),
                               QSize(size.width(), height),
                               {},
                               [fill](CatalogueGraph& g, QWidget& w) {
                                   auto* stage = new QuizViewStage(g.context());
                                   fill(*stage, g);
                                   fillWindow(w, stage);
                               }};
    };
    // The height differs by entry, from 900 up to 1300 for the four fill-blank views; a view added
    // to a stage may need a taller one.
    add("SingleChoiceView · answering, graded with feedback, locked grid", 900,
        [](QuizViewStage& s, CatalogueGraph&) { choiceStage(s); });
    add("MultipleChoiceView · answering, graded", 900,
        [](QuizViewStage& s, CatalogueGraph&) { multipleStage(s); });
    add("TrueFalseView · answering, locked, graded, missed", 900,
        [](QuizViewStage& s, CatalogueGraph&) { trueFalseStage(s); });
    add("ImageChoiceView · answering, graded several", 1100,
        [](QuizViewStage& s, CatalogueGraph&) { imageStage(s); });
    add("OrderingView · answering, graded", 900,
        [](QuizViewStage& s, CatalogueGraph&) { orderingStage(s); });
    add("MatchingView · answering, locked, graded", 1100,
        [](QuizViewStage& s, CatalogueGraph&) { matchingStage(s); });
    add("ClassificationView · answering, locked, graded", 1100,
        [](QuizViewStage& s, CatalogueGraph&) { classificationStage(s); });
    add("FillBlankView · bank, inputs, locked, graded", 1300,
        [](QuizViewStage& s, CatalogueGraph&) { fillBlankStage(s); });
    add("MatchingView, ClassificationView, FillBlankView · mid-drag", 1100,
        [](QuizViewStage& s, CatalogueGraph&) { midDragStage(s); });
    add("HotspotView · answering, locked, graded", 1200,
        [](QuizViewStage& s, CatalogueGraph&) { hotspotStage(s); });
    add("QuizMediaImage · unsupported view", 900,
        [](QuizViewStage& s, CatalogueGraph& g) { mediaStage(s, g.context()); });
    add("NumericAnswerField · closed, open power, paste error, compact", 900,
        [](QuizViewStage& s, CatalogueGraph&) { numericFieldStage(s); });
    add("NumericView · reading line, chosen unit, free unit", 900,
        [](QuizViewStage& s, CatalogueGraph&) { numericUnitsStage(s); });
    add("NumericView · fixed unit, unreadable, revealed", 900,
        [](QuizViewStage& s, CatalogueGraph&) { numericRevealStage(s); });
    add("ShortAnswerView · answering, several lines, revealed", 900,
        [](QuizViewStage& s, CatalogueGraph&) { shortAnswerStage(s); });
    add("SliderView · untouched, touched, revealed", 900,
        [](QuizViewStage& s, CatalogueGraph&) { sliderStage(s); });
    // The zoom page fills the window by itself, so it is listed directly and skips the stage with
    // its margins and stretch.
    out << CatalogueScreen{
        QStringLiteral("quiz-views"),
        QStringLiteral("ImageZoomPage"),
        size,
        {},
        [](CatalogueGraph& g, QWidget& w) {
            fillWindow(w, new features::quiz::ImageZoomPage(
                              g.context(), QStringLiteral("demo://files/images/refraction.png"),
                              QStringLiteral("انكسار الضوء")));
        }};
}

} // namespace orva::app
