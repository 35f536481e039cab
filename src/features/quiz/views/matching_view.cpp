#include "features/quiz/views/matching_view.h"

#include "features/quiz/question_payloads.h"
#include "features/quiz/widgets/chip_frame.h"
#include "features/quiz/widgets/drag_token.h"
#include "features/quiz/widgets/tap_place_controller.h"
#include "l10n/tr.h"
#include "ui/kit/dialogs.h"
#include "ui/mathtext/rich_math_text.h"
#include "ui/text/icon_paint.h"
#include "ui/theme/app_hues.h"
#include "ui/theme/app_radius.h"
#include "ui/theme/app_spacing.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/widgets/announcer.h"
#include "ui/widgets/modal_sheet.h"
#include "ui/widgets/theme_lookup.h"
#include "ui/widgets/wrap_layout.h"

#include <QAccessibleActionInterface>
#include <QEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace orva::features::quiz {

namespace {
constexpr int kMatchPoolGap = ui::AppSpacing::sm, kMatchPoolAfter = ui::AppSpacing::lg,
              kMatchRowGap = ui::AppSpacing::sm, kMatchRowPad = ui::AppSpacing::md,
              kMatchLineGap = ui::AppSpacing::xs, kMatchTarget = 48, kMatchSlotMin = 112,
              kMatchSlotMax = 180, kMatchChipPad = 12, kMatchSheetTile = 56;
constexpr qreal kMatchRadius = ui::AppRadius::md, kMatchMarkIcon = 20, kMatchDot = 10,
                kMatchChevron = 18, kMatchPickedBorder = 1.6, kMatchMarkWash = 0.08,
                kMatchTitleSize = 13, kMatchFeedbackSize = 13;

QString matchPlain(const std::optional<QString>& text) {
    return ui::RichMathText::plainText(text.value_or(QString()));
}

QColor matchMarkInk(const ui::AppTheme& theme, bool right) {
    return right ? quizRight(theme) : quizWrong();
}

// A fixed-size glyph painted in a colour read from the theme at paint time.
class MatchGlyph : public QWidget {
public:
    MatchGlyph(ui::MaterialIcon icon, qreal size, std::function<QColor(const ui::AppTheme&)> ink,
               QWidget* parent)
        : QWidget(parent)
        , m_icon(std::move(icon))
        , m_size(size)
        , m_ink(std::move(ink)) {
        setFixedSize(int(std::ceil(size)), int(std::ceil(size)));
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        ui::paintMaterialIcon(p, QRectF(rect()), m_icon, m_ink(ui::themeOf(this)), m_size);
    }

private:
    ui::MaterialIcon m_icon;
    qreal m_size;
    std::function<QColor(const ui::AppTheme&)> m_ink;
};

QuizText* matchText(const QString& text, QuizStyleOf style, QWidget* parent) {
    auto* t = new QuizText(text, std::move(style), Qt::AlignLeading, parent);
    t->setAttribute(Qt::WA_TransparentForMouseEvents);
    return t;
}

// One line of the picker sheet: a right item (or the clear line), closing the sheet with its
// value when tapped.
class MatchSheetTile : public QWidget, public TileAccess {
public:
    MatchSheetTile(const QString& text, const std::optional<QString>& usedWith, bool current,
                   bool clear, QString value, QWidget* parent)
        : QWidget(parent)
        , m_label(clear ? text : matchPlain(text))
        , m_value(std::move(value)) {
        installTileAccessibility();
        setLayoutDirection(Qt::RightToLeft);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        setMinimumHeight(kMatchSheetTile);
        setObjectName(QStringLiteral("matchSheetTile"));
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(ui::AppSpacing::lg, ui::AppSpacing::sm, ui::AppSpacing::lg,
                                ui::AppSpacing::sm);
        row->setSpacing(ui::AppSpacing::md);
        if (clear)
            row->addWidget(new MatchGlyph(
                ui::MaterialIcon{QStringLiteral("remove_circle")}, 24,
                [](const ui::AppTheme&) { return quizWrong(); }, this));
        auto* column = new QVBoxLayout;
        column->setSpacing(ui::AppSpacing::tight);
        column->addWidget(matchText(
            text,
            [clear](const ui::AppTheme& t) {
                return clear ? t.text.bodyLarge.withColor(quizWrong()) : t.text.bodyLarge;
            },
            this));
        if (usedWith) {
            m_label += QStringLiteral("، ") + *usedWith;
            column->addWidget(matchText(
                *usedWith,
                [](const ui::AppTheme& t) {
                    return t.text.bodySmall.withColor(t.tokens->textTertiary);
                },
                this));
        }
        row->addLayout(column, 1);
        if (current)
            row->addWidget(new MatchGlyph(
                ui::MaterialIcon{QStringLiteral("check")}, 24,
                [](const ui::AppTheme& t) { return t.scheme.primary; }, this));
        m_current = current;
    }
    const QString& value() const { return m_value; }
    bool current() const { return m_current; }
    void choose() {
        if (ui::ModalRoute* route = ui::routeOf(this))
            route->close(m_value);
    }

    QString tileLabel() const override { return m_label; }
    std::optional<bool> tileChecked() const override {
        return m_current ? std::optional<bool>(true) : std::nullopt;
    }
    QList<TileAction> tileActions() const override {
        return {{QAccessibleActionInterface::pressAction(),
                 [this] { const_cast<MatchSheetTile*>(this)->choose(); }}};
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            choose();
    }

private:
    QString m_label;
    QString m_value;
    bool m_current = false;
};

} // namespace

// --- the view -----------------------------------------------------------------------------

MatchingView::MatchingView(ui::ScreenContext& context, QWidget* parent)
    : QuestionView(context, parent)
    , m_tap(new TapPlaceController(this)) {
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    connect(m_tap, &TapPlaceController::changed, this, &MatchingView::rebuild);
}

bool MatchingView::oneToOne() const {
    return !payloadIsFalse(args().question, "one_to_one");
}

namespace {
QString matchTitle(const models::QuizQuestion& question, const char* field,
                   const char16_t* fallback) {
    if (const auto text = payloadText(question, field))
        return *text;
    return l10n::Tr::tr(fallback);
}
} // namespace

QString MatchingView::leftTitle() const {
    return matchTitle(args().question, "left_title", u"quiz.input.left_title_default");
}

QString MatchingView::rightTitle() const {
    return matchTitle(args().question, "right_title", u"quiz.input.right_title_default");
}

models::TextMap MatchingView::pairs() const {
    const auto* answer = args().answerAs<models::PairsAnswer>();
    return answer ? answer->pairs : models::TextMap{};
}

QString MatchingView::rightText(const QString& key) const {
    for (const models::QuizItem& item : args().question.itemsOf(QStringLiteral("right")))
        if (item.key == key)
            return item.text.value_or(QString());
    return {};
}

QList<models::QuizItem> MatchingView::pool() const {
    QList<models::QuizItem> out;
    const models::TextMap map = pairs();
    QSet<QString> used;
    for (const auto& [left, right] : map.entries())
        used.insert(right);
    for (const models::QuizItem& item : args().question.itemsOf(QStringLiteral("right")))
        if (!oneToOne() || !used.contains(item.key))
            out << item;
    return out;
}

void MatchingView::assign(const QString& leftKey, const std::optional<QString>& rightKey) {
    if (args().locked)
        return;
    models::TextMap map = pairs();
    if (!rightKey) {
        map.remove(leftKey);
    } else {
        if (oneToOne()) {
            QStringList others;
            for (const auto& [left, right] : map.entries())
                if (right == *rightKey && left != leftKey)
                    others << left;
            for (const QString& left : others)
                map.remove(left);
        }
        map.insert(leftKey, *rightKey);
    }
    if (map.isEmpty())
        args().change(std::nullopt);
    else
        args().change(models::PairsAnswer{map});
}

void MatchingView::pick(const models::QuizItem& left) {
    if (args().locked)
        return;
    if (const std::optional<QString> picked = m_tap->take()) {
        assign(left.key, *picked);
        return;
    }
    // Right key to the left item using it; the last pair wins when several share one.
    const models::TextMap map = pairs();
    QHash<QString, QString> usedBy;
    for (const auto& [l, r] : map.entries())
        usedBy.insert(r, l);
    QHash<QString, QString> leftTexts;
    for (const models::QuizItem& item : args().question.itemsOf(QStringLiteral("left")))
        if (!leftTexts.contains(item.key))
            leftTexts.insert(item.key, item.text.value_or(QString()));
    const std::optional<QString> current = map.value(left.key);
    const QList<models::QuizItem> rights = args().question.itemsOf(QStringLiteral("right"));
    const auto build = [=]() -> QWidget* {
        auto* list = new QWidget;
        list->setLayoutDirection(Qt::RightToLeft);
        auto* column = new QVBoxLayout(list);
        column->setContentsMargins(0, 0, 0, ui::AppSpacing::lg);
        column->setSpacing(0);
        auto* title = matchText(
            l10n::Tr::tr(u"quiz.input.choose_for",
                         {{QStringLiteral("item"), matchPlain(left.text)}}),
            [](const ui::AppTheme& t) { return t.text.titleMedium; }, list);
        // The text draws over its whole box: the sheet's inset goes around it, as around the
        // tiles' texts.
        auto* head = new QVBoxLayout;
        head->setContentsMargins(ui::AppSpacing::lg, ui::AppSpacing::md, ui::AppSpacing::lg,
                                 ui::AppSpacing::md);
        head->addWidget(title);
        column->addLayout(head);
        for (const models::QuizItem& right : rights) {
            std::optional<QString> usedWith;
            const auto user = usedBy.find(right.key);
            if (user != usedBy.end() && *user != left.key)
                usedWith =
                    l10n::Tr::tr(u"quiz.input.used_with",
                                 {{QStringLiteral("item"), matchPlain(leftTexts.value(*user))}});
            column->addWidget(new MatchSheetTile(right.text.value_or(QString()), usedWith,
                                                 current == right.key, false, right.key, list));
        }
        if (current)
            column->addWidget(new MatchSheetTile(l10n::Tr::tr(u"quiz.input.clear_choice"),
                                                 std::nullopt, false, true, QString(), list));
        return list;
    };
    const QString leftKey = left.key;
    m_lifetime.track([&] { return ui::showAppSheet(this, build, false); },
                     [this, leftKey](QVariant value) {
                         if (!value.isValid())
                             return;
                         const QString key = value.toString();
                         assign(leftKey,
                                key.isEmpty() ? std::nullopt : std::optional<QString>(key));
                     });
}

void MatchingView::showArgs() {
    rebuild();
}

void MatchingView::rebuild() {
    m_rows.clear();
    m_chips.clear();
    m_notChosen = nullptr;
    QVBoxLayout* column = freshBody(m_column, m_body);
    const QuestionViewArgs& a = args();
    const QList<models::QuizItem> poolItems = pool();
    if (!a.locked && !poolItems.isEmpty())
        addPool(column, poolItems);
    addTitles(column);
    const QList<models::QuizItem> lefts = a.question.itemsOf(QStringLiteral("left"));
    for (int i = 0; i < lefts.size(); ++i) {
        if (i > 0)
            column->addSpacing(kMatchRowGap);
        auto* row = new MatchRow(rowInput(lefts[i], i), m_body);
        m_rows << row;
        column->addWidget(row);
    }
    if (a.locked && pairs().isEmpty() && !a.revealed()) {
        column->addSpacing(kMatchRowGap);
        m_notChosen = matchText(
            l10n::Tr::tr(u"quiz.input.not_chosen"),
            [](const ui::AppTheme& t) { return t.text.bodySmall; }, m_body);
        column->addWidget(m_notChosen);
    }
    updateGeometry();
}

void MatchingView::addPool(QVBoxLayout* column, const QList<models::QuizItem>& items) {
    auto* pool = new ChipPool(kMatchPoolGap, m_body);
    for (const models::QuizItem& item : items) {
        const QString key = item.key;
        auto* chip = new MatchPoolChip(
            item.text.value_or(QString()), m_tap->picked() == key, key,
            [this, key] { m_tap->toggleWithHint(key, this, u"quiz.input.pick_target"); });
        m_chips << chip;
        pool->add(key, chip, true);
    }
    column->addWidget(pool);
    column->addSpacing(kMatchPoolAfter);
}

// The titles stand over the rows' texts and over their slots (at the least slot width).
void MatchingView::addTitles(QVBoxLayout* column) {
    auto* titles = new QHBoxLayout;
    titles->setSpacing(ui::AppSpacing::sm);
    titles->setContentsMargins(kMatchRowPad, 0, kMatchRowPad, 0);
    const QuizStyleOf titleStyle = [](const ui::AppTheme& t) {
        return t.text.labelMedium.withSize(kMatchTitleSize).withWeight(700);
    };
    titles->addWidget(matchText(leftTitle(), titleStyle, m_body), 1);
    auto* right = new QuizText(rightTitle(), titleStyle, Qt::AlignHCenter, m_body);
    right->setAttribute(Qt::WA_TransparentForMouseEvents);
    right->setFixedWidth(kMatchSlotMin);
    titles->addWidget(right);
    column->addLayout(titles);
    column->addSpacing(kMatchRowGap);
}

MatchRowInput MatchingView::rowInput(const models::QuizItem& left, int index) {
    const QuestionViewArgs& a = args();
    const bool locked = a.locked;
    MatchRowInput input;
    input.item = left;
    if (const auto chosen = pairs().value(left.key))
        input.choice = rightText(*chosen);
    input.hue = index % int(ui::AppHues::named().size());
    input.locked = locked;
    const MatchingReveal reveal = a.reveal<MatchingReveal>();
    if (reveal.marks.contains(left.key))
        input.mark = reveal.marks.value(left.key);
    if (reveal.pairs.contains(left.key))
        input.correctText = rightText(reveal.pairs.value(left.key));
    const QMap<QString, QString> feedback = a.itemFeedback();
    if (feedback.contains(left.key))
        input.feedback = feedback.value(left.key);
    input.onTap = [this, left] { pick(left); };
    const QString leftKey = left.key;
    // With a chip picked the whole row takes it, as its slot does.
    if (!locked && m_tap->picked())
        input.onRowTap = [this, leftKey] {
            if (const std::optional<QString> picked = m_tap->take())
                assign(leftKey, *picked);
        };
    input.onAccept = [this, leftKey](const QString& key) { assign(leftKey, key); };
    if (!locked)
        for (const models::QuizItem& r : a.question.itemsOf(QStringLiteral("right"))) {
            const QString rightKey = r.key;
            input.actions << TileAction{
                l10n::Tr::tr(u"quiz.input.link_to", {{QStringLiteral("item"), matchPlain(r.text)}}),
                [this, leftKey, rightKey] { assign(leftKey, rightKey); }};
        }
    return input;
}

int MatchingView::heightForWidth(int width) const {
    return m_body ? m_body->heightForWidth(width) : 0;
}

// --- pool chip ----------------------------------------------------------------------------

MatchPoolChip::MatchPoolChip(const QString& text, bool picked, QString key,
                             std::function<void()> onTap, QWidget* parent)
    : QWidget(parent)
    , m_picked(picked)
    , m_key(std::move(key))
    , m_onTap(std::move(onTap)) {
    installTileAccessibility();
    setLayoutDirection(Qt::RightToLeft);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    m_text = matchText(
        text, [](const ui::AppTheme& t) { return t.text.bodyLarge; }, this);
}

QString MatchPoolChip::tileLabel() const {
    return matchPlain(m_text->text());
}

QList<TileAction> MatchPoolChip::tileActions() const {
    return {{QAccessibleActionInterface::pressAction(), m_onTap}};
}

QSize MatchPoolChip::sizeHint() const {
    const QSize text = m_text->sizeHint();
    return {std::max(kMatchTarget, text.width() + 2 * kMatchChipPad),
            std::max(kMatchTarget, text.height() + 2 * ui::AppSpacing::xs)};
}

void MatchPoolChip::resizeEvent(QResizeEvent*) {
    const QSize text = m_text->sizeHint();
    const int w = std::min(text.width(), width() - 2 * kMatchChipPad);
    m_text->setGeometry((width() - w) / 2, (height() - text.height()) / 2, w, text.height());
}

bool MatchPoolChip::event(QEvent* event) {
    // The text's measure changed (theme, font): place it again.
    if (event->type() == QEvent::LayoutRequest || event->type() == QEvent::StyleChange) {
        updateGeometry();
        resizeEvent(nullptr);
    }
    return QWidget::event(event);
}

void MatchPoolChip::paintEvent(QPaintEvent*) {
    const ui::AppTheme& theme = ui::themeOf(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ChipLook look =
        m_picked ? ChipLook{theme.tokens->brandSoft, theme.scheme.primary, kMatchPickedBorder}
                 : ChipLook{theme.colors.surface, theme.controls.divider.color, 1};
    paintChipFrame(p, QRectF(rect()), hasFocus() ? focusedLook(look, theme) : look, kMatchRadius);
}

void MatchPoolChip::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
        m_onTap)
        m_onTap();
}

// --- row ----------------------------------------------------------------------------------

MatchRow::MatchRow(MatchRowInput input, QWidget* parent)
    : QWidget(parent)
    , m_input(std::move(input)) {
    setLayoutDirection(Qt::RightToLeft);
    setAcceptDrops(!m_input.locked);
    if (m_input.onRowTap)
        setCursor(Qt::PointingHandCursor);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kMatchRowPad, kMatchRowPad / 2, kMatchRowPad, kMatchRowPad / 2);
    column->setSpacing(kMatchLineGap);
    auto* line = new QHBoxLayout;
    line->setSpacing(ui::AppSpacing::sm);
    if (m_input.mark) {
        const bool right = *m_input.mark;
        line->addWidget(new MatchGlyph(
            ui::MaterialIcon{right ? QStringLiteral("check_circle") : QStringLiteral("cancel")},
            kMatchMarkIcon, [right](const ui::AppTheme& t) { return matchMarkInk(t, right); },
            this));
    }
    line->addWidget(matchText(
                        m_input.item.text.value_or(QString()),
                        [](const ui::AppTheme& t) { return t.text.bodyLarge; }, this),
                    1);
    m_slot = new MatchSlot(m_input, this);
    line->addWidget(m_slot);
    column->addLayout(line);
    if (m_input.mark == false && m_input.correctText) {
        m_correct = matchText(
            // The served text in its own direction: after the Arabic words a bare "-5" would
            // read "5-".
            l10n::Tr::tr(
                u"quiz.feedback.correct_match",
                {{QStringLiteral("item"), QChar(0x2068) + *m_input.correctText + QChar(0x2069)}}),
            [](const ui::AppTheme& t) {
                return t.text.bodySmall.withColor(t.tokens->positiveInk).withWeight(700);
            },
            this);
        column->addWidget(m_correct);
    }
    if (m_input.mark == false && isNonBlank(m_input.feedback))
        column->addWidget(matchText(
            *m_input.feedback,
            [](const ui::AppTheme& t) {
                return t.text.bodySmall.withSize(kMatchFeedbackSize)
                    .withColor(t.tokens->negativeInk);
            },
            this));
}

int MatchRow::heightForWidth(int width) const {
    return layout()->heightForWidth(width);
}

void MatchRow::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_input.locked && event->button() == Qt::LeftButton &&
        rect().contains(event->position().toPoint()) && m_input.onRowTap)
        m_input.onRowTap();
}

bool MatchRow::event(QEvent* event) {
    if (!m_input.locked && handleKeyDrop(this, event, m_hovered, m_input.onAccept))
        return true;
    return QWidget::event(event);
}

void MatchRow::paintEvent(QPaintEvent*) {
    const ui::AppTheme& theme = ui::themeOf(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (m_hovered) {
        paintDropHighlight(p, QRectF(rect()), theme, kMatchRadius);
        return;
    }
    ChipLook look{theme.colors.surface, theme.controls.divider.color, 1};
    if (m_input.mark) {
        look.border = matchMarkInk(theme, *m_input.mark);
        look.fill = look.border;
        look.fill.setAlphaF(kMatchMarkWash);
    }
    paintChipFrame(p, QRectF(rect()), look, kMatchRadius);
}

// --- slot ---------------------------------------------------------------------------------

MatchSlot::MatchSlot(const MatchRowInput& input, QWidget* parent)
    : QWidget(parent)
    , m_input(input) {
    installTileAccessibility();
    setLayoutDirection(Qt::RightToLeft);
    if (!m_input.locked) {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
    }
    const bool chosen = m_input.choice.has_value();
    m_text = matchText(
        chosen ? *m_input.choice : l10n::Tr::tr(u"quiz.input.choose"),
        [chosen](const ui::AppTheme& t) {
            return chosen ? t.text.labelLarge : t.text.labelLarge.withColor(t.tokens->textTertiary);
        },
        this);
}

QString MatchSlot::tileLabel() const {
    return l10n::Tr::tr(
        u"quiz.input.slot",
        {{QStringLiteral("item"), matchPlain(m_input.item.text)},
         {QStringLiteral("value"),
          m_input.choice ? matchPlain(m_input.choice) : l10n::Tr::tr(u"quiz.input.not_chosen")}});
}

int MatchSlot::tileRole() const {
    return m_input.locked ? QAccessible::StaticText : QAccessible::Button;
}

QList<TileAction> MatchSlot::tileActions() const {
    if (m_input.locked)
        return {};
    QList<TileAction> actions{{QAccessibleActionInterface::pressAction(), m_input.onTap}};
    return actions + m_input.actions;
}

namespace {
int slotInner(bool chosen, bool locked) {
    return 2 * kMatchChipPad + (chosen ? int(kMatchDot) + ui::AppSpacing::xs : 0) +
           (locked ? 0 : int(kMatchChevron) + ui::AppSpacing::xs);
}
} // namespace

QSize MatchSlot::sizeHint() const {
    const QSize text = m_text->sizeHint();
    const int w = text.width() + slotInner(m_input.choice.has_value(), m_input.locked);
    return {std::clamp(w, kMatchSlotMin, kMatchSlotMax),
            std::max(kMatchTarget, text.height() + 2 * ui::AppSpacing::xs)};
}

QSize MatchSlot::minimumSizeHint() const {
    return {kMatchSlotMin, kMatchTarget};
}

void MatchSlot::resizeEvent(QResizeEvent*) {
    const bool chosen = m_input.choice.has_value();
    const int room = std::max(1, width() - slotInner(chosen, m_input.locked));
    const QSize text = m_text->sizeHint();
    const int w = std::min(room, text.width());
    const int used = w + slotInner(chosen, m_input.locked) - 2 * kMatchChipPad;
    // Right to left: dot at the start (right), then the text, then the chevron.
    const int start = width() - (width() - used) / 2;
    const int textRight = start - (chosen ? int(kMatchDot) + ui::AppSpacing::xs : 0);
    const int h = m_text->heightForWidth(w);
    m_text->setGeometry(textRight - w, (height() - h) / 2, w, h);
}

bool MatchSlot::event(QEvent* event) {
    // The text's measure changed (theme, font): place it again.
    if (event->type() == QEvent::LayoutRequest || event->type() == QEvent::StyleChange) {
        updateGeometry();
        resizeEvent(nullptr);
    }
    return QWidget::event(event);
}

void MatchSlot::paintEvent(QPaintEvent*) {
    const ui::AppTheme& theme = ui::themeOf(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool chosen = m_input.choice.has_value();
    const ui::AppHue& hue = ui::AppHues::named()[m_input.hue];
    const ChipLook look{chosen ? hue.wash(theme.brightness) : theme.tokens->softFill,
                        Qt::transparent, 0};
    paintChipFrame(p, QRectF(rect()), hasFocus() ? focusedLook(look, theme) : look, kMatchRadius);
    const QRect text = m_text->geometry();
    if (chosen) {
        p.setPen(Qt::NoPen);
        p.setBrush(hue.mark(theme.brightness));
        p.drawEllipse(QRectF(text.right() + 1 + ui::AppSpacing::xs, (height() - kMatchDot) / 2,
                             kMatchDot, kMatchDot));
    }
    if (!m_input.locked)
        ui::paintMaterialIcon(p,
                              QRectF(text.left() - ui::AppSpacing::xs - kMatchChevron,
                                     (height() - kMatchChevron) / 2, kMatchChevron, kMatchChevron),
                              ui::MaterialIcon{QStringLiteral("expand_more")},
                              theme.tokens->textTertiary, kMatchChevron);
}

void MatchSlot::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_input.locked && event->button() == Qt::LeftButton &&
        rect().contains(event->position().toPoint()) && m_input.onTap)
        m_input.onTap();
}

} // namespace orva::features::quiz
