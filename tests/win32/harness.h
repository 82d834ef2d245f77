// What the window tests share: the message pump, keys posted to the focused
// control, and a user acting while a modal window runs its own loop.
#pragma once

#include "win32/dialogs.h"
#include "win32/form1.h"
#include "win32/form2.h"
#include "win32/planwindow.h"
#include "win32/undoquestion.h"
#include "win32/look.h"

#include <windows.h>

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace harness {

// Hands every waiting message out as the program's loop does.
void pump(HWND top);
// A key pressed and let go at the focused control, then the messages pumped.
void presskey(HWND top, UINT vk);
// Characters typed one by one into `control`, each pumped before the next.
void type(HWND top, HWND control, std::wstring_view text);
void click(HWND button);

// Runs `step` from a timer inside whatever loop runs next, again and again
// until it returns true; gives up after minutes (a guard against a
// window that never comes).
void whileopen(std::function<bool()> step);
bool stepsdone();
// Drops the steps still waiting, for a window that rightly never came.
void stopsteps();

// What a context menu showed: its entries' texts and which were ticked.
struct MenuSeen {
    std::vector<std::wstring> entries;
    std::vector<bool> ticked;
};
// A right click at `at` in `control`, then in the menu it opens `down`
// presses of the down arrow and Enter; false in `done` when no menu came.
MenuSeen choosefrommenu(HWND top, HWND control, POINT at, int down);

// A control's place in its window's client area.
win32::Box placeof(HWND control);
std::wstring fontface(HWND control);
LOGFONTW fontof(HWND control);

// The dialogs a test answers: the question is the real dialog unless
// `answers` says what to answer; the undo question is always the real one,
// its texts recorded; the error box and the picker are recorded.
struct TestDialogs : win32::Dialogs {
    std::deque<int> answers;
    int asked = 0;
    std::vector<std::u16string> errors;
    std::optional<std::u16string> picked;

    int confirm(win32::TForm2& form, HWND owner) override {
        ++asked;
        if (answers.empty())
            return form.showmodal(owner);
        const int a = answers.front();
        answers.pop_front();
        return a;
    }
    std::vector<std::wstring> undoquestions;
    int confirmundo(win32::UndoQuestion& form, HWND owner) override {
        undoquestions.push_back(win32::textof(form.control(win32::UndoQuestion::Label1)));
        return form.showmodal(owner);
    }
    // The plan window is the real one; its rows are recorded.
    std::vector<std::vector<std::wstring>> plans;
    int showplan(win32::PlanWindow& form, HWND owner) override {
        std::vector<std::wstring> rows;
        HWND list = form.control(win32::PlanWindow::ListBox1);
        for (LRESULT k = 0; k < SendMessageW(list, LB_GETCOUNT, 0, 0); ++k) {
            std::wstring row(static_cast<std::size_t>(SendMessageW(list, LB_GETTEXTLEN, k, 0)), L'\0');
            SendMessageW(list, LB_GETTEXT, k, reinterpret_cast<LPARAM>(row.data()));
            rows.push_back(row);
        }
        plans.push_back(rows);
        return form.showmodal(owner);
    }
    void error(HWND, std::u16string_view text) override { errors.emplace_back(text); }
    std::optional<std::u16string> pickfolder(HWND) override { return picked; }
};

}  // namespace harness
