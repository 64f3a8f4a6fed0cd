// Library start-up and shut-down: the families that keep global state, started
// by the first initialisation and stopped by the last. This sits above every
// family, so that the core's own state (core/init.h) depends on none of them.
#include <vezare/alp.h>
#include <vezare/dlg.h>
#include <vezare/img.h>
#include <vezare/lib.h>
#include <vezare/odc.h>

#include "core/init.h"
#include "uni/uni_int.h"

namespace {

// The module that holds the library's code (the program, or VEZARE.DLL): the
// controls' classes are registered with it.
HMODULE code_module() {
    HMODULE self = nullptr;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<const char*>(&code_module), &self);
    return self;
}

// Started in this order, stopped in the reverse one. A family joins the
// library by adding its start and stop here.
struct Family {
    void (*start)();
    void (*stop)();
};
void alp_start() { ALP_INIT(); }
void alp_stop() { ALP_UNINIT(); }
void img_start() { IMG_INIT(); }
void img_stop() { IMG_UNINIT(); }
void odc_start() { ODC_INIT(code_module()); }
void dlg_start() { DLG_INIT(code_module()); }
void dlg_stop() { DLG_UNINIT(); }  // also stops the owner-drawn controls
const Family kFamilies[] = {
    {vz::uni::start, vz::uni::stop},  // Unicode text
    {alp_start, alp_stop},
    {img_start, img_stop},
    {odc_start, nullptr},  // owner-drawn controls: stopped with the dialogs
    {dlg_start, dlg_stop},
};

}  // namespace

/* LIB_VEZARE_INIT: starts the library; initialisations nest by count.
 * Arguments: the module that carries the library's resources (the program).
 * Result: the resource module recorded by the first initialisation. The first
 *   call also probes the component flags and starts the families. */
VZ_EXPORT HMODULE VZ_CALL LIB_VEZARE_INIT(HMODULE module) {
    if (vz::count_init(module))
        for (const Family& f : kFamilies)
            if (f.start) f.start();
    return LIB_GETHQEVRES();
}

// The work of LIB_VEZARE_UNINIT; the export itself (in uninit.S) keeps the
// caller's registers.
extern "C" void vz_uninit_work() {
    if (!vz::count_uninit()) return;
    for (size_t i = sizeof kFamilies / sizeof kFamilies[0]; i-- > 0;)
        if (kFamilies[i].stop) kFamilies[i].stop();
}
