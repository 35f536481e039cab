/*
 * Paints one page of picture widgets to compare by eye: generated covers, image placeholders and
 * fallbacks, glyphs, and the glyph, stat and menu tiles. picturesSheet() passes one PicturesPage
 * through four section functions, which share its painter and its cursor y. Each section starts
 * with a heading, places its cells relative to y and then moves y past them, so the sections stack
 * in call order. Cells get their place from box() and, when their content is laid out from zero, a
 * local origin from at(). finish() ends painting and crops the page.
 */
#include "pictures_sheet.h"

#include "ui/pictures/app_glyph.h"
#include "ui/pictures/app_network_image.h"
#include "ui/pictures/cover_lcg.h"
#include "ui/pictures/cover_motifs.h"
#include "ui/pictures/cover_view.h"
#include "ui/pictures/glyph_tile.h"
#include "ui/pictures/menu_tile.h"
#include "ui/pictures/stat_tile.h"
#include "ui/text/text_layout.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"

#include <QPainter>

using namespace orva::ui;

namespace {

constexpr int pageWidth = 960;
constexpr qreal pageMargin = 24;

// A page filled top to bottom; boxes are given from the start edge and mirrored in RTL.
struct PicturesPage {
    const AppTheme& theme;
    Qt::LayoutDirection dir;
    // 4200 px is a working height: painting below it is lost, and finish() cuts off what is
    // unused. The image stands before p so that it is destroyed after the painter that draws on
    // it.
    QImage image{pageWidth, 4200, QImage::Format_ARGB32_Premultiplied};
    QPainter p;
    qreal y = pageMargin;

    PicturesPage(const AppTheme& t, Qt::LayoutDirection d)
        : theme(t)
        , dir(d) {
        image.fill(theme.colors.page);
        p.begin(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setLayoutDirection(dir);
    }
    bool rtl() const { return dir == Qt::RightToLeft; }
    // For start 24 and width 160, a left-to-right page puts the box at x = 24, a right-to-left one
    // at 960 - 24 - 160 = 776.
    QRectF box(qreal start, qreal top, qreal w, qreal h) const {
        return QRectF(rtl() ? pageWidth - start - w : start, top, w, h);
    }
    bool ar() const { return rtl(); }
    QString say(const char* arabic, const char* french) const {
        return QString::fromUtf8(ar() ? arabic : french);
    }
    // Returns the height drawn, which heading() adds to y; the section functions ignore it and use
    // fixed spacing instead. The optional direction changes how the text runs, not which side of
    // its box it sits on.
    qreal text(const QString& s, const TextStyle& style, qreal start, qreal top, qreal w,
               std::optional<Qt::LayoutDirection> d = {}) {
        TextRequest r;
        r.text = s;
        r.style = style;
        r.maxWidth = w;
        r.direction = d.value_or(dir);
        // A left-to-right caption still sits at the page's start edge.
        r.alignment = Qt::AlignAbsolute | (rtl() ? Qt::AlignRight : Qt::AlignLeft);
        r.maxLines = 2;
        const TextBox tb = layoutText(r);
        paintText(p, tb, box(start, top, w, tb.size.height()).topLeft());
        return tb.size.height();
    }
    void heading(const QString& s) {
        y += 12;
        y += text(s, theme.text.titleLarge, pageMargin, y, pageWidth - 2 * pageMargin) + 10;
    }
    // Paints `draw` in a local frame whose origin is the box's top-left corner.
    template <class F> void at(const QRectF& where, F draw) {
        // Saving and restoring keeps the shift, and a clip, pen or brush set inside draw, from
        // reaching the next cell.
        p.save();
        p.translate(where.topLeft());
        draw();
        p.restore();
    }
    QImage finish() {
        p.end();
        return image.copy(0, 0, pageWidth, static_cast<int>(y + pageMargin));
    }
};

void coverCell(PicturesPage& s, const CoverArt& art, QSizeF size, qreal start, qreal top,
               const QString& caption, bool faint = false) {
    CoverState state = layoutCover(size, art, s.theme.brightness, s.dir);
    if (faint) {
        // The state holds the palette twice, in its painter and in its tile, so the scaled one is
        // copied to both to keep them in step.
        state.painter.palette = state.painter.palette.withMotifScaled();
        state.tile.palette = state.painter.palette;
    }
    CoverLayer layer;
    const QRectF where = s.box(start, top, size.width(), size.height());
    s.at(where, [&] {
        // The clip is in cell coordinates and must be set before painting to round the cover's
        // corners. The caption is drawn after at() has dropped the clip, since it lies below the
        // cover.
        QPainterPath clip;
        clip.addRoundedRect(QRectF(QPointF(0, 0), size), 12, 12);
        s.p.setClipPath(clip);
        paintCover(s.p, state, layer, 1);
    });
    s.text(caption, s.theme.text.labelSmall, start, top + size.height() + 4, size.width(),
           Qt::LeftToRight);
}

void covers(PicturesPage& s) {
    s.heading(s.say("أغلفة مولّدة", "Couvertures générées"));
    // The two arrays are paired by index for the first seven covers. The eighth cover has its
    // motif, glyph and seed set by hand, and the ninth has a category but no glyph.
    const char* categories[] = {"mechanics", "chemistry", "electricity", "optics",
                                "nuclear",   "heat",      "waves"};
    const char* glyphs[] = {"pendulum", "beaker",      "circuit", "prism",
                            "atom",     "thermometer", "wave"};
    int i = 0;
    for (int k = 0; k < 9; ++k) {
        CoverArt art;
        if (k < 7) {
            art = CoverArt::unit(std::nullopt, QString::fromLatin1(categories[k]),
                                 QString::fromLatin1(glyphs[k]));
        } else if (k == 7) {
            art.motif = CoverMotif::constellation;
            art.glyph = QStringLiteral("cap");
            art.seed = CoverArt::seedOf({QStringLiteral("year 3")});
        } else {
            art = CoverArt::unit(std::nullopt, QStringLiteral("Optics"), std::nullopt);
        }
        // Five covers to a row, 180 px apart. Counting from zero, index 6 lands in column 1 of row
        // 1, at x = 24 + 180 = 204 and top = y + 130.
        const qreal x = pageMargin + (i % 5) * 180, top = s.y + (i / 5) * 130;
        // mid(11) drops the first eleven characters of the motif text, so the caption depends on
        // that prefix keeping its length.
        coverCell(s, art, {160, 100}, x, top, coverMotifText(art.motif).mid(11));
        ++i;
    }
    s.y += 2 * 130 + 8;
    // Sizes in use: a 16:9 card, the horizontal card picture, the year card, a strip too short
    // for a motif, and a faint hero.
    const CoverArt nuclear = CoverArt::unit(std::nullopt, QStringLiteral("nuclear"), std::nullopt);
    const CoverArt mech =
        CoverArt::unit(std::nullopt, QStringLiteral("mechanics"), QStringLiteral("car"));
    // The starts leave 20 px between cells: 360 + 20 = 380, 380 + 115 + 20 = 515, 515 + 72 + 20 =
    // 607. A changed width has to shift the cells after it. The row then advances by its tallest
    // cell, 203, plus 30 for captions and spacing.
    coverCell(s, nuclear, {360, 203}, pageMargin, s.y, QStringLiteral("360 x 203"));
    coverCell(s, mech, {115, 148}, pageMargin + 380, s.y, QStringLiteral("115 x 148"));
    coverCell(s, CoverArt::unit(std::nullopt, QStringLiteral("waves"), std::nullopt), {72, 64},
              pageMargin + 515, s.y, QStringLiteral("72 x 64"));
    coverCell(s, mech, {200, 22}, pageMargin + 607, s.y, QStringLiteral("200 x 22"));
    s.y += 203 + 30;
    coverCell(s, mech, {pageWidth - 2 * pageMargin, 180}, pageMargin, s.y,
              QStringLiteral("withMotifScaled"), true);
    s.y += 180 + 30;
}

void images(PicturesPage& s) {
    s.heading(s.say("الصور: انتظار وبديل", "Images : attente et repli"));
    // The result of byName() is dereferenced at once, so the name must be one it knows.
    const AppHue sky = *AppHues::byName(u"sky");
    const AppHue orange = *AppHues::byName(u"orange");
    // Placeholder while loading.
    s.at(s.box(pageMargin, s.y, 160, 100),
         [&] { s.p.fillRect(QRectF(0, 0, 160, 100), sky.wash(s.theme.brightness)); });
    s.text(s.say("جارٍ التحميل", "Chargement"), s.theme.text.labelSmall, pageMargin, s.y + 104, 160);
    // Default fallbacks: 100 x 100 (glyph 42), 20 x 200 (16), 200 x 200 (56 at most).
    const auto fallback = [&](QSizeF size, qreal start, const AppHue& hue, const char* glyph) {
        s.at(s.box(start, s.y, size.width(), size.height()), [&] {
            paintImageFallback(s.p, QRectF(QPointF(0, 0), size), size, hue,
                               QString::fromLatin1(glyph), s.theme, s.dir);
        });
    };
    fallback({100, 100}, pageMargin + 180, sky, "document");
    fallback({20, 200}, pageMargin + 300, orange, "flask");
    fallback({200, 200}, pageMargin + 340, orange, "play");
    s.text(s.theme.brightness == Brightness::dark ? QStringLiteral("dark")
                                                  : QStringLiteral("light"),
           s.theme.text.labelSmall, pageMargin + 180, s.y + 104, 100, Qt::LeftToRight);
    // A picture in its three fits, clipped to a radius of 12.
    QImage picture(240, 120, QImage::Format_ARGB32_Premultiplied);
    {
        // The inner block ends this painter before the picture is itself used as a source below.
        QPainter pp(&picture);
        CoverPainter{CoverArt::paletteOf({}, Brightness::light), CoverMotif::optics, 7, false}
            .paint(pp, QSizeF(240, 120));
    }
    // The picture is 2:1 and the cells are square, so the three fits can be told apart. The line
    // colour filled in first shows wherever the picture leaves its cell uncovered. fits and names
    // are paired by index.
    const ImageFit fits[] = {ImageFit::contain, ImageFit::cover, ImageFit::fill};
    const char* names[] = {"contain", "cover", "fill"};
    for (int k = 0; k < 3; ++k) {
        const qreal start = pageMargin + 560 + k * 120;
        s.at(s.box(start, s.y, 100, 100), [&] {
            QPainterPath clip;
            clip.addRoundedRect(QRectF(0, 0, 100, 100), 12, 12);
            s.p.setClipPath(clip);
            s.p.fillRect(QRectF(0, 0, 100, 100), s.theme.colors.line);
            s.p.drawImage(fittedPictureRect(picture.size(), QRectF(0, 0, 100, 100), fits[k]),
                          picture);
        });
        s.text(QString::fromLatin1(names[k]), s.theme.text.labelSmall, start, s.y + 104, 100,
               Qt::LeftToRight);
    }
    s.y += 200 + 16;
}

void glyphs(PicturesPage& s) {
    s.heading(s.say("الرموز", "Glyphes"));
    QList<QString> names = {
        QStringLiteral("magnet"),   QStringLiteral("prism"),   QStringLiteral("atom"),
        QStringLiteral("pendulum"), QStringLiteral("spring"),  QStringLiteral("lens"),
        QStringLiteral("circuit"),  QStringLiteral("orbit"),   QStringLiteral("wave"),
        QStringLiteral("beaker"),   QStringLiteral("surface"), QStringLiteral("catalyst"),
        QStringLiteral("flask"),    QStringLiteral("bolt"),    QStringLiteral("unknown")};
    for (int k = 0; k < names.size(); ++k) {
        // The fifteen names fill a row of eight and a row of seven, which matches the two rows of
        // 84 px added to y below. More than sixteen names would need that step changed too.
        const qreal start = pageMargin + (k % 8) * 112, top = s.y + (k / 8) * 84;
        const QRectF where = s.box(start, top, 40, 40);
        paintAppGlyph(s.p, layoutAppGlyph(where, names[k], s.theme.tokens->brandInk));
        s.text(names[k], s.theme.text.labelSmall, start, top + 46, 104, Qt::LeftToRight);
    }
    s.y += 2 * 84 + 8;
}

void tiles(PicturesPage& s) {
    s.heading(s.say("البلاطات", "Tuiles"));
    const char* hues[] = {"blue", "green", "red", "violet", "amber"};
    const char* glyphNames[] = {"atom", "lens", "magnet", "orbit", "document"};
    for (int k = 0; k < 5; ++k) {
        GlyphTileInput in;
        in.hue = *AppHues::byName(QString::fromLatin1(hues[k]));
        in.glyph = QString::fromLatin1(glyphNames[k]);
        // The sizes run 48, 52, 56, 48, 52 for k = 0 to 4, so the 72 px step leaves at least 16 px
        // between tiles.
        in.size = 48 + (k % 3) * 4;
        if (k == 4)
            in.icon = MaterialIcon{QStringLiteral("picture_as_pdf")};
        s.at(s.box(pageMargin + k * 72, s.y, in.size, in.size),
             [&] { paintGlyphTile(s.p, layoutGlyphTile(in, s.theme)); });
    }
    s.y += 72;

    const StatTileInput stats[] = {
        {MaterialIcon{QStringLiteral("style")}, QStringLiteral("128"),
         s.say("بطاقات للمراجعة اليوم", "Cartes à réviser aujourd'hui"), *AppHues::byName(u"sky")},
        {std::nullopt, QStringLiteral("92 %"), s.say("نسبة النجاح", "Taux de réussite"),
         *AppHues::byName(u"green")},
        {MaterialIcon{QStringLiteral("local_fire_department")}, QStringLiteral("7"),
         s.say("أيام متتالية من المراجعة المنتظمة", "Jours de suite de révision régulière"),
         *AppHues::byName(u"orange")},
    };
    // The height of a card comes from its own layout, so the row has to advance by the tallest one
    // to keep the menu tiles clear of it.
    qreal tallest = 0;
    for (int k = 0; k < 3; ++k) {
        const StatTileState st = layoutStatTile(140, stats[k], s.dir, s.theme);
        s.at(s.box(pageMargin + k * 156, s.y, 140, st.card.height()),
             [&] { paintStatTile(s.p, st); });
        tallest = std::max(tallest, st.card.height());
    }
    s.y += tallest + 16;

    const qreal w = 560;
    MenuTileInput account;
    account.icon = MaterialIcon{QStringLiteral("person")};
    account.title = s.say("الحساب", "Compte");
    account.subtitle = QStringLiteral("amina.benali@example.dz");
    account.ltrSubtitle = true;
    MenuTileInput about;
    about.icon = MaterialIcon{QStringLiteral("info")};
    about.title = s.say("حول التطبيق", "À propos");
    about.subtitle = s.say("الإصدار وشروط الاستخدام وسياسة الخصوصية وروابط التواصل مع الفريق",
                           "Version, conditions d'utilisation, confidentialité et liens pour "
                           "contacter l'équipe");
    MenuTileInput sound;
    sound.icon = MaterialIcon{QStringLiteral("volume_up")};
    sound.title = s.say("الأصوات", "Sons");
    MenuTileInput signOut;
    signOut.icon = MaterialIcon{QStringLiteral("logout")};
    signOut.title = s.say("تسجيل الخروج", "Se déconnecter");
    signOut.destructive = true;
    // The loop walks pointers to the locals above, so comparing with &sound identifies that very
    // tile. Only it hands the layout a 44 x 24 size for a trailing box; the others pass nullopt.
    for (const MenuTileInput* in : {&account, &about, &sound, &signOut}) {
        const bool withSwitch = in == &sound;
        const MenuTileState st = layoutMenuTile(
            w, *in, withSwitch ? std::optional<QSizeF>(QSizeF(44, 24)) : std::nullopt, false, s.dir,
            s.theme);
        s.at(s.box(pageMargin, s.y, w, st.row.height()), [&] {
            paintMenuTile(s.p, st);
            if (st.trailingBox) { // a stand-in switch, on
                s.p.setPen(Qt::NoPen);
                s.p.setBrush(s.theme.tokens->brandInk);
                s.p.drawRoundedRect(*st.trailingBox, 12, 12);
                s.p.setBrush(Qt::white);
                // A 44 x 24 box shrinks to 38 x 18, which fits a round knob of 18 px. The knob
                // sits at the end edge: right on a left-to-right page, left on a mirrored one.
                const QRectF knob = st.trailingBox->adjusted(3, 3, -3, -3);
                s.p.drawEllipse(s.rtl() ? QRectF(knob.topLeft(), QSizeF(18, 18))
                                        : QRectF(knob.topRight() - QPointF(18, 0), QSizeF(18, 18)));
            }
        });
        s.y += st.row.height() + 12;
    }
}

} // namespace

QImage picturesSheet(const AppTheme& theme, Qt::LayoutDirection dir) {
    // Set before the page draws anything, because the sections name glyphs from the first cover
    // on. The path is fixed at build time by a macro.
    GlyphDrawings::setSharedRoot(QStringLiteral(ORVA_SOURCE_DIR));
    PicturesPage page(theme, dir);
    covers(page);
    images(page);
    glyphs(page);
    tiles(page);
    return page.finish();
}
