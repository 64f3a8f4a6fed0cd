// Library start-up: nesting by count, the resource module, the component probe.
#include <gtest/gtest.h>
#include <vezare/vezare.h>

#include "core/init.h"
#include "odc/odc_int.h"

namespace {

TEST(Init, NestsByCountAndKeepsTheFirstModule) {
    HMODULE self = GetModuleHandleA(nullptr);
    ASSERT_EQ(vz::init_count(), 0u);
    EXPECT_EQ(LIB_VEZARE_INIT(self), self);
    uint32_t flags = LIB_GETCOMPONENTS();
    // A later initialisation neither replaces the module nor probes again.
    EXPECT_EQ(LIB_VEZARE_INIT(reinterpret_cast<HMODULE>(0x12340000)), self);
    EXPECT_EQ(LIB_GETHQEVRES(), self);
    EXPECT_EQ(LIB_GETCOMPONENTS(), flags);
    EXPECT_EQ(vz::init_count(), 2u);
    LIB_VEZARE_UNINIT();
    EXPECT_EQ(vz::init_count(), 1u);  // still started
    LIB_VEZARE_UNINIT();
    EXPECT_EQ(vz::init_count(), 0u);
    LIB_VEZARE_UNINIT();               // an unmatched call does not wrap the count
    EXPECT_EQ(vz::init_count(), 0u);
}

TEST(Init, UninitKeepsTheCallersResultRegister) {
    LIB_VEZARE_INIT(GetModuleHandleA(nullptr));
    uint32_t eax, ecx, edx;
    __asm__ volatile("movl $0x1234abcd, %%eax\n\tmovl $0x5678, %%ecx\n\tmovl $0x9abc, %%edx\n\t"
                     "call *%3\n\t"
                     : "=a"(eax), "=c"(ecx), "=d"(edx)
                     : "S"(&LIB_VEZARE_UNINIT)
                     : "memory", "cc");
    EXPECT_EQ(eax, 0x1234abcdu);
    EXPECT_EQ(ecx, 0x5678u);
    EXPECT_EQ(edx, 0x9abcu);
    EXPECT_EQ(vz::init_count(), 0u);
}

TEST(Init, ComponentFlagsMatchThePlatform) {
    uint32_t f = vz::probe_components();
    EXPECT_EQ(f & 0xFFFF0000u, LIB_GETOSVERSION());
    EXPECT_EQ((f & LIB_COMPONENT_MMX) != 0, IsProcessorFeaturePresent(PF_MMX_INSTRUCTIONS_AVAILABLE) != 0);
    static const struct { uint32_t bit; const char* dll; } loadable[] = {
        {LIB_COMPONENT_GDIPLUS, "GDIPLUS.DLL"}, {LIB_COMPONENT_MAPI, "MAPI32.DLL"},
        {LIB_COMPONENT_MSIMG32, "MSIMG32.DLL"}, {LIB_COMPONENT_USP10, "USP10.DLL"},
    };
    for (const auto& c : loadable) {
        SCOPED_TRACE(c.dll);
        HMODULE m = LoadLibraryA(c.dll);
        EXPECT_EQ((f & c.bit) != 0, m != nullptr);
        if (m) FreeLibrary(m);
    }
    // Only modules already loaded count for these.
    EXPECT_EQ((f & LIB_COMPONENT_SHLWAPI) != 0, GetModuleHandleA("SHLWAPI.DLL") != nullptr);
    EXPECT_EQ((f & LIB_COMPONENT_RICHEDIT) != 0, GetModuleHandleA("RICHED20.DLL") != nullptr);
    // The probe loads nothing it keeps.
    EXPECT_EQ(GetModuleHandleA("GDIPLUS.DLL"), nullptr);
    // Shell and common controls: 0x40 only ever with 0x20, and one of the two
    // common-controls bits at most.
    if (f & LIB_COMPONENT_SHELL5) EXPECT_TRUE(f & LIB_COMPONENT_SHELL);
    EXPECT_NE(f & (LIB_COMPONENT_COMCTL | LIB_COMPONENT_COMCTL582), LIB_COMPONENT_COMCTL | LIB_COMPONENT_COMCTL582);
    if (GetModuleHandleA("COMCTL32.DLL")) EXPECT_TRUE(f & (LIB_COMPONENT_COMCTL | LIB_COMPONENT_COMCTL582));
}

}  // namespace

namespace {

// The first initialisation starts the owner-drawn controls and then the
// dialogs (common controls, the rich-edit module kept); the last one stops
// the dialogs, which stop the controls too.
TEST(Init, StartsAndStopsControlsAndDialogs) {
    ASSERT_EQ(vz::init_count(), 0u);
    ASSERT_EQ(GetModuleHandleA("RICHED20.DLL"), nullptr);
    LIB_VEZARE_INIT(GetModuleHandleA(nullptr));
    EXPECT_TRUE(vz::odc::heap());
    WNDCLASSA wc;
    EXPECT_TRUE(GetClassInfoA(nullptr, "SysListView32", &wc));
    HMODULE richedit = GetModuleHandleA("RICHED20.DLL");
    LIB_VEZARE_INIT(GetModuleHandleA(nullptr));
    LIB_VEZARE_UNINIT();
    EXPECT_EQ(GetModuleHandleA("RICHED20.DLL"), richedit);  // still started
    LIB_VEZARE_UNINIT();
    EXPECT_EQ(GetModuleHandleA("RICHED20.DLL"), nullptr);
    EXPECT_EQ(vz::odc::heap(), nullptr);
    if (!richedit) GTEST_SKIP() << "no rich-edit module on this system";
}

}  // namespace
