// REDURU: source line counter.
#include <windows.h>

int main() {
    static const char text[] = "REDURU: the counter is not built yet.\r\n";
    DWORD n;
    WriteFile(GetStdHandle(STD_ERROR_HANDLE), text, sizeof text - 1, &n, nullptr);
    return 1;
}
