// The shell tests' watchdog: dialogs the test opens are closed by the test
// itself; whatever is still open on the thread after the time-out is
// cancelled from a second thread, so that no test waits forever.
#pragma once
#include <gtest/gtest.h>
#include <windows.h>

#include <thread>

namespace shltest {

class Watchdog {
public:
    explicit Watchdog(DWORD timeout_ms = 20000)
        : thread_(GetCurrentThreadId()), stop_(CreateEventA(nullptr, TRUE, FALSE, nullptr)) {
        watch_ = std::thread([this, timeout_ms] {
            if (WaitForSingleObject(stop_, timeout_ms) != WAIT_TIMEOUT) return;
            timed_out_ = true;
            EnumThreadWindows(thread_, cancel, 0);
        });
    }
    ~Watchdog() {
        SetEvent(stop_);
        watch_.join();
        CloseHandle(stop_);
        EXPECT_FALSE(timed_out_) << "a dialog had to be closed by the watchdog";
    }

private:
    static BOOL CALLBACK cancel(HWND w, LPARAM) {
        PostMessageA(w, WM_COMMAND, IDCANCEL, 0);
        PostMessageA(w, WM_CLOSE, 0, 0);
        return TRUE;
    }
    DWORD thread_;
    HANDLE stop_;
    std::thread watch_;
    volatile bool timed_out_ = false;
};

}  // namespace shltest
