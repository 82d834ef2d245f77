// The undo question as a real Windows dialog: its look, its results and its
// keyboard.
#include "harness.h"

#include <gtest/gtest.h>

using namespace harness;
using win32::UndoQuestion;

namespace {

const std::wstring question = L"Вернуть прежние имена 2 файлам?\nC:\\Фильмы";

// Each test gets a new dialog, labelled but not yet shown, and a visible owner window to open it
// over.
class TheUndoQuestion : public ::testing::Test {
protected:
    TheUndoQuestion() {
        owner_ = CreateWindowExW(0, L"STATIC", L"owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200,
                                 nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        form_.setlabel(UndoQuestion::Label1, question);
    }
    ~TheUndoQuestion() override { DestroyWindow(owner_); }
    HWND c(UndoQuestion::Id id) const { return form_.control(id); }

    // Opens the dialog and lets `user` act in it, turn by turn of its loop,
    // until `user` says it is done.
    int ask(std::function<bool(int turn)> user) {
        int turn = 0;
        // The turn is counted only while the dialog is visible, so turn 0 is the first tick that
        // finds it on screen, however many came earlier.
        whileopen([&] { return IsWindowVisible(form_.hwnd()) && user(turn++); });
        // Blocks until the dialog closes, so the step has to be waiting already.
        const int result = form_.showmodal(owner_);
        // Fails when the dialog closed before `user` returned true, as well as when the time ran
        // out.
        EXPECT_TRUE(stepsdone());
        EXPECT_FALSE(IsWindowVisible(form_.hwnd()));
        // A modal dialog disables its owner while open; it must be usable again afterwards.
        EXPECT_TRUE(IsWindowEnabled(owner_));
        return result;
    }

    // Built before the constructor's body runs, so the label can be set there; the owner is needed
    // only at showmodal.
    UndoQuestion form_;
    HWND owner_;
};

TEST_F(TheUndoQuestion, TheLookOfTheUndoQuestion) {
    struct Design {
        UndoQuestion::Id id;
        win32::Box at;
        const wchar_t* text;
        const wchar_t* face;
        bool bold;
    };
    const Design designs[] = {
        {UndoQuestion::Button1, {112, 104, 129, 49}, L"Да, верни как было", L"MS Sans Serif", false},
        {UndoQuestion::Button2, {288, 104, 137, 49}, L"Нет, оставь", L"MS Sans Serif", false},
        {UndoQuestion::Label1, {16, 16, 0, 0}, question.c_str(), L"Courier New", true},
    };
    for (const Design& d : designs) {
        SCOPED_TRACE(d.id);
        HWND w = c(d.id);
        EXPECT_EQ(win32::textof(w), d.text);
        EXPECT_EQ(fontface(w), d.face);
        // A negative height measures the characters themselves, not their cells with the leading.
        EXPECT_EQ(fontof(w).lfHeight, -11);
        EXPECT_EQ(fontof(w).lfWeight >= FW_BOLD, d.bold);
        // A width of 0 marks the label, whose size follows from its text and is measured further
        // down.
        if (d.at.w > 0) {
            EXPECT_EQ(placeof(w), d.at);
            // The mask leaves only the button's type, where a default button would read
            // BS_DEFPUSHBUTTON.
            EXPECT_EQ(GetWindowLongPtrW(w, GWL_STYLE) & BS_TYPEMASK, BS_PUSHBUTTON) << "no default button";
        }
    }
    EXPECT_EQ(win32::findcontrol(form_.hwnd(), L"Label1"), c(UndoQuestion::Label1));
    EXPECT_EQ(fontof(c(UndoQuestion::Label1)).lfCharSet, RUSSIAN_CHARSET);
    // The label holds both lines: the question and the folder under it.
    const win32::Box label = placeof(c(UndoQuestion::Label1));
    const SIZE line = win32::textextent(c(UndoQuestion::Label1), L"C:\\Фильмы");
    EXPECT_EQ(label.h, 2 * line.cy);
    // The wider line sets the width: the question has 31 characters, the folder 9.
    EXPECT_EQ(label.w, win32::textextent(c(UndoQuestion::Label1), L"Вернуть прежние имена 2 файлам?").cx);

    EXPECT_EQ(win32::textof(form_.hwnd()), L"Отменить переименование");
    EXPECT_EQ(win32::nameof(form_.hwnd()), L"UndoQuestion");
    RECT client;
    GetClientRect(form_.hwnd(), &client);
    // A client rectangle starts at 0, 0, so right and bottom are its width and height.
    EXPECT_EQ(client.right, 547);
    EXPECT_EQ(client.bottom, 170);
    const LONG_PTR style = GetWindowLongPtrW(form_.hwnd(), GWL_STYLE);
    EXPECT_FALSE(style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX));
    EXPECT_TRUE(style & WS_SYSMENU);
    // Windows takes a system colour as a class brush in the form index + 1, so that index 0
    // differs from no brush.
    EXPECT_EQ(GetClassLongPtrW(form_.hwnd(), GCLP_HBRBACKGROUND), COLOR_BTNFACE + 1);
    // Everything above was read without the dialog ever being shown.
    EXPECT_FALSE(IsWindowVisible(form_.hwnd()));
}

TEST_F(TheUndoQuestion, OnlyTheButtonsAndTheCloseBoxAnswer) {
    struct Case {
        const char* how;
        std::function<void(UndoQuestion&)> act;
        int result;
    };
    // The inner lambda copies `id`, since enteron's own parameter is gone by the time the case
    // runs.
    auto enteron = [](UndoQuestion::Id id) {
        return [id](UndoQuestion& f) {
            SetFocus(f.control(id));
            presskey(f.hwnd(), VK_RETURN);
        };
    };
    // A click is sent and takes effect before `act` returns; the close command is posted and waits
    // for the dialog's loop to fetch it.
    const Case cases[] = {
        {"Button1", [](UndoQuestion& f) { click(f.control(UndoQuestion::Button1)); }, UndoQuestion::yes},
        {"Button2", [](UndoQuestion& f) { click(f.control(UndoQuestion::Button2)); }, UndoQuestion::no},
        {"close box", [](UndoQuestion& f) { PostMessageW(f.hwnd(), WM_SYSCOMMAND, SC_CLOSE, 0); }, UndoQuestion::no},
        {"Enter on Button1", enteron(UndoQuestion::Button1), UndoQuestion::yes},
        {"Enter on Button2", enteron(UndoQuestion::Button2), UndoQuestion::no},
    };
    // All cases share one form, so each round after the first also shows that a closed dialog
    // opens again and gives a new answer.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.how);
        // Escape first, and Enter with the focus on the label's window; the
        // answer only on a later turn, which a dialog closed by them never reaches.
        const int result = ask([&](int turn) {
            if (turn == 0) {
                SetFocus(c(UndoQuestion::Button1));
                presskey(form_.hwnd(), VK_ESCAPE);
                SetFocus(form_.hwnd());
                presskey(form_.hwnd(), VK_RETURN);
                // Keeps the timer going, so the next tick comes back with turn 1. Had a key closed
                // the dialog, `act` would not run and the stepsdone check in `ask` would fail.
                return false;
            }
            k.act(form_);
            return true;
        });
        EXPECT_EQ(result, k.result);
    }
}

TEST_F(TheUndoQuestion, FocusStartsOnTheYesButtonAndTabGoesToNo) {
    std::vector<HWND> order;
    ask([&](int) {
        // Focus is noted before each Tab: Button1, Button2, then Button1 again, so the third entry
        // proves that Tab wraps round.
        for (int k = 0; k < 3; ++k) {
            order.push_back(GetFocus());
            presskey(form_.hwnd(), VK_TAB);
        }
        // Ends the modal loop so that `ask` can return; the click goes to the button itself,
        // wherever the last Tab left the focus.
        click(c(UndoQuestion::Button2));
        return true;
    });
    EXPECT_EQ(order, (std::vector<HWND>{c(UndoQuestion::Button1), c(UndoQuestion::Button2), c(UndoQuestion::Button1)}));
}

}  // namespace
