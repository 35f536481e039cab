#include "ui/cards/card_kit.h"

#include "l10n/tr.h"
#include "ui/cards/cover_image.h"
#include "ui/kit/focus_ring.h"
#include "ui/kit/motion.h"
#include "ui/kit/progress_track.h"
#include "ui/mathtext/content_text.h"
#include "ui/pictures/app_network_image.h"
#include "ui/text/icon_paint.h"
#include "ui/theme/app_motion.h"
#include "ui/theme/app_spacing.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/theme/brand_palette.h"
#include "ui/widgets/tap_access.h"
#include "ui/widgets/theme_lookup.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include <cmath>

namespace orva::ui {

namespace {

constexpr qreal kitCardRadius = 16, yearRadius = 24, thumbRadius = 12;

QString& thumbPictureHost() {
    static QString host = QStringLiteral("img.youtube.com");
    return host;
}

// A painted line of text in one style; decorative inside a card (the card carries the label).
class KitCardLine : public QWidget {
public:
    KitCardLine(QString text, TextStyle style, int maxLines, QWidget* parent = nullptr)
        : QWidget(parent)
        , m_text(std::move(text))
        , m_style(std::move(style))
        , m_maxLines(maxLines) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int w) const override {
        return static_cast<int>(std::ceil(box(w).size.height()));
    }
    QSize sizeHint() const override {
        const TextBox b = m_texts.layout({m_text, m_style, std::numeric_limits<qreal>::infinity(),
                                          layoutDirection(), Qt::AlignLeading, 1});
        return {static_cast<int>(std::ceil(b.size.width())),
                static_cast<int>(std::ceil(b.size.height()))};
    }
    QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        paintText(p, box(width()), QPointF(0, 0));
    }

private:
    TextBox box(qreal w) const {
        return m_texts.layout(
            {m_text, m_style, w, layoutDirection(), Qt::AlignLeading, m_maxLines});
    }
    QString m_text;
    TextStyle m_style;
    int m_maxLines;
    // A list's layout asks each line its height at a width, its hint and its least size over
    // and over; a row's texts are laid out once per width.
    mutable TextLayoutCache m_texts;
};

class KitCardIcon : public QWidget {
public:
    KitCardIcon(MaterialIcon icon, QColor color, qreal size, std::optional<QColor> fill,
                qreal boxSize, QWidget* parent = nullptr)
        : QWidget(parent)
        , m_icon(std::move(icon))
        , m_color(std::move(color))
        , m_size(size)
        , m_fill(std::move(fill)) {
        setFixedSize(static_cast<int>(boxSize), static_cast<int>(boxSize));
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        if (m_fill) {
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(*m_fill);
            p.drawRoundedRect(QRectF(rect()), 12, 12);
        }
        paintMaterialIcon(p, QRectF(rect()), m_icon, m_color, m_size);
    }

private:
    MaterialIcon m_icon;
    QColor m_color;
    qreal m_size;
    std::optional<QColor> m_fill;
};

// The quiz card's mode: a fully rounded soft pill, at most 112 wide, one line.
class QuizModePill : public QWidget {
public:
    explicit QuizModePill(QString text, QWidget* parent = nullptr)
        : QWidget(parent)
        , m_text(std::move(text)) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override {
        const TextBox b = box();
        return {static_cast<int>(std::ceil(b.size.width())) + 16,
                static_cast<int>(std::ceil(b.size.height())) + 4};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(themeOf(this).tokens->softFill);
        p.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
        paintText(p, box(), QPointF(8, 2));
    }

private:
    TextBox box() const {
        const AppTheme& theme = themeOf(this);
        TextRequest r{m_text, theme.text.labelMedium.withColor(theme.scheme.onSurface)};
        r.direction = layoutDirection();
        r.maxLines = 1;
        TextBox b = layoutText(r);
        if (b.size.width() > 112 - 16) {
            r.maxWidth = 112 - 16;
            b = layoutText(r);
        }
        return b;
    }
    QString m_text;
};

QColor cardSubtleInk(const AppTheme& theme) {
    return theme.scheme.onSurfaceVariant.isValid() ? theme.scheme.onSurfaceVariant
                                                   : theme.scheme.onSurface;
}

} // namespace

LabCategoryLook labCategoryLook(models::LabCategory category) {
    switch (category) {
    case models::LabCategory::chemistry:
        return {u"sky", "flask"};
    case models::LabCategory::mechanics:
        return {u"green", "pendulum"};
    case models::LabCategory::electricity:
        return {u"red", "bolt"};
    case models::LabCategory::optics:
        return {u"indigo", "prism"};
    case models::LabCategory::nuclear:
        return {u"violet", "atom"};
    case models::LabCategory::heat:
        break;
    }
    return {u"orange", "thermometer"};
}

QString cardSemantics(const QList<std::optional<QString>>& parts) {
    QStringList kept;
    for (const auto& p : parts)
        if (p && !p->trimmed().isEmpty())
            kept << p->trimmed();
    return kept.join(QStringLiteral("، "));
}

QString experimentHeroTag(const QString& slug) {
    return QStringLiteral("exp-") + slug;
}

SoftCard* makeCardSurface(const CardSurfaceInput& in, QWidget* child, QWidget* parent) {
    SoftCardInput card;
    card.onTap = in.onTap;
    card.onLongPress = in.onLongPress;
    card.inset = in.inset;
    card.radius = kitCardRadius;
    card.semanticLabel = in.semanticLabel;
    card.pressedScale = PressScale::pressedScale;
    card.minHeight = in.minHeight;
    auto* surface = new SoftCard(card, parent);
    surface->setChild(child);
    return surface;
}

// --- Document row -------------------------------------------------------------------------

GlyphTileInput documentRowTile(const DocumentRowInput& in, const AppTheme& theme) {
    GlyphTileInput tile;
    tile.glyph = in.glyph;
    tile.hue = in.hue;
    tile.size = 56;
    tile.radius = 16;
    if (!in.glyph)
        tile.icon = in.icon;
    if (in.badgeHue)
        tile.color = in.badgeHue->mark(theme.brightness);
    return tile;
}

SoftCard* makeDocumentRowCard(const DocumentRowInput& in, QWidget* parent) {
    auto* body = new QWidget;
    const AppTheme& theme = themeOf(parent);
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(AppSpacing::md);
    auto* column = new QVBoxLayout;
    column->setSpacing(AppSpacing::snug);
    column->addStretch();
    column->addWidget(new ContentText(
        theme, in.title, {theme.text.titleMedium, 0, readingAlignment(body->layoutDirection())}));
    if (in.subtitle)
        column->addWidget(new KitCardLine(
            *in.subtitle, theme.text.bodyMedium.withColor(theme.tokens->textTertiary), 0));
    column->addStretch();
    row->addLayout(column, 1);
    row->addWidget(new GlyphTile(documentRowTile(in, theme), nullptr), 0, Qt::AlignVCenter);
    return makeCardSurface({cardSemantics({in.title, in.subtitle}), in.onTap, in.onLongPress,
                            AppSpacing::all(AppSpacing::cozy), 96},
                           body, parent);
}

// --- Quiz card ----------------------------------------------------------------------------

QuizCardTexts quizCardTexts(const QuizCardInput& in, const AppTokens& tokens) {
    QuizCardTexts t;
    t.mode = l10n::Tr::tr(in.examMode ? u"widgets.quiz.mode.exam" : u"widgets.quiz.mode.practice");
    t.status = in.bestPassed ? tokens.success : dangerRed();
    if (in.bestPercent) {
        const qint64 p = static_cast<qint64>(std::round(*in.bestPercent));
        t.best = l10n::Tr::tr(u"widgets.quiz.best", {{QStringLiteral("p"), p}});
        t.barFraction = *in.bestPercent / 100;
    }
    t.semantics = cardSemantics({in.title, in.subtitle, t.mode, t.best});
    return t;
}

SoftCard* makeQuizCard(const QuizCardInput& in, QWidget* parent) {
    const AppTheme& theme = themeOf(parent);
    const AppTokens& k = *theme.tokens;
    const QuizCardTexts t = quizCardTexts(in, k);
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* top = new QHBoxLayout;
    top->setSpacing(0);
    top->addWidget(
        new KitCardIcon(MaterialIcon{in.examMode ? QStringLiteral("timer") : QStringLiteral("quiz"),
                                     IconStyle::outlined},
                        k.brandInk, 22, k.brandSoft, 44),
        0, Qt::AlignTop);
    top->addSpacing(AppSpacing::md);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(AppSpacing::xs);
    texts->addWidget(new ContentText(
        theme, in.title, {theme.text.titleMedium, 0, readingAlignment(body->layoutDirection())}));
    texts->addWidget(
        new KitCardLine(in.subtitle, theme.text.bodySmall.withColor(k.textTertiary), 0));
    top->addLayout(texts, 1);
    top->addSpacing(AppSpacing::sm);
    top->addWidget(new QuizModePill(t.mode), 0, Qt::AlignTop);
    column->addLayout(top);
    if (t.best) {
        column->addSpacing(AppSpacing::md);
        auto* status = new QHBoxLayout;
        status->setSpacing(AppSpacing::xs);
        status->addWidget(new KitCardIcon(
            MaterialIcon{in.bestPassed ? QStringLiteral("check_circle") : QStringLiteral("replay")},
            t.status, 16, std::nullopt, 16));
        status->addWidget(new KitCardLine(l10n::Tr::tr(in.bestPassed ? u"widgets.quiz.passed"
                                                                     : u"widgets.quiz.failed"),
                                          theme.text.labelMedium.withColor(t.status), 1),
                          1);
        status->addWidget(
            new KitCardLine(*t.best, theme.text.labelMedium.withColor(theme.scheme.onSurface), 1));
        column->addLayout(status);
        column->addSpacing(AppSpacing::snug);
        auto* bar = new AppProgressBar(5);
        bar->setAnimate(false);
        bar->setColor(t.status);
        bar->setValue(t.barFraction);
        bar->setObjectName(QStringLiteral("quiz-best-bar"));
        column->addWidget(bar);
    }
    return makeCardSurface({t.semantics, in.onTap, {}, AppSpacing::all(AppSpacing::lg), 96}, body,
                           parent);
}

// --- Year card ----------------------------------------------------------------------------

namespace {

// The selected card's check, in the accent of the theme of the moment.
class YearCheck : public QWidget {
public:
    explicit YearCheck(QWidget* parent)
        : QWidget(parent) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        paintMaterialIcon(p, QRectF(rect()), MaterialIcon{QStringLiteral("check_circle")},
                          static_cast<const YearCard*>(parentWidget())->state().accent, 24);
    }
};

} // namespace

YearCardState layoutYearCard(const QSizeF& size, const YearCardInput& in, bool focusRing,
                             Qt::LayoutDirection direction, const AppTheme& theme) {
    YearCardState s;
    s.body = QRectF(QPointF(0, 0), size);
    s.radius = yearRadius;
    if (focusRing) {
        const RingedBox r = ringAround(s.body, yearRadius, theme.controls.focusRing);
        s.ring = r.ring;
        s.ringRadius = r.ringRadius;
        s.ringSide = theme.controls.focusRing;
        s.body = r.box;
        s.radius = r.radius;
    }
    const AppTokens& k = *theme.tokens;
    const bool rtl = direction == Qt::RightToLeft;
    s.accent = theme.isDark() ? AppPalette::current().primaryLight : AppPalette::current().primary;
    s.fill = in.selected ? k.brandSoft : theme.scheme.surface;
    s.border = in.selected ? s.accent : k.hairline;
    s.borderWidth = in.selected ? 2 : 1;
    if (in.mine) {
        TextStyle style = theme.baseStyle().withSize(12).withWeight(700).withColor(k.brandInk);
        s.pillText =
            layoutText({l10n::Tr::tr(u"widgets.year.mine"), style,
                        std::numeric_limits<qreal>::infinity(), direction, Qt::AlignLeading, 1});
        const QSizeF p(s.pillText.size.width() + 20, s.pillText.size.height() + 4);
        s.pill = QRectF(QPointF(rtl ? size.width() - 12 - p.width() : 12, 10), p);
        s.pillFill = in.selected ? theme.scheme.surface : k.brandSoft;
        s.pillTextAt = s.pill->topLeft() + QPointF(10, 2);
    }
    if (in.selected)
        s.check = QRectF(rtl ? 8 : size.width() - 8 - 24, 8, 24, 24);
    const qreal w = size.width(), h = size.height();
    s.art = QRectF(rtl ? 12 : w - 12 - 72, (h - 64) / 2, 72, 64);
    const qreal textW = std::max<qreal>(0, w - 20 - 12 - 72 - 8);
    const qreal textTop = s.pill ? s.pill->bottom() + AppSpacing::xs : 16;
    s.texts =
        QRectF(rtl ? w - 20 - textW : 20, textTop, textW, std::max<qreal>(0, h - 16 - textTop));
    s.semantics = cardSemantics(
        {in.title, in.subtitle,
         in.mine ? std::optional<QString>(l10n::Tr::tr(u"widgets.year.mine")) : std::nullopt});
    s.button = bool(in.onTap);
    return s;
}

YearCard::YearCard(ScreenContext& context, YearCardInput input, QWidget* parent)
    : QWidget(parent)
    , m_input(std::move(input))
    , m_from(m_input.selected)
    , m_tween(new QVariantAnimation(this)) {
    // One of the years to choose from: a radio for screen readers.
    if (m_input.onTap)
        makeTappable(this, {[this] {
                                if (const auto tap = m_input.onTap)
                                    tap();
                            },
                            TapRole::radio, [this] { return m_input.selected; }});
    const AppTheme& theme = themeOf(this);
    m_texts = new QWidget(this);
    m_texts->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* column = new QVBoxLayout(m_texts);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(AppSpacing::tight);
    column->addStretch();
    TextStyle title =
        theme.text.titleLarge.withSize(17).withWeight(800).withColor(theme.scheme.onSurface);
    title.lineHeight = 1.3;
    column->addWidget(
        new ContentText(theme, m_input.title, {title, 1, readingAlignment(layoutDirection())}));
    const QString subtitle = m_input.subtitle.value_or(QString()).trimmed();
    if (!subtitle.isEmpty()) {
        TextStyle sub =
            theme.baseStyle().withSize(13).withWeight(500).withColor(cardSubtleInk(theme));
        sub.lineHeight = 1.35;
        column->addWidget(
            new ContentText(theme, subtitle, {sub, 2, readingAlignment(layoutDirection())}));
    }
    column->addStretch();
    m_art =
        new CoverImage(context, CoverImageInput::year(m_input.iconName, m_input.slug, 12), this);
    m_art->setFixedSize(72, 64);
    m_check = new YearCheck(this);
    m_check->setVisible(m_input.selected);
    m_tween->setStartValue(0.0);
    m_tween->setEndValue(1.0);
    m_tween->setEasingCurve(AppMotion::changeCurve());
    connect(m_tween, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_t = v.toReal();
        update();
    });
    setAccessibleName(state().semantics);
    if (m_input.onTap) {
        PressScale::attach(this, {m_input.onTap, {}});
        setFocusPolicy(Qt::StrongFocus);
    }
    setMinimumHeight(96);
}

void YearCard::setSelected(bool selected) {
    if (selected == m_input.selected)
        return;
    m_from = m_input.selected;
    m_input.selected = selected;
    m_check->setVisible(selected);
    m_t = 0;
    AppMotion::start(*m_tween, AppMotion::stateChange);
    update();
    notifyTapChecked(this);
}

YearCardState YearCard::state() const {
    return layoutYearCard(size(), m_input, hasKeyboardFocus(this), layoutDirection(),
                          themeOf(this));
}

int YearCard::heightForWidth(int width) const {
    const YearCardState s =
        layoutYearCard(QSizeF(width, 96), m_input, false, layoutDirection(), themeOf(this));
    const int textW = static_cast<int>(s.texts.width());
    const int column = m_texts->hasHeightForWidth() ? m_texts->heightForWidth(textW)
                                                    : m_texts->sizeHint().height();
    return std::max(96, static_cast<int>(std::ceil(s.texts.top())) + column + 16);
}

QSize YearCard::sizeHint() const {
    return {320, heightForWidth(320)};
}

void YearCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    YearCardState s = state();
    if (m_t < 1) {
        YearCardInput before = m_input;
        before.selected = m_from;
        const YearCardState a =
            layoutYearCard(size(), before, false, layoutDirection(), themeOf(this));
        s.fill = lerpColor(a.fill, s.fill, m_t);
        s.border = lerpColor(a.border, s.border, m_t);
        s.borderWidth = a.borderWidth + (s.borderWidth - a.borderWidth) * m_t;
    }
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(s.border, s.borderWidth));
    p.setBrush(s.fill);
    const qreal h = s.borderWidth / 2;
    p.drawRoundedRect(s.body.adjusted(h, h, -h, -h), s.radius, s.radius);
    if (s.pill) {
        p.setPen(Qt::NoPen);
        p.setBrush(s.pillFill);
        p.drawRoundedRect(*s.pill, s.pill->height() / 2, s.pill->height() / 2);
        paintText(p, s.pillText, s.pillTextAt);
    }
    if (s.ring)
        paintFocusRing(p, *s.ring, s.ringRadius, s.ringSide);
}

void YearCard::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (m_input.onTap && !event->isAutoRepeat() &&
        (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)) {
        m_input.onTap();
        return;
    }
    QWidget::keyPressEvent(event);
}

void YearCard::resizeEvent(QResizeEvent*) {
    place();
}

void YearCard::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LayoutDirectionChange || event->type() == QEvent::StyleChange ||
        event->type() == QEvent::LanguageChange) {
        place();
        updateGeometry(); // the pill's text and font set the height
    }
    if (event->type() == QEvent::LanguageChange)
        setAccessibleName(state().semantics);
}

void YearCard::place() {
    const YearCardState s = state();
    m_art->move(s.art.topLeft().toPoint());
    m_texts->setGeometry(s.texts.toRect());
    // Placed for the selected look even while hidden, so that it shows in place.
    YearCardInput selected = m_input;
    selected.selected = true;
    m_check->setGeometry(
        layoutYearCard(size(), selected, false, layoutDirection(), themeOf(this)).check->toRect());
}

// --- Lesson thumbnail ---------------------------------------------------------------------

QString LessonThumb::pictureHost() {
    return thumbPictureHost();
}

void LessonThumb::setPictureHost(const QString& host) {
    thumbPictureHost() = host;
}

std::optional<QString> LessonThumb::posterUrl(const std::optional<QString>& poster,
                                              const std::optional<QString>& videoId) {
    if (poster && !poster->trimmed().isEmpty())
        return poster->trimmed();
    if (videoId && !videoId->trimmed().isEmpty()) {
        QUrl url;
        url.setScheme(QStringLiteral("https"));
        url.setHost(pictureHost());
        url.setPath(QStringLiteral("/vi/") + videoId->trimmed() + QStringLiteral("/hqdefault.jpg"));
        return url.toString();
    }
    return std::nullopt;
}

std::optional<LessonThumb::Strip> LessonThumb::strip(const QSizeF& size, double progress,
                                                     Qt::LayoutDirection direction) {
    if (std::isnan(progress) || progress <= 0)
        return std::nullopt;
    const double f = std::clamp(progress, 0.0, 1.0);
    Strip s;
    s.track = QRectF(0, size.height() - 3, size.width(), 3);
    const qreal w = size.width() * f;
    s.fill = QRectF(direction == Qt::RightToLeft ? size.width() - w : 0, s.track.top(), w, 3);
    return s;
}

namespace {

class LessonThumbView : public QWidget {
public:
    LessonThumbView(ScreenContext& context, const std::optional<QString>& poster, double progress,
                    QWidget* parent)
        : QWidget(parent)
        , m_progress(progress) {
        setFixedSize(104, 76);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        NetworkImageOptions options;
        options.source = LessonThumb::posterUrl(poster, std::nullopt);
        options.fit = ImageFit::cover;
        options.hue = *AppHues::byName(u"blue");
        options.fallbackGlyph = QStringLiteral("play");
        options.width = 104;
        options.height = 76;
        m_image = new AppNetworkImage(context, options, nullptr, this);
        m_image->setGeometry(rect());
        m_overlay = new StripOverlay(this);
        m_overlay->setGeometry(rect());
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), thumbRadius, thumbRadius);
        setMask(QRegion(path.toFillPolygon().toPolygon()));
    }

private:
    class StripOverlay : public QWidget {
    public:
        explicit StripOverlay(LessonThumbView* owner)
            : QWidget(owner)
            , m_owner(owner) {
            setAttribute(Qt::WA_TransparentForMouseEvents);
        }

    protected:
        void paintEvent(QPaintEvent*) override {
            const auto s =
                LessonThumb::strip(QSizeF(size()), m_owner->m_progress, layoutDirection());
            if (!s)
                return;
            QPainter p(this);
            QColor track = themeOf(this).tokens->onBrand;
            track.setAlpha(153);
            p.fillRect(s->track, track);
            p.fillRect(s->fill, AppPalette::current().primary);
        }

    private:
        LessonThumbView* m_owner;
    };
    double m_progress;
    AppNetworkImage* m_image;
    StripOverlay* m_overlay;
};

} // namespace

QWidget* LessonThumb::make(ScreenContext& context, const std::optional<QString>& poster,
                           double progress, QWidget* parent) {
    return new LessonThumbView(context, poster, progress, parent);
}

} // namespace orva::ui
