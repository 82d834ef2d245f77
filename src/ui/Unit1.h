// The main window: the film list, the subtitle list, the folder box, the
// direction switch and the four commands.
#pragma once

#include "platform.h"

#include <QWidget>

#include <string>

class AnchorLayout;
class Dialogs;
class ListBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class TForm2;

namespace core {
struct RenamePlan;
}

class TForm1 : public QWidget {
    Q_OBJECT
public:
    TForm1(TForm2& form2, Dialogs& dialogs, QWidget* parent = nullptr);

    // Where the start looks for its argument and its history; the program's
    // own unless a test says otherwise.
    void setstart(std::u16string arg, std::u16string exedir);

    ListBox* ListBox1;   // films
    ListBox* ListBox2;   // subtitles
    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* Button3;
    QRadioButton* RadioButton1;  // subtitles take the film's name
    QRadioButton* RadioButton2;  // the film takes the subtitle's name
    QPushButton* Button4;
    QComboBox* ComboBox1;
    QLabel* Label1;

    // The handlers. readdir runs the start-folder step first when its sender
    // is none of Button3, Button4 and ComboBox1, which is the show event.
    void readdir(QObject* sender);
    void dorename();
    void batchrename();
    void chdirr();
    void trychangedir();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void startfolder();
    void fillquestion(const core::RenamePlan& plan);
    void showerror();
    void completefolder(const QString& typed);

    TForm2& form2_;
    Dialogs& dialogs_;
    platform::RecordFile historyfile_;
    std::u16string startarg_;
    std::u16string exedir_;
    bool typing_ = false;  // the folder box's last key typed a character
};
