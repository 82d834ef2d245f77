// The main window: the film list, the subtitle list, the folder box, the
// direction switch and the four commands. A view of app::Window, which holds
// the state and decides what every command does.
#pragma once

#include "ui/heldkey.h"

#include "app/longrun.h"
#include "app/ruleswitches.h"
#include "app/view.h"
#include "app/window.h"

#include <QPointer>
#include <QWidget>

#include <string>
#include <vector>

class AnchorLayout;
class Dialogs;
class ListBox;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QRadioButton;
class PlanWindow;
class TForm2;
class UndoQuestion;

class TForm1 : public QWidget, private app::View, private app::RunWindow {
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
    QMenu* PopupMenu1;  // the lists' context menu
    std::vector<QAction*> ruleitems;  // its checkable entries, as ruleswitches() gives them
    QAction* planitem;     // "Что будет переименовано…"
    QAction* takeoutitem;  // "Убрать из списка"

    // The handlers. readdir runs the start-folder step first when its sender
    // is none of Button3, Button4 and ComboBox1; the show event leaves the
    // start to app::Window, which runs it after the first paint.
    void readdir(QObject* sender);
    void dorename() { window_.dorename(); }
    void batchrename() { run_.run(&app::Window::batchrename); }
    void chdirr() { window_.chdirr(); }
    void trychangedir() { window_.trychangedir(); }
    void undo() { run_.run(&app::Window::undo); }
    void byepisode() { window_.byepisode(); }
    void toggle(const app::RuleSwitch& option) { window_.toggle(option.rule); }
    void showplan() { run_.run(&app::Window::showplan); }

    const app::Window& window() const { return window_; }

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    // During a run: stops it after the pair in hand, then closes.
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // A folder or a file dropped from a file manager.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // What the commands show and ask.
    void listsfilled(const app::PairList& films, const app::PairList& subtitles) override;
    void entriesremoved(app::Side side, std::size_t first, std::size_t count, int selected) override;
    void entrymoved(app::Side side, std::size_t from, std::size_t to, int selected) override;
    void folderlabel(std::u16string_view caption) override;
    void foldertext(std::u16string_view text) override;
    void folderentries(const std::vector<std::u16string>& entries) override;
    void folderentryadded(std::u16string_view entry) override;
    void foldercompleted(int entry, std::u16string_view text, std::size_t selstart) override;
    void listing() override;
    void caption(std::u16string_view text) override;
    bool ask(app::Question& question) override;
    bool confirm(std::u16string_view text) override;
    void error(std::u16string_view text, const app::RenameFailure& failure) override;
    std::optional<std::u16string> pickfolder() override;
    bool showplan(const app::PlanShown& plan) override;
    bool progress(std::size_t done, std::size_t total) override { return run_.progress(done, total); }

    // A command that may run long: its progress in the caption, Escape or
    // closing stops it.
    void showprogress(std::u16string_view caption, std::size_t done, std::size_t total) override;
    void handleevents() override;
    void showended(std::u16string_view caption) override;
    void enablecontrol(std::u16string_view name, bool enabled) override;
    void closewindow() override { close(); }

    void folderedited(const QString& text);

    TForm2& form2_;
    // Made at their first question, after the window's first paint, and kept.
    UndoQuestion* undoquestion_ = nullptr;
    PlanWindow* planwindow_ = nullptr;
    app::Side menuside_ = app::Side::films;  // the list the context menu was opened on
    Dialogs& dialogs_;
    app::Window window_;
    bool updating_ = false;  // the lists are being set from the commands
    bool typing_ = false;  // the folder box's last key typed a character
    bool arrowing_ = false;  // a key is moving through the open drop-down
    HeldKey enter_{Qt::Key_Return};
    bool busy_ = false;    // the busy cursor is shown for a listing
    app::LongRun run_{window_, *this};
    bool inrun_ = false;  // a run handles events: the user's input goes unheard, but Escape
    QPointer<QWidget> runfocus_;  // the greyed control that had the focus, which gets it back
};
