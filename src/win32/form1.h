// The main window: the film list, the subtitle list, the folder box, the
// direction switch and the four commands, as real Windows controls, with
// Ctrl+Z, F5 and folders dropped from Explorer. A view of app::Window, which
// holds the state and decides what every command does.
#pragma once

#include "win32/layout.h"
#include "win32/look.h"
#include "win32/planwindow.h"
#include "win32/undoquestion.h"

#include "app/forms.h"
#include "app/longrun.h"
#include "app/ruleswitches.h"
#include "app/view.h"
#include "app/window.h"

#include <windows.h>
#include <commctrl.h>

#include <memory>
#include <string>

namespace win32 {

class Dialogs;
class TForm2;
class TaskbarButton;

class TForm1 : private app::View, private app::RunWindow {
public:
    // The control ids, named as the controls are, in the order of the
    // form's table.
    enum Id {
        ListBox1 = 101,  // films
        ListBox2,        // subtitles
        Button1,
        Button2,
        Button3,
        RadioButton1,  // subtitles take the film's name
        RadioButton2,  // the film takes the subtitle's name
        Button4,
        ComboBox1,
        Label1,
    };
    // The lists' context menu, its entries; the options' (MenuItem2,
    // MenuItem3, ...) from firstoptionitem on, as ruleswitches() gives them.
    enum MenuId { MenuItem1 = 201, MenuItem4, MenuItem5, firstoptionitem = 301 };

    TForm1(TForm2& form2, Dialogs& dialogs);
    ~TForm1() override;
    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;

    // Where the start looks for its argument and its history; the program's
    // own unless a test says otherwise.
    void setstart(std::u16string arg, std::u16string exedir) { window_.setstart(std::move(arg), std::move(exedir)); }
    // Closing the window ends the program's message loop.
    void quitondestroy(bool quit) { quitondestroy_ = quit; }

    // Shows the window in the middle of its monitor; the show runs the start.
    void show(int how = SW_SHOWNORMAL);

    HWND hwnd() const { return hwnd_; }
    HWND control(Id id) const { return GetDlgItem(hwnd_, id); }
    HWND folderedit() const { return edit_; }
    // The entry of a list at a point of its client area, whole, when it is
    // too long to show there: its tooltip's text. Empty otherwise.
    std::wstring listtip(Id list, POINT at) const;
    const app::Window& window() const { return window_; }

    // The handlers. readdir runs the start-folder step first when its sender
    // is none of Button3, Button4 and ComboBox1; the show leaves the start
    // to app::Window, which runs it after the first paint.
    void readdir(HWND sender);
    void dorename() { window_.dorename(); }
    void batchrename() { run_.run(&app::Window::batchrename); }
    void chdirr() { window_.chdirr(); }
    void trychangedir() { window_.trychangedir(); }
    void undo() { run_.run(&app::Window::undo); }
    void byepisode() { window_.byepisode(); }
    void toggle(const app::RuleSwitch& option) { window_.toggle(option.rule); }
    void showplan() { run_.run(&app::Window::showplan); }
    // The plan window, for a test to read.
    const PlanWindow& planwindow() const { return planwindow_; }

private:
    static LRESULT CALLBACK proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);
    static LRESULT CALLBACK editproc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam, UINT_PTR id,
                                     DWORD_PTR data);
    static LRESULT CALLBACK controlproc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam, UINT_PTR id,
                                        DWORD_PTR data);
    // Ctrl+Z, F5 and F6 at a control other than the folder box's edit; true
    // when the key was the window's.
    bool windowkey(UINT msg, WPARAM wparam);
    void dropped(HDROP drop);
    // The drag list's notices: an entry dragged within its list.
    LRESULT dragged(int id, const DRAGLISTINFO& info);
    // The lists' context menu at `at` (screen), or under the list when the
    // keyboard asked for it.
    void contextmenu(HWND list, POINT at);
    LRESULT handle(UINT msg, WPARAM wparam, LPARAM lparam);
    // Posted by the show: the window paints, then its start runs.
    static constexpr UINT startmessage = WM_APP + 1;
    void command(int id, int code);
    void scaletodpi();
    // The fonts and places anew for a monitor of another DPI.
    void rescale(UINT dpi, const RECT& suggested);
    // The lists' scroll extents, the controls' places and the folder box's
    // height at the window's DPI.
    void fitcontrols();
    void fitfolderbox();
    void tabstops();
    void folderedited();
    // A command that may run long: its progress in the caption and on the
    // taskbar button, Escape or closing stops it.
    void showprogress(std::u16string_view caption, std::size_t done, std::size_t total) override;
    void handleevents() override;
    void showended(std::u16string_view caption) override;
    void enablecontrol(std::u16string_view name, bool enabled) override;
    void closewindow() override;
    // A message that came while a run shows its progress: true when it is
    // the user's input, which goes unheard (Escape stops the run).
    bool heldback(const MSG& msg);

    // What the commands show and ask.
    void listsfilled(const app::PairList& films, const app::PairList& subtitles) override;
    void entriesremoved(app::Side side, std::size_t first, std::size_t count, int selected) override;
    void entrymoved(app::Side side, std::size_t from, std::size_t to, int selected) override;
    void folderlabel(std::u16string_view caption) override;
    void foldertext(std::u16string_view text) override;
    void folderentries(const std::vector<std::u16string>& entries) override;
    void folderentryadded(std::u16string_view entry) override;
    void foldercompleted(int entry, std::u16string_view text, std::size_t selstart) override;
    bool ask(app::Question& question) override;
    void error(std::u16string_view text, const app::RenameFailure& failure) override;
    std::optional<std::u16string> pickfolder() override;
    bool confirm(std::u16string_view text) override;
    bool showplan(const app::PlanShown& plan) override;
    bool progress(std::size_t done, std::size_t total) override { return run_.progress(done, total); }
    void listing() override;
    void caption(std::u16string_view text) override;

    TForm2& form2_;
    Dialogs& dialogs_;
    UndoQuestion undoquestion_;  // the window's own
    PlanWindow planwindow_;
    UINT draglist_ = 0;  // the drag list's registered message
    int dragfrom_ = -1;  // the entry being dragged
    HWND hwnd_ = nullptr;
    HWND edit_ = nullptr;  // the folder box's own edit
    HWND tooltip_ = nullptr;  // for list entries too long to show
    std::wstring tiptext_;    // what the tooltip shows now
    int tipitem_ = -1;        // the entry under the mouse
    Fonts fonts_;
    Layout layout_{SIZE{app::forms::form1.client.w, app::forms::form1.client.h}};
    bool quitondestroy_ = false;
    bool typing_ = false;       // the folder box's edit is handling a typed character
    bool programsets_ = false;  // the folder box is being set by the program, not the user
    HWND focus_ = nullptr;      // the focus while the window is not active
    HCURSOR cursor_ = nullptr;  // the one before the busy cursor of a listing
    bool busy_ = false;
    std::unique_ptr<TaskbarButton> taskbar_;  // made at the first run
    HWND runfocus_ = nullptr;  // the focus in a control greyed for a run, which gets it back
    app::Window window_;
    app::LongRun run_{window_, *this};
};

}  // namespace win32
