#include "ui/listbox.h"

#include "ui/convert.h"

#include <QHelpEvent>
#include <QItemSelectionModel>
#include <QStringListModel>
#include <QStyledItemDelegate>
#include <QToolTip>

namespace {

// Every row as wide as the scroll width: the sideways extent is the same
// whatever the names, and uniform rows keep a large list quick.
class ScrollWidthDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    int width = 0;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setWidth(width);
        return size;
    }
};

}  // namespace

ListBox::ListBox(QWidget* parent) : QListView(parent), model_(new QStringListModel(this)) {
    setModel(model_);
    setItemDelegate(new ScrollWidthDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformItemSizes(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

int ListBox::count() const { return model_->rowCount(); }

QString ListBox::item(int index) const { return model_->data(model_->index(index)).toString(); }

QStringList ListBox::items() const { return model_->stringList(); }

void ListBox::setitems(const QStringList& names) { model_->setStringList(names); }

void ListBox::deleteitems(int first, int number) { model_->removeRows(first, number); }

int ListBox::itemindex() const {
    const QModelIndexList selected = selectionModel()->selectedRows();
    return selected.isEmpty() ? -1 : selected.first().row();
}

void ListBox::setitemindex(int index) {
    if (index < 0 || index >= count()) {
        selectionModel()->clearSelection();
        return;
    }
    const QModelIndex at = model_->index(index);
    selectionModel()->setCurrentIndex(at, QItemSelectionModel::ClearAndSelect);
}

QItemSelectionModel::SelectionFlags ListBox::selectionCommand(const QModelIndex& index,
                                                              const QEvent* event) const {
    if (!index.isValid())
        return QItemSelectionModel::NoUpdate;
    const auto flags = QListView::selectionCommand(index, event);
    if (flags & QItemSelectionModel::Deselect)
        return QItemSelectionModel::ClearAndSelect;
    return flags;
}

void ListBox::setscrollwidth(int width) {
    static_cast<ScrollWidthDelegate*>(itemDelegate())->width = width;
    doItemsLayout();
}

bool ListBox::viewportEvent(QEvent* event) {
    if (event->type() != QEvent::ToolTip)
        return QListView::viewportEvent(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    const QModelIndex index = indexAt(help->pos());
    if (index.isValid()) {
        // The row is as wide as the scroll width; what counts is whether the
        // text itself shows whole in the viewport.
        const QRect row = visualRect(index);
        const QString text = item(index.row());
        const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
        const int right = row.left() + 2 * margin + fontMetrics().horizontalAdvance(text);
        if (row.left() < 0 || right > viewport()->width()) {
            QToolTip::showText(help->globalPos(), tiptext(text), viewport(), row);
            return true;
        }
    }
    QToolTip::hideText();
    event->ignore();
    return true;
}
