// The library started once for a whole test program.
#include <gtest/gtest.h>
#include <vezare/vezare.h>

#include <commctrl.h>

#include "vztest.h"

namespace vztest {

namespace {

class Started : public testing::Environment {
public:
    Started(Resources from, DWORD classes) : from_(from), classes_(classes) {}
    void SetUp() override {
        HMODULE module = GetModuleHandleA(nullptr);
        if (from_ == Resources::dll) {
            dll_ = LoadLibraryA((build_dir() + "VEZARE.DLL").c_str());
            // An ASSERT failure returns from SetUp at once, so the library is not started when the
            // DLL fails to load.
            ASSERT_NE(dll_, nullptr);
            module = dll_;
        }
        LIB_VEZARE_INIT(module);
        if (classes_) {
            INITCOMMONCONTROLSEX icc = {sizeof icc, classes_};
            InitCommonControlsEx(&icc);
        }
    }
    void TearDown() override {
        // The library is stopped before the DLL is freed, because it was started on the DLL's
        // resources.
        LIB_VEZARE_UNINIT();
        if (dll_) FreeLibrary(dll_);
    }

private:
    Resources from_;
    DWORD classes_;
    HMODULE dll_ = nullptr;
};

}  // namespace

testing::Environment* keep_library_started(Resources from, DWORD classes) {
    // gtest takes ownership of the environment and runs its SetUp before the first test and its
    // TearDown after the last.
    return testing::AddGlobalTestEnvironment(new Started(from, classes));
}

}  // namespace vztest
