#include "win32/dialogs.h"

#include "win32/form2.h"
#include "win32/planwindow.h"
#include "win32/undoquestion.h"

#include <shobjidl.h>

namespace win32 {

int SystemDialogs::confirm(TForm2& form, HWND owner) { return form.showmodal(owner); }

int SystemDialogs::confirmundo(UndoQuestion& form, HWND owner) { return form.showmodal(owner); }

int SystemDialogs::showplan(PlanWindow& form, HWND owner) { return form.showmodal(owner); }

void SystemDialogs::error(HWND owner, std::u16string_view text) {
    // The system's own title and button.
    const std::wstring message(text.begin(), text.end());
    MessageBoxW(owner, message.c_str(), nullptr, MB_ICONERROR | MB_OK);
}

std::optional<std::u16string> SystemDialogs::pickfolder(HWND owner) {
    // COM comes up with the first picker, not at the program's start; once
    // up it stays for the thread's life.
    static const bool com = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE));
    (void)com;
    // Made for one use and gone after it; folders only, nothing else set.
    IFileOpenDialog* dialog = nullptr;
    if (FAILED(CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER, IID_IFileOpenDialog,
                                reinterpret_cast<void**>(&dialog))))
        return std::nullopt;
    std::optional<std::u16string> chosen;
    FILEOPENDIALOGOPTIONS options = 0;
    if (SUCCEEDED(dialog->GetOptions(&options)) && SUCCEEDED(dialog->SetOptions(options | FOS_PICKFOLDERS)) &&
        SUCCEEDED(dialog->Show(owner))) {
        IShellItem* item = nullptr;
        if (SUCCEEDED(dialog->GetResult(&item))) {
            PWSTR path = nullptr;
            if (SUCCEEDED(item->GetDisplayName(SIGDN_FILESYSPATH, &path))) {
                const std::wstring_view p(path);
                chosen = std::u16string(p.begin(), p.end());
                CoTaskMemFree(path);
            }
            item->Release();
        }
    }
    dialog->Release();
    return chosen;
}

}  // namespace win32
