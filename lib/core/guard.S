/* vz_guard_call(fn, ctx): runs fn(ctx) under a fault frame.
 *
 * The frame is the four-field record the handler LIB_SEH knows:
 *     [0] link to the previous frame   [4] LIB_SEH
 *     [8] resume point                 [12] this call's frame pointer
 * On a fault LIB_SEH points the context at the resume point with the exception
 * code in eax and ebp restored; the resume path rebuilds esp from ebp, so every
 * register the interrupted code may have clobbered is restored here: ebx, esi
 * and edi are popped, the frame chain is cut back to what it was on entry
 * (dropping any frame registered below us), the direction flag is cleared and
 * the x87 stack is emptied with its control word kept. */
        .text
        .globl  _vz_guard_call
        .def    _vz_guard_call; .scl 2; .type 32; .endef
        .p2align 4
_vz_guard_call:
        pushl   %ebp
        movl    %esp, %ebp
        pushl   %ebx                    /* ebp-4  */
        pushl   %esi                    /* ebp-8  */
        pushl   %edi                    /* ebp-12 */
        pushl   %ebp                    /* ebp-16: saved frame pointer */
        pushl   $guard_resume           /* ebp-20: resume point        */
        pushl   $_LIB_SEH@16            /* ebp-24: handler             */
        pushl   %fs:0                   /* ebp-28: link                */
        movl    %esp, %fs:0
        pushl   12(%ebp)                /* ctx */
        call    *8(%ebp)
guard_exit:
        movl    -28(%ebp), %ecx
        movl    %ecx, %fs:0
        leal    -12(%ebp), %esp
        popl    %edi
        popl    %esi
        popl    %ebx
        popl    %ebp
        ret
guard_resume:
        leal    -32(%ebp), %esp
        fnstcw  (%esp)
        fninit
        fldcw   (%esp)
        cld
        jmp     guard_exit

