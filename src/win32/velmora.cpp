// The program's entry on Windows: the two windows and the message loop.
#include "win32/dialogs.h"
#include "win32/form1.h"
#include "win32/form2.h"

#include "app/entryoptions.h"
#include "app/historyplace.h"
#include "platform/process.h"
#include "core/startfolder.h"

int main(int argc, char** argv) {
    platform::initargs(argc, argv);
    // A windowed program has no console to print to: the answer is a box.
    if (const auto answer = app::entryoption(platform::firstarg(), core::historypath(core::exefolder(), app::historyplace()))) {
        const std::wstring text(answer->text.begin(), answer->text.end());
        MessageBoxW(nullptr, text.c_str(), L"velmora", answer->status == 0 ? MB_ICONINFORMATION : MB_ICONERROR);
        return answer->status;
    }

    win32::SystemDialogs dialogs;
    // Made first only because the window holds on to it; hidden until a rename asks.
    win32::TForm2 Form2;
    win32::TForm1 Form1(Form2, dialogs);
    Form1.quitondestroy(true);
    Form1.show();

    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (!win32::dialogkeys(Form1.hwnd(), msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    return static_cast<int>(msg.wParam);
}
