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

// A handle that cannot be read: the error comes back and nothing is added;
// the report names the file with what failed and the system's reason.
TEST_F(Classify, ReadFailuresComeBackAndAreNamed) {
    const std::string path = Put("w.c", "int a;\r\n");
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    SrcBuffers b = {};
    SRC_COUNTER r = {1, 2, 3, 4};
    EXPECT_EQ(src_count_handle(SRC_C, h, 8, &b, &r), uint32_t(ERROR_ACCESS_DENIED));
    CloseHandle(h);
    src_buffers_free(&b);
    EXPECT_EQ((Counts{r.lines, r.comments, r.code}), (Counts{2, 3, 4}));

    const std::string log = dir + "errors.txt";
    src_errors = CreateFileA(log.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    src_report_failure_w(L"C:\\x\\y.c", "read", ERROR_ACCESS_DENIED);
    src_report_failure("C:\\z.h", "open", 0xE0001234);  // no system text: the number
    char buf[1024];
    DWORD n = 0;
    SetFilePointer(src_errors, 0, nullptr, FILE_BEGIN);
    ReadFile(src_errors, buf, sizeof buf, &n, nullptr);
    CloseHandle(src_errors);
    src_errors = nullptr;
    const std::string text(buf, n);
    char reason[512] = {};
    FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, ERROR_ACCESS_DENIED, 0, reason,
                   sizeof reason, nullptr);
    std::string r1 = reason;
    while (!r1.empty() && (r1.back() == '\n' || r1.back() == '\r' || r1.back() == ' ')) r1.pop_back();
    EXPECT_EQ(text, "REDURU: cannot read C:\\x\\y.c: " + r1 + "\r\nREDURU: cannot open C:\\z.h: error 3758101044\r\n");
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
uint32_t read_memory(void* context, void* buffer, uint32_t want, uint32_t* got) {
    Memory* m = static_cast<Memory*>(context);
    size_t n = std::min<size_t>(want, m->text->size() - m->at);
    memcpy(buffer, m->text->data() + m->at, n);
    m->at += n;
    *got = uint32_t(n);
    return 0;
}
Counts count_pieces(SrcLanguage language, const std::string& bytes, uint32_t piece, uint64_t size) {
    Memory m{&bytes, 0};
    SrcBuffers b = {};
    SRC_COUNTER r = {};
    EXPECT_EQ(src_count_source(language, SrcSource{read_memory, &m}, size, piece, &b, &r), 0u);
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

// A source text whose lines are long in one form and short in the other: '~'
// stands for many blanks (nothing in the short form) and '#' for a long run
// of letters (one letter in the short form). Blanks do not count, so both
// forms sort every line alike.
std::u16string expand(const std::u16string& pattern, bool long_form) {
    std::u16string s;
    for (char16_t c : pattern) {
        if (c == u'~') s += long_form ? std::u16string(97, u' ') : u"";
        else if (c == u'#') s += long_form ? std::u16string(131, u'x') : u"x";
        else s += c;
    }
    return s;
}

// Lines longer than a read piece: every piece size from 4 bytes to the whole
// text ends the first piece at every byte of it, so pieces end inside comment
// openers and closers, between the CR and the LF of a pair, between the two
// units of a surrogate pair and between the bytes of a unit. Each way counts
// as the short form does.
TEST(ClassifyLines, LinesLongerThanAPieceCountAsTheirShortForm) {
    struct Text {
        SrcLanguage language;
        std::u16string pattern;
        Counts want;
    };
    static const Text cases[] = {
        {SRC_C,
         u"int a; #\r\n"          // code
         u"~/~/ #\r\n"            // comment
         u"~/~*#\r\n"             // comment, a block opens
         u"#\r\n"                 // comment
         u"~*~/~\r\n"             // comment, the block closes
         u"~/~*#*~/ b;#\r\n"      // opens and closes, code after: code
         u"~}~\r\n"               // one character: code
         u"~\r\n"                 // blank
         u"/*#\n#*\r/\r\n"        // comment, block; "*" and "/" on two lines: two comments
         u"#*/~\rx#~",            // closes: comment; code, no line end
         {13, 8, 4}},
        {SRC_ASM,
         u"mov ax,#\r\n"                 // code
         u"~;#\r\n"                      // comment
         u"~C~O~M~M~E~N~T~^#\r\n"        // comment, a block opens
         u"#\r\n"                        // comment
         u"#^#\r\n"                      // comment, the block closes
         u"~x~\r\n"                      // one character: a line only
         u"COMMENT~!#!#\r\nnop#\r\n",    // closes on its own line: comment; code
         {8, 5, 2}},
        {SRC_C, u"// caf\u00e9 #\U0001F600#\r\n~/~*#\U0001F600\u00e9\r\n#\U0001F600*~/\r\nx;\r\n", {4, 3, 1}},
    };
    for (const Text& t : cases) {
        const std::u16string short_text = expand(t.pattern, false), long_text = expand(t.pattern, true);
        SRC_COUNTER whole = {};
        const std::string short8 = utf8(short_text);
        src_count_lines(t.language, short8.data(), uint32_t(short8.size()), &whole);
        ASSERT_EQ((Counts{whole.lines, whole.comments, whole.code}), t.want) << utf8(t.pattern);
        const std::string forms[] = {utf8(long_text), utf16(long_text, false), utf16(long_text, true)};
        for (size_t f = 0; f < std::size(forms); ++f) {
            const std::string& bytes = forms[f];
            ASSERT_GT(bytes.size(), 500u);
            for (uint32_t piece = 4; piece <= bytes.size() + 1; ++piece) {
                SCOPED_TRACE(testing::Message() << utf8(t.pattern).substr(0, 12) << " form " << f << " piece " << piece);
                const Counts got = count_pieces(t.language, bytes, piece, bytes.size());
                ASSERT_EQ(got, t.want);
            }
        }
    }
}

// A line many pieces long is never held whole: the reader's buffers stay one
// piece, the time stays linear, and a block closed far along the line counts.
TEST(ClassifyLines, ALongLineIsNotHeldWhole) {
    const uint32_t piece = 4096;
    std::string text = "/*" + std::string(300 * piece, 'c') + "*/\r\nint x;\r\n// " + std::string(50 * piece, ' ') + "\n";
    Memory m{&text, 0};
    SrcBuffers b = {};
    SRC_COUNTER r = {};
    ASSERT_EQ(src_count_source(SRC_C, SrcSource{read_memory, &m}, text.size(), piece, &b, &r), 0u);
    EXPECT_LE(b.text_size, piece + 64);
    EXPECT_EQ(b.raw_size, 0u);
    src_buffers_free(&b);
    EXPECT_EQ((Counts{r.lines, r.comments, r.code}), (Counts{3, 2, 1}));
}

// Through a real file and the real piece size: a comment opener and a CR LF
// pair cut by the ends of the first pieces, lines of several pieces.
TEST_F(Classify, FileWithLinesLongerThanAPiece) {
    std::string text = "int a;\r\n";
    text += std::string(SRC_PIECE - text.size() - 1, ' ') + "/ *";  // the first piece ends after the '/'
    text += std::string(2 * SRC_PIECE - 1 - text.size(), 'x') + "\r\n";  // the second after the CR
    ASSERT_EQ(text[SRC_PIECE - 1], '/');
    ASSERT_EQ(text[2 * SRC_PIECE - 1], '\r');
    text += std::string(2 * SRC_PIECE, '\t') + "* /\r\nint b;";
    SRC_COUNTER r = {};
    SRC_COUNT_C(Put("long.c", text).c_str(), &r);
    EXPECT_EQ(r.files, 1u);
    EXPECT_EQ((Counts{r.lines, r.comments, r.code}), (Counts{4, 2, 2}));
}

// A source that fails part way: the file counts nothing but its record's
// files, and the failure comes back.
uint32_t read_failing(void* context, void* buffer, uint32_t want, uint32_t* got) {
    int* calls = static_cast<int*>(context);
    if (++*calls > 1) return ERROR_CRC;
    memset(buffer, 'x', want);
    *got = want;
    return 0;
}
TEST(ClassifyLines, AReadFailureComesBack) {
    int calls = 0;
    SrcBuffers b = {};
    SRC_COUNTER r = {};
    EXPECT_EQ(src_count_source(SRC_C, SrcSource{read_failing, &calls}, 100, 16, &b, &r), uint32_t(ERROR_CRC));
    src_buffers_free(&b);
}

}  // namespace
