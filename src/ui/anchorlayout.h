// Places widgets at their design positions and moves or stretches them with
// the edges they are anchored to when the parent is resized.
#pragma once

#include <QLayout>
#include <QList>
#include <QRect>
#include <QSize>

class AnchorLayout : public QLayout {
    Q_OBJECT
public:
    enum Anchor { Left = 1, Top = 2, Right = 4, Bottom = 8 };
    Q_DECLARE_FLAGS(Anchors, Anchor)

    enum class Size {
        fixed,      // the design size, stretched only by the anchors
        keepheight, // one line high whatever the vertical anchors say
        totext,     // the widget's own size hint, which follows its text
    };

    // designsize is the client area the design positions were made for; it is
    // also the smallest the parent may become.
    explicit AnchorLayout(QSize designsize, QWidget* parent = nullptr);
    ~AnchorLayout() override;

    void addWidget(QWidget* widget, QRect design, Anchors anchors, Size size = Size::fixed);

    // Where a control of this design goes in a client area of size `now`:
    // anchored to both opposite edges it stretches, to one it keeps its
    // distance to that edge, to neither its middle keeps its fraction.
    static QRect place(QRect design, Anchors anchors, QSize designsize, QSize now);

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    struct Entry {
        QLayoutItem* item;
        QRect design;
        Anchors anchors;
        Size size;
    };
    QSize designsize_;
    QList<Entry> entries_;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(AnchorLayout::Anchors)
