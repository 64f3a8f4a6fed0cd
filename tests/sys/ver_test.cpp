// Version and language information: locale words, character sets, the
// operating-system code and version resources, the products' own included.
#include <gtest/gtest.h>
#include <vezare/vezare.h>

#include <string.h>

#include <string>
#include <vector>

#include "sys/ver_int.h"
#include "vztest.h"

namespace {

// ---- operating-system code ---------------------------------------------------

TEST(VerOs, EveryRowOfTheCodeTable) {
    // Each known platform, major and minor combination maps to one code. Platform 1 takes minors
    // 0, 10 and 90 of version 4; platform 2 covers 5.0 to 5.2, then 4.0, 6.0 and 10.0, then 6.1
    // and 6.3. Platforms 0 and 3 give 0.
    struct {
        uint32_t platform, major, minor, code;
    } const cases[] = {
        {1, 4, 0, LIB_OS_WIN95},   {1, 4, 10, LIB_OS_WIN98},  {1, 4, 90, LIB_OS_WINME},
        {2, 5, 0, LIB_OS_NT50},    {2, 5, 1, LIB_OS_NT51},    {2, 5, 2, LIB_OS_NT5N},
        {2, 4, 0, LIB_OS_NT_X0},   {2, 6, 0, LIB_OS_NT_X0},   {2, 10, 0, LIB_OS_NT_X0},
        {2, 6, 1, LIB_OS_NT_XN},   {2, 6, 3, LIB_OS_NT_XN},   {0, 3, 1, 0},
        {3, 5, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.platform << " " << c.major << "." << c.minor);
        EXPECT_EQ(vz::os_code(c.platform, c.major, c.minor), c.code);
    }
}

TEST(VerOs, RunningSystemGivesItsRow) {
    OSVERSIONINFOA v = {};
    v.dwOSVersionInfoSize = sizeof v;
    ASSERT_TRUE(GetVersionExA(&v));
    SCOPED_TRACE(testing::Message() << v.dwMajorVersion << "." << v.dwMinorVersion);
    uint32_t code = LIB_GETOSVERSION();
    // The running system's values are passed through the same os_code mapping, so the test holds
    // whatever version GetVersionExA reports.
    EXPECT_EQ(code, vz::os_code(v.dwPlatformId, v.dwMajorVersion, v.dwMinorVersion));
    EXPECT_NE(code, 0u);
    // code & (code - 1) clears the lowest set bit, so it is zero only for 0 or a single bit: 8 & 7
    // = 0, but 12 & 11 = 8. With the check above, exactly one bit is set.
    EXPECT_EQ(code & (code - 1), 0u) << "one bit";
}

// ---- locale words and character sets ------------------------------------------

uint32_t user_default_word() {
    // Builds the fallback word as the export should: the default ANSI code page in the high 16
    // bits and the locale's low 16 bits below it. LOCALE_RETURN_NUMBER makes GetLocaleInfoA write
    // a DWORD rather than text, hence the cast and the size 4.
    LCID id = GetUserDefaultLCID();
    DWORD cp = 0;
    GetLocaleInfoA(id, LOCALE_RETURN_NUMBER | LOCALE_IDEFAULTANSICODEPAGE, reinterpret_cast<char*>(&cp), 4);
    return cp << 16 | (id & 0xFFFF);
}

// Each expected word holds the locale's ANSI code page above the locale. For example 0x04E30419
// has 0x04E3, which is 1251, above 0x0419.
TEST(VerLocale, LocaleWords) {
    struct {
        uint32_t locale, word;
    } const cases[] = {
        {0x0419, 0x04E30419}, {0x0407, 0x04E40407}, {0x0411, 0x03A40411}, {0x0804, 0x03A80804},
        {0x041E, 0x036A041E}, {0x0401, 0x04E80401}, {0x042A, 0x04EA042A}, {0x0408, 0x04E50408},
        {0xABCD0419, 0x04E30419},  // only the low 16 bits name the locale
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.locale);
        EXPECT_EQ(LIB_GET_LNGID(c.locale), c.word);
    }
}

// 0x10000 has zero low bits, so like 0 it names no locale. 0x1234 and 0xFFFF name none the
// platform knows, so all four get the user default.
TEST(VerLocale, ZeroAndUnknownLocalesFallBackToTheUserDefault) {
    const uint32_t fallback = user_default_word();
    // A default word with code page 0 would make the fallback comparison prove little.
    EXPECT_NE(fallback >> 16, 0u);
    for (uint32_t locale : {0u, 0x1234u, 0xFFFFu, 0x10000u}) {
        SCOPED_TRACE(testing::Message() << std::hex << locale);
        EXPECT_EQ(LIB_GET_LNGID(locale), fallback);
    }
}

// Only the code page in the high half counts. 1251, taken from a full word, gives RUSSIAN_CHARSET,
// while 12345, 437 and 0 are not in the table and give -1.
TEST(VerLocale, CharacterSetsOfCodePages) {
    struct {
        uint32_t word;
        int32_t charset;
    } const cases[] = {
        {0x04E30419, RUSSIAN_CHARSET}, {1252u << 16, ANSI_CHARSET},     {1250u << 16, EASTEUROPE_CHARSET},
        {1253u << 16, GREEK_CHARSET},  {1254u << 16, TURKISH_CHARSET},  {1255u << 16, HEBREW_CHARSET},
        {1256u << 16, ARABIC_CHARSET}, {1257u << 16, BALTIC_CHARSET},   {1258u << 16, VIETNAMESE_CHARSET},
        {874u << 16, THAI_CHARSET},    {932u << 16, SHIFTJIS_CHARSET},  {936u << 16, GB2312_CHARSET},
        {949u << 16, HANGUL_CHARSET},  {950u << 16, CHINESEBIG5_CHARSET},
        {12345u << 16, -1},            {437u << 16, -1},  {0, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.word >> 16));
        EXPECT_EQ(LIB_LNGID_CHARSET(c.word), c.charset);
    }
}

// ---- version resources ---------------------------------------------------------

struct Info {
    // The export's return value; tests expect 1 when the block was read and 0 otherwise.
    uint32_t found;
    const VS_FIXEDFILEINFO* fixed = nullptr;
    // The five text outs, in the order ProductName, FileDescription, LegalCopyright, CompanyName,
    // Comments.
    const wchar_t* text[5];
};

// Compared by address. A text still equal to kUnset was never written, which tells an absent text
// apart from a present empty one.
const wchar_t* const kUnset = L"(unset)";

// Every text out is preset to kUnset so a test can see which ones the call left alone.
Info read_info(HMODULE module, const char* name) {
    Info i;
    for (auto& t : i.text) t = kUnset;
    i.found = LIB_GETVERSION_INFO(module, name, &i.fixed, &i.text[0], &i.text[1], &i.text[2], &i.text[3], &i.text[4]);
    return i;
}

// LOAD_LIBRARY_AS_DATAFILE maps only the resources and runs none of the module's code. FreeLibrary
// is called only when loading worked.
struct DataModule {
    HMODULE module;
    explicit DataModule(const std::string& path)
        : module(LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE)) {}
    ~DataModule() {
        if (module) FreeLibrary(module);
    }
};

TEST(VerResource, TheProductsCarryBothVersionBlocks) {
    struct {
        const char* name;
        uint32_t version_ms;
        uint32_t file_type;
        // A null entry only requires a present, non-empty text. kUnset requires the text to be
        // absent, as with the DLL block's Comments.
        const wchar_t* text[5];  // ProductName, FileDescription, LegalCopyright, CompanyName, Comments
    } const blocks[] = {
        {"IDV_VERSION", 0x00010000, VFT_APP,
         {L"REDURU", L"Source code line counter", nullptr, nullptr, nullptr}},
        {"IDV_VERSION1", 0x00020000, VFT_DLL, {L"VEZARE", L"VEZARE resources", nullptr, nullptr, kUnset}},
    };
    for (const char* product : {"REDURU.EXE", "VEZARE.DLL"}) {
        DataModule m(vztest::build_dir() + product);
        ASSERT_NE(m.module, nullptr) << product;
        for (const auto& b : blocks) {
            SCOPED_TRACE(testing::Message() << product << " " << b.name);
            Info i = read_info(m.module, b.name);
            EXPECT_EQ(i.found, 1u);
            ASSERT_NE(i.fixed, nullptr);
            EXPECT_EQ(i.fixed->dwSignature, 0xFEEF04BDu);
            EXPECT_EQ(i.fixed->dwFileVersionMS, b.version_ms);
            EXPECT_EQ(i.fixed->dwProductVersionMS, b.version_ms);
            EXPECT_EQ(i.fixed->dwFileVersionLS, 0u);
            EXPECT_EQ(i.fixed->dwFileType, b.file_type);
            for (int k = 0; k < 5; ++k) {
                SCOPED_TRACE(k);
                if (b.text[k]) {
                    EXPECT_EQ(std::wstring(i.text[k]), b.text[k]);
                } else {  // the implementer's own texts: present and not empty
                    ASSERT_NE(i.text[k], kUnset);
                    EXPECT_NE(i.text[k][0], 0);
                }
            }
        }
        // Neither block has the id 1 that the translation lookup reads.
        const uint32_t* pairs = nullptr;
        // With no block found, the count is 0 and the pairs pointer must stay null.
        EXPECT_EQ(LIB_GETVERSION_LANG(m.module, &pairs), 0u);
        EXPECT_EQ(pairs, nullptr);
    }
}

// Reads the translation pairs of a named block with the platform's own
// version reader, which does not know names: the block is copied out first.
std::vector<uint32_t> platform_translations(HMODULE module, const char* name) {
    // Resource type 16 is the version resource type (RT_VERSION). The block is found by name,
    // which the platform reader cannot do itself.
    HRSRC r = FindResourceA(module, name, MAKEINTRESOURCEA(16));
    if (!r) return {};
    const void* data = LockResource(LoadResource(module, r));
    std::vector<uint8_t> copy(static_cast<const uint8_t*>(data),
                              static_cast<const uint8_t*>(data) + SizeofResource(module, r));
    copy.resize(copy.size() * 2 + 64);  // the reader may use the space behind the block
    void* value = nullptr;
    UINT size = 0;
    if (!VerQueryValueA(copy.data(), "\\VarFileInfo\\Translation", &value, &size)) return {};
    const uint32_t* p = static_cast<const uint32_t*>(value);
    // Each translation is two 16-bit words, language then code page. Read as one little-endian
    // 32-bit value, the language is the low half, and size / 4 gives the number of pairs.
    return std::vector<uint32_t>(p, p + size / 4);
}

TEST(VerResource, ResourceLanguagesHaveTheirAnsiCodePages) {
    DataModule m(vztest::build_dir() + "REDURU.EXE");
    ASSERT_NE(m.module, nullptr);
    std::vector<uint32_t> pairs = platform_translations(m.module, "IDV_VERSION1");
    // REDURU.EXE's IDV_VERSION1 lists 35 languages in this fixed order. For each, LIB_GET_LNGID
    // must give the same code page, and that code page must map to a character set.
    ASSERT_EQ(pairs.size(), 35u);
    const uint16_t kStringTableLanguages[35] = {
        1025, 1027, 1028, 1029, 1030, 1031, 1032, 1033, 1034, 1035, 1036, 1037,
        1038, 1040, 1041, 1042, 1043, 1044, 1045, 1046, 1048, 1049, 1050, 1051,
        1053, 1054, 1055, 1060, 1061, 1062, 1063, 1066, 1069, 2052, 2070};
    for (size_t i = 0; i < pairs.size(); ++i) {
        uint32_t lang = pairs[i] & 0xFFFF, cp = pairs[i] >> 16;
        SCOPED_TRACE(testing::Message() << "language " << lang << " code page " << cp);
        EXPECT_EQ(lang, kStringTableLanguages[i]);
        EXPECT_EQ(LIB_GET_LNGID(lang), cp << 16 | lang);
        EXPECT_NE(LIB_LNGID_CHARSET(cp << 16), -1);
    }
    // IDV_VERSION carries the single pair 0x0409 with code page 1252.
    EXPECT_EQ(platform_translations(m.module, "IDV_VERSION"), std::vector<uint32_t>{1252u << 16 | 0x0409});
}

// ---- a hand-built version resource -------------------------------------------------

// One version block: header, key, value and children, each aligned to 4.
std::string block(const std::wstring& key, const std::string& value, uint16_t value_length, uint16_t type,
                  const std::vector<std::string>& children = {}) {
    // Six zero bytes hold the header's place: total length, value length, type. They are filled in
    // last, once the size is known.
    std::string b(6, '\0');
    // The key is stored as UTF-16 with its terminator, so "VS_VERSION_INFO" takes (15 + 1) × 2 =
    // 32 bytes.
    b.append(reinterpret_cast<const char*>(key.c_str()), (key.size() + 1) * 2);
    // Rounds up to a multiple of 4. For example 6 + 32 = 38 becomes 40, where the value starts.
    b.resize((b.size() + 3) & ~size_t(3));
    b += value;
    for (const auto& c : children) {
        // Padding goes before each child, never after the last. The length written below therefore
        // ends at the last real byte.
        b.resize((b.size() + 3) & ~size_t(3));
        b += c;
    }
    // The caller picks value_length's unit: text_value counts characters, and binary values count
    // bytes.
    uint16_t h[3] = {uint16_t(b.size()), value_length, type};
    memcpy(&b[0], h, 6);
    return b;
}

std::string text_value(const std::wstring& key, const std::wstring& text) {
    std::string v(reinterpret_cast<const char*>(text.c_str()), (text.size() + 1) * 2);
    // An empty text gets no value bytes and length 0. Otherwise the length counts characters with
    // the terminator, so "Fixture" gives 8; type 1 marks text.
    return block(key, text.empty() ? "" : v, uint16_t(text.empty() ? 0 : text.size() + 1), 1);
}

std::string fixed_info(uint32_t ms, uint32_t ls) {
    VS_FIXEDFILEINFO f = {};
    // Only the signature, structure version and the four version halves are set; file and product
    // versions are equal, and all else is zero.
    f.dwSignature = 0xFEEF04BD;
    f.dwStrucVersion = 0x10000;
    f.dwFileVersionMS = f.dwProductVersionMS = ms;
    f.dwFileVersionLS = f.dwProductVersionLS = ls;
    return std::string(reinterpret_cast<const char*>(&f), sizeof f);
}

std::string fixture_resource() {
    uint32_t pairs[2] = {1200u << 16 | 0x0409, 1252u << 16 | 0x0407};
    std::string translation(reinterpret_cast<const char*>(pairs), sizeof pairs);
    // The first string table holds an empty CompanyName, ProductName and LegalCopyright. The
    // second holds only Comments, to show the reader stops at the first. Translation holds two
    // pairs of 4 bytes each.
    return block(L"VS_VERSION_INFO", fixed_info(0x00030001, 0x00040001), sizeof(VS_FIXEDFILEINFO), 0,
                 {block(L"StringFileInfo", "", 0, 1,
                        {block(L"040904B0", "", 0, 1,
                               {text_value(L"CompanyName", L""), text_value(L"ProductName", L"Fixture"),
                                text_value(L"LegalCopyright", L"(c) fixture")}),
                         block(L"040704B0", "", 0, 1, {text_value(L"Comments", L"second table")})}),
                  block(L"VarFileInfo", "", 0, 1, {block(L"Translation", translation, sizeof pairs, 0)})});
}

// Version blocks whose values do not end inside their blocks.
std::vector<std::pair<const char*, std::string>> bounds_resources() {
    std::string fixed = fixed_info(0x00030001, 0x00040001);
    // The root claims a whole fixed record but holds only its first 20 bytes.
    std::string short_fixed = block(L"VS_VERSION_INFO", fixed.substr(0, 20), sizeof(VS_FIXEDFILEINFO), 0);
    // A text whose block ends before its terminator; the block after it starts
    // with letters, so that a reader that runs on finds no zero soon.
    std::string open_text = block(L"ProductName", std::string(reinterpret_cast<const char*>(L"Open"), 8), 4, 1);
    // Sixteen letters make the bytes right after "Open"'s block non-zero, so a reader running past
    // it finds no terminator soon.
    std::string after = text_value(L"Comments", L"XXXXXXXXXXXXXXXX");
    std::string unterminated =
        block(L"VS_VERSION_INFO", fixed, sizeof(VS_FIXEDFILEINFO), 0,
              {block(L"StringFileInfo", "", 0, 1,
                     {block(L"040904B0", "", 0, 1, {open_text, text_value(L"CompanyName", L"Closed"), after})})});
    // An empty text whose block has an odd length and no room for a value:
    // the key's terminator is the text, not a unit that starts between units
    // at the block's end (a fuzzing find; the byte there is not zero).
    std::string odd = text_value(L"CompanyName", L"");
    // Dropping the last padding byte makes the length odd; the new last byte becomes 'X'. odd[0]
    // writes the new length, 31, into the low byte of the header, and the high byte stays zero
    // because the block is under 256 bytes.
    odd.resize(odd.size() - 1);
    odd.back() = 'X';
    odd[0] = char(odd.size());
    std::string odd_end = block(L"VS_VERSION_INFO", fixed, sizeof(VS_FIXEDFILEINFO), 0,
                                {block(L"StringFileInfo", "", 0, 1, {block(L"040904B0", "", 0, 1, {odd})})});
    return {{"SHORTFIXED", short_fixed}, {"UNTERMINATED", unterminated}, {"ODDEND", odd_end}};
}

// A copy of the library with extra version resources, loaded as data.
class VerFixture : public testing::Test {
  protected:
    // Runs once for the suite. It copies the built DLL, adds the fixture under id 1 plus DAMAGED
    // and the three bounds blocks, all under language 0x0409, then loads the copy as data for
    // every test. A failed ASSERT here leaves module_ null.
    static void SetUpTestSuite() {
        path_ = vztest::temp_dir() + "vz_ver_fixture.dll";
        ASSERT_TRUE(CopyFileA((vztest::build_dir() + "VEZARE.DLL").c_str(), path_.c_str(), FALSE));
        HANDLE u = BeginUpdateResourceA(path_.c_str(), FALSE);
        ASSERT_NE(u, nullptr);
        std::string good = fixture_resource();
        // The same block with the string section claiming more than the root holds.
        std::string damaged = good;
        // Finds the StringFileInfo child by its UTF-16 key, 14 characters or 28 bytes without
        // terminator. Stepping back 6 bytes lands on the start of its header, the length field.
        size_t sfi = damaged.find(std::string(reinterpret_cast<const char*>(L"StringFileInfo"), 28)) - 6;
        // The length becomes 0x7FF0, far beyond what the root block holds.
        damaged[sfi] = char(0xF0);
        damaged[sfi + 1] = char(0x7F);
        // Id 1 makes this the block that LIB_GETVERSION_LANG reads.
        ASSERT_TRUE(UpdateResourceA(u, MAKEINTRESOURCEA(16), MAKEINTRESOURCEA(1), 0x0409, good.data(), DWORD(good.size())));
        ASSERT_TRUE(UpdateResourceA(u, MAKEINTRESOURCEA(16), "DAMAGED", 0x0409, damaged.data(), DWORD(damaged.size())));
        for (auto& r : bounds_resources()) {
            ASSERT_TRUE(UpdateResourceA(u, MAKEINTRESOURCEA(16), r.first, 0x0409, r.second.data(),
                                        DWORD(r.second.size())));
        }
        // FALSE commits the changes to the file; only then can it be loaded.
        ASSERT_TRUE(EndUpdateResourceA(u, FALSE));
        module_ = LoadLibraryExA(path_.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_NE(module_, nullptr);
    }
    static void TearDownTestSuite() {
        // The module is freed before the delete, so the file is no longer in use by this process.
        if (module_) FreeLibrary(module_);
        DeleteFileA(path_.c_str());
    }
    static std::string path_;
    static HMODULE module_;
};
std::string VerFixture::path_;
HMODULE VerFixture::module_;

TEST_F(VerFixture, BlockWithoutCommentsLeavesThatOutUnchanged) {
    // read_info passes id 1 through the name argument, so the fixture block is also reachable as a
    // numeric name.
    Info i = read_info(module_, MAKEINTRESOURCEA(1));
    EXPECT_EQ(i.found, 1u);
    ASSERT_NE(i.fixed, nullptr);
    EXPECT_EQ(i.fixed->dwFileVersionMS, 0x00030001u);
    EXPECT_EQ(std::wstring(i.text[0]), L"Fixture");
    EXPECT_EQ(i.text[1], kUnset);  // no FileDescription
    EXPECT_EQ(std::wstring(i.text[2]), L"(c) fixture");
    EXPECT_EQ(std::wstring(i.text[3]), L"");  // present, empty
    EXPECT_EQ(i.text[4], kUnset);  // only the first string table is searched

    // Every out may be left out.
    EXPECT_EQ(LIB_GETVERSION_INFO(module_, MAKEINTRESOURCEA(1), nullptr, nullptr, nullptr, nullptr, nullptr,
                                  nullptr),
              1u);
}

// SHORTFIXED yields nothing because its fixed record is cut short. UNTERMINATED leaves ProductName
// unset but still gives the properly ended "Closed". ODDEND gives CompanyName as empty.
TEST_F(VerFixture, ValuesThatPassTheirBlockAreNotHandedOut) {
    static const struct {
        const char* name;
        uint32_t found;
        bool fixed;
        const wchar_t* product;  // nullptr: left unset
        const wchar_t* company;
    } cases[] = {
        {"SHORTFIXED", 0, false, nullptr, nullptr},
        {"UNTERMINATED", 1, true, nullptr, L"Closed"},
        {"ODDEND", 1, true, nullptr, L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Info i = read_info(module_, c.name);
        EXPECT_EQ(i.found, c.found);
        EXPECT_EQ(i.fixed != nullptr, c.fixed);
        if (c.product) EXPECT_EQ(std::wstring(i.text[0]), c.product);
        else EXPECT_EQ(i.text[0], kUnset);
        if (c.company) {
            EXPECT_EQ(std::wstring(i.text[3]), c.company);
            // The text handed out must be 2-byte aligned, so it points at a whole UTF-16 unit
            // rather than between two.
            EXPECT_EQ(reinterpret_cast<uintptr_t>(i.text[3]) % 2, 0u);
        } else {
            EXPECT_EQ(i.text[3], kUnset);
        }
    }
}

TEST_F(VerFixture, TranslationPairsOfTheBlockWithIdOne) {
    const uint32_t* pairs = nullptr;
    // Both pairs come back in stored order, read from the id-1 block.
    ASSERT_EQ(LIB_GETVERSION_LANG(module_, &pairs), 2u);
    EXPECT_EQ(pairs[0], 1200u << 16 | 0x0409);
    EXPECT_EQ(pairs[1], 1252u << 16 | 0x0407);
}

TEST_F(VerFixture, MissingDamagedOrRefused) {
    Info i = read_info(module_, "NO_SUCH_BLOCK");
    EXPECT_EQ(i.found, 0u);
    EXPECT_EQ(i.fixed, nullptr);
    // The damaged string section is not followed beyond the block.
    i = read_info(module_, "DAMAGED");
    // The length claimed past the root makes the whole block count as not found, and no text is
    // written.
    EXPECT_EQ(i.found, 0u);
    EXPECT_EQ(i.text[0], kUnset);

    const VS_FIXEDFILEINFO* fixed = nullptr;
    // One bogus out pointer (100) makes the call return 0. fixed stays null, so nothing was handed
    // out before the outs were checked.
    EXPECT_EQ(LIB_GETVERSION_INFO(module_, MAKEINTRESOURCEA(1), &fixed, nullptr, nullptr, nullptr,
                                  reinterpret_cast<const wchar_t**>(100), nullptr),
              0u);
    EXPECT_EQ(fixed, nullptr);
    // A bogus pairs out pointer gives a count of 0.
    EXPECT_EQ(LIB_GETVERSION_LANG(module_, reinterpret_cast<const uint32_t**>(100)), 0u);
    // An unreadable fixed out pointer gives the separate code VZ_E_FAULT rather than 0.
    EXPECT_EQ(LIB_GETVERSION_INFO(module_, MAKEINTRESOURCEA(1),
                                  static_cast<const VS_FIXEDFILEINFO**>(vztest::unreadable_address()), nullptr,
                                  nullptr, nullptr, nullptr, nullptr),
              VZ_E_FAULT);
}

}  // namespace
