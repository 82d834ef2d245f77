// The window's button on the taskbar, which shows a run's progress too.
#pragma once

#include <windows.h>

#include <cstddef>

struct ITaskbarList3;

namespace win32 {

class TaskbarButton {
public:
    TaskbarButton();
    ~TaskbarButton();
    TaskbarButton(const TaskbarButton&) = delete;
    TaskbarButton& operator=(const TaskbarButton&) = delete;

    void show(HWND window, std::size_t done, std::size_t total);
    void clear(HWND window);

private:
    ITaskbarList3* list_ = nullptr;  // none where the system has no taskbar list
};

}  // namespace win32
