/* LIB_VEZARE_UNINIT: stops the library when the last initialisation is
 * matched. Returns nothing and leaves the caller's eax (and ecx, edx) as they
 * were, so it can sit between a computation and its use. */
        .text
        .globl  _LIB_VEZARE_UNINIT@0
        .def    _LIB_VEZARE_UNINIT@0; .scl 2; .type 32; .endef
        .p2align 4
_LIB_VEZARE_UNINIT@0:
        pushl   %eax
        pushl   %ecx
        pushl   %edx
        call    _vz_uninit_work
        popl    %edx
        popl    %ecx
        popl    %eax
        ret
