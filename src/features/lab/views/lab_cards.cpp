/*
 * Builds the card widgets the lab screens are put together from; each is a finished widget tree
 * that still has to be placed in a parent's layout. Painted grounds go through PaintedBox or
 * StepDisc, which look the theme up while painting, so their colours follow it at the next
 * repaint. Texts with figures or joined parts are written inside onLanguageChange callbacks, which
 * hold copies of their data or a pointer to the card, because they run again after the builder has
 * returned. GuidedStepCard builds its sections from its input during construction and has no
 * setter, so a step whose state changes needs a new card.
 */
#include "features/lab/views/lab_cards.h"

#include "features/lab/widgets/lab_category_ui.h"
#include "features/lab/widgets/lab_symbol_text.h"
#include "features/lab/widgets/lab_texts.h"
#include "l10n/tr.h"
#include "models/content_block.h"
#include "ui/blocks/block_looks.h"
#include "ui/cards/list_card.h"
#include "ui/cards/soft_kit.h"
#include "ui/kit/icon_view.h"
#include "ui/kit/kit_text.h"
#include "ui/kit/status_views.h"
#include "ui/text/icon_paint.h"
#include "ui/theme/app_hues.h"
#include "ui/theme/app_radius.h"
#include "ui/theme/app_spacing.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/widgets/live_change.h"
#include "ui/widgets/theme_lookup.h"
#include "ui/widgets/wrap_layout.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace orva::features::lab {

namespace {

// The lookup's result is dereferenced straight away, so the name has to be one AppHues knows; this
// code passes green, blue, amber and indigo.
const ui::AppHue& hue(QStringView name) {
    return *ui::AppHues::byName(name);
}

ui::MaterialIcon cardIcon(const char* name) {
    return ui::MaterialIcon{QString::fromLatin1(name)};
}

// A box painted by `paint` behind its children.
class PaintedBox : public QWidget {
public:
    using Paint = std::function<void(QPainter&, const QWidget&)>;
    // The callback is kept for the life of the box and runs at each repaint, so whatever it
    // captures must live as long. The uses here capture nothing or a plain number by value.
    explicit PaintedBox(Paint paint)
        : m_paint(std::move(paint)) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Antialiasing is already on when the callback runs. The callback sets its own pen and
        // brush, since the painter is new for each paint event.
        m_paint(p, *this);
    }

private:
    Paint m_paint;
};

// Info leaves the switch and shares the final return, so a value outside the three levels gets the
// brand ink too. With no default label, a compiler can warn when a level is added and not handled
// here.
QColor eventInk(const ui::AppTheme& t, experiments::LabEventLevel level) {
    switch (level) {
    case experiments::LabEventLevel::success:
        return t.tokens->positiveInk;
    case experiments::LabEventLevel::warning:
        return t.tokens->cautionInk;
    case experiments::LabEventLevel::info:
        break;
    }
    return t.tokens->brandInk;
}

// Chooses by the same levels as eventInk, with info as the fallback in both; a new level has to be
// added to the two together or its icon and colour will disagree.
const char* eventIconName(experiments::LabEventLevel level) {
    return level == experiments::LabEventLevel::success   ? "check_circle"
           : level == experiments::LabEventLevel::warning ? "warning_amber"
                                                          : "info";
}

// The step's number in a disc: green check done, brand running, soft upcoming.
class StepDisc : public QWidget {
public:
    // The number is drawn as given, so callers pass it counted from one. Width and height are both
    // fixed to the same size, which keeps the ellipse in paintEvent a circle.
    StepDisc(int n, GuideStepStatus status, int size)
        : m_n(n)
        , m_status(status) {
        setFixedSize(size, size);
        setAccessibleName(QString());
        setObjectName(QStringLiteral("lab-step-disc"));
    }
    GuideStepStatus status() const { return m_status; }

protected:
    void paintEvent(QPaintEvent*) override {
        const ui::AppTheme& t = ui::themeOf(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const ui::AppHue& green = hue(u"green");
        QColor fill, ink;
        // Fill and ink are picked as a pair so that the mark stays legible on its disc; a new
        // status has to set both, as neither has a starting colour of its own.
        switch (m_status) {
        case GuideStepStatus::done:
            fill = green.wash(t.brightness);
            ink = ui::AppHueInk::ink(green, t);
            break;
        case GuideStepStatus::running:
            fill = t.scheme.primary;
            ink = t.tokens->onBrand;
            break;
        case GuideStepStatus::upcoming:
            fill = t.tokens->softFill;
            ink = t.scheme.onSurfaceVariant;
            break;
        }
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawEllipse(QRectF(rect()));
        // A finished step shows the check in place of its number, hence the return before the text
        // is drawn.
        if (m_status == GuideStepStatus::done) {
            ui::paintMaterialIcon(p, QRectF(rect()), cardIcon("check"), ink, 18);
            return;
        }
        QFont f = t.text.labelLarge.withSize(15).withWeight(800).toFont();
        p.setFont(f);
        p.setPen(ink);
        // QString::number writes the digits 0 to 9 whatever the language, so the disc looks the
        // same in Arabic.
        p.drawText(QRectF(rect()), Qt::AlignCenter, QString::number(m_n));
    }

private:
    int m_n;
    GuideStepStatus m_status;
};

} // namespace

// The child is reparented into the card through the box's layout, so the caller gives up ownership
// of it. The card itself comes back without a parent and belongs to whoever adds it to a layout.
ui::SoftCard* labSectionCard(ui::LiveText title, QWidget* child) {
    auto* card = new ui::SoftCard({});
    auto* box = new QWidget;
    auto* v = new QVBoxLayout(box);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(ui::AppSpacing::md);
    auto* heading = new ui::KitText(std::move(title), [](const ui::AppTheme& t) {
        return t.text.titleLarge.withSize(18).withWeight(800);
    });
    heading->setRole(ui::TextRole::header);
    v->addWidget(heading);
    v->addWidget(child);
    card->setChild(box);
    return card;
}

// An event's text, written again in each new language (its figures are formatted per language).
static QWidget* eventTextView(std::function<QString()> text, ui::StyleOf style) {
    // The view starts without text; the callback below is the one place that writes it.
    auto* view = new LabSymbolText(ui::LiveText(), std::move(style));
    // A literal LiveText holds a finished string that no longer follows the language. Running the
    // function again gives a freshly translated sentence with its numbers formatted anew.
    ui::onLanguageChange(
        view, [view, text = std::move(text)] { view->setText(ui::LiveText::literal(text())); });
    return view;
}

QWidget* labNoteCallout(ui::LiveText title, std::function<QString()> body) {
    auto* box = new PaintedBox([](QPainter& p, const QWidget& w) {
        const ui::AppTheme& t = ui::themeOf(&w);
        const ui::AppHue& amber = hue(u"amber");
        p.setPen(QPen(amber.mark(t.brightness), 1));
        p.setBrush(ui::NoteLook::groundOf(t, amber));
        // A pen one pixel wide is centred on the outline, so half of it would fall outside the
        // widget and be cut off. With the inset, a box 100 wide has its outline from 0.5 to 99.5
        // and the stroke covers 0 to 100.
        p.drawRoundedRect(QRectF(w.rect()).adjusted(0.5, 0.5, -0.5, -0.5), ui::AppRadius::lg,
                          ui::AppRadius::lg);
    });
    box->setObjectName(QStringLiteral("lab-note"));
    auto* h = new QHBoxLayout(box);
    h->setContentsMargins(ui::AppSpacing::md, ui::AppSpacing::md, ui::AppSpacing::md,
                          ui::AppSpacing::md);
    h->setSpacing(ui::AppSpacing::md);
    auto* mark =
        new ui::IconView(ui::NoteLook::visualOf(models::NoteVariant::warning), 20,
                         [](const ui::AppTheme& t) { return hue(u"amber").mark(t.brightness); });
    h->addWidget(mark, 0, Qt::AlignTop);
    auto* column = new QVBoxLayout;
    column->setSpacing(ui::AppSpacing::xs);
    // Title and body are copied into this callback before the lines below move them into the
    // visible texts. Registering it after those moves would capture emptied values and leave the
    // box without a proper spoken name.
    ui::onLanguageChange(box, [box, title, body] {
        box->setAccessibleName(labSpokenText(title.resolve() + QStringLiteral(": ") + body()));
    });
    column->addWidget(new ui::KitText(std::move(title), [](const ui::AppTheme& t) {
        return t.text.titleSmall.withWeight(800).withColor(ui::AppHueInk::ink(hue(u"amber"), t));
    }));
    column->addWidget(
        eventTextView(std::move(body), [](const ui::AppTheme& t) { return t.text.bodyMedium; }));
    h->addLayout(column, 1);
    return box;
}

// No experiment is passed in here, so the icon and the chemistry hue are a fixed choice rather
// than the category of the page being shown.
QWidget* labDisabledState() {
    ui::EmptyStateOptions o;
    o.title = ui::LiveText("lab.common.disabled_title");
    o.message = ui::LiveText("lab.common.disabled_message");
    o.icon = cardIcon("science");
    o.hue = labCategoryHue(models::LabCategory::chemistry);
    auto* view = new ui::EmptyState(o);
    view->setObjectName(QStringLiteral("lab-disabled"));
    return view;
}

// A step's text: the lab's sub- and superscript notation, or, where a page's step carries
// formulas between dollar signs, the content text that sets them.
namespace {

QWidget* labStepText(const QString& text, const ui::StyleOf& style) {
    // One dollar sign anywhere is enough to choose the content text; no check is made for a
    // closing one. A step such as "Measure $v$" goes there, while "Measure v" stays with the
    // symbol text.
    if (text.contains(QLatin1Char('$')))
        return new ui::ThemedContentText(text, style);
    auto* plain = new LabSymbolText(ui::LiveText::literal(text), style);
    // Steps are Arabic even when the app runs in another language, so the direction is set here
    // instead of being inherited from the screen.
    plain->setLayoutDirection(Qt::RightToLeft);
    return plain;
}

// The first step's objective in a rounded indigo box.
QWidget* labObjectiveBox(const QString& objective) {
    auto* box = new PaintedBox([](QPainter& p, const QWidget& w) {
        const ui::AppTheme& t = ui::themeOf(&w);
        const ui::AppHue& indigo = hue(u"indigo");
        QColor border = ui::AppHueInk::tint(indigo, t);
        // Border and ground share one tint, and setAlphaF replaces the border's alpha rather than
        // scaling it. The dark theme takes the higher value, 0.34 against 0.2.
        border.setAlphaF(t.isDark() ? 0.34 : 0.2);
        p.setPen(QPen(border, 1));
        p.setBrush(ui::AppHueInk::tint(indigo, t));
        p.drawRoundedRect(QRectF(w.rect()).adjusted(0.5, 0.5, -0.5, -0.5), ui::AppRadius::lg,
                          ui::AppRadius::lg);
    });
    box->setObjectName(QStringLiteral("lab-objective"));
    auto* ov = new QVBoxLayout(box);
    ov->setContentsMargins(16, 12, 16, 14);
    ov->setSpacing(ui::AppSpacing::sm);
    ov->addWidget(new ui::KitText(ui::LiveText("lab.common.objective"),
                                  [](const ui::AppTheme& t) {
                                      return t.text.labelMedium.withWeight(800).withColor(
                                          ui::AppHueInk::ink(hue(u"indigo"), t));
                                  }),
                  0, Qt::AlignLeading);
    // The objective goes to the content text without the dollar sign test of labStepText, so
    // formulas in it need no separate branch.
    ov->addWidget(new ui::ThemedContentText(objective, [](const ui::AppTheme& t) {
        ui::TextStyle s = t.text.bodyMedium.withColor(t.scheme.onSurface);
        s.lineHeight = 1.7;
        return s;
    }));
    return box;
}

// What was observed during the step, one marked line per event.
QWidget* labObservations(const QList<experiments::LabEvent>& events, const QString& slug) {
    auto* list = new QWidget;
    list->setObjectName(QStringLiteral("lab-observations"));
    auto* obs = new QVBoxLayout(list);
    obs->setContentsMargins(0, 0, 0, 0);
    obs->setSpacing(ui::AppSpacing::sm);
    obs->addWidget(new ui::KitText(ui::LiveText("lab.guide.observed"), [](const ui::AppTheme& t) {
        return t.text.labelMedium.withWeight(700).withColor(t.scheme.onSurfaceVariant);
    }));
    for (const experiments::LabEvent& e : events) {
        auto* row = new QHBoxLayout;
        row->setSpacing(ui::AppSpacing::sm);
        // The level is copied out so that the icon's style function, which is kept by the view,
        // does not refer to the loop's event.
        const auto level = e.level;
        row->addWidget(
            new ui::IconView(cardIcon(eventIconName(level)), 18,
                             [level](const ui::AppTheme& t) { return eventInk(t, level); }),
            0, Qt::AlignTop);
        // Slug and event are captured by value: the function is called again at a language change,
        // when the list passed in may be gone.
        row->addWidget(eventTextView([slug, e] { return labEventText(slug, e); },
                                     [](const ui::AppTheme& t) {
                                         ui::TextStyle s = t.text.bodyMedium.withWeight(600);
                                         s.lineHeight = 1.5;
                                         return s;
                                     }),
                       1);
        // The row layout has no parent until this call. Adding it hands it to the list's layout,
        // and Qt then makes the icon and text in it children of the list.
        obs->addLayout(row);
    }
    return list;
}

} // namespace

// --- GuidedStepCard ---------------------------------------------------------------------------

GuidedStepCard::GuidedStepCard(GuidedStepInput input, QWidget* parent)
    : QWidget(parent)
    , m_input(std::move(input)) {
    setObjectName(QStringLiteral("lab-step-card"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    ui::SoftCardInput cardIn;
    cardIn.inset = QMargins(20, 20, 20, 20);
    auto* card = new ui::SoftCard(cardIn);
    outer->addWidget(card);
    auto* body = new QWidget;
    auto* v = new QVBoxLayout(body);
    v->setContentsMargins(0, 0, 0, 0);
    // Spacing stays at zero and each optional section adds its own gap before itself, so a section
    // that is left out leaves no double gap behind.
    v->setSpacing(0);

    // This call creates m_header, so it has to come before the header is added to the layout.
    buildHeader();
    v->addWidget(m_header);
    v->addSpacing(ui::AppSpacing::md);
    v->addWidget(labStepText(m_input.text, [](const ui::AppTheme& t) {
        ui::TextStyle s = t.text.titleLarge.withSize(18).withWeight(800);
        s.lineHeight = 1.45;
        return s;
    }));

    // A missing objective and one made of blanks are treated alike: no box is built and
    // objectiveBox() stays null. The observations and the note likewise leave their pointers null
    // when there is nothing to show.
    const QString objective = m_input.objective.value_or(QString()).trimmed();
    if (!objective.isEmpty()) {
        v->addSpacing(ui::AppSpacing::lg);
        m_objective = labObjectiveBox(objective);
        v->addWidget(m_objective);
    }
    if (!m_input.observations.isEmpty()) {
        v->addSpacing(ui::AppSpacing::lg);
        m_observations = labObservations(m_input.observations, m_input.slug);
        v->addWidget(m_observations);
    }
    if (m_input.warning) {
        v->addSpacing(ui::AppSpacing::md);
        const QString slug = m_input.slug;
        // The callback gets its own copies of the slug and the warning, so it depends neither on
        // the card nor on the optional inside m_input.
        const experiments::LabEvent warning = *m_input.warning;
        m_note = labNoteCallout(ui::LiveText("lab.guide.note"),
                                [slug, warning] { return labEventText(slug, warning); });
        v->addWidget(m_note);
    }
    card->setChild(body);
}

// The header row: the numbered disc, "step n of count" and, once reached, the status chip.
void GuidedStepCard::buildHeader() {
    // The index counts from zero and the shown number from one: index 0 of a count of 5 reads as
    // step 1 of 5. headerLabel adds the one in the same way, so the spoken and the drawn number
    // match.
    const int n = m_input.index + 1;
    m_header = new QWidget;
    m_header->setObjectName(QStringLiteral("lab-step-header"));
    auto* head = new QHBoxLayout(m_header);
    head->setContentsMargins(0, 0, 0, 0);
    head->setSpacing(0);
    head->addWidget(new StepDisc(n, m_input.status, 32));
    head->addSpacing(ui::AppSpacing::md);
    auto* of = new ui::KitText(
        ui::LiveText("lab.guide.step_of", {{QStringLiteral("n"), qint64(n)},
                                           {QStringLiteral("count"), qint64(m_input.count)}}),
        [](const ui::AppTheme& t) {
            return t.text.labelLarge.withWeight(700).withColor(t.scheme.onSurfaceVariant);
        });
    of->setMaxLines(1);
    // Hidden from screen readers because the header's accessible name already contains this
    // phrase; otherwise it would be read twice.
    of->setRole(ui::TextRole::hidden);
    head->addWidget(of, 1);
    // This test is also what allows statusText() to be dereferenced below, as it returns no value
    // for an upcoming step and a text for the other two.
    if (m_input.status != GuideStepStatus::upcoming) {
        const bool done = m_input.status == GuideStepStatus::done;
        head->addSpacing(ui::AppSpacing::sm);
        // The chip's label is a resolved text: the chip is made again in each language.
        auto* holder = new QWidget;
        auto* row = new QHBoxLayout(holder);
        row->setContentsMargins(0, 0, 0, 0);
        head->addWidget(holder);
        ui::onLanguageChange(holder, [this, holder, row, done] {
            // On the first run nothing is found, and deleting null does nothing. Later the old
            // chip is deleted at once, which also takes it out of the row, so the new one does not
            // appear beside it.
            delete holder->findChild<QWidget*>(QStringLiteral("lab-step-status"));
            ui::TagChipInput chip;
            chip.label = *statusText();
            chip.icon = cardIcon(done ? "check" : "play_arrow");
            chip.hue = done ? hue(u"green") : hue(u"blue");
            chip.filled = true;
            auto* tag = ui::KitPieceView::tagChip(chip);
            // The name has to equal the one searched for above; if the two differ, old chips are
            // not found and one more piles up at each language change.
            tag->setObjectName(QStringLiteral("lab-step-status"));
            row->addWidget(tag);
        });
    }
    ui::onLanguageChange(m_header, [this] { m_header->setAccessibleName(headerLabel()); });
}

// Translates at the moment of the call, so callers that keep the result have to ask again after a
// language change, as the chip and the header label do.
std::optional<QString> GuidedStepCard::statusText() const {
    switch (m_input.status) {
    case GuideStepStatus::done:
        return l10n::Tr::tr(u"lab.common.step_done");
    case GuideStepStatus::running:
        return l10n::Tr::tr(u"lab.guide.status_running");
    case GuideStepStatus::upcoming:
        break;
    }
    return std::nullopt;
}

// Joins the step with its text, its position and, if there is one, its status, using the Arabic
// comma. A running step gives three parts and an upcoming one two. The step's text passes through
// labSpokenText first, because what is drawn may hold notation that does not read well aloud.
QString GuidedStepCard::headerLabel() const {
    const qint64 n = m_input.index + 1;
    QStringList parts{
        l10n::Tr::tr(
            u"lab.common.step_semantics",
            {{QStringLiteral("n"), n}, {QStringLiteral("text"), labSpokenText(m_input.text)}}),
        l10n::Tr::tr(u"lab.guide.step_of",
                     {{QStringLiteral("n"), n}, {QStringLiteral("count"), qint64(m_input.count)}})};
    if (const auto status = statusText())
        parts << *status;
    return parts.join(QStringLiteral("، "));
}

// --- StepsCard --------------------------------------------------------------------------------

StepsCard::StepsCard(QStringList steps, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("lab-steps"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // Without steps the widget keeps a height of zero and no section card is made, so the title
    // does not stand over an empty box. rows() is then empty.
    if (steps.isEmpty()) {
        setFixedHeight(0);
        return;
    }
    auto* list = new PaintedBox([](QPainter& p, const QWidget& w) {
        p.setPen(Qt::NoPen);
        p.setBrush(ui::themeOf(&w).colors.page);
        p.drawRoundedRect(QRectF(w.rect()), ui::AppRadius::md, ui::AppRadius::md);
    });
    auto* v = new QVBoxLayout(list);
    v->setContentsMargins(12, 12, 12, 12);
    v->setSpacing(ui::AppSpacing::xs);
    for (int i = 0; i < steps.size(); ++i) {
        auto* row = new QWidget;
        row->setMinimumHeight(36);
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(ui::AppSpacing::md);
        // The disc paints long after the loop has moved on, so it captures this copy of the number
        // and not the loop's index.
        const int n = i + 1;
        auto* disc = new PaintedBox([n](QPainter& p, const QWidget& w) {
            const ui::AppTheme& t = ui::themeOf(&w);
            p.setPen(Qt::NoPen);
            p.setBrush(t.tokens->brandSoft);
            p.drawEllipse(QRectF(w.rect()));
            p.setPen(t.tokens->brandInk);
            p.setFont(t.text.labelLarge.withSize(14).withWeight(800).toFont());
            p.drawText(QRectF(w.rect()), Qt::AlignCenter, QString::number(n));
        });
        disc->setFixedSize(26, 26);
        h->addWidget(disc, 0, Qt::AlignTop);
        const ui::StyleOf style = [](const ui::AppTheme& t) {
            return t.text.bodyLarge.withWeight(400).withColor(t.scheme.onSurfaceVariant);
        };
        QWidget* text = nullptr;
        // Just the steps with formulas are passed to labStepText, so its branch for plain text is
        // not used from here; the others become a KitText that can be hidden from screen readers.
        if (steps[i].contains(QLatin1Char('$'))) {
            text = labStepText(steps[i], style);
        } else {
            auto* plain = new ui::KitText(ui::LiveText::literal(steps[i]), style);
            plain->setTextDirection(Qt::RightToLeft);
            plain->setRole(ui::TextRole::hidden); // the row reads it
            text = plain;
        }
        h->addWidget(text, 1);
        row->setAccessibleName(l10n::Tr::tr(
            u"lab.common.step_semantics",
            {{QStringLiteral("n"), qint64(n)}, {QStringLiteral("text"), labSpokenText(steps[i])}}));
        row->setObjectName(QStringLiteral("lab-step-row"));
        v->addWidget(row);
        // Rows are kept in step order, so rows()[0] is step 1. The pointers are for access alone;
        // the widgets belong to the list they were added to.
        m_rows << row;
    }
    outer->addWidget(labSectionCard(ui::LiveText("lab.common.steps"), list));
}

} // namespace orva::features::lab
