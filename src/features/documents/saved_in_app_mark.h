#pragma once
// The mark that stands where the download button would: the shown document is kept in the
// app. Not a control: it takes no focus and no press.

#include <QWidget>

namespace orva::features::documents {

class SavedInAppMark : public QWidget {
    Q_OBJECT
public:
    static constexpr int target = 48, iconSize = 24;
    explicit SavedInAppMark(QWidget* parent = nullptr);
    QSize sizeHint() const override { return {target, target}; }

protected:
    void paintEvent(QPaintEvent*) override;
};

} // namespace orva::features::documents
