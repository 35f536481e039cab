#pragma once
// A subject's emblem: a letter for the language subjects, an icon for the others, and the
// class icon for an unknown emblem or none. SubjectTile sets it in a soft rounded square.

#include "models/subject.h"
#include "ui/theme/app_icons.h"

#include <QColor>
#include <QWidget>

#include <optional>

namespace orva::features::subjects {

struct SubjectEmblem {
    std::optional<QString> letters; // drawn as text when set, else `icon`
    ui::MaterialIcon icon;
    Qt::LayoutDirection direction = Qt::LeftToRight;
};

SubjectEmblem subjectEmblemOf(const std::optional<QString>& name);

class SubjectGlyph : public QWidget {
    Q_OBJECT
public:
    // No `color`: the brand ink of the theme of the moment.
    SubjectGlyph(std::optional<QString> emblem, qreal size, std::optional<QColor> color,
                 QWidget* parent = nullptr);
    const SubjectEmblem& emblem() const { return m_emblem; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SubjectEmblem m_emblem;
    qreal m_size;
    std::optional<QColor> m_color;
};

class SubjectTile : public QWidget {
    Q_OBJECT
public:
    explicit SubjectTile(const models::Subject& subject, QWidget* parent = nullptr);
    SubjectGlyph* glyph() const { return m_glyph; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SubjectGlyph* m_glyph;
};

} // namespace orva::features::subjects
