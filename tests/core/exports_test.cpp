// Both products export every declared operation undecorated, and a program
// that loads VEZARE.DLL can call the library through GetProcAddress.
#include <gtest/gtest.h>
#include <vezare/vezare.h>

#include <algorithm>
#include <set>
#include <string>

#include "vztest.h"

namespace {

const char* const kDeclared[] = {
#include "export_names.inc"
};

TEST(Exports, BothProductsExportEveryDeclaredOperation) {
    for (const char* product : {"REDURU.EXE", "VEZARE.DLL"}) {
        SCOPED_TRACE(product);
        auto names = vztest::pe_export_names(vztest::build_dir() + product);
        ASSERT_FALSE(names.empty());
        std::set<std::string> have(names.begin(), names.end());
        for (const char* name : kDeclared) EXPECT_TRUE(have.count(name)) << name << " is not exported";
        // Nothing decorated or unexpected leaks out.
        EXPECT_EQ(have.size(), std::size(kDeclared));
        for (const auto& n : names) EXPECT_EQ(n.find('@'), std::string::npos) << n;
    }
}

TEST(Exports, LoadedLibraryResolvesAndRunsOperations) {
    HMODULE dll = LoadLibraryA((vztest::build_dir() + "VEZARE.DLL").c_str());
    ASSERT_NE(dll, nullptr) << GetLastError();
    for (const char* name : kDeclared) EXPECT_NE(GetProcAddress(dll, name), nullptr) << name;

    auto strlen_ = reinterpret_cast<decltype(&STR_STRLEN)>(GetProcAddress(dll, "STR_STRLEN"));
    auto edit = reinterpret_cast<decltype(&STR_EDIT)>(GetProcAddress(dll, "STR_EDIT"));
    ASSERT_TRUE(strlen_ && edit);
    EXPECT_EQ(strlen_("vezare"), 6u);
    EXPECT_EQ(strlen_(reinterpret_cast<const char*>(100)), 0u);
    // A fault inside the loaded library's frame comes back as the result.
    EXPECT_EQ(strlen_(static_cast<const char*>(vztest::unreadable_address())), VZ_E_FAULT);
    char text[] = "  ab";
    EXPECT_EQ(edit(text, EDIT_LEADING_BLANKS | EDIT_UPPERCASE), 2u);
    EXPECT_EQ(std::string(text, 2), "AB");
    EXPECT_TRUE(FreeLibrary(dll));
}

}  // namespace
