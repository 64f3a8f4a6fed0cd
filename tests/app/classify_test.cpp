// Line classification: small source texts and the counts they give.
#include <gtest/gtest.h>
#include <vezare/vezare.h>

#include <algorithm>
#include <string.h>
#include <string>

#include "classify.h"
#include "vztest.h"

namespace {

struct Counts {
    uint32_t lines, comments, code;
    bool operator==(const Counts& o) const { return lines == o.lines && comments == o.comments && code == o.code; }
};
std::ostream& operator<<(std::ostream& os, const Counts& c) {
    return os << "{lines " << c.lines << ", comments " << c.comments << ", code " << c.code << "}";
}

struct Case {
    const char* name;
    std::string text;
    Counts want;
};

class Classify : public ::testing::Test {
protected:
    std::string dir;

    void SetUp() override {
        dir = vztest::temp_dir() + "vzsrc_" + std::to_string(GetCurrentProcessId()) + "\\";
        CreateDirectoryA(dir.c_str(), nullptr);
        src_options = 0;
        src_output = nullptr;
    }
    void TearDown() override { vztest::remove_tree(dir); }

    std::string Put(const std::string& name, const std::string& text) {
        std::string path = dir + name;
        HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD n;
        WriteFile(h, text.data(), DWORD(text.size()), &n, nullptr);
        CloseHandle(h);
        return path;
    }

    // Counts one text as a file of its language into a fresh record.
    Counts Count(SrcLanguage language, const std::string& text) {
        SRC_COUNTER r = {};
        std::string path = Put(language == SRC_C ? "t.c" : "t.asm", text);
        (language == SRC_C ? SRC_COUNT_C : SRC_COUNT_ASM)(path.c_str(), &r);
        EXPECT_EQ(r.files, 1u);
        return Counts{r.lines, r.comments, r.code};
    }

    void Check(SrcLanguage language, const Case* cases, size_t n) {
        for (size_t i = 0; i < n; ++i) {
            SCOPED_TRACE(cases[i].name);
            EXPECT_EQ(Count(language, cases[i].text), cases[i].want);
        }
    }
};

TEST_F(Classify, CFamily) {
    static const Case cases[] = {
        {"empty file", "", {0, 0, 0}},
        {"one statement", "int a;\r\n", {1, 0, 1}},
        {"no final line end", "int a;", {1, 0, 1}},
        {"blank lines", "\t  \r\n\r\nx;\r\n", {3, 0, 1}},
        {"line comments", "  // note\r\nx = 1; // tail\r\n/ /c\r\n", {3, 2, 1}},
        {"single character", "}\r\n/\r\n", {2, 0, 2}},
        {"block over three lines", "/*\r\n *\r\n*/\r\nint a;\r\n", {4, 3, 1}},
        {"two stars and a slash close", "/*\r\n**/\r\nint a;\r\n", {3, 2, 1}},
        {"code after the close", "/*\r\n*/ int x;\r\ny;\r\n", {3, 1, 2}},
        {"no new block after a close", "/* x\r\n*/ /* y\r\nz;\r\n", {3, 1, 2}},
        {"stray close is code", "a */ b\r\n", {1, 0, 1}},
        {"unclosed to the end", "/*\r\nint a;\r\nint b;\r\n", {3, 3, 0}},
        // A block that opens and closes on one line closes there.
        {"one-line block", "/* one */\r\nint a;\r\n", {2, 1, 1}},
        {"one-line block then code", "/* a */ int b;\r\nc;\r\n", {2, 0, 2}},
        {"empty block", "/**/\r\nx;\r\n", {2, 1, 1}},
        {"slash star slash opens only", "/*/\r\nx;\r\n*/\r\ny;\r\n", {4, 3, 1}},
        // Line feeds end lines too.
        {"LF", "a;\nb;\n", {2, 0, 2}},
        {"LF blank middle", "a;\n\nb;", {3, 0, 2}},
        {"LF comments", "// c\n/*\nx\n*/\ny;\n", {5, 4, 1}},
        {"LF one-line block", "/* c */\nx;\n", {2, 1, 1}},
        {"mixed endings", "a;\r\nb;\nc;\r\n", {3, 0, 3}},
        {"only LF", "\n", {1, 0, 0}},
        {"LF then CR LF", "a;\n\r\nb;\r\n", {3, 0, 2}},
        {"CR LF then LF", "x;\r\n\n", {2, 0, 1}},
        {"line of tabs with LF", "\t\t\n", {1, 0, 0}},
        // CR, LF and CR LF each end one line; no byte after a lone CR is lost.
        {"CR only", "x;\r// c\r\r\ry;\r", {5, 1, 2}},
        {"CR only, no final end", "/*\rx\r*/y;", {3, 2, 1}},
        {"LF CR", "a;\n\rb;\n\r", {4, 0, 2}},
        {"CR before a comment", "x;\r//c\n", {2, 1, 1}},
        {"CR CR LF", "a;\r\r\nb;", {3, 0, 2}},
        // A zero byte is a character of its line, which is counted once.
        {"zero byte inside a line", std::string("a;\0x\nb;\r\n", 9), {2, 0, 2}},
        {"zero byte line", std::string("\0\r\n// c\r\n", 9), {2, 1, 1}},
        {"zero bytes at the end", std::string("x;\r\n\0\0", 6), {2, 0, 2}},
        // A fuzzing find: the walker used to step past the zero byte and count
        // the line feeds after it twice.
        {"zero byte then line feeds", std::string("\0\n\n\n\n", 5), {4, 0, 1}},
        // A UTF-8 byte-order mark is not a character of the first line.
        {"UTF-8 mark then comment", "\xEF\xBB\xBF// c\r\nx;\r\n", {2, 1, 1}},
        {"UTF-8 mark then one character", "\xEF\xBB\xBF}\n", {1, 0, 1}},
        {"UTF-8 mark alone", "\xEF\xBB\xBF", {0, 0, 0}},
        {"UTF-8 mark on a later line", "x;\n\xEF\xBB\xBF// c\n", {2, 0, 2}},
        // Blanks between the two characters of "/*" and "*/" do not count.
        {"spaced open and close", "/ * c\r\n* /\r\n", {2, 2, 0}},
        {"close after blanks then code", "/*\r\n  *\t/ x\r\n", {2, 1, 1}},
    };
    Check(SRC_C, cases, std::size(cases));
}

TEST_F(Classify, Assembly) {
    static const Case cases[] = {
        {"empty file", "", {0, 0, 0}},
        {"code and comments", "mov ax,1\r\n  ; note\r\nret ; tail\r\n", {3, 1, 2}},
        {"single characters count as lines only", ";\r\nx\r\n", {2, 0, 0}},
        {"COMMENT block", "COMMENT ^\r\ntext\r\nmore ^ text\r\nmov ax,bx\r\n", {4, 3, 1}},
        {"lower case opens no block", "comment ^\r\nx y\r\n", {2, 0, 2}},
        {"the word alone opens no block", "COMMENT\r\nmov\r\n", {2, 0, 2}},
        {"longer word: its eighth letter", "COMMENTS here\r\nstill\r\nS\r\nnop\r\n", {4, 3, 1}},
        {"unclosed to the end", "COMMENT !\r\nmov\r\n", {2, 2, 0}},
        // The delimiter again on the opening line closes the block there.
        {"one-line block", "COMMENT ^ note ^\r\nmov ax,1\r\n", {2, 1, 1}},
        {"doubled delimiter", "COMMENT ^^\r\nx,y\r\n", {2, 1, 1}},
        {"LF", "mov a\n; c\n\nCOMMENT *\nx\n*\nnop\n", {7, 4, 2}},
        {"mixed endings", "mov a\r\nnop\nret\r\n", {3, 0, 3}},
        {"blank of tabs and spaces", " \t \r\n", {1, 0, 0}},
        {"CR only", "mov a\r; c\r\rnop\r", {4, 1, 2}},
        {"delimiter on a CR-only line", "COMMENT *\rx\r*\rnop", {4, 3, 1}},
        {"blanks inside the word", "C OMMENT ^\rx\r^\rnop\r", {4, 3, 1}},
        {"UTF-8 mark then comment", "\xEF\xBB\xBF; c\r\nnop\r\n", {2, 1, 1}},
        {"zero byte inside a line", std::string("mov\0ax\n; c\n", 11), {2, 1, 1}},
    };
    Check(SRC_ASM, cases, std::size(cases));
}

TEST_F(Classify, RecordsAddUpAndStateEndsWithTheFile) {
    SRC_COUNTER r = {};
    std::string open = Put("open.c", "/* never closed\r\n");
    std::string code = Put("code.h", "int a;\r\nint b;\r\n");
    SRC_COUNT_C(open.c_str(), &r);
    SRC_COUNT_C(code.c_str(), &r);
    EXPECT_EQ(r.files, 2u);
    EXPECT_EQ(r.lines, 3u);
    EXPECT_EQ(r.comments, 1u);
    EXPECT_EQ(r.code, 2u);

    SRC_COUNTER a = {};
    SRC_COUNT_ASM(Put("open.asm", "COMMENT #\r\n").c_str(), &a);
    SRC_COUNT_ASM(Put("code.inc", "mov ax,1\r\n").c_str(), &a);
    EXPECT_EQ(a.files, 2u);
    EXPECT_EQ(a.comments, 1u);
    EXPECT_EQ(a.code, 1u);
}

TEST_F(Classify, FilesThatCannotBeLoadedCountWithNoLines) {
    SRC_COUNTER r = {7, 10, 2, 3};
    SRC_COUNT_C((dir + "missing.c").c_str(), &r);
    SRC_COUNT_ASM((dir + "missing.asm").c_str(), &r);
    CreateDirectoryA((dir + "folder.c").c_str(), nullptr);
    SRC_COUNT_C((dir + "folder.c").c_str(), &r);
    RemoveDirectoryA((dir + "folder.c").c_str());
    EXPECT_EQ(r.files, 10u);
    EXPECT_EQ(r.lines, 10u);
    EXPECT_EQ(r.comments, 2u);
    EXPECT_EQ(r.code, 3u);
}

TEST_F(Classify, DebugEchoesThePathFirst) {
    std::string out = dir + "echo.txt";
    HANDLE h = CreateFileA(out.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    src_output = h;
    src_options = SRC_DEBUG;
    SRC_COUNTER r = {};
    std::string path = Put("x.c", "x;\r\n");
    SRC_COUNT_C(path.c_str(), &r);
    SRC_COUNT_C((dir + "gone.c").c_str(), &r);
    src_options = 0;
    SRC_COUNT_C(path.c_str(), &r);
    char buf[1024];
    DWORD n;
    SetFilePointer(h, 0, nullptr, FILE_BEGIN);
    ReadFile(h, buf, sizeof buf, &n, nullptr);
    CloseHandle(h);
    EXPECT_EQ(std::string(buf, n), path + "\r\n" + dir + "gone.c\r\n");
    EXPECT_EQ(r.files, 3u);
    EXPECT_EQ(r.lines, 2u);
}

// Feeds a text through the file reader's path from memory, in requests of
// at most piece bytes.
struct Memory {
    const std::string* text;
    size_t at;
};
bool read_memory(void* context, void* buffer, uint32_t want, uint32_t* got) {
    Memory* m = static_cast<Memory*>(context);
    size_t n = std::min<size_t>(want, m->text->size() - m->at);
    memcpy(buffer, m->text->data() + m->at, n);
    m->at += n;
    *got = uint32_t(n);
    return true;
}
Counts count_pieces(SrcLanguage language, const std::string& bytes, uint32_t piece, uint64_t size) {
    Memory m{&bytes, 0};
    SrcBuffers b = {};
    SRC_COUNTER r = {};
    EXPECT_TRUE(src_count_source(language, SrcSource{read_memory, &m}, size, piece, &b, &r));
    src_buffers_free(&b);
    EXPECT_EQ(r.files, 0u);
    return Counts{r.lines, r.comments, r.code};
}

std::string utf16(const std::u16string& text, bool big_endian) {
    std::string s = big_endian ? "\xFE\xFF" : "\xFF\xFE";
    for (char16_t u : text) {
        char lo = char(u & 0xFF), hi = char(u >> 8);
        s += big_endian ? hi : lo;
        s += big_endian ? lo : hi;
    }
    return s;
}
std::string utf8(const std::u16string& text) {
    int n = WideCharToMultiByte(CP_UTF8, 0, reinterpret_cast<const wchar_t*>(text.data()), int(text.size()), nullptr,
                                0, nullptr, nullptr);
    std::string s(size_t(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, reinterpret_cast<const wchar_t*>(text.data()), int(text.size()), s.data(), n,
                        nullptr, nullptr);
    return s;
}

// A text saved as UTF-8 with and without a mark and as UTF-16 with a mark
// (both byte orders) gives the same counts, read whole or in small pieces
// (cutting units, surrogate pairs and CR LF pairs).
TEST(ClassifyLines, EncodingsCountAlike) {
    struct Text {
        SrcLanguage language;
        std::u16string text;
        Counts want;
    };
    static const Text cases[] = {
        {SRC_C, u"// caf\u00e9 \u65e5\u672c\r\nint x; /* \U0001F600 */\r\n\r\n/*\r\n \u00e9\r\n*/\r\n", {6, 4, 1}},
        {SRC_C, u"\u00e9\nx;\r/* a\r\n\u2028 */ y;", {4, 1, 3}},
        {SRC_ASM, u"COMMENT \u00e9\r\nx\r\n\u00e9\r\nmov ax,1\r\n", {4, 3, 1}},
        {SRC_C, u"", {0, 0, 0}},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Text& t = cases[i];
        const std::string forms[] = {utf8(t.text), "\xEF\xBB\xBF" + utf8(t.text), utf16(t.text, false),
                                     utf16(t.text, true)};
        for (size_t f = 0; f < std::size(forms); ++f) {
            for (uint32_t piece : {4u, 5u, 7u, 1u << 20}) {
                SCOPED_TRACE(testing::Message() << "text " << i << " form " << f << " piece " << piece);
                EXPECT_EQ(count_pieces(t.language, forms[f], piece, forms[f].size()), t.want);
            }
        }
    }
}

TEST(ClassifyLines, BrokenUtf16CountsItsLines) {
    // An unpaired surrogate and an odd last byte stand for one character each.
    std::string text = utf16(u"x;\r\n\xD800\r\n// \xDC00\r\n", false) + "A";
    EXPECT_EQ(count_pieces(SRC_C, text, 1u << 20, text.size()), (Counts{4, 1, 3}));
    EXPECT_EQ(count_pieces(SRC_C, text, 5, text.size()), (Counts{4, 1, 3}));
}

// Every case of the tables, read in pieces of a few bytes and with a size
// that is wrong either way (the file grew or shrank since the walk), counts
// as it does read whole.
TEST(ClassifyLines, PiecesAndWrongSizesCountAsWhole) {
    const std::pair<SrcLanguage, std::string> texts[] = {
        {SRC_C, "a;\r\n// b\r\n/*\r\n*/ c;\r\n\r\n"},
        {SRC_C, "x;\r// c\r\r\ry;\r"},
        {SRC_C, "/* one */\r\nint a;\r\n/*\nx\n* /\ny;"},
        {SRC_C, std::string("a;\0x\nb;\r\n", 9)},
        {SRC_ASM, "COMMENT ^\r\ntext\r\nmore ^ text\r\nmov ax,bx\r\n;\r\n"},
        {SRC_C, "\xEF\xBB\xBF// c\r\nx;\r\n"},
    };
    for (const auto& [language, text] : texts) {
        SRC_COUNTER whole = {};
        src_count_lines(language, text.data(), uint32_t(text.size()), &whole);
        Counts want{whole.lines, whole.comments, whole.code};
        for (uint32_t piece : {4u, 5u, 6u, 9u, 64u})
            for (uint64_t size : {uint64_t(text.size()), uint64_t(0), uint64_t(3), uint64_t(text.size() + 100)}) {
                SCOPED_TRACE(testing::Message() << text.size() << " bytes, piece " << piece << ", size " << size);
                EXPECT_EQ(count_pieces(language, text, piece, size), want);
            }
    }
}

TEST(ClassifyLines, LargeBufferWithoutFinalLineEnd) {
    // The in-memory form the file loader hands out: bytes and a zero after.
    std::string text;
    for (int i = 0; i < 1000; ++i) text += i % 3 == 0 ? "// c\r\n" : i % 3 == 1 ? "x = 1;\n" : "\t\r\n";
    text += "last";
    std::string buf = text + '\0';
    SRC_COUNTER r = {};
    src_count_lines(SRC_C, buf.data(), uint32_t(text.size()), &r);
    EXPECT_EQ(r.lines, 1001u);
    EXPECT_EQ(r.comments, 334u);
    EXPECT_EQ(r.code, 334u);
    EXPECT_EQ(r.files, 0u);
}

}  // namespace
