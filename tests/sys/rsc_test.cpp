// Resources: the language search order, strings and string tables, the
// library's words in every language, and damaged string blocks.
#include "rsc_fixture.h"

#include <string.h>

#include <set>
#include <string>
#include <vector>

#include "sys/rsc_int.h"

namespace rsctest {

// Each entry pairs a language id with the ANSI code page its narrow texts are converted to and a
// name for traces; the tests walk every entry for each module, and build the narrow request as
// code page << 16 | language.
const Language kLanguages[35] = {
    {0x0401, 1256, "Arabic"},     {0x0403, 1252, "Catalan"},    {0x0404, 950, "Chinese (Taiwan)"},
    {0x0405, 1250, "Czech"},      {0x0406, 1252, "Danish"},     {0x0407, 1252, "German"},
    {0x0408, 1253, "Greek"},      {0x0409, 1252, "English"},    {0x040A, 1252, "Spanish"},
    {0x040B, 1252, "Finnish"},    {0x040C, 1252, "French"},     {0x040D, 1255, "Hebrew"},
    {0x040E, 1250, "Hungarian"},  {0x0410, 1252, "Italian"},    {0x0411, 932, "Japanese"},
    {0x0412, 949, "Korean"},      {0x0413, 1252, "Dutch"},      {0x0414, 1252, "Norwegian"},
    {0x0415, 1250, "Polish"},     {0x0416, 1252, "Portuguese (Brazil)"}, {0x0418, 1250, "Romanian"},
    {0x0419, 1251, "Russian"},    {0x041A, 1250, "Croatian"},   {0x041B, 1250, "Slovak"},
    {0x041D, 1252, "Swedish"},    {0x041E, 874, "Thai"},        {0x041F, 1254, "Turkish"},
    {0x0424, 1250, "Slovenian"},  {0x0425, 1257, "Estonian"},   {0x0426, 1257, "Latvian"},
    {0x0427, 1257, "Lithuanian"}, {0x042A, 1258, "Vietnamese"}, {0x042D, 1252, "Basque"},
    {0x0804, 936, "Chinese (PRC)"}, {0x0816, 1252, "Portuguese (Portugal)"},
};

namespace {

using vz::rsc::search_order;

// ---- the search order ---------------------------------------------------------

TEST(RscSearch, OrderOfLanguages) {
    // The expected order ends with language 0, the neutral entry, which search_order counts in; a
    // request for 0 gives only that entry.
    struct {
        uint32_t language;
        std::vector<uint16_t> order;
    } const cases[] = {
        {0x0C07, {0x0C07, 0x0407, 0x0007, 0x0409, 0}},  // German (Austria)
        {0x0407, {0x0407, 0x0007, 0x0409, 0}},
        {0x0409, {0x0409, 0x0009, 0}},
        {0x0809, {0x0809, 0x0409, 0x0009, 0}},  // the primary language is English itself
        {0x0419, {0x0419, 0x0019, 0x0409, 0}},
        {0x0007, {0x0007, 0x0407, 0x0409, 0}},  // neutral sublanguage
        {0x0804, {0x0804, 0x0404, 0x0004, 0x0409, 0}},
        {0x0800, {0x0800, 0x0400, 0x0409, 0}},  // neutral primary language: no neutral sublanguage before English
        {0xABCD0C07, {0x0C07, 0x0407, 0x0007, 0x0409, 0}},  // only the low 16 bits name it
        {0, {0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.language);
        uint16_t order[vz::rsc::kSearchLanguages];
        // search_order fills at most kSearchLanguages entries and returns how many it wrote, so
        // only the first n are compared. For 0x0C07 the primary language is 0x07: it gives the
        // request itself, 0x0407 (the primary with the first sublanguage), 0x0007 (the neutral
        // sublanguage), then English 0x0409 and 0.
        int n = search_order(c.language, order);
        EXPECT_EQ(std::vector<uint16_t>(order, order + n), c.order);
    }
}

using RscStrings = Modules;

// The test module's blocks: 1251 (ids 20000-20015) in German and English,
// 1252 neutral only, 1253 in English and neutral.
TEST_F(RscStrings, FallBackThroughTheSearchOrder) {
    // Ids map to block id / 16 + 1, so block 1251 holds 20000-20015, 20016 falls in block 1252,
    // 20032 and 20033 in 1253, and 20048 in block 1254.
    struct {
        uint32_t id, language;
        const wchar_t* text;
    } const cases[] = {
        {20001, 0x0C07, L"de"},  {20001, 0x0407, L"de"},       {20001, 0x0807, L"de"},
        {20001, 0x0419, L"en"},  {20001, 0x0409, L"en"},       {20001, 0x0809, L"en"},
        {20016, 0x0409, L"neutral"}, {20016, 0x0419, L"neutral"}, {20017, 0, L"neutral"},
        // The platform would answer the missing Russian block with the
        // neutral one; English comes first.
        {20032, 0x0419, L"en"},  {20032, 0x0C07, L"en"},       {20032, 0, L"neutral"},
        // German declared with the neutral sublanguage comes before English.
        {20048, 0x0407, L"de-neutral"}, {20048, 0x0C07, L"de-neutral"}, {20048, 0x0007, L"de-neutral"},
        {20048, 0x0409, L"en"},         {20048, 0x0419, L"en"},         {20048, 0, L"neutral"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << " " << std::hex << c.language);
        // The wide result starts with a unit count that includes the terminator, so the expected
        // text has its terminator added.
        const uint16_t* s = RSC_LOAD_STRINGW(fixture, c.id, c.language);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(counted(s), std::wstring(c.text) + L'\0');
        char narrow[262];
        // The narrow call returns the bytes written with the terminator; these texts are ASCII, so
        // "de" gives 3, as many bytes as wide units.
        EXPECT_EQ(RSC_LOAD_STRING(fixture, c.id, narrow, c.language), wcslen(c.text) + 1);
    }
    // The argument order is name, language, type, unlike FindResourceExA's type, name, language;
    // 0x0C07 has no block 1251 of its own, so the search reaches German 0x0407 and both calls give
    // the same handle.
    HRSRC a = RSC_SEARCH_RESOURCE(fixture, id(1251), 0x0C07, id(6));
    EXPECT_EQ(a, FindResourceExA(fixture, id(6), id(1251), 0x0407));
    // Block 1299 is absent, and type 77 holds nothing under block 1251.
    EXPECT_EQ(RSC_SEARCH_RESOURCE(fixture, id(1299), 0x0409, id(6)), nullptr);
    EXPECT_EQ(RSC_SEARCH_RESOURCE(fixture, id(1251), 0x0409, id(77)), nullptr);
    // A name that cannot be read finds nothing, whether the platform or the
    // library's frame catches the fault.
    const char* unreadable = static_cast<const char*>(vztest::unreadable_address());
    // The same unreadable name goes to three entry points, and each must give null rather than a
    // fault.
    EXPECT_EQ(RSC_SEARCH_RESOURCE(fixture, unreadable, 0x0409, id(6)), nullptr);
    EXPECT_EQ(RSC_GET_RCDATA(fixture, unreadable, 0x0409, nullptr), nullptr);
    EXPECT_EQ(RSC_LOAD_ICON(fixture, unreadable, 32, 32), nullptr);
}

TEST_F(RscStrings, MissingStringsAndEmptySlots) {
    char narrow[262];
    // The poison shows that a failed narrow load still writes a zero first byte.
    memset(narrow, 'x', sizeof narrow);
    // 20000, 20002 and 20015 are empty slots in a block that exists; 60000 has no block; 0x10001
    // lies above the 16-bit range of ids.
    for (uint32_t missing : {20000u, 20002u, 20015u, 60000u, 0x10001u}) {
        SCOPED_TRACE(missing);
        EXPECT_EQ(RSC_LOAD_STRINGW(fixture, missing, 0x0409), nullptr);
        EXPECT_EQ(RSC_LOAD_STRING(fixture, missing, narrow, 0x0409), 0u);
        EXPECT_EQ(narrow[0], 0);
    }
}

TEST_F(RscStrings, OkHasTheCountThree) {
    for (HMODULE m : {dll, exe}) {
        const uint16_t* s = RSC_LOAD_STRINGW(m, RSC_STR_OK, 0x0409);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s[0], 3);
        EXPECT_EQ(counted(s), std::wstring(L"Ok", 3));
        char narrow[262];
        memset(narrow, 'x', sizeof narrow);
        // The high 16 bits, 0x04E4, are code page 1252. The byte checks show the stored terminator
        // at index 2, two more zero bytes after the returned count, and index 5 untouched.
        EXPECT_EQ(RSC_LOAD_STRING(m, RSC_STR_OK, narrow, 0x04E40409), 3u);
        EXPECT_EQ(std::string(narrow, 6), std::string("Ok\0\0\0x", 6));
    }
}

// A narrow text longer than the room is cut to it, two zero bytes behind.
TEST_F(RscStrings, LongNarrowTextIsCutToTheRoom) {
    // The buffer is wider than the room so the poison past the two zero bytes shows where writing
    // stops.
    char narrow[300];
    memset(narrow, 'x', sizeof narrow);
    EXPECT_EQ(RSC_LOAD_STRING(fixture, 20033, narrow, 0x0409), RSC_NARROW_ROOM);
    EXPECT_EQ(std::string(narrow, 10), "long long ");
    // Bytes 260 and 261 are the two zeros written after the cut text; 262 stays 'x', so a 262-byte
    // buffer holds any narrow result.
    EXPECT_EQ(narrow[260], 0);
    EXPECT_EQ(narrow[261], 0);
    EXPECT_EQ(narrow[262], 'x');
}

TEST(RscConvert, CutsAtCharacterBoundaries) {
    if (!IsValidCodePage(932)) GTEST_SKIP() << "no code page 932 here";
    std::wstring kana(200, L'\x30A2');  // two bytes each in code page 932
    char out[300];
    memset(out, 'x', sizeof out);
    const auto* text = reinterpret_cast<const uint16_t*>(kana.c_str());
    // Each of the 200 characters needs two bytes, 400 in all; a room of 260 takes 130 whole
    // characters.
    EXPECT_EQ(vz::rsc::to_narrow(text, 200, 932, out, 260), 260u);
    memset(out, 'x', sizeof out);
    // With 259 bytes only 129 characters fit, 258 bytes, and byte 259 is never touched.
    EXPECT_EQ(vz::rsc::to_narrow(text, 200, 932, out, 259), 258u) << "no half character";
    EXPECT_EQ(out[259], 'x');
    // A surrogate pair is never split, in either direction.
    const wchar_t pair[] = L"ab\xD83D\xDE00";
    // "ab" takes 2 bytes and the pair 4 more; 6 exceeds the room of 5, so only "ab" is converted.
    EXPECT_EQ(vz::rsc::to_narrow(reinterpret_cast<const uint16_t*>(pair), 4, CP_UTF8, out, 5), 2u);
    uint16_t wide[8] = {};
    const char utf8[] = "ab\xF0\x9F\x98\x80";
    // The six UTF-8 bytes give 4 units; a room of 3 cannot take the pair's 2 units after "ab", a
    // room of 4 takes them all.
    EXPECT_EQ(vz::rsc::to_wide(utf8, 6, CP_UTF8, 0, wide, 3), 2u);
    EXPECT_EQ(vz::rsc::to_wide(utf8, 6, CP_UTF8, 0, wide, 4), 4u);
}

TEST_F(RscStrings, TablesOfStrings) {
    void* texts[3];
    // Each slot is preset to a non-null value, so a null after loading shows the loader wrote it.
    for (void*& t : texts) t = reinterpret_cast<void*>(0x1234);
    // The entry with id 0 ends the list.
    RSC_STRING_ENTRY list[] = {{20001, &texts[0]}, {20002, &texts[1]}, {20016, &texts[2]}, {0, nullptr}};
    // A wide load returns 0 on success; the missing 20002 leaves a null slot while the neutral
    // 20016 is still found for 0x0C07.
    ASSERT_EQ(RSC_LOAD_STRINGW_TABLE(fixture, list, 0x0C07), 0u);
    EXPECT_EQ(counted(static_cast<uint16_t*>(texts[0])), std::wstring(L"de", 3));
    EXPECT_EQ(texts[1], nullptr);
    EXPECT_EQ(counted(static_cast<uint16_t*>(texts[2])), std::wstring(L"neutral", 8));

    ASSERT_EQ(RSC_LOAD_STRING_TABLE(fixture, list, 0x0409), 0u);
    ASSERT_TRUE(texts[0] && texts[1] && texts[2]);
    EXPECT_STREQ(static_cast<char*>(texts[0]), "en");
    // The narrow loader fills a missing id with an empty text, never null, so the ASSERT on all
    // three slots holds.
    EXPECT_STREQ(static_cast<char*>(texts[1]), "") << "a missing string is an empty text";
    EXPECT_STREQ(static_cast<char*>(texts[2]), "neutral");
    // Unloading returns 0 and sets every slot of the list to null.
    EXPECT_EQ(RSC_UNLOAD_STRING_TABLE(list), 0u);
    for (void* t : texts) EXPECT_EQ(t, nullptr);

    // A null list, a list at an address below 65536, and a slot pointer below it are all refused
    // with 87; an unreadable slot address gives VZ_E_FAULT instead.
    EXPECT_EQ(RSC_LOAD_STRINGW_TABLE(fixture, nullptr, 0x0409), 87u);
    EXPECT_EQ(RSC_LOAD_STRING_TABLE(fixture, reinterpret_cast<RSC_STRING_ENTRY*>(0x40), 0x0409), 87u);
    EXPECT_EQ(RSC_UNLOAD_STRING_TABLE(nullptr), 87u);
    RSC_STRING_ENTRY bad[] = {{20001, reinterpret_cast<void**>(0x10)}, {0, nullptr}};
    EXPECT_EQ(RSC_LOAD_STRINGW_TABLE(fixture, bad, 0x0409), 87u);
    RSC_STRING_ENTRY faulting[] = {{20001, static_cast<void**>(vztest::unreadable_address())}, {0, nullptr}};
    EXPECT_EQ(RSC_LOAD_STRING_TABLE(fixture, faulting, 0x0409), VZ_E_FAULT);
}

TEST_F(RscStrings, RefusedAndFaultingOutputs) {
    // A narrow load reports failure as 0 bytes for a low output address, but VZ_E_FAULT for an
    // unreadable one.
    EXPECT_EQ(RSC_LOAD_STRING(dll, 20001, reinterpret_cast<char*>(0x100), 0x0409), 0u);
    EXPECT_EQ(RSC_LOAD_STRING(dll, 20001, static_cast<char*>(vztest::unreadable_address()), 0x0409), VZ_E_FAULT);
}

// ---- damaged string blocks ------------------------------------------------------
// Block 101 (ids 1600-1615) in four damaged forms, one per language.
TEST_F(RscStrings, DamagedBlocksGiveBoundedResults) {
    struct {
        uint16_t language;
        uint32_t id;
        const wchar_t* text;  // null: missing
        // The number of units expected from the counted text; "ok" with 3 counts its terminator,
        // "xy" with 2 does not, and the narrow call returns the same number.
        size_t length;
    } const cases[] = {
        {0x0401, 1600, L"ok", 3},      {0x0401, 1601, nullptr, 0}, {0x0401, 1602, nullptr, 0},
        {0x0401, 1615, nullptr, 0},    {0x0402, 1600, L"xy", 2},   {0x0402, 1601, nullptr, 0},
        {0x0403, 1600, nullptr, 0},    {0x0403, 1601, nullptr, 0}, {0x0404, 1600, nullptr, 0},
        {0x0404, 1601, nullptr, 0},    {0x0404, 1615, nullptr, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.language << " " << std::dec << c.id);
        const uint16_t* s = RSC_LOAD_STRINGW(fixture, c.id, c.language);
        // The buffer starts with text so that a zero first byte on a missing id is written by the
        // call.
        char narrow[262] = "poison";
        uint32_t n = RSC_LOAD_STRING(fixture, c.id, narrow, c.language);
        if (!c.text) {
            EXPECT_EQ(s, nullptr);
            EXPECT_EQ(n, 0u);
            EXPECT_EQ(narrow[0], 0);
        } else {
            EXPECT_EQ(counted(s), std::wstring(c.text, c.length));
            EXPECT_EQ(n, c.length);
        }
    }
}

TEST(RscBlocks, StringsOutsideTheBlockAreRefused) {
    // A block is a run of slots, each a unit count followed by that many units.
    const uint16_t block[] = {2, 'a', 'b', 0, 3, 'c'};  // slot 2 claims 3 units, 1 is there
    const auto* b = reinterpret_cast<const uint8_t*>(block);
    // Slot 0 is count 2 then 'a', 'b'; it fits, and the pointer to its count unit comes back.
    EXPECT_EQ(vz::rsc::string_in_block(b, sizeof block, 0), block);
    EXPECT_EQ(vz::rsc::string_in_block(b, sizeof block, 1), nullptr) << "empty";
    EXPECT_EQ(vz::rsc::string_in_block(b, sizeof block, 2), nullptr) << "runs past the end";
    EXPECT_EQ(vz::rsc::string_in_block(b, sizeof block, 3), nullptr);
    // With 5 bytes, slot 0 needs 6: its last unit would be only half present.
    EXPECT_EQ(vz::rsc::string_in_block(b, 5, 0), nullptr) << "an odd byte is no unit";
    EXPECT_EQ(vz::rsc::string_in_block(b, 0, 0), nullptr);
}

// ---- the library's words ------------------------------------------------------------

using RscWords = Modules;

TEST_F(RscWords, EveryStringInEveryLanguage) {
    for (HMODULE m : {dll, exe}) {
        for (const Language& l : kLanguages) {
            SCOPED_TRACE(l.name);
            // Each language has blocks of its own: nothing comes from a fallback.
            for (uint32_t block = RSC_STR_FIRST / 16 + 1; block <= RSC_STR_LAST / 16 + 1; ++block)
                EXPECT_NE(FindResourceExA(m, id(6), id(block), l.id), nullptr) << block;
            std::set<std::wstring> distinct;
            for (uint32_t i = RSC_STR_FIRST; i <= RSC_STR_LAST; ++i) {
                SCOPED_TRACE(i);
                const uint16_t* s = RSC_LOAD_STRINGW(m, i, l.id);
                ASSERT_NE(s, nullptr);
                // At least one text unit plus the terminator, so front() and back() below are
                // defined.
                ASSERT_GE(s[0], 2) << "a text and its terminator";
                EXPECT_EQ(s[s[0]], 0) << "the terminator is counted in";
                // The text without its count unit and its terminator.
                std::wstring text(reinterpret_cast<const wchar_t*>(s + 1), s[0] - 1u);
                EXPECT_EQ(text.find(L'\0'), std::wstring::npos);
                EXPECT_EQ(text.find(L'&'), std::wstring::npos) << "no accelerator marks";
                EXPECT_NE(text.front(), L' ');
                EXPECT_NE(text.back(), L' ');
                distinct.insert(text);
            }
            // Some words share a translation (German "Abbrechen" is Cancel and
            // Abort), but a language is never mostly copies.
            EXPECT_GE(distinct.size(), 48u);
        }
    }
}

TEST_F(RscWords, TranslationsAreTheirLanguagesOwn) {
    // A word per language that only that language writes so; where English
    // shows through, a block was copied or is missing.
    size_t english_like = 0;
    // English "Cancel" with its terminator; any other language giving the same counted text is
    // counted as untranslated.
    const std::wstring cancel = counted(RSC_LOAD_STRINGW(dll, 20004, 0x0409));
    for (const Language& l : kLanguages)
        if (l.id != 0x0409 && counted(RSC_LOAD_STRINGW(dll, 20004, l.id)) == cancel) ++english_like;
    EXPECT_EQ(english_like, 0u) << "\"Cancel\" left untranslated";
    struct {
        uint16_t language;
        uint32_t id;
        const wchar_t* text;
    } const samples[] = {
        {0x0407, 20004, L"Abbrechen"},  {0x040C, 20029, L"Couper"},    {0x0411, 20002, L"\x306F\x3044"},
        {0x0419, 20008, L"\x041E\x0448\x0438\x0431\x043A\x0430"},   {0x0408, 20003, L"\x038C\x03C7\x03B9"},
        {0x040D, 20002, L"\x05DB\x05DF"}, {0x0401, 20003, L"\x0644\x0627"}, {0x0804, 20001, L"\x786E\x5B9A"},
        {0x0404, 20001, L"\x78BA\x5B9A"}, {0x0412, 20001, L"\xD655\xC778"}, {0x041E, 20001, L"\x0E15\x0E01\x0E25\x0E07"},
    };
    for (const auto& s : samples) {
        SCOPED_TRACE(testing::Message() << std::hex << s.language << std::dec << " " << s.id);
        // Each sample's expected text gets its terminator added, as the counted result holds one.
        EXPECT_EQ(counted(RSC_LOAD_STRINGW(dll, s.id, s.language)), std::wstring(s.text) + L'\0');
    }
}

BOOL CALLBACK note_language(HMODULE, LPCSTR, LPCSTR, WORD language, LONG_PTR to) {
    // The vector arrives through the callback's last argument; returning TRUE lets the enumeration
    // continue to every language.
    reinterpret_cast<std::vector<uint16_t>*>(to)->push_back(language);
    return TRUE;
}

TEST_F(RscWords, WebAddressInTheNeutralLanguageOnly) {
    for (uint32_t language : {0u, 0x0409u, 0x0407u, 0x0411u}) {
        SCOPED_TRACE(language);
        // Every requested language falls back to the neutral block, and each text starts with the
        // https scheme and carries its terminator.
        const uint16_t* s = RSC_LOAD_STRINGW(dll, RSC_STR_WEBADDR, language);
        ASSERT_NE(s, nullptr);
        std::wstring text = counted(s);
        EXPECT_EQ(text.rfind(L"https://", 0), 0u);
        EXPECT_EQ(text.back(), L'\0');
    }
    std::vector<uint16_t> languages;
    // Block id / 16 + 1 holds RSC_STR_WEBADDR; only language 0 should be listed for it.
    EnumResourceLanguagesA(dll, id(6), id(RSC_STR_WEBADDR / 16 + 1), note_language,
                           reinterpret_cast<LONG_PTR>(&languages));
    EXPECT_EQ(languages, std::vector<uint16_t>{0});
}

// The text with accented letters in one unit each, as the strings store them.
std::wstring precomposed(const wchar_t* text, int n) {
    wchar_t out[600];
    // A failed fold returns 0 and gives an empty string; with the terminator passed in n, the
    // result keeps it.
    int m = FoldStringW(MAP_PRECOMPOSED, text, n, out, 600);
    return std::wstring(out, m > 0 ? m : 0);
}

// The narrow form in each language's code page holds what the code page can
// hold: converting it back gives the UTF-16 text, terminator included.
// Vietnamese is held by its code page as letters and separate tone marks.
TEST_F(RscWords, NarrowTextsRoundTripInTheirCodePages) {
    // Double-byte, Greek, Hebrew, Arabic, Cyrillic, Latin and Vietnamese code pages, one language
    // each from kLanguages.
    const uint16_t languages[] = {0x0411, 0x0408, 0x040D, 0x0401, 0x0419, 0x0409, 0x0804, 0x0412, 0x0415, 0x042A};
    for (uint16_t language : languages) {
        const Language* l = nullptr;
        for (const Language& x : kLanguages)
            if (x.id == language) l = &x;
        ASSERT_NE(l, nullptr);
        SCOPED_TRACE(l->name);
        // A missing code page fails the language rather than skipping it, and the loop goes on
        // with the next.
        if (!IsValidCodePage(l->code_page)) {
            ADD_FAILURE() << "code page " << l->code_page << " missing";
            continue;
        }
        for (uint32_t i = RSC_STR_FIRST; i <= RSC_STR_LAST; ++i) {
            SCOPED_TRACE(i);
            const uint16_t* s = RSC_LOAD_STRINGW(dll, i, language);
            ASSERT_NE(s, nullptr);
            const auto* w = reinterpret_cast<const wchar_t*>(s + 1);
            char narrow[262];
            memset(narrow, 'x', sizeof narrow);
            uint32_t got = RSC_LOAD_STRING(dll, i, narrow, uint32_t(l->code_page) << 16 | language);
            ASSERT_GT(got, 0u);
            // got counts the stored terminator, so it sits at got - 1, and the two zero bytes
            // after it follow.
            EXPECT_EQ(narrow[got - 1], 0) << "the stored terminator";
            EXPECT_EQ(narrow[got], 0);
            EXPECT_EQ(narrow[got + 1], 0);
            wchar_t back[300];
            // Converting got bytes, terminator included, gives units with a terminator, matching
            // s[0] units from the wide text.
            int units = MultiByteToWideChar(l->code_page, 0, narrow, int(got), back, 300);
            EXPECT_EQ(precomposed(back, units), std::wstring(w, s[0]));
        }
    }
}

// Romanian's letters with a comma below are not in its code page: those
// words come back with a substitute, the others whole.
TEST_F(RscWords, NarrowTextsOfLettersTheCodePageLacks) {
    char narrow[262];
    // 7 bytes is six letters plus the terminator; the third letter is not in code page 1250, and
    // either an 's' or '?' in its place is accepted.
    ASSERT_EQ(RSC_LOAD_STRING(dll, 20012, narrow, 1250u << 16 | 0x0418), 7u);  // "Fișier"
    EXPECT_EQ(std::string(narrow, 2), "Fi");
    EXPECT_TRUE(narrow[2] == 's' || narrow[2] == '?') << int(narrow[2]);
    EXPECT_STREQ(narrow + 3, "ier");
    // This word has no such letter and comes back whole in 7 bytes.
    EXPECT_EQ(RSC_LOAD_STRING(dll, 20008, narrow, 1250u << 16 | 0x0418), 7u);
    EXPECT_STREQ(narrow, "Eroare");
}

}  // namespace
}  // namespace rsctest
