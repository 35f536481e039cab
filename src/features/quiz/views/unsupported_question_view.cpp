/*
 * Draws a static notice: a rounded box with an icon at the right and wrapped text to its left.
 * Height and painting both wrap the text through the same helper at the current width, so the
 * height reported to the layout is the one the painted text needs. The text is built afresh on
 * each call; only the accessible name is a stored copy, which a language change must renew.
 */
#include "features/quiz/views/unsupported_question_view.h"

#include "l10n/tr.h"
#include "ui/text/icon_paint.h"
#include "ui/text/text_layout.h"
#include "ui/theme/app_radius.h"
#include "ui/theme/app_spacing.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/widgets/theme_lookup.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace orva::features::quiz {

namespace {
constexpr int kNoticePad = ui::AppSpacing::lg, kNoticeGap = ui::AppSpacing::md;
constexpr qreal kNoticeRadius = ui::AppRadius::md, kNoticeIcon = 24;

// The text gets what the two paddings, the icon and the gap leave over. At least 1 is asked for,
// so a very narrow widget never passes a zero or negative width to the layout.
ui::TextBox noticeBox(const QString& text, int width, const ui::AppTheme& theme) {
    ui::TextRequest r;
    r.text = text;
    r.style = theme.text.bodyLarge;
    r.maxWidth = std::max(1, width - 2 * kNoticePad - int(kNoticeIcon) - kNoticeGap);
    r.direction = Qt::RightToLeft;
    return ui::layoutText(r);
}

// Right to left: the icon at the right, the text to its left.
struct NoticeLayout {
    QRectF icon;
    ui::TextBox text;
    QPointF textAt;
};

// The text is placed by its measured width, so a short line still ends one gap before the icon.
// The position is worked out before the text is moved into the result.
NoticeLayout layoutNotice(ui::TextBox text, int width) {
    const QRectF icon(width - kNoticePad - kNoticeIcon, kNoticePad, kNoticeIcon, kNoticeIcon);
    const QPointF at(width - kNoticePad - kNoticeIcon - kNoticeGap - text.size.width(), kNoticePad);
    return {icon, std::move(text), at};
}
} // namespace

UnsupportedQuestionView::UnsupportedQuestionView(ui::ScreenContext& context,
                                                 std::optional<models::QuestionType> type,
                                                 QWidget* parent)
    : QuestionView(context, parent)
    , m_type(type) {
    setAccessibleName(noticeText());
}

// With a type, its wire name follows on a second line, which also adds to the height.
QString UnsupportedQuestionView::noticeText() const {
    const QString notice = l10n::Tr::tr(u"quiz.player.unsupported");
    return m_type ? notice + u'\n' + models::wire(*m_type) : notice;
}

int UnsupportedQuestionView::heightForWidth(int width) const {
    const ui::TextBox text = noticeBox(noticeText(), width, ui::themeOf(this));
    // The taller of icon and text decides: a text 20 high still gets the icon's 24 plus both
    // paddings, and fractional heights round up so that the last line is not cut.
    return 2 * kNoticePad + std::max(int(kNoticeIcon), int(std::ceil(text.size.height())));
}

QSize UnsupportedQuestionView::sizeHint() const {
    return {360, heightForWidth(360)};
}

void UnsupportedQuestionView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ui::AppTheme& theme = ui::themeOf(this);
    QPainterPath box;
    box.addRoundedRect(QRectF(rect()), kNoticeRadius, kNoticeRadius);
    painter.fillPath(box, theme.tokens->softFill);
    const NoticeLayout l = layoutNotice(noticeBox(noticeText(), width(), theme), width());
    ui::paintMaterialIcon(painter, l.icon, ui::MaterialIcon{QStringLiteral("system_update")},
                          theme.tokens->brandInk, kNoticeIcon);
    ui::paintText(painter, l.text, l.textAt);
}

void UnsupportedQuestionView::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        setAccessibleName(noticeText());
    // Another language or style can change the wrapped height, so the layout has to ask again.
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::StyleChange)
        updateGeometry();
    QuestionView::changeEvent(event);
}

} // namespace orva::features::quiz
