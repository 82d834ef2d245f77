// A single-selection list of names in the program's own order, as a list
// view over a string model so that large folders fill and shrink in one step.
#pragma once

#include <QListView>
#include <QStringList>

#include <functional>

class ListModel;

class ListBox : public QListView {
    Q_OBJECT
public:
    explicit ListBox(QWidget* parent = nullptr);

    int count() const;
    QString item(int index) const;
    QStringList items() const;
    void setitems(const QStringList& names);
    // Deletes `number` entries from `first` on.
    void deleteitems(int first, int number = 1);

    // The selected entry, or -1.
    int itemindex() const;
    void setitemindex(int index);

    // Moves the entry at `from` to `to`, those between closing up.
    void moveitem(int from, int to);
    // An entry dragged within the list asks `ask` to put the entry at
    // `from` before the one at `before` (count(): at the end), which moves
    // it with moveitem, or not. Without one, nothing is dragged.
    void setmoves(std::function<void(int from, int before)> ask);

    // How far the list scrolls sideways, in pixels.
    void setscrollwidth(int width);

protected:
    // A list that is not empty keeps one entry selected: a click may move
    // the selection, never take it away.
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override;
    // An entry that does not fit shows its whole name in a tooltip.
    bool viewportEvent(QEvent* event) override;

private:
    ListModel* model_;
};
