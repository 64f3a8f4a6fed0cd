// Windows for the tests: in-memory dialog templates and message pumps.
#include "vztest.h"

namespace vztest {

namespace {

void put_dword(std::vector<uint16_t>& w, DWORD v) {
    w.push_back(LOWORD(v));
    w.push_back(HIWORD(v));
}

// Texts of a template are 16-bit; the tests' texts are ASCII.
void put_text(std::vector<uint16_t>& w, const char* s) {
    for (; *s; ++s) w.push_back(uint8_t(*s));
    w.push_back(0);
}

}  // namespace

std::vector<uint16_t> dialog_template(const DialogFrame& frame, const DialogItem* items, size_t count) {
    std::vector<uint16_t> w;
    put_dword(w, frame.style | DS_SETFONT);
    put_dword(w, 0);
    w.push_back(uint16_t(count));
    for (short v : {short(0), short(0), frame.cx, frame.cy}) w.push_back(uint16_t(v));
    w.push_back(0);  // no menu
    w.push_back(0);  // the standard class
    put_text(w, frame.caption);
    w.push_back(8);  // point size
    put_text(w, "MS Shell Dlg");
    for (size_t i = 0; i < count; ++i) {
        const DialogItem& item = items[i];
        if (w.size() % 2) w.push_back(0);  // items start on a DWORD
        put_dword(w, WS_CHILD | WS_VISIBLE | item.style);
        put_dword(w, 0);
        for (short v : {item.x, item.y, item.cx, item.cy}) w.push_back(uint16_t(v));
        w.push_back(item.id);
        put_text(w, item.cls);
        put_text(w, item.text);
        w.push_back(0);  // no creation data
    }
    return w;
}

}  // namespace vztest

namespace vztest {

void pump() {
    MSG m;
    for (int i = 0; i < 5000 && PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE); ++i) {
        if (m.message == WM_QUIT) continue;
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
}

void pump_for(DWORD ms) {
    const DWORD end = GetTickCount() + ms;
    MSG m;
    do {
        while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&m);
            DispatchMessageW(&m);
        }
        Sleep(1);
    } while (int32_t(GetTickCount() - end) < 0);
}

}  // namespace vztest
