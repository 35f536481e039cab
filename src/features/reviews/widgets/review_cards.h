#pragma once
// The hub's pressable pieces: the rounded card under its tiles, the tile of one summary or
// mind map, and the row of one unit's flashcard deck.

#include "models/flashcard.h"
#include "models/summary.h"
#include "ui/cards/list_card.h"
#include "ui/theme/decoration.h"

#include <QWidget>

#include <functional>

namespace orva::ui {
struct AppTheme;
class InkRipple;
class KitText;
class PressScale;
} // namespace orva::ui

namespace orva::features::reviews {

using DecorationOf = std::function<ui::BoxDecoration(const ui::AppTheme&)>;

// Content on a rounded decoration that ripples and shrinks a little while pressed (no haptic);
// one button for screen readers.
class TappableCard : public QWidget {
    Q_OBJECT
public:
    TappableCard(QString label, std::function<void()> onTap, DecorationOf decoration,
                 QWidget* content, QWidget* parent = nullptr);
    void setLabel(const QString& label) { setAccessibleName(label); }
    bool rippleVisible() const;
    ui::PressScale* press() const { return m_press; }
    QWidget* content() const { return m_content; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool event(QEvent* event) override;

private:
    void run();
    std::function<void()> m_onTap;
    DecorationOf m_decoration;
    QWidget* m_content;
    ui::InkRipple* m_ink;
    ui::PressScale* m_press;
};

class SummaryTile : public TappableCard {
    Q_OBJECT
public:
    static constexpr int tileWidth = 148;
    static constexpr int baseHeight = 120;
    // The tile's least height in the window of `context`: 120 grown with the text scale.
    static int heightOf(const QWidget* context);
    static bool isMindMap(const models::SummaryListItem& item) {
        return item.kind == models::SummaryKind::mindmap;
    }

    SummaryTile(const models::SummaryListItem& item, std::function<void()> onOpen,
                QWidget* parent = nullptr);
    const models::SummaryListItem& item() const { return m_item; }
    QString spokenLabel() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    models::SummaryListItem m_item;
};

// A row of the list card: the unit's number, its title and what is due.
class DeckRow : public ui::ListCardRow {
    Q_OBJECT
public:
    DeckRow(const models::FlashcardDeck& deck, std::function<void()> onOpen,
            QWidget* parent = nullptr);
    // Counted cards, then what is due or new, else "up to date", joined with " • ".
    static QString metaOf(const models::FlashcardDeck& deck);
    const models::FlashcardDeck& deck() const { return m_deck; }

private:
    models::FlashcardDeck m_deck;
};

} // namespace orva::features::reviews
