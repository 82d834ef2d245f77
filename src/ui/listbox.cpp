#include "ui/listbox.h"

#include "ui/convert.h"

#include <QHelpEvent>
#include <QItemSelectionModel>
#include <QScopedValueRollback>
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

// The names; a row dragged within the list is not moved by the model but
// asked for, and moved only when the window's commands say so.
class ListModel : public QStringListModel {
public:
    using QStringListModel::QStringListModel;
    std::function<void(int from, int before)> ask;

    bool move(int from, int to) {
        const QScopedValueRollback guard(moving_, true);
        return QStringListModel::moveRows({}, from, 1, {}, to > from ? to + 1 : to);
    }
    bool moveRows(const QModelIndex& source, int row, int count, const QModelIndex& target, int before) override {
        if (moving_)
            return QStringListModel::moveRows(source, row, count, target, before);
        if (!ask || count != 1 || source.isValid() || target.isValid())
            return false;
        moved_ = false;
        ask(row, before);
        return moved_;
    }
    // A row is dropped between rows, never onto one; and nothing of the
    // drag is taken as data to insert.
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        Qt::ItemFlags f = QStringListModel::flags(index) & ~Qt::ItemIsEditable;
        return index.isValid() ? (f & ~(Qt::ItemIsDropEnabled | Qt::ItemIsDragEnabled)) |
                                   (ask ? Qt::ItemIsDragEnabled : Qt::NoItemFlags)
                               : f;
    }
    // The view lets a row be dropped where this says yes, then moves it by
    // moveRows.
    bool canDropMimeData(const QMimeData*, Qt::DropAction action, int, int, const QModelIndex& parent) const override {
        return ask && action == Qt::MoveAction && !parent.isValid();
    }
    bool dropMimeData(const QMimeData*, Qt::DropAction, int, int, const QModelIndex&) override { return false; }
    Qt::DropActions supportedDropActions() const override { return Qt::MoveAction; }
    void markmoved() { moved_ = true; }
    bool moving() const { return moving_; }

private:
    bool moving_ = false;
    bool moved_ = false;
};

ListBox::ListBox(QWidget* parent) : QListView(parent), model_(new ListModel(this)) {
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

void ListBox::moveitem(int from, int to) {
    model_->move(from, to);
    model_->markmoved();
}

void ListBox::setmoves(std::function<void(int from, int before)> ask) {
    model_->ask = std::move(ask);
    const bool on = static_cast<bool>(model_->ask);
    setDragEnabled(on);
    setDragDropMode(on ? QAbstractItemView::InternalMove : QAbstractItemView::NoDragDrop);
    setDefaultDropAction(Qt::MoveAction);
    setDragDropOverwriteMode(false);
    setDropIndicatorShown(on);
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
