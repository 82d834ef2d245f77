// The modal windows the main window opens, behind an interface the tests
// can answer in their place.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

namespace win32 {

class PlanWindow;
class TForm2;
class UndoQuestion;

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // The question, modal over `owner`: 1 for yes, 2 for no.
    virtual int confirm(TForm2& form, HWND owner) = 0;
    // The undo question, as filled in, modal over `owner`: 1 for yes, 2 for no.
    virtual int confirmundo(UndoQuestion& form, HWND owner) = 0;
    // The plan window, as filled in, modal over `owner`: 1 to start the run, 2 to close.
    virtual int showplan(PlanWindow& form, HWND owner) = 0;
    virtual void error(HWND owner, std::u16string_view text) = 0;
    virtual std::optional<std::u16string> pickfolder(HWND owner) = 0;
};

// The real ones: the dialogs themselves, the system's error box and its folder picker.
class SystemDialogs : public Dialogs {
public:
    int confirm(TForm2& form, HWND owner) override;
    int confirmundo(UndoQuestion& form, HWND owner) override;
    int showplan(PlanWindow& form, HWND owner) override;
    void error(HWND owner, std::u16string_view text) override;
    std::optional<std::u16string> pickfolder(HWND owner) override;
};

}  // namespace win32
