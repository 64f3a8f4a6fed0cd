/* The README's ten lines: start the library, print one formatted line, stop.
 * Built twice, on VEZARE.DLL (hello) and statically (hello_static). */
#include <vezare/vezare.h>

int main(void) {
    HMODULE dll = GetModuleHandleA("VEZARE.DLL");         /* 0 when linked statically */
    char line[128];
    uint32_t length;
    LIB_VEZARE_INIT(dll ? dll : GetModuleHandleA(NULL));  /* before any other call */
    CVT_FAOV(line, &length, 1, "!UL lines in the file", 42);
    CON_PRINTZ(CON_STDOUT(), line, 1);                    /* the line and CR LF */
    LIB_VEZARE_UNINIT();                                  /* one per LIB_VEZARE_INIT */
    return 0;
}
