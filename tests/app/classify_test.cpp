// Line classification: small source texts and the counts they give.
#include <gtest/gtest.h>
#include <vezare/vezare.h>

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
