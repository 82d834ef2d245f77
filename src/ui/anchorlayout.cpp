#include "anchorlayout.h"

#include <QWidget>
#include <QWidgetItem>

#include <cmath>

AnchorLayout::AnchorLayout(QSize designsize, QWidget* parent)
    : QLayout(parent), designsize_(designsize) {
    setContentsMargins(0, 0, 0, 0);
}

AnchorLayout::~AnchorLayout() {
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void AnchorLayout::addWidget(QWidget* widget, QRect design, Anchors anchors, Size size) {
    addChildWidget(widget);
    entries_.append({new QWidgetItem(widget), design, anchors, size});
    invalidate();
}

namespace {

// One axis: start and length of the design, the anchors at its two ends.
std::pair<int, int> placeaxis(int start, int length, bool nearedge, bool faredge, int designtotal,
                              int nowtotal) {
    if (nearedge && faredge)
        return {start, length + nowtotal - designtotal};
    if (faredge)
        return {start + nowtotal - designtotal, length};
    if (nearedge || designtotal <= 0)
        return {start, length};
    const double middle = (start + length / 2.0) * nowtotal / designtotal;
    return {static_cast<int>(std::lround(middle - length / 2.0)), length};
}

}  // namespace

QRect AnchorLayout::place(QRect design, Anchors anchors, QSize designsize, QSize now) {
    const auto [x, w] = placeaxis(design.x(), design.width(), anchors & Left, anchors & Right,
                                  designsize.width(), now.width());
    const auto [y, h] = placeaxis(design.y(), design.height(), anchors & Top, anchors & Bottom,
                                  designsize.height(), now.height());
    return QRect(x, y, w, h);
}

void AnchorLayout::addItem(QLayoutItem* item) {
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
            design.setSize(w ? e.item->sizeHint().boundedTo(w->maximumSize()) : e.item->sizeHint());
        }
        if (e.size == Size::keepheight)
            anchors &= ~Anchors(Bottom);
        const QRect r = place(design, anchors, designsize_, rect.size()).translated(rect.topLeft());
        // Straight to the widget: a layout item would cap it at its size
        // policy's hint, and a button is as high as its design says.
        if (QWidget* w = e.item->widget())
            w->setGeometry(r);
        else
            e.item->setGeometry(r);
    }
}
