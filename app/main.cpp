// REDURU: counts the blank, comment and code lines of C-family and assembly
// source files.
#include <vezare/vezare.h>

#include "counter.h"

int main() {
    LIB_VEZARE_INIT(GetModuleHandleA(nullptr));
    HANDLE out = CON_STDOUT();
    uint32_t code = src_run(out, CON_STDERR(), GetCommandLineA());
    CloseHandle(out);
    LIB_VEZARE_UNINIT();
    return int(code);
}
