// Command lines: the record stream byte for byte, argument arrays, path
// splitting and field records.
#include <gtest/gtest.h>
#include <vezare/vezare.h>

#include <string>
#include <vector>

#include "vztest.h"

namespace {

using Bytes = std::string;

// Record builders for the expected streams.
Bytes Rec(uint8_t type, const std::string& s) { return Bytes(1, char(type)) + s + Bytes(1, '\0'); }
// Prog, Sw and Arg each build one record: the type byte, the text, then a zero. For example,
// Prog("p") gives the three bytes CMD_PROGRAM, 'p', 0.
Bytes Prog(const std::string& s) { return Rec(CMD_PROGRAM, s); }
Bytes Sw(const std::string& s) { return Rec(CMD_SWITCH, s); }
Bytes Arg(const std::string& s) { return Rec(CMD_ARGUMENT, s); }
// A numeric switch is a name record followed by the value as four bytes, least significant first.
// For example, 10 gives 0A 00 00 00, the same bytes as in the hand-written first case.
Bytes Num(const std::string& name, uint32_t v) {
    Bytes b = Rec(CMD_SWITCH_NUMBER, name);
    for (int i = 0; i < 4; ++i) b += char(v >> (8 * i));
    return b;
}
// A string switch is a name record followed by the value text with its own zero, so the record
// holds two zero-terminated strings back to back.
Bytes Str(const std::string& name, const std::string& v) { return Rec(CMD_SWITCH_STRING, name) + v + Bytes(1, '\0'); }
// One zero byte after the last record ends the stream. An empty line still gives a program record
// with an empty name, so its stream is the three bytes 01 00 00.
const Bytes End(1, '\0');

// The hand-written first stream has 23 bytes: 6 for the program "prog", 3 for switch C, 3 + 4 for
// N=10, 6 for "word" and 1 for the end. A value with a leading 0 is read as hexadecimal with
// upper-case digits, so "010" is 16 and "0FF" is 255. 4294967297 is 2^32 + 1 and wraps to 1.
TEST(CmdSwitches, RecordStreamByteForByte) {
    static const struct {
        const char* line;
        Bytes stream;
    } cases[] = {
        // The example: program, switch C, switch N = 10, one plain word.
        {"prog /C /N=10 word",
         Bytes("\x01prog\0\x02" "C\0\x03N\0\x0A\0\0\0\x05word\0\0", 23)},
        {"", Bytes("\x01\0\0", 3)},
        {"reduru", Prog("reduru") + End},
        {" lead", Prog("") + Arg("lead") + End},  // a leading space: empty program
        {"p /debug -S", Prog("p") + Sw("debug") + Sw("S") + End},
        {"p /X = 5", Prog("p") + Num("X", 5) + End},
        {"p /N=010 /M=-7 /H=0FF", Prog("p") + Num("N", 16) + Num("M", uint32_t(-7)) + Num("H", 255) + End},
        {"p /N=0x1F", Prog("p") + Num("N", 0) + Arg("x1F") + End},  // C-style prefix: 0, then a word
        {"p /N=0ff", Prog("p") + Num("N", 0) + Arg("ff") + End},    // lower case is no hex digit
        {"p /N=abc", Prog("p") + Num("N", 0) + Arg("abc") + End},
        {"p /N=12abc d", Prog("p") + Num("N", 12) + Arg("abc") + Arg("d") + End},
        {"p /N=4294967297", Prog("p") + Num("N", 1) + End},         // wraps
        // A value without a digit is 0 and a plain argument, "-" and all.
        {"p /N=-x", Prog("p") + Num("N", 0) + Arg("-x") + End},
        {"p /N=-abc", Prog("p") + Num("N", 0) + Arg("-abc") + End},
        {"p /N=-", Prog("p") + Num("N", 0) + Arg("-") + End},
        {"p /N=- /S", Prog("p") + Num("N", 0) + Arg("-") + Sw("S") + End},
        {"p /N=-/S", Prog("p") + Num("N", 0) + Arg("-/S") + End},
        {"p /N=-'a b'", Prog("p") + Num("N", 0) + Arg("-'a") + Arg("b'") + End},
        {"p /N=   ", Prog("p") + Sw("N") + End},                    // "=" and only spaces
        {"p /=3 / x", Prog("p") + Num("", 3) + Sw("") + Arg("x") + End},  // empty names
        {"p /S=\"a b\" /T='it\"s'", Prog("p") + Str("S", "a b") + Str("T", "it\"s") + End},
        {"p /S=\"\"", Prog("p") + Str("S", "") + End},
        {"p \"two words\" 'x'y", Prog("p") + Arg("two words") + Arg("x") + Arg("y") + End},
        {"\"C:\\Program Files\\r.exe\" a", Prog("C:\\Program Files\\r.exe") + Arg("a") + End},
        {"p a\"b c", Prog("p") + Arg("a\"b") + Arg("c") + End},     // quotes inside a word are ordinary
        {"p \tx  y", Prog("p") + Arg("\tx") + Arg("y") + End},      // a tab is an ordinary character
        {"p *.c", Prog("p") + Arg("*.c") + End},
    };
    // The buffer is pre-filled with 0xEE so that any byte written after the expected stream shows
    // up as a changed sentinel at out[want.size()]. The last check ties every expected stream to
    // the bound 4 × line length + 4.
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].line);
        uint8_t out[256];
        memset(out, 0xEE, sizeof out);
        ASSERT_EQ(LIB_PARSECMDSW(cases[i].line, out), 0u);
        const Bytes& want = cases[i].stream;
        EXPECT_EQ(Bytes(reinterpret_cast<char*>(out), want.size()), want);
        EXPECT_EQ(out[want.size()], 0xEE) << "written past the end byte";
        EXPECT_LE(want.size(), 4 * strlen(cases[i].line) + 4);
    }
}

// A quote left open anywhere gives CMD_E_QUOTE. A switch sign at the very end of the line gives
// CMD_E_SWITCH, while a sign followed by a space was accepted above as an empty name. An "=" with
// nothing after it gives CMD_E_EQUALS.
TEST(CmdSwitches, Errors) {
    static const struct {
        const char* line;
        uint32_t error;
    } cases[] = {
        {"\"prog", CMD_E_QUOTE},        {"p 'open", CMD_E_QUOTE},  {"p /S=\"open", CMD_E_QUOTE},
        {"p /", CMD_E_SWITCH},          {"p -", CMD_E_SWITCH},     {"p /N=", CMD_E_EQUALS},
        {"p /N =", CMD_E_EQUALS},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        uint8_t out[64];
        EXPECT_EQ(LIB_PARSECMDSW(c.line, out), c.error);
    }
    uint8_t out[8];
    // The address 100 for either pointer is refused with VZ_E_PARAM. An output address that cannot
    // be accessed gives VZ_E_FAULT instead.
    EXPECT_EQ(LIB_PARSECMDSW(reinterpret_cast<const char*>(100), out), VZ_E_PARAM);
    EXPECT_EQ(LIB_PARSECMDSW("p", reinterpret_cast<uint8_t*>(100)), VZ_E_PARAM);
    EXPECT_EQ(LIB_PARSECMDSW("p", static_cast<uint8_t*>(vztest::unreadable_address())), VZ_E_FAULT);
}

TEST(CmdSwitches, LongestStreamsStayWithinTheStatedBound) {
    // Glued numbers give the most bytes per character.
    std::string line = "p";
    // Each " /=0a" is 5 characters but gives 9 bytes: an empty-named number record of 6 bytes
    // (value 0, since a lower-case 'a' is no hex digit) and a 3-byte word record for "a". With 251
    // characters the bound is 1008 bytes.
    for (int i = 0; i < 50; ++i) line += " /=0a";
    // The buffer has 16 spare bytes past the bound, so a write beyond the bound lands on a
    // sentinel the test can check instead of outside the vector.
    std::vector<uint8_t> out(4 * line.size() + 4 + 16, 0xEE);
    ASSERT_EQ(LIB_PARSECMDSW(line.c_str(), out.data()), 0u);
    EXPECT_EQ(out[4 * line.size() + 4], 0xEE);
}

// The text is copied into a writable, zero-terminated buffer because the call splits it in place.
// One slot past the capacity holds the 0x77 marker to catch overruns. count goes in as the
// capacity and comes back as the number of words stored, and only entries below both are read.
std::vector<std::string> Split(std::string text, uint32_t capacity, uint32_t* stored) {
    std::vector<char> buf(text.begin(), text.end());
    buf.push_back(0);
    std::vector<char*> args(capacity + 1, reinterpret_cast<char*>(0x77));
    uint32_t count = capacity;
    EXPECT_EQ(LIB_PARSECMDSTR(buf.data(), &count, args.data()), 0u);
    *stored = count;
    EXPECT_EQ(args[capacity], reinterpret_cast<char*>(0x77)) << "written past the capacity";
    std::vector<std::string> out;
    for (uint32_t i = 0; i < count && i < capacity; ++i) out.push_back(args[i]);
    return out;
}

// Quotes are removed from quoted words. Leading spaces give an empty first word, while trailing
// spaces give no word. Empty text gives one empty word. A capacity of 2 keeps the first two words,
// and a capacity of 0 keeps none. An unclosed quote simply runs to the end without an error,
// unlike LIB_PARSECMDSW.
TEST(CmdArray, SplitsInPlace) {
    using V = std::vector<std::string>;
    static const struct {
        const char* text;
        uint32_t capacity;
        V words;
    } cases[] = {
        {"a bb  ccc", 8, {"a", "bb", "ccc"}},
        {"prog \"two words\" 'x y'", 8, {"prog", "two words", "x y"}},  // the last quoted, both quotes gone
        {"  lead", 8, {"", "lead"}},
        {"", 8, {""}},
        {"trail   ", 8, {"trail"}},
        {"a b c d", 2, {"a", "b"}},
        {"a b", 0, {}},
        {"\"open quote", 8, {"open quote"}},
        {"'it\"s' x", 8, {"it\"s", "x"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        uint32_t stored;
        EXPECT_EQ(Split(c.text, c.capacity, &stored), c.words);
        EXPECT_EQ(stored, c.words.size());
    }
    // A count pointer of 100 gives VZ_E_PARAM. An args array that cannot be accessed gives
    // VZ_E_FAULT.
    uint32_t count = 1;
    char* args[1];
    char text[] = "x";
    EXPECT_EQ(LIB_PARSECMDSTR(text, reinterpret_cast<uint32_t*>(100), args), VZ_E_PARAM);
    EXPECT_EQ(LIB_PARSECMDSTR(text, &count, static_cast<char**>(vztest::unreadable_address())), VZ_E_FAULT);
}

// before keeps a copy of the line taken ahead of the split. Its length bounds where args[0] may
// point, and it must contain the first word. That first word must name the test executable.
TEST(CmdArray, ProcessCommandLine) {
    std::string before = GetCommandLineA();
    char* args[64];
    uint32_t count = 64;
    ASSERT_EQ(LIB_PARSECMD(&count, args), 0u);
    ASSERT_GE(count, 1u);
    std::string first = args[0];
    EXPECT_NE(first.find("cmd_test"), std::string::npos) << first;
    // Split in place: the entries point into the process's own line.
    const char* line = GetCommandLineA();
    EXPECT_TRUE(args[0] >= line && args[0] < line + before.size());
    EXPECT_NE(before.find(first), std::string::npos);
}

// Outputs are pre-filled with 'D' and 'N' so that the byte one past each terminator shows nothing
// was written further. Slash and colon are ordinary characters here. A backslash at the start
// gives an empty directory, and one at the end gives an empty name.
TEST(CmdPath, SplitsAtTheLastBackslash) {
    static const struct {
        const char* path;
        const char* dir;
        const char* name;
    } cases[] = {
        {"C:\\src\\lib\\*.c", "C:\\src\\lib", "*.c"},
        {"*.c", "", "*.c"},
        {"\\*.asm", "", "*.asm"},
        {"dir\\", "dir", ""},
        {"a/b:c", "", "a/b:c"},
        {"x\\y/z", "x", "y/z"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        char dir[64], name[64];
        memset(dir, 'D', sizeof dir);
        memset(name, 'N', sizeof name);
        EXPECT_EQ(LIB_PARSE_FN(c.path, dir, name), 0u);
        EXPECT_STREQ(dir, c.dir);
        EXPECT_STREQ(name, c.name);
        EXPECT_EQ(dir[strlen(c.dir) + 1], 'D');
        EXPECT_EQ(name[strlen(c.name) + 1], 'N');
    }
    char d[8], n[8];
    // A directory pointer of 100 gives VZ_E_PARAM. A path that cannot be read gives VZ_E_FAULT.
    EXPECT_EQ(LIB_PARSE_FN("a\\b", reinterpret_cast<char*>(100), n), VZ_E_PARAM);
    EXPECT_EQ(LIB_PARSE_FN(static_cast<const char*>(vztest::unreadable_address()), d, n), VZ_E_FAULT);
}

// Each field ends in a tab. '*' sets the return value, '%' stores into the next numbers slot and
// '$' copies text into the next strings buffer. The return is the record value (0 if there is
// none), -1 for malformed text, or -2 when a string field has no buffer. A record value of 0
// counts as malformed. A string may end the text, but an 8-bit number may not.
TEST(CmdFields, EightBitRecords) {
    static const struct {
        const char* text;
        int32_t result;
        std::vector<int32_t> numbers;
        std::vector<std::string> strings;
    } cases[] = {
        {"*12\t%3\t%-4\t$abc\t$\t", 12, {3, -4}, {"abc", ""}},
        {"$tail", 0, {}, {"tail"}},  // no record value: 0
        {"*-5\t", -5, {}, {}},
        {"", 0, {}, {}},
        {"*0\t", -1, {}, {}},
        {"*7", -1, {}, {}},          // a number must be followed by a tab
        {"%1\t%2", -1, {1}, {}},     // slots filled before the error stay filled
        {"%1x\t", -1, {}, {}},
        {"#1\t", -1, {}, {}},
        {"$a\t?", -1, {}, {"a"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // 111 marks number slots that must stay untouched, and 'S' marks string bytes that must
        // stay unwritten. A string check also proves nothing was written after its terminator.
        int32_t numbers[4] = {111, 111, 111, 111};
        char s0[16], s1[16];
        memset(s0, 'S', sizeof s0);
        memset(s1, 'S', sizeof s1);
        char* strings[] = {s0, s1};
        EXPECT_EQ(LIB_PARSE_TOKEN(c.text, numbers, strings), c.result);
        for (size_t i = 0; i < 4; ++i) EXPECT_EQ(numbers[i], i < c.numbers.size() ? c.numbers[i] : 111) << i;
        char* bufs[] = {s0, s1};
        for (size_t i = 0; i < 2; ++i) {
            if (i < c.strings.size()) {
                EXPECT_STREQ(bufs[i], c.strings[i].c_str());
                EXPECT_EQ(bufs[i][c.strings[i].size() + 1], 'S');
            } else {
                EXPECT_EQ(bufs[i][0], 'S');
            }
        }
    }
    // none holds a null buffer, so "$x" gets -2 after numbers[0] has already been set to 1. Null
    // arrays are accepted until a field needs one: "*9\t" returns 9, while "%9\t" with null
    // numbers gives -1 rather than -2. A text pointer of 100 also gives -1.
    int32_t numbers[2];
    char* none[] = {nullptr};
    EXPECT_EQ(LIB_PARSE_TOKEN("%1\t$x\t", numbers, none), -2);
    EXPECT_EQ(numbers[0], 1);
    EXPECT_EQ(LIB_PARSE_TOKEN("$x", numbers, nullptr), -2);
    EXPECT_EQ(LIB_PARSE_TOKEN("*9\t$", numbers, nullptr), -2);
    EXPECT_EQ(LIB_PARSE_TOKEN("*9\t", nullptr, nullptr), 9);  // arrays only when a field needs them
    EXPECT_EQ(LIB_PARSE_TOKEN("%9\t", nullptr, nullptr), -1);
    EXPECT_EQ(LIB_PARSE_TOKEN(reinterpret_cast<const char*>(100), numbers, none), -1);
}

// The wide form stores counted strings: the first unit is the text length plus one, then the text,
// then a zero. "ab" becomes 3, 'a', 'b', 0, and an empty string becomes 1, 0. Here a number may
// end the text. numbers[2] keeps 111 because there are only two '%' fields.
TEST(CmdFields, SixteenBitRecordsWithCountedStrings) {
    int32_t numbers[3] = {111, 111, 111};
    wchar_t s0[8], s1[8];
    wmemset(s0, L'S', 8);
    wmemset(s1, L'S', 8);
    wchar_t* strings[] = {s0, s1};
    EXPECT_EQ(LIB_PARSE_TOKENW(L"%1\t$ab\t*30\t$\t%-2", numbers, strings), 30);  // a number may end the text
    EXPECT_EQ(numbers[0], 1);
    EXPECT_EQ(numbers[1], -2);
    EXPECT_EQ(numbers[2], 111);
    EXPECT_EQ(std::wstring(s0, 5), std::wstring(L"\x03" L"ab\0S", 5));
    EXPECT_EQ(std::wstring(s1, 3), std::wstring(L"\x01\0S", 3));
    static const struct {
        const wchar_t* text;
        int32_t result;
    } cases[] = {
        {L"*8", 8}, {L"*0", -1}, {L"*\x0661\t", -1}, {L"x", -1}, {L"%5z", -1}, {L"", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)));
        EXPECT_EQ(LIB_PARSE_TOKENW(c.text, numbers, strings), c.result);
    }
    wchar_t* none[] = {nullptr};
    // A null string buffer gives -2. Unreadable text gives VZ_E_FAULT converted to int32_t.
    EXPECT_EQ(LIB_PARSE_TOKENW(L"$x", numbers, none), -2);
    EXPECT_EQ(LIB_PARSE_TOKENW(static_cast<const wchar_t*>(vztest::unreadable_address()), numbers, strings),
              int32_t(VZ_E_FAULT));
}

}  // namespace
