#include "ui/dialogs.h"

#include "ui/Unit2.h"
#include "ui/planwindow.h"
#include "ui/undoquestion.h"

#include <QDir>
#include <QFileDialog>
#include <QMessageBox>

int ModalDialogs::confirm(TForm2& form) { return form.exec(); }

int ModalDialogs::confirmundo(UndoQuestion& form) { return form.exec(); }

int ModalDialogs::showplan(PlanWindow& form) { return form.exec(); }

void ModalDialogs::error(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Critical, QString(), text, QMessageBox::Ok, parent);
    box.setObjectName(QStringLiteral("ErrorBox"));
    box.setTextFormat(Qt::PlainText);  // a file name is shown as it is written, never as markup
    box.exec();
}

QString ModalDialogs::pickfolder(QWidget* parent) {
    // Made for one use and gone after it; no title, start folder or filter.
    QFileDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("FolderPicker"));
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return QDir::toNativeSeparators(dialog.selectedFiles().first());
}
