// A single-selection list of names in the program's own order, as a list
// view over a string model so that large folders fill and shrink in one step.
#pragma once

#include <QListView>
#include <QStringList>

class QStringListModel;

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
    QStringListModel* model_;
};
