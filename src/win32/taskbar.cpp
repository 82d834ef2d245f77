/*
 * Shows a run's progress on a window's taskbar button through the shell's COM taskbar list. The
 * constructor asks for that list once; where it can't be had the pointer stays null, and show and
 * clear then do nothing.
 */
#include "win32/taskbar.h"

#include <shobjidl.h>

namespace win32 {

TaskbarButton::TaskbarButton() {
    // The folder picker may have started COM already; either will do.
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    if (FAILED(CoCreateInstance(CLSID_TaskbarList, nullptr, CLSCTX_INPROC_SERVER, IID_ITaskbarList3,
                                reinterpret_cast<void**>(&list_))) ||
        FAILED(list_->HrInit())) {
        // HrInit can fail after the object was made, and then its reference is given back here.
        if (list_)
            list_->Release();
        list_ = nullptr;
    }
}

TaskbarButton::~TaskbarButton() {
    if (list_)
        list_->Release();
}

void TaskbarButton::show(HWND window, std::size_t done, std::size_t total) {
    if (list_)
        list_->SetProgressValue(window, done, total);
}

void TaskbarButton::clear(HWND window) {
    if (list_)
        list_->SetProgressState(window, TBPF_NOPROGRESS);
}

}  // namespace win32
