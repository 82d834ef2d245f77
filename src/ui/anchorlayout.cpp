/*
 * Computes each widget's rectangle from its design rectangle, its anchors and the parent's present
 * size. Entries are gathered by addWidget() or addItem(), and setGeometry() runs through them at
 * each resize. It starts from the design values every time, never from the last position, so
 * rounding does not add up.
 */
#include "ui/anchorlayout.h"

#include "app/anchors.h"

#include <QWidget>
#include <QWidgetItem>


AnchorLayout::AnchorLayout(QSize designsize, QWidget* parent)
    : QLayout(parent), designsize_(designsize) {
    setContentsMargins(0, 0, 0, 0);
}

AnchorLayout::~AnchorLayout() {
    // The layout owns its items, and takeAt() hands them over until it returns null. The widgets
    // belong to their parent and stay.
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void AnchorLayout::addWidget(QWidget* widget, QRect design, Anchors anchors, Size size) {
    addChildWidget(widget);
    entries_.append({new QWidgetItem(widget), design, anchors, size});
    invalidate();
}

// The two axes are independent: left and right go with the widths, top and bottom with the
// heights.
QRect AnchorLayout::place(QRect design, Anchors anchors, QSize designsize, QSize now) {
    const auto [x, w] = app::placeaxis(design.x(), design.width(), anchors & Left, anchors & Right,
                                  designsize.width(), now.width());
    const auto [y, h] = app::placeaxis(design.y(), design.height(), anchors & Top, anchors & Bottom,
                                  designsize.height(), now.height());
    return QRect(x, y, w, h);
}

void AnchorLayout::addItem(QLayoutItem* item) {
    // A plain item brings no design, so its present position and size hint serve as one.
    const QRect design(item->geometry().topLeft(), item->sizeHint());
    entries_.append({item, design, Left | Top, Size::fixed});
    invalidate();
}

int AnchorLayout::count() const { return static_cast<int>(entries_.size()); }

QLayoutItem* AnchorLayout::itemAt(int index) const {
    return index >= 0 && index < entries_.size() ? entries_[index].item : nullptr;
}

QLayoutItem* AnchorLayout::takeAt(int index) {
    if (index < 0 || index >= entries_.size())
        return nullptr;
    return entries_.takeAt(index).item;
}

QSize AnchorLayout::sizeHint() const { return designsize_; }

QSize AnchorLayout::minimumSize() const { return designsize_; }

void AnchorLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    for (const Entry& e : entries_) {
        QRect design = e.design;
        Anchors anchors = e.anchors;
        if (e.size == Size::totext) {
            // As large as its text, but no larger than it may be.
            const QWidget* w = e.item->widget();
            // A hint of 300 by 20 with a maximum width of 250 gives 250 by 20.
            design.setSize(w ? e.item->sizeHint().boundedTo(w->maximumSize()) : e.item->sizeHint());
        }
        // With top and bottom both set, only top remains, so the height does not stretch.
        if (e.size == Size::keepheight)
            anchors &= ~Anchors(Bottom);
        // place() reckons from the origin, so the layout's own offset is added afterwards.
        const QRect r = place(design, anchors, designsize_, rect.size()).translated(rect.topLeft());
        // Straight to the widget: a layout item would cap it at its size
        // policy's hint, and a button is as high as its design says.
        if (QWidget* w = e.item->widget())
            w->setGeometry(r);
        else
            e.item->setGeometry(r);
    }
}
