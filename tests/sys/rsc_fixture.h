// The modules the resource tests read: the test module with good and damaged
// resources (written by tests/sys/fixture/make_fixture.py) and the products,
// which carry the library's own resources.
#pragma once
#include <gtest/gtest.h>
#include <vezare/vezare.h>

#include <string>

#include "vztest.h"

namespace rsctest {

// The languages of the library's string table and their ANSI code pages.
struct Language {
    uint16_t id;
    uint16_t code_page;
    const char* name;
};
extern const Language kLanguages[35];

// A module loaded for the length of a test.
class Modules : public testing::Test {
protected:
    void SetUp() override {
        fixture = LoadLibraryA((vztest::build_dir() + "tests\\rsc_fixture.dll").c_str());
        dll = LoadLibraryA((vztest::build_dir() + "VEZARE.DLL").c_str());
        exe = LoadLibraryExA((vztest::build_dir() + "REDURU.EXE").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_TRUE(fixture && dll && exe) << GetLastError();
    }
    void TearDown() override {
        for (HMODULE m : {fixture, dll, exe})
            if (m) FreeLibrary(m);
    }
    HMODULE fixture = nullptr, dll = nullptr, exe = nullptr;
};

// A counted string (count, units) as a wide string of count units.
inline std::wstring counted(const uint16_t* s) {
    return s ? std::wstring(reinterpret_cast<const wchar_t*>(s + 1), s[0]) : std::wstring(L"(null)");
}

inline const char* id(uint32_t n) { return MAKEINTRESOURCEA(n); }

}  // namespace rsctest
