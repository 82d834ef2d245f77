// The main window as real Windows controls: layout, keys, files dropped on
// it, and the commands run from them on a real folder.
#include "harness.h"
#include "scarcememory.h"
#include "testsupport.h"

#include <commctrl.h>
#include <objbase.h>
#include <shlobj.h>

#include <cmath>
#include <cwctype>

#include <gtest/gtest.h>

using namespace harness;
using namespace testsupport;
using win32::TForm1;
using win32::TForm2;
using win32::UndoQuestion;
using Names = std::vector<std::wstring>;

namespace {

struct Design {
    TForm1::Id id;
    const wchar_t* cls;
    win32::Box at;
    const wchar_t* text;
    const wchar_t* face;
    BYTE charset;  // DEFAULT_CHARSET: whatever the system's is
};

const Design designs[] = {
    {TForm1::ListBox1, L"ListBox", {9, 64, 456, 361}, L"", L"Courier New", RUSSIAN_CHARSET},
    {TForm1::ListBox2, L"ListBox", {468, 64, 453, 361}, L"", L"Courier New", RUSSIAN_CHARSET},
    {TForm1::Button1, L"Button", {21, 440, 169, 49}, L"Переименовать выделенные", L"MS Sans Serif", DEFAULT_CHARSET},
    {TForm1::Button2, L"Button", {210, 440, 209, 49}, L"Переименовать все в этом порядке", L"MS Sans Serif",
     DEFAULT_CHARSET},
    {TForm1::Button3, L"Button", {759, 440, 162, 49}, L"Сменить каталог", L"MS Sans Serif", DEFAULT_CHARSET},
    {TForm1::RadioButton1, L"Button", {472, 32, 113, 25}, L"Сабы как фильм", L"MS Sans Serif", DEFAULT_CHARSET},
    {TForm1::RadioButton2, L"Button", {8, 32, 129, 25}, L"Фильм как сабы", L"MS Sans Serif", DEFAULT_CHARSET},
    {TForm1::Button4, L"Button", {544, 440, 193, 49}, L"Перечитать", L"MS Sans Serif", DEFAULT_CHARSET},
    {TForm1::ComboBox1, L"ComboBox", {8, 8, 913, 22}, nullptr, L"Courier New", DEFAULT_CHARSET},
};

const wchar_t* names[] = {L"ListBox1", L"ListBox2", L"Button1", L"Button2", L"Button3",
                          L"RadioButton1", L"RadioButton2", L"Button4", L"ComboBox1"};

std::wstring wstr(std::u16string_view s) { return {s.begin(), s.end()}; }

Names itemsof(HWND list) {
    Names items;
    const auto n = SendMessageW(list, LB_GETCOUNT, 0, 0);
    for (LRESULT k = 0; k < n; ++k) {
        std::wstring text(static_cast<std::size_t>(SendMessageW(list, LB_GETTEXTLEN, k, 0)), L'\0');
        SendMessageW(list, LB_GETTEXT, k, reinterpret_cast<LPARAM>(text.data()));
        items.push_back(text);
    }
    return items;
}

// Ctrl+Z as the keyboard gives it: Z pressed at the focused control while
// Control is held.
void ctrlz(HWND top) {
    BYTE keys[256];
    GetKeyboardState(keys);
    keys[VK_CONTROL] = keys[VK_LCONTROL] = 0x80;
    SetKeyboardState(keys);
    presskey(top, 'Z');
    keys[VK_CONTROL] = keys[VK_LCONTROL] = 0;
    SetKeyboardState(keys);
}

// The folder box's drop-down list.
Names entriesof(HWND box) {
    Names entries;
    for (LRESULT k = 0; k < SendMessageW(box, CB_GETCOUNT, 0, 0); ++k) {
        std::wstring entry(static_cast<std::size_t>(SendMessageW(box, CB_GETLBTEXTLEN, k, 0)), L'\0');
        SendMessageW(box, CB_GETLBTEXT, k, reinterpret_cast<LPARAM>(entry.data()));
        entries.push_back(entry);
    }
    return entries;
}

// The undo question when it shows over `owner`.
HWND undoquestion(HWND owner) {
    HWND d = FindWindowExW(nullptr, nullptr, L"UndoQuestion", nullptr);
    return d && IsWindowVisible(d) && GetWindow(d, GW_OWNER) == owner ? d : nullptr;
}

// Paths as Explorer hands them over: a DROPFILES header, then the wide paths,
// each ended by a NUL, and one NUL more.
HDROP dropfiles(const std::vector<std::u16string>& paths) {
    std::size_t chars = 1;
    for (const auto& p : paths)
        chars += p.size() + 1;
    HGLOBAL memory = GlobalAlloc(GHND, sizeof(DROPFILES) + chars * sizeof(wchar_t));
    auto* header = static_cast<DROPFILES*>(GlobalLock(memory));
    header->pFiles = sizeof(DROPFILES);
    header->pt = {100, 100};
    header->fWide = TRUE;
    auto* at = reinterpret_cast<char16_t*>(reinterpret_cast<BYTE*>(header) + sizeof(DROPFILES));
    for (const auto& p : paths) {
        at = std::copy(p.begin(), p.end(), at);
        *at++ = u'\0';
    }
    *at = u'\0';
    GlobalUnlock(memory);
    return static_cast<HDROP>(memory);
}

class Form1 : public ::testing::Test {
protected:
    void SetUp() override {
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        for (const char* sub : {"exe", "films", "series", "work"})
            fs::create_directory(sub);
        writefile("series/ep1.mkv");
        writefile(fs::path("films") / pathof(u"Амели.avi"));
        fs::current_path("work");
        touch({u"Амели.2001.avi", u"Сталкер.mkv", u"amelie.rus.srt", u"stalker.srt", u"readme.txt"});
    }
    void TearDown() override { CoUninitialize(); }

    std::u16string path(std::u16string_view sub) const { return (dir_.path() / pathof(sub)).u16string(); }
    // The window started as the program starts it, on `arg` or on the history.
    TForm1& open(std::u16string arg) {
        form1_.setstart(std::move(arg), path(u"exe") + u"\\");
        form1_.show();
        SetForegroundWindow(form1_.hwnd());
        pump(form1_.hwnd());
        return form1_;
    }
    // The same on a folder of its own beside the others, the current one
    // from now on, holding these files (each its name as its content) and
    // the folders their names go through.
    TForm1& openon(std::u16string_view folder, const std::vector<std::u16string>& files) {
        fs::create_directory(dir_.path() / pathof(folder));
        fs::current_path(dir_.path() / pathof(folder));
        for (const auto& f : files)
            if (const fs::path p = pathof(f); p.has_parent_path())
                fs::create_directories(p.parent_path());
        touch(files);
        return open(path(folder));
    }
    HWND c(TForm1::Id id) const { return form1_.control(id); }
    HWND top() const { return form1_.hwnd(); }
    // What the user clicks or presses Enter on: the focused control.
    void focus(TForm1::Id id) {
        SetFocus(c(id));
        pump(top());
    }

    TempFolder dir_;
    TestDialogs dialogs_;
    TForm2 form2_;
    TForm1 form1_{form2_, dialogs_};
};

TEST_F(Form1, ControlsAtTheirPlacesWithTheirNamesTextsAndFonts) {
    open(path(u"work"));
    for (std::size_t k = 0; k < std::size(designs); ++k) {
        const Design& d = designs[k];
        SCOPED_TRACE(testing::Message() << "control " << k);
        HWND w = c(d.id);
        ASSERT_TRUE(w);
        EXPECT_EQ(win32::findcontrol(top(), names[k]), w);
        wchar_t cls[32] = {};
        GetClassNameW(w, cls, 32);
        EXPECT_EQ(lstrcmpiW(cls, d.cls), 0);
        EXPECT_EQ(placeof(w), d.at);
        if (d.text) {
            EXPECT_EQ(win32::textof(w), d.text);
        }
        EXPECT_EQ(fontface(w), d.face);
        EXPECT_EQ(fontof(w).lfHeight, -11);
        EXPECT_EQ(fontof(w).lfCharSet, d.charset);
    }
    for (TForm1::Id list : {TForm1::ListBox1, TForm1::ListBox2}) {
        EXPECT_EQ(SendMessageW(c(list), LB_GETHORIZONTALEXTENT, 0, 0), 700);
        EXPECT_FALSE(GetWindowLongPtrW(c(list), GWL_STYLE) & (LBS_SORT | LBS_MULTIPLESEL | LBS_EXTENDEDSEL));
    }
    EXPECT_EQ(GetWindowLongPtrW(c(TForm1::ComboBox1), GWL_STYLE) & 3, CBS_DROPDOWN);
    EXPECT_EQ(SendMessageW(c(TForm1::RadioButton1), BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendMessageW(c(TForm1::RadioButton2), BM_GETCHECK, 0, 0), BST_UNCHECKED);

    // The covered label: bold, Cyrillic, sized to the folder it names, under the box.
    HWND label = c(TForm1::Label1);
    EXPECT_EQ(win32::textof(label), L"[" + wstr(path(u"work")) + L"]");
    EXPECT_EQ(fontof(label).lfWeight, FW_BOLD);
    EXPECT_EQ(fontof(label).lfCharSet, RUSSIAN_CHARSET);
    const win32::Box at = placeof(label);
    EXPECT_EQ(at.x, 8);
    EXPECT_EQ(at.y, 8);
    EXPECT_LE(at.w, 913);
    EXPECT_LE(at.h, 22);
    EXPECT_EQ(GetWindow(label, GW_HWNDNEXT), nullptr) << "the last in z-order, under the folder box";
}

TEST_F(Form1, TheWindowInTheMiddleOfTheDesktopAtItsSize) {
    open(path(u"work"));
    EXPECT_EQ(win32::textof(top()), L"Велмора");
    RECT client;
    GetClientRect(top(), &client);
    EXPECT_EQ(client.right, 934);
    EXPECT_EQ(client.bottom, 489);
    EXPECT_EQ(GetClassLongPtrW(top(), GCLP_HBRBACKGROUND), COLOR_BTNFACE + 1);
    EXPECT_TRUE(GetClassLongPtrW(top(), GCLP_HICON)) << "the program's icon";

    RECT r, work;
    GetWindowRect(top(), &r);
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    EXPECT_LE(std::abs((r.left + r.right) - (work.left + work.right)), 1);
    EXPECT_LE(std::abs((r.top + r.bottom) - (work.top + work.bottom)), 1);

    // No smaller than the design's client area in its frame.
    MINMAXINFO info{};
    SendMessageW(top(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(info.ptMinTrackSize.x, r.right - r.left);
    EXPECT_EQ(info.ptMinTrackSize.y, r.bottom - r.top);

    // A window larger than the work area (a high DPI on a small screen)
    // opens with its top left corner, and its title bar, inside it.
    SetWindowPos(top(), nullptr, 0, 0, (work.right - work.left) + 300, (work.bottom - work.top) + 200,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    win32::centre(top());
    GetWindowRect(top(), &r);
    EXPECT_EQ(r.left, work.left);
    EXPECT_EQ(r.top, work.top);
}

TEST_F(Form1, TabGoesInOrderAndOnlyTheTickedRadioButtonIsAStop) {
    open(path(u"work"));
    auto order = [&] {
        std::vector<HWND> stops;
        HWND w = c(TForm1::ListBox1);
        do {
            stops.push_back(w);
            w = GetNextDlgTabItem(top(), w, FALSE);
        } while (w && w != c(TForm1::ListBox1) && stops.size() < 20);
        return stops;
    };
    using T = TForm1;
    // The focus comes first to the film list, and the key itself moves it on.
    EXPECT_EQ(GetFocus(), c(T::ListBox1));
    presskey(top(), VK_TAB);
    EXPECT_EQ(GetFocus(), c(T::ListBox2));
    presskey(top(), VK_TAB);
    EXPECT_EQ(GetFocus(), c(T::Button1));

    EXPECT_EQ(order(), (std::vector<HWND>{c(T::ListBox1), c(T::ListBox2), c(T::Button1), c(T::Button2),
                                          c(T::Button3), c(T::RadioButton1), c(T::Button4), c(T::ComboBox1)}));
    EXPECT_EQ(form1_.window().direction(), core::Direction::subsasfilm);

    click(c(T::RadioButton2));
    EXPECT_EQ(SendMessageW(c(T::RadioButton1), BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(form1_.window().direction(), core::Direction::filmassubs);
    EXPECT_EQ(order(), (std::vector<HWND>{c(T::ListBox1), c(T::ListBox2), c(T::Button1), c(T::Button2),
                                          c(T::Button3), c(T::RadioButton2), c(T::Button4), c(T::ComboBox1)}));
    EXPECT_EQ(GetFocus(), c(T::RadioButton2));
    presskey(top(), VK_TAB);
    EXPECT_EQ(GetFocus(), c(T::Button4));
}

TEST_F(Form1, AWiderAndTallerWindowMovesAndStretchesByTheAnchors) {
    open(path(u"work"));
    RECT r;
    GetWindowRect(top(), &r);
    SetWindowPos(top(), nullptr, 0, 0, r.right - r.left + 200, r.bottom - r.top + 100, SWP_NOMOVE | SWP_NOZORDER);
    pump(top());
    RECT client;
    GetClientRect(top(), &client);
    ASSERT_EQ(client.right, 1134);
    ASSERT_EQ(client.bottom, 589);
    using T = TForm1;
    EXPECT_EQ(placeof(c(T::ListBox1)), (win32::Box{9, 64, 656, 461}));
    EXPECT_EQ(placeof(c(T::ListBox2)), (win32::Box{668, 64, 453, 461}));
    EXPECT_EQ(placeof(c(T::ComboBox1)), (win32::Box{8, 8, 1113, 22})) << "one line high still";
    EXPECT_EQ(placeof(c(T::RadioButton1)), (win32::Box{472, 32, 113, 25}));
    EXPECT_EQ(placeof(c(T::RadioButton2)), (win32::Box{8, 32, 129, 25}));
    EXPECT_EQ(placeof(c(T::Label1)).x, 8);
    // The buttons keep their distance to the bottom and their middle's share of the width.
    struct Button {
        T::Id id;
        int x, w;
    };
    for (const Button b : {Button{T::Button1, 21, 169}, Button{T::Button2, 210, 209}, Button{T::Button3, 759, 162},
                           Button{T::Button4, 544, 193}}) {
        const int middle = static_cast<int>(std::lround((b.x + b.w / 2.0) * 1134 / 934 - b.w / 2.0));
        EXPECT_EQ(placeof(c(b.id)), (win32::Box{middle, 540, b.w, 49}));
    }
}

TEST_F(Form1, StartsOnTheFolderGivenAndListsItWithTheFirstEntriesSelected) {
    open(path(u"work"));
    EXPECT_EQ(itemsof(c(TForm1::ListBox1)), (Names{L"Амели.2001.avi", L"Сталкер.mkv"}));
    EXPECT_EQ(itemsof(c(TForm1::ListBox2)), (Names{L"amelie.rus.srt", L"readme.txt", L"stalker.srt"}));
    EXPECT_EQ(SendMessageW(c(TForm1::ListBox1), LB_GETCURSEL, 0, 0), 0);
    EXPECT_EQ(SendMessageW(c(TForm1::ListBox2), LB_GETCURSEL, 0, 0), 0);
}

// What a list showed when it first painted: its count of entries.
LRESULT CALLBACK firstpaint(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam, UINT_PTR, DWORD_PTR data) {
    auto* count = reinterpret_cast<LRESULT*>(data);
    if (msg == WM_PAINT && *count < 0)
        *count = SendMessageW(hwnd, LB_GETCOUNT, 0, 0);
    return DefSubclassProc(hwnd, msg, wparam, lparam);
}

// The window shows and paints itself before it reads its folder, the lists
// empty meanwhile; a key that comes before the lists are filled runs the
// start first and acts on its lists.
TEST_F(Form1, TheWindowPaintsBeforeItsListingAndAKeyBeforeItWaitsForIt) {
    LRESULT painted = -1;
    SetWindowSubclass(c(TForm1::ListBox1), firstpaint, 1, reinterpret_cast<DWORD_PTR>(&painted));
    form1_.setstart(path(u"work"), path(u"exe") + u"\\");
    form1_.show();
    EXPECT_TRUE(IsWindowVisible(top()));
    EXPECT_TRUE(form1_.window().startwaits());
    EXPECT_TRUE(itemsof(c(TForm1::ListBox1)).empty());
    pump(top());
    RemoveWindowSubclass(c(TForm1::ListBox1), firstpaint, 1);
    EXPECT_EQ(painted, 0);
    EXPECT_FALSE(form1_.window().startwaits());
    EXPECT_EQ(itemsof(c(TForm1::ListBox1)), (Names{L"Амели.2001.avi", L"Сталкер.mkv"}));

    // F5 before anything was handed out: the start's folder, then its refresh.
    fs::current_path(dir_.path() / "films");
    TForm2 form2;
    TForm1 form1(form2, dialogs_);
    form1.setstart(path(u"work"), path(u"exe") + u"\\");
    form1.show();
    SendMessageW(form1.control(TForm1::ListBox2), WM_KEYDOWN, VK_F5, 1);
    EXPECT_FALSE(form1.window().startwaits());
    EXPECT_EQ(itemsof(form1.control(TForm1::ListBox1)), (Names{L"Амели.2001.avi", L"Сталкер.mkv"}));
    EXPECT_EQ(win32::textof(form1.control(TForm1::ComboBox1)), wstr(path(u"work")));
    pump(form1.hwnd());
    EXPECT_EQ(itemsof(form1.control(TForm1::ListBox1)), (Names{L"Амели.2001.avi", L"Сталкер.mkv"}));
}

// The folder box names the folder the lists show: the argument's, in full,
// or with no history the one the program was started in.
TEST_F(Form1, TheFolderBoxNamesTheFolderListed) {
    struct Case {
        const char* what;
        std::u16string arg;
        std::vector<std::u16string> history;
        Names offered;  // the drop-down: the history, in every start
    } cases[] = {
        {"an argument", u"..\\work", {path(u"films")}, {L"..\\work", wstr(path(u"films"))}},
        {"no history", u"", {}, {}},
        {"a history with no folder left", u"", {u"C:\\no\\such\\folder"}, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        fs::remove(dir_.path() / "exe" / "velmora.cnf");
        if (!k.history.empty())
            writehistory(dir_.path() / "exe" / "velmora.cnf", k.history);
        fs::current_path(dir_.path() / "work");
        TForm2 form2;
        TForm1 form1(form2, dialogs_);
        form1.setstart(k.arg, path(u"exe") + u"\\");
        form1.show();
        pump(form1.hwnd());
        EXPECT_EQ(itemsof(form1.control(TForm1::ListBox1)), (Names{L"Амели.2001.avi", L"Сталкер.mkv"}));
        EXPECT_EQ(win32::textof(form1.control(TForm1::ComboBox1)), wstr(path(u"work")));
        EXPECT_EQ(entriesof(form1.control(TForm1::ComboBox1)), k.offered);
    }
}

// An entry too long for its list shows whole in the list's tooltip; one that
// shows whole has none.
TEST_F(Form1, AnEntryTooLongToShowHasItsWholeNameInATooltip) {
    const std::u16string longname = u"amelie." + std::u16string(100, u'x') + u".srt";
    touch({longname});
    open(path(u"work"));
    HWND list = c(TForm1::ListBox2);
    auto tipof = [&](const std::wstring& entry) {
        const auto k = SendMessageW(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                    reinterpret_cast<LPARAM>(entry.c_str()));
        RECT row;
        SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(k), reinterpret_cast<LPARAM>(&row));
        return form1_.listtip(TForm1::ListBox2, POINT{row.left + 5, row.top + 2});
    };
    EXPECT_EQ(tipof(wstr(longname)), wstr(longname));
    EXPECT_EQ(tipof(L"readme.txt"), L"");
}

// Enter held on a button: its first press presses it, the repeats do not.
TEST_F(Form1, AHeldEnterPressesTheButtonOnce) {
    open(path(u"work"));
    dialogs_.answers = {TForm2::no, TForm2::no};
    focus(TForm1::Button1);
    PostMessageW(c(TForm1::Button1), WM_KEYDOWN, VK_RETURN, 1);
    for (int k = 0; k < 5; ++k)
        PostMessageW(c(TForm1::Button1), WM_KEYDOWN, VK_RETURN, 1 | (1 << 30));
    PostMessageW(c(TForm1::Button1), WM_KEYUP, VK_RETURN, 1 | (1u << 30) | (1u << 31));
    pump(top());
    EXPECT_EQ(dialogs_.asked, 1);
}

TEST_F(Form1, RenamesTheSelectedPairAfterTheDialogSaysYes) {
    open(path(u"work"));
    // Down in each list: Сталкер.mkv and readme.txt, then back up to amelie.rus.srt.
    focus(TForm1::ListBox1);
    presskey(top(), VK_DOWN);
    focus(TForm1::ListBox2);
    presskey(top(), VK_DOWN);
    presskey(top(), VK_DOWN);
    EXPECT_EQ(form1_.window().films().selected, 1);
    EXPECT_EQ(form1_.window().subtitles().selected, 2);

    std::wstring label1, label3;
    bool checkbox = true;
    whileopen([&] {
        if (!IsWindowVisible(form2_.hwnd()))
            return false;
        label1 = win32::textof(form2_.control(TForm2::Label1));
        label3 = win32::textof(form2_.control(TForm2::Label3));
        checkbox = IsWindowVisible(form2_.control(TForm2::CheckBox1));
        presskey(form2_.hwnd(), VK_RETURN);  // on Button1, which has the focus
        return true;
    });
    focus(TForm1::Button1);
    presskey(top(), VK_RETURN);
    EXPECT_TRUE(stepsdone());
    EXPECT_EQ(label1, L"stalker.srt");
    EXPECT_EQ(label3, L"Сталкер.srt ?");
    EXPECT_FALSE(checkbox);
    EXPECT_TRUE(fs::exists(pathof(u"Сталкер.srt")));
    EXPECT_FALSE(fs::exists("stalker.srt"));
    EXPECT_EQ(itemsof(c(TForm1::ListBox1)), Names{L"Амели.2001.avi"});
    EXPECT_EQ(itemsof(c(TForm1::ListBox2)), (Names{L"amelie.rus.srt", L"readme.txt"}));
    EXPECT_EQ(SendMessageW(c(TForm1::ListBox1), LB_GETCURSEL, 0, 0), 0);
    EXPECT_EQ(SendMessageW(c(TForm1::ListBox2), LB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(GetFocus(), c(TForm1::Button1)) << "the focus comes back to the window";
}

TEST_F(Form1, RenamesAllPairsAfterOneQuestionWithYesForAllTicked) {
    fs::remove("readme.txt");
    open(path(u"work"));
    int shown = 0;
    whileopen([&] {
        if (!IsWindowVisible(form2_.hwnd()))
            return false;
        ++shown;
        click(form2_.control(TForm2::CheckBox1));
        click(form2_.control(TForm2::Button1));
        return true;
    });
    click(c(TForm1::Button2));
    EXPECT_TRUE(stepsdone());
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(fs::exists(pathof(u"Амели.2001.srt")));
    EXPECT_TRUE(fs::exists(pathof(u"Сталкер.srt")));
    EXPECT_EQ(SendMessageW(c(TForm1::ListBox1), LB_GETCOUNT, 0, 0), 0);
    EXPECT_EQ(SendMessageW(c(TForm1::ListBox2), LB_GETCOUNT, 0, 0), 0);
    EXPECT_EQ(SendMessageW(c(TForm1::ListBox1), LB_GETCURSEL, 0, 0), LB_ERR);
}

// A .sub with its .idx: the question names both. An older index under the
// new name stops the pair after "Да", before anything moves; with that one
// gone, both move.
TEST_F(Form1, ASubAndItsIndexAreAskedAndRenamedTogetherOrNotAtAll) {
    const fs::path dvd = fs::path(path(u"dvd"));
    fs::create_directory(dvd);
    for (const char* name : {"Rublev.avi", "rublev_rus.sub", "rublev_rus.idx"})
        writefile(dvd / name, name);
    writefile(dvd / "Rublev.idx", "older");
    open(dvd.u16string());
    auto names = [&] {
        Names found;
        for (const auto& e : fs::directory_iterator(dvd))
            found.push_back(e.path().filename().wstring());
        std::sort(found.begin(), found.end());
        return found;
    };
    std::wstring label1, label3;
    auto answer = [&] {
        whileopen([&] {
            if (!IsWindowVisible(form2_.hwnd()))
                return false;
            label1 = win32::textof(form2_.control(TForm2::Label1));
            label3 = win32::textof(form2_.control(TForm2::Label3));
            click(form2_.control(TForm2::Button1));
            return true;
        });
    };

    answer();
    click(c(TForm1::Button1));
    EXPECT_TRUE(stepsdone());
    EXPECT_EQ(label1, L"rublev_rus.sub и rublev_rus.idx");
    EXPECT_EQ(dialogs_.errors, std::vector<std::u16string>{u"Не удалось переименовать rublev_rus.sub вместе с его индексом "
                                                           u"rublev_rus.idx → Rublev.idx. Файл с таким именем уже есть."});
    EXPECT_EQ(names(), (Names{L"Rublev.avi", L"Rublev.idx", L"rublev_rus.idx", L"rublev_rus.sub"}));
    EXPECT_EQ(readfile(dvd / "Rublev.idx"), "older");
    EXPECT_EQ(itemsof(c(TForm1::ListBox2)), Names{L"rublev_rus.sub"});

    fs::remove(dvd / "Rublev.idx");
    label1.clear();
    answer();
    click(c(TForm1::Button1));
    EXPECT_TRUE(stepsdone());
    EXPECT_EQ(label1, L"rublev_rus.sub и rublev_rus.idx");
    EXPECT_EQ(label3, L"Rublev.sub и Rublev.idx ?");
    EXPECT_EQ(names(), (Names{L"Rublev.avi", L"Rublev.idx", L"Rublev.sub"}));
    EXPECT_EQ(readfile(dvd / "Rublev.idx"), "rublev_rus.idx");
    EXPECT_EQ(dialogs_.errors.size(), 1u);
}

TEST_F(Form1, EnterPressesOnlyAFocusedButton) {
    open(path(u"work"));
    dialogs_.answers = {TForm2::no};
    focus(TForm1::ListBox1);
    presskey(top(), VK_RETURN);
    EXPECT_EQ(dialogs_.asked, 0);
    writefile("new.avi");
    focus(TForm1::Button4);
    presskey(top(), VK_RETURN);
    EXPECT_EQ(itemsof(c(TForm1::ListBox1)).size(), 3u) << "Перечитать read the folder again";
    presskey(top(), VK_ESCAPE);
    EXPECT_TRUE(IsWindowVisible(top()));
}

TEST_F(Form1, AFailedRenameShowsTheSystemsErrorBoxOverTheWindow) {
    open(path(u"work"));
    dialogs_.answers = {TForm2::yes};
    writefile(pathof(u"Амели.2001.srt"));  // the name the subtitle would take
    win32::SystemDialogs system;
    std::wstring text;
    HWND owner = nullptr;
    whileopen([&] {
        HWND box = nullptr;
        while ((box = FindWindowExW(nullptr, box, L"#32770", nullptr)))
            if (GetWindow(box, GW_OWNER) == top() && IsWindowVisible(box))
                break;
        if (!box)
            return false;
        owner = GetWindow(box, GW_OWNER);
        text = win32::textof(GetDlgItem(box, 0xFFFF));
        PostMessageW(box, WM_COMMAND, IDOK, 0);
        return true;
    });
    system.error(top(), u"Не удалось переименовать amelie.rus.srt");
    EXPECT_TRUE(stepsdone());
    EXPECT_EQ(owner, top());
    EXPECT_EQ(text, L"Не удалось переименовать amelie.rus.srt");

    // From the command: the message names the file that kept its name and
    // why; the pair stays in the lists, selected.
    click(c(TForm1::Button1));
    EXPECT_EQ(dialogs_.errors, std::vector<std::u16string>{u"Не удалось переименовать amelie.rus.srt. Файл с таким именем (Амели.2001.srt) уже есть."});
    EXPECT_TRUE(fs::exists("amelie.rus.srt"));
    EXPECT_EQ(readfile(pathof(u"Амели.2001.srt")), "x");
    EXPECT_EQ(itemsof(c(TForm1::ListBox1)), (Names{L"Амели.2001.avi", L"Сталкер.mkv"}));
    EXPECT_EQ(itemsof(c(TForm1::ListBox2)), (Names{L"amelie.rus.srt", L"readme.txt", L"stalker.srt"}));
    EXPECT_EQ(SendMessageW(c(TForm1::ListBox1), LB_GETCURSEL, 0, 0), 0);
    EXPECT_EQ(SendMessageW(c(TForm1::ListBox2), LB_GETCURSEL, 0, 0), 0);
}

// Bidirectional overrides, isolates and marks in names: every row, label and
// message shows them as marks, and the renames use the real names.
TEST_F(Form1, HostileNamesShowMarkedInRowsQuestionsAndMessages) {
    fs::create_directory(path(u"hostile"));
    fs::current_path(path(u"hostile"));
    touch({u"A\u202Egpj.avi", u"B.avi", u"x\u2067.srt", u"y\u200F\u061C.srt"});
    open(path(u"hostile"));
    EXPECT_EQ(itemsof(c(TForm1::ListBox1)), (Names{L"A\\u202egpj.avi", L"B.avi"}));
    EXPECT_EQ(itemsof(c(TForm1::ListBox2)), (Names{L"x\\u2067.srt", L"y\\u200f\\u061c.srt"}));

    std::wstring label1, label3;
    whileopen([&] {
        if (!IsWindowVisible(form2_.hwnd()))
            return false;
        label1 = win32::textof(form2_.control(TForm2::Label1));
        label3 = win32::textof(form2_.control(TForm2::Label3));
        click(form2_.control(TForm2::Button1));
        return true;
    });
    click(c(TForm1::Button1));
    EXPECT_TRUE(stepsdone());
    EXPECT_EQ(label1, L"x\\u2067.srt");
    EXPECT_EQ(label3, L"A\\u202egpj.srt ?");
    EXPECT_EQ(readfile(pathof(u"A\u202Egpj.srt")), utf8(u"x\u2067.srt"));

    // The next pair's new name is taken: the message names the file marked.
    writefile("B.srt");
    dialogs_.answers = {TForm2::yes};
    click(c(TForm1::Button1));
    EXPECT_EQ(dialogs_.errors, std::vector<std::u16string>{u"Не удалось переименовать y\\u200f\\u061c.srt. Файл "
                                                           u"с таким именем (B.srt) уже есть."});

    whileopen([&] {
        HWND d = undoquestion(top());
        if (!d)
            return false;
        click(GetDlgItem(d, UndoQuestion::Button1));
        return true;
    });
    focus(TForm1::ListBox1);
    ctrlz(top());
    EXPECT_TRUE(stepsdone());
    EXPECT_EQ(dialogs_.undoquestions, (Names{L"Вернуть прежнее имя 1 файлу?\n" + wstr(path(u"hostile")) +
                                             L"\nA\\u202egpj.srt → x\\u2067.srt"}));
    EXPECT_EQ(readfile(pathof(u"x\u2067.srt")), utf8(u"x\u2067.srt"));
}

TEST_F(Form1, TypedLettersCompleteFromTheRememberedFoldersAndMoveThere) {
    writehistory(dir_.path() / "exe" / "velmora.cnf", {path(u"films"), path(u"series")});
    open(u"");
    HWND edit = form1_.folderedit();
    EXPECT_EQ(win32::textof(c(TForm1::ComboBox1)), wstr(path(u"films")));
    EXPECT_EQ(itemsof(c(TForm1::ListBox1)), Names{L"Амели.avi"});

    // All of the text selected, then the folder typed over it up to its first own letter.
    SetFocus(edit);
    SendMessageW(edit, EM_SETSEL, 0, -1);
    const std::wstring typed = wstr(path(u"s"));
    type(top(), edit, typed);
    const std::wstring series = wstr(path(u"series"));
    EXPECT_EQ(win32::textof(edit), series);
    DWORD start = 0, end = 0;
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, typed.size());
    EXPECT_EQ(end, series.size());
    EXPECT_EQ(SendMessageW(c(TForm1::ComboBox1), CB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(itemsof(c(TForm1::ListBox1)), Names{L"ep1.mkv"});

    // Backspace takes the completed rest away and completes nothing.
    type(top(), edit, L"\b");
    EXPECT_EQ(win32::textof(edit), typed);
    EXPECT_EQ(itemsof(c(TForm1::ListBox1)), Names{L"ep1.mkv"}) << "no folder of that name";
}

// A change notice that leaves the text as it was (Ctrl+A, as Wine reports
// it) changes nothing: ".." is climbed once.
TEST_F(Form1, ANoticeWithTheSameTextChangesNothing) {
    open(path(u"work"));
    HWND edit = form1_.folderedit();
    SetFocus(edit);
    SendMessageW(edit, EM_SETSEL, 0, -1);
    type(top(), edit, L"..");
    ASSERT_EQ(wstr(platform::getcurdir()), wstr(dir_.u16()));
    SendMessageW(top(), WM_COMMAND, MAKEWPARAM(TForm1::ComboBox1, CBN_EDITCHANGE),
                 reinterpret_cast<LPARAM>(c(TForm1::ComboBox1)));
    EXPECT_EQ(wstr(platform::getcurdir()), wstr(dir_.u16()));
}

TEST_F(Form1, PickingAnEntryOfTheBoxMovesThere) {
    writehistory(dir_.path() / "exe" / "velmora.cnf", {path(u"films"), path(u"series")});
    open(u"");
    focus(TForm1::ComboBox1);
    presskey(top(), VK_DOWN);  // the next entry, as the list's own choice
    EXPECT_EQ(SendMessageW(c(TForm1::ComboBox1), CB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(itemsof(c(TForm1::ListBox1)), Names{L"ep1.mkv"});
    EXPECT_EQ(wstr(platform::getcurdir()), wstr(path(u"series")));
}

TEST_F(Form1, TheChangeOfFolderThroughThePickerFillsTheBox) {
    open(path(u"work"));
    dialogs_.picked = path(u"series");
    click(c(TForm1::Button3));
    EXPECT_EQ(itemsof(c(TForm1::ListBox1)), Names{L"ep1.mkv"});
    EXPECT_EQ(win32::textof(c(TForm1::ComboBox1)), wstr(path(u"series")));
    // The start's folder is remembered and offered; a new folder joins it.
    EXPECT_EQ(entriesof(c(TForm1::ComboBox1)), (Names{wstr(path(u"work")), wstr(path(u"series"))}));
}

TEST_F(Form1, TheSystemsFolderPickerCancelledChangesNothing) {
    open(path(u"work"));
    win32::SystemDialogs system;
    bool seen = false;
    whileopen([&] {
        HWND box = nullptr;
        while ((box = FindWindowExW(nullptr, box, nullptr, nullptr)))
            if (GetWindow(box, GW_OWNER) == top() && IsWindowVisible(box))
                break;
        if (!box)
            return false;
        seen = true;
        PostMessageW(box, WM_COMMAND, IDCANCEL, 0);
        return true;
    });
    const auto chosen = system.pickfolder(top());
    EXPECT_TRUE(stepsdone());
    EXPECT_TRUE(seen);
    EXPECT_FALSE(chosen.has_value());
}

}  // namespace

namespace {

TEST_F(Form1, CtrlZAsksInTheUndoQuestionAndGivesTheNameBack) {
    open(path(u"work"));
    dialogs_.answers = {TForm2::yes};
    click(c(TForm1::Button1));  // amelie.rus.srt becomes Амели.2001.srt
    ASSERT_TRUE(fs::exists(pathof(u"Амели.2001.srt")));

    // In the folder box Ctrl+Z undoes the typing and asks nothing.
    HWND edit = form1_.folderedit();
    SetFocus(edit);
    SetWindowTextW(edit, L"");  // the box named the folder: emptied first
    SendMessageW(edit, EM_EMPTYUNDOBUFFER, 0, 0);
    type(top(), edit, L"q");
    ASSERT_EQ(win32::textof(edit), L"q");
    whileopen([&] {  // a question here would be a fault: answered no, so that the test goes on
        HWND d = undoquestion(top());
        if (d)
            click(GetDlgItem(d, UndoQuestion::Button2));
        return d != nullptr;
    });
    ctrlz(top());
    stopsteps();
    EXPECT_EQ(win32::textof(edit), L"");
    EXPECT_TRUE(dialogs_.undoquestions.empty());

    // Elsewhere it asks: no keeps the new name, yes gives the old one back;
    // each answered with the dialog's own button.
    struct Answer {
        UndoQuestion::Id button;
        const wchar_t* caption;
        bool undone;
    };
    for (const Answer a : {Answer{UndoQuestion::Button2, L"Нет, оставь", false},
                           Answer{UndoQuestion::Button1, L"Да, верни как было", true}}) {
        SCOPED_TRACE(a.button);
        std::wstring caption;
        whileopen([&] {
            HWND d = undoquestion(top());
            if (!d)
                return false;
            caption = win32::textof(GetDlgItem(d, a.button));
            click(GetDlgItem(d, a.button));
            return true;
        });
        focus(TForm1::ListBox1);
        ctrlz(top());
        EXPECT_TRUE(stepsdone());
        EXPECT_EQ(caption, a.caption);
        EXPECT_EQ(fs::exists("amelie.rus.srt"), a.undone);
        EXPECT_EQ(fs::exists(pathof(u"Амели.2001.srt")), !a.undone);
    }
    EXPECT_EQ(dialogs_.undoquestions,
              (Names(2, L"Вернуть прежнее имя 1 файлу?\n" + wstr(path(u"work")) +
                            L"\nАмели.2001.srt → amelie.rus.srt")));
    // The lists read anew, with the name back in them.
    EXPECT_EQ(itemsof(c(TForm1::ListBox2)), (Names{L"amelie.rus.srt", L"readme.txt", L"stalker.srt"}));
    EXPECT_EQ(GetFocus(), c(TForm1::ListBox1)) << "the focus comes back to the window";

    // Nothing more to take back: nothing is asked.
    ctrlz(top());
    EXPECT_EQ(dialogs_.undoquestions.size(), 2u);
    EXPECT_TRUE(dialogs_.errors.empty());
}

TEST_F(Form1, F5ReadsTheFolderAnewWhereverTheFocusIs) {
    open(path(u"work"));
    const std::pair<TForm1::Id, const char*> at[] = {
        {TForm1::ListBox2, "new1.avi"}, {TForm1::Button1, "new2.avi"}, {TForm1::ComboBox1, "new3.avi"}};
    std::size_t films = itemsof(c(TForm1::ListBox1)).size();
    for (const auto& [id, file] : at) {
        SCOPED_TRACE(file);
        writefile(file);
        focus(id);
        presskey(top(), VK_F5);
        EXPECT_EQ(itemsof(c(TForm1::ListBox1)).size(), ++films);
    }
    EXPECT_EQ(dialogs_.asked, 0);
}

// A folder too big for the memory there is: the listing of F5, and that of
// Ctrl+Z after the names are given back, say so in the error box and leave
// the lists empty, and the window goes on. The program links the test's
// large blocks, which a test may refuse. The folder holds names long enough
// that the listing's text takes a large block; CI makes it on the host
// (makebigfolder.py, names as below), since under Wine it takes minutes.
TEST_F(Form1, AFolderTooBigToListIsSaidAndTheWindowGoesOn) {
    constexpr LRESULT films = 17500;
    const std::u16string first = std::u16string(240, u'F') + u"100000";
    if (const char* made = std::getenv("VELMORA_BIGFOLDER")) {
        fs::current_path(made);
        open(fs::current_path().u16string());
    } else {
        std::vector<std::u16string> files{u"rus.srt"};
        for (int k = 0; k < films; ++k) {
            const std::string n = std::to_string(100000 + k);
            files.push_back(std::u16string(240, u'F') + std::u16string(n.begin(), n.end()) + u".avi");
        }
        openon(u"big", files);
    }
    const std::u16string folder = fs::current_path().u16string();
    auto count = [&](TForm1::Id id) { return SendMessageW(c(id), LB_GETCOUNT, 0, 0); };
    ASSERT_EQ(count(TForm1::ListBox1), films);
    for (const bool undo : {false, true}) {
        SCOPED_TRACE(undo ? "Ctrl+Z" : "F5");
        dialogs_.errors.clear();
        if (undo) {
            dialogs_.answers = {TForm2::yes};
            click(c(TForm1::Button1));  // rus.srt takes the first film's name
            ASSERT_TRUE(fs::exists(pathof(first + u".srt")));
            whileopen([&] {
                HWND d = undoquestion(top());
                if (d)
                    click(GetDlgItem(d, UndoQuestion::Button1));
                return d != nullptr;
            });
        }
        {
            NoMemory none;
            focus(TForm1::ListBox1);
            if (undo) {
                ctrlz(top());
                EXPECT_TRUE(stepsdone());
            } else {
                presskey(top(), VK_F5);
            }
        }
        EXPECT_EQ(dialogs_.errors,
                  std::vector<std::u16string>{u"Не хватило памяти, чтобы прочитать каталог " + folder + u"."});
        EXPECT_EQ(count(TForm1::ListBox1), 0);
        EXPECT_EQ(count(TForm1::ListBox2), 0);
        if (undo) {
            // The name came back before the listing, and the caption says so.
            EXPECT_TRUE(fs::exists("rus.srt"));
            EXPECT_TRUE(win32::textof(top()).ends_with(L"возвращено 1 из 1")) << win32::textof(top()).size();
        }
        // The next F5 lists the folder again.
        presskey(top(), VK_F5);
        EXPECT_EQ(count(TForm1::ListBox1), films);
        EXPECT_EQ(itemsof(c(TForm1::ListBox2)), Names{L"rus.srt"});
        EXPECT_EQ(dialogs_.errors.size(), 1u);
    }
}

TEST_F(Form1, AltArrowsAndTheMenuLineUpTheListsAndThePlanWindowStartsTheRun) {
    openon(u"order", {u"Alpha.avi", u"Beta.avi", u"Beta.mkv", u"1.srt", u"2.srt", u"3.srt", u"4.srt"});
    HWND subs = c(TForm1::ListBox2);
    // Alt makes an arrow a system key.
    auto alt = [&](UINT vk) {
        PostMessageW(GetFocus(), WM_SYSKEYDOWN, vk, 1 | (1u << 29));
        PostMessageW(GetFocus(), WM_SYSKEYUP, vk, 1 | (1u << 29) | (1u << 30) | (1u << 31));
        pump(top());
    };
    // "Убрать из списка" on the last subtitle: a right click on its row.
    RECT row;
    SendMessageW(subs, LB_GETITEMRECT, 3, reinterpret_cast<LPARAM>(&row));
    choosefrommenu(top(), subs, {(row.left + row.right) / 2, (row.top + row.bottom) / 2}, 5);
    ASSERT_TRUE(stepsdone());
    EXPECT_EQ(itemsof(subs), (Names{L"1.srt", L"2.srt", L"3.srt"}));

    focus(TForm1::ListBox2);
    presskey(top(), VK_END);
    const struct {
        UINT vk;
        Names items;
        LRESULT selected;
    } moves[] = {
        {VK_UP, {L"1.srt", L"3.srt", L"2.srt"}, 1},
        {VK_UP, {L"3.srt", L"1.srt", L"2.srt"}, 0},
        {VK_UP, {L"3.srt", L"1.srt", L"2.srt"}, 0},  // at the top
        {VK_DOWN, {L"1.srt", L"3.srt", L"2.srt"}, 1},
        {VK_UP, {L"3.srt", L"1.srt", L"2.srt"}, 0},
    };
    for (const auto& m : moves) {
        alt(m.vk);
        EXPECT_EQ(itemsof(subs), m.items);
        EXPECT_EQ(SendMessageW(subs, LB_GETCURSEL, 0, 0), m.selected);
        EXPECT_EQ(form1_.window().subtitles().selected, m.selected);
    }

    // F9: the plan window, read, then its start; the mark on the name taken.
    bool enabled = false;
    whileopen([&] {
        HWND plan = form1_.planwindow().hwnd();
        if (!IsWindowVisible(plan))
            return false;
        enabled = IsWindowEnabled(GetDlgItem(plan, win32::PlanWindow::Button1));
        EXPECT_EQ(GetFocus(), GetDlgItem(plan, win32::PlanWindow::ListBox1));
        click(GetDlgItem(plan, win32::PlanWindow::Button1));
        return true;
    });
    presskey(top(), VK_F9);
    ASSERT_TRUE(stepsdone());
    ASSERT_EQ(dialogs_.plans.size(), 1u);
    EXPECT_EQ(dialogs_.plans[0], (Names{L"3.srt → Alpha.srt", L"1.srt → Beta.srt",
                                        L"2.srt → Beta.srt: не выйдет, Beta.srt уже есть"}));
    EXPECT_TRUE(enabled);
    EXPECT_EQ(dialogs_.asked, 0);
    EXPECT_TRUE(fs::exists("Alpha.srt") && fs::exists("Beta.srt") && fs::exists("2.srt") && fs::exists("4.srt"));
    EXPECT_FALSE(fs::exists("3.srt") || fs::exists("1.srt"));
    ASSERT_EQ(dialogs_.errors.size(), 1u);
    EXPECT_EQ(win32::textof(top()), L"Велмора — 2 из 3, дальше ошибка");
    presskey(top(), VK_F5);
    EXPECT_EQ(win32::textof(top()), L"Велмора");
}

TEST_F(Form1, F6AndTheListsMenuLineUpTheEpisodes) {
    openon(u"episodes", {u"Show.S01E01.720p.mkv", u"Show.S01E02.720p.mkv", u"Show.S01E10.720p.mkv", u"Extras.mkv",
                         u"show.1x1.srt", u"show.1x10.srt", u"show.1x2.srt", u"show.1x3.srt"});
    const Names films = {L"Show.S01E01.720p.mkv", L"Show.S01E02.720p.mkv", L"Show.S01E10.720p.mkv"};
    const Names subtitles = {L"show.1x1.srt", L"show.1x2.srt", L"show.1x10.srt"};
    ASSERT_EQ(itemsof(c(TForm1::ListBox2)),
              (Names{L"show.1x1.srt", L"show.1x10.srt", L"show.1x2.srt", L"show.1x3.srt"}));

    // F6 wherever the focus is, the folder box too; F5 gives the folder back.
    for (TForm1::Id id : {TForm1::ListBox2, TForm1::Button1, TForm1::ComboBox1}) {
        SCOPED_TRACE(id);
        focus(id);
        presskey(top(), VK_F6);
        EXPECT_EQ(itemsof(c(TForm1::ListBox1)), films);
        EXPECT_EQ(itemsof(c(TForm1::ListBox2)), subtitles);
        EXPECT_EQ(SendMessageW(c(TForm1::ListBox1), LB_GETCURSEL, 0, 0), 0);
        EXPECT_EQ(SendMessageW(c(TForm1::ListBox2), LB_GETCURSEL, 0, 0), 0);
        presskey(top(), VK_F5);
        EXPECT_EQ(itemsof(c(TForm1::ListBox1)).size(), 4u);
    }

    // A right click on a list opens its menu; its first entry, chosen with
    // the keys, does what F6 does.
    const MenuSeen seen = choosefrommenu(top(), c(TForm1::ListBox1), {30, 5}, 1);
    EXPECT_TRUE(stepsdone());
    ASSERT_FALSE(seen.entries.empty());
    EXPECT_EQ(seen.entries[0], L"Выстроить по номерам серий  \tF6");  // a gap before the shortcut under Wine too
    EXPECT_EQ(itemsof(c(TForm1::ListBox1)), films);
    EXPECT_EQ(itemsof(c(TForm1::ListBox2)), subtitles);

    // "Переименовать все в этом порядке" renames episode with episode.
    dialogs_.answers = {TForm2::yes, TForm2::yes, TForm2::yes};
    click(c(TForm1::Button2));
    EXPECT_EQ(dialogs_.asked, 3);
    for (std::size_t k = 0; k < films.size(); ++k)
        EXPECT_EQ(readfile(fs::path(films[k].substr(0, 16) + L".srt")), std::string(subtitles[k].begin(), subtitles[k].end()));
    EXPECT_TRUE(fs::exists("show.1x3.srt"));
    EXPECT_EQ(SendMessageW(c(TForm1::ListBox1), LB_GETCOUNT, 0, 0), 0);
}

TEST_F(Form1, TheMenusOptionsAndTheirKeysRenameGroupsOutOfSubsAndUndoGivesThemBack) {
    openon(u"options", {u"Alpha.2009.1080p.mkv", u"Beta.720p.mkv", u"Subs/alpha.2009.rus.srt", u"alpha.2009.eng.srt",
                        u"Subs/beta.srt"});
    EXPECT_EQ(win32::textof(top()), L"Велмора");
    ASSERT_EQ(itemsof(c(TForm1::ListBox2)), (Names{L"alpha.2009.eng.srt"}));

    // The menu's third entry, chosen with the keys, turns the Subs folders on
    // and says so with its tick the next time.
    MenuSeen seen;
    auto choose = [&](int down) {
        seen = choosefrommenu(top(), c(TForm1::ListBox1), {30, 5}, down);
        EXPECT_TRUE(stepsdone());
    };
    choose(3);
    EXPECT_EQ(seen.entries, (std::vector<std::wstring>{L"Выстроить по номерам серий  \tF6", L"Оставлять метки языков  \tF7",
                                                  L"Субтитры из папок Subs  \tF8", L"",
                                                  L"Что будет переименовано…  \tF9", L"Убрать из списка"}));
    EXPECT_EQ(seen.ticked, (std::vector<bool>(6, false)));
    EXPECT_EQ(win32::textof(top()), L"Велмора — папки субтитров");
    EXPECT_EQ(itemsof(c(TForm1::ListBox2)), (Names{L"alpha.2009.eng.srt", L"Subs/alpha.2009.rus.srt", L"Subs/beta.srt"}));
    // F7 wherever the focus is turns the tags on.
    focus(TForm1::ComboBox1);
    presskey(top(), VK_F7);
    EXPECT_EQ(win32::textof(top()), L"Велмора — метки языков, папки субтитров");
    EXPECT_EQ(itemsof(c(TForm1::ListBox2)),
              (Names{L"alpha.2009.eng.srt + Subs/alpha.2009.rus.srt", L"Subs/beta.srt"}));
    choose(1);  // the first entry: lines up by episode, and nothing pairs here
    EXPECT_EQ(seen.ticked, (std::vector<bool>{false, true, true, false, false, false}));
    EXPECT_EQ(win32::textof(top()), L"Велмора — по номерам серий, метки языков, папки субтитров; не показано файлов: 5");
    presskey(top(), VK_F5);

    // One question for the group, one for the film, then Ctrl+Z.
    dialogs_.answers = {TForm2::yes, TForm2::yes};
    click(c(TForm1::Button2));
    EXPECT_EQ(dialogs_.asked, 2);
    EXPECT_EQ(readfile("Alpha.2009.1080p.rus.srt"), "Subs/alpha.2009.rus.srt");
    EXPECT_TRUE(fs::exists("Alpha.2009.1080p.eng.srt"));
    EXPECT_TRUE(fs::exists("Beta.720p.srt"));
    EXPECT_TRUE(fs::is_directory("Subs") && fs::is_empty("Subs"));
    whileopen([&] {
        HWND d = undoquestion(top());
        if (d)
            click(GetDlgItem(d, UndoQuestion::Button1));
        return d != nullptr;
    });
    focus(TForm1::ListBox1);
    ctrlz(top());
    EXPECT_TRUE(stepsdone());
    EXPECT_TRUE(fs::exists("Subs/alpha.2009.rus.srt"));
    EXPECT_TRUE(fs::exists("Subs/beta.srt"));
    EXPECT_TRUE(fs::exists("alpha.2009.eng.srt"));
    EXPECT_FALSE(fs::exists("Beta.720p.srt"));
}

TEST_F(Form1, DroppedPathsEnterTheFirstFolderOrTheFirstFilesFolder) {
    fs::create_directory(dir_.path() / pathof(u"Кино"));
    writefile(dir_.path() / pathof(u"Кино") / "reel.mp4");
    open(path(u"work"));
    EXPECT_TRUE(GetWindowLongPtrW(top(), GWL_EXSTYLE) & WS_EX_ACCEPTFILES);
    struct Case {
        std::vector<std::u16string> dropped;
        std::u16string folder;
        Names films;
    };
    const Case cases[] = {
        {{path(u"Кино")}, path(u"Кино"), Names{L"reel.mp4"}},
        {{path(u"series") + u"\\ep1.mkv", path(u"films")}, path(u"series"), Names{L"ep1.mkv"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(utf8(k.folder));
        PostMessageW(top(), WM_DROPFILES, reinterpret_cast<WPARAM>(dropfiles(k.dropped)), 0);
        pump(top());
        EXPECT_EQ(wstr(platform::getcurdir()), wstr(k.folder));
        EXPECT_EQ(itemsof(c(TForm1::ListBox1)), k.films);
        EXPECT_EQ(win32::textof(c(TForm1::ComboBox1)), wstr(k.folder));
    }
}

}  // namespace

// Renames that take their time, for a run that lasts: the test program's own
// entry for MoveFileW in its import table, which the platform's rename calls
// through, waits before it hands over to the system's.
extern "C" decltype(&MoveFileW) __imp_MoveFileW;

namespace {

class SlowRenames {
public:
    explicit SlowRenames(DWORD ms) {
        waitms = ms;
        system = __imp_MoveFileW;
        set(&SlowRenames::move);
    }
    ~SlowRenames() { set(system); }
    SlowRenames(const SlowRenames&) = delete;
    SlowRenames& operator=(const SlowRenames&) = delete;

private:
    static BOOL WINAPI move(LPCWSTR from, LPCWSTR to) {
        Sleep(waitms);
        return system(from, to);
    }
    static void set(decltype(&MoveFileW) to) {
        DWORD was = 0;
        VirtualProtect(&__imp_MoveFileW, sizeof to, PAGE_READWRITE, &was);
        __imp_MoveFileW = to;
        VirtualProtect(&__imp_MoveFileW, sizeof to, was, &was);
    }
    static inline DWORD waitms = 0;
    static inline decltype(&MoveFileW) system = nullptr;
};

// The caption of a run under way, "Велмора — 5 из 40", not the window's own
// nor how a run ended.
bool counting(const std::wstring& caption) {
    const std::wstring_view head = L"Велмора — ";
    return caption.starts_with(head) && caption.size() > head.size() && iswdigit(caption[head.size()]);
}

class LongRun : public Form1 {
protected:
    static constexpr int pairs = 40;
    // A folder of 40 pairs, all renamed at one question with "ДА для всех"
    // ticked; `during` runs inside the run's own message handling each time
    // the caption has changed, until it returns true.
    void renameall(const std::function<bool()>& during) {
        std::vector<std::u16string> files;
        for (int k = 0; k < pairs; ++k) {
            const std::u16string number = fs::path(std::to_string(100 + k)).u16string();
            files.push_back(u"film" + number + u".avi");
            files.push_back(u"sub" + number + u".srt");
        }
        openon(u"many", files);
        whileopen([&] {
            if (IsWindowVisible(form2_.hwnd())) {
                click(form2_.control(TForm2::CheckBox1));
                click(form2_.control(TForm2::Button1));
                return false;
            }
            const std::wstring caption = win32::textof(top());
            if (!counting(caption) || (!captions.empty() && captions.back() == caption))
                return false;
            captions.push_back(caption);
            return during();
        });
        click(c(TForm1::Button2));
        stopsteps();
    }
    static int renamedondisk() {
        int n = 0;
        for (const auto& e : fs::directory_iterator(fs::current_path()))
            n += e.path().filename().string().starts_with("film") && e.path().extension() == ".srt";
        return n;
    }
    std::vector<std::wstring> captions;
};

TEST_F(LongRun, TheCaptionCountsAndEscapeStopsAfterThePairInHand) {
    SlowRenames slow(10);
    renameall([&] {
        // A click meanwhile does nothing: the user's input goes unheard.
        for (TForm1::Id b : {TForm1::Button1, TForm1::Button4}) {
            PostMessageW(c(b), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
            PostMessageW(c(b), WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
        }
        if (captions.size() < 3)
            return false;
        PostMessageW(GetFocus(), WM_KEYDOWN, VK_ESCAPE, 1);
        return true;
    });
    EXPECT_EQ(dialogs_.asked, 1);
    ASSERT_GE(captions.size(), 3u);
    for (const std::wstring& caption : captions)
        EXPECT_TRUE(caption.starts_with(L"Велмора — ") && caption.ends_with(L" из 40")) << utf8(win32::u16(caption));
    const int done = renamedondisk();
    ASSERT_GT(done, 0);
    ASSERT_LT(done, pairs);
    // The caption says how the run ended, until the next command.
    EXPECT_EQ(win32::textof(top()), L"Велмора — остановлено: " + std::to_wstring(done) + L" из 40");
    EXPECT_EQ(captions.back(), L"Велмора — " + std::to_wstring(done) + L" из 40");
    const Names films = itemsof(c(TForm1::ListBox1));
    ASSERT_EQ(films.size(), static_cast<std::size_t>(pairs - done));
    EXPECT_EQ(films.front(), L"film" + std::to_wstring(100 + done) + L".avi");
    EXPECT_EQ(itemsof(c(TForm1::ListBox2)).size(), films.size());
    EXPECT_EQ(SendMessageW(c(TForm1::ListBox1), LB_GETCURSEL, 0, 0), 0);
    ASSERT_EQ(form1_.window().undolist().size(), 1u);
    EXPECT_EQ(form1_.window().undolist()[0].size(), static_cast<std::size_t>(done));
    EXPECT_TRUE(IsWindow(top()));
}

TEST_F(LongRun, ClosingStopsAfterThePairInHandAndThenCloses) {
    SlowRenames slow(10);
    renameall([&] {
        PostMessageW(top(), WM_CLOSE, 0, 0);
        return true;
    });
    const int done = renamedondisk();
    EXPECT_GT(done, 0);
    EXPECT_LT(done, pairs);
    EXPECT_EQ(form1_.window().undolist()[0].size(), static_cast<std::size_t>(done));
    pump(top());
    EXPECT_FALSE(IsWindow(top()));
}

}  // namespace

namespace {

// The commands, the direction and the folder box that are enabled now.
std::vector<TForm1::Id> enabledof(const TForm1& form) {
    std::vector<TForm1::Id> ids;
    for (TForm1::Id id : {TForm1::Button1, TForm1::Button2, TForm1::Button3, TForm1::RadioButton1,
                          TForm1::RadioButton2, TForm1::Button4, TForm1::ComboBox1})
        if (IsWindowEnabled(form.control(id)))
            ids.push_back(id);
    return ids;
}

// They are greyed while the run counts, in the run of all pairs and in the
// undo, and come back after it with the focus where it was; the lists stay.
TEST_F(LongRun, TheControlsAreGreyedUntilTheRunEnds) {
    SlowRenames slow(10);
    std::vector<std::vector<TForm1::Id>> during;
    bool listsenabled = true;
    auto watch = [&] {
        during.push_back(enabledof(form1_));
        listsenabled = listsenabled && IsWindowEnabled(c(TForm1::ListBox1)) && IsWindowEnabled(c(TForm1::ListBox2));
        if (captions.size() < 2)
            return false;
        PostMessageW(GetFocus(), WM_KEYDOWN, VK_ESCAPE, 1);  // where the keys go meanwhile
        return true;
    };
    focus(TForm1::Button2);
    renameall(watch);
    const std::vector<TForm1::Id> all = enabledof(form1_);
    EXPECT_EQ(all.size(), 7u);
    ASSERT_FALSE(during.empty());
    for (const auto& ids : during)
        EXPECT_TRUE(ids.empty()) << ids.size();
    EXPECT_TRUE(listsenabled);
    EXPECT_LT(renamedondisk(), pairs) << "Escape stopped the run";
    EXPECT_EQ(GetFocus(), c(TForm1::Button2));

    during.clear();
    captions.clear();
    focus(TForm1::ListBox1);
    whileopen([&] {
        if (HWND question = undoquestion(top())) {
            click(GetDlgItem(question, UndoQuestion::Button1));
            return false;
        }
        const std::wstring caption = win32::textof(top());
        if (!counting(caption) || (!captions.empty() && captions.back() == caption))
            return false;
        captions.push_back(caption);
        return watch();
    });
    ctrlz(top());
    stopsteps();
    ASSERT_FALSE(during.empty());
    for (const auto& ids : during)
        EXPECT_TRUE(ids.empty()) << ids.size();
    EXPECT_EQ(enabledof(form1_), all);
    EXPECT_EQ(GetFocus(), c(TForm1::ListBox1));
}

}  // namespace
