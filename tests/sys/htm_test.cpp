// HTML text from Latin-1 text, and the help topic path handed to the viewer.
#include <gtest/gtest.h>
#include <vezare/htm.h>

#include <string>
#include <vector>

#include "sys/htm_int.h"
#include "vztest.h"

namespace {

std::string to_html(const std::string& text) {
    std::vector<char> out(text.size() * HTM_ENTITY_MAX + 1, '\x7F');
    HTM_ASC2HTML(text.c_str(), out.data());
    return out.data();
}

TEST(HtmAsc2Html, Examples) {
    static const struct {
        const char* text;
        const char* html;
    } cases[] = {
        {"a<b", "a&ltb"},
        {"\xE9", "&eacute"},
        {"\xA7", "&sect"},
        {"\x80", "\x80"},
        {"", ""},
        {"\"Tom & Jerry\" > 5\xA0\xBD", "&quotTom &amp Jerry&quot &gt 5&nbsp&frac12"},
        {"\xFF\xC6\xD0\xDE", "&yuml&AElig&ETH&THORN"},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(to_html(cases[i].text), cases[i].html);
    }
}

// The HTML 4 Latin-1 entity names of 0xA0 to 0xFF, written out from the
// entity list of HTML 4, independent of the library's table.
const char kLatin1Names[] =
    "nbsp iexcl cent pound curren yen brvbar sect uml copy ordf laquo not shy reg macr "
    "deg plusmn sup2 sup3 acute micro para middot cedil sup1 ordm raquo frac14 frac12 frac34 iquest "
    "Agrave Aacute Acirc Atilde Auml Aring AElig Ccedil Egrave Eacute Ecirc Euml Igrave Iacute Icirc Iuml "
    "ETH Ntilde Ograve Oacute Ocirc Otilde Ouml times Oslash Ugrave Uacute Ucirc Uuml Yacute THORN szlig "
    "agrave aacute acirc atilde auml aring aelig ccedil egrave eacute ecirc euml igrave iacute icirc iuml "
    "eth ntilde ograve oacute ocirc otilde ouml divide oslash ugrave uacute ucirc uuml yacute thorn yuml";

TEST(HtmAsc2Html, EveryByteValue) {
    std::vector<std::string> names;
    for (const char* p = kLatin1Names; *p;) {
        const char* e = p;
        while (*e && *e != ' ') ++e;
        names.emplace_back(p, e);
        p = *e ? e + 1 : e;
    }
    ASSERT_EQ(names.size(), 96u);
    // Byte 0 ends the text: nothing after it is read.
    EXPECT_EQ(to_html(std::string("\0x", 2)), "");
    for (int b = 1; b < 256; ++b) {
        SCOPED_TRACE(b);
        std::string expected(1, char(b));
        if (b == 0x22) expected = "&quot";
        if (b == 0x26) expected = "&amp";
        if (b == 0x3C) expected = "&lt";
        if (b == 0x3E) expected = "&gt";
        if (b >= 0xA0) expected = "&" + names[b - 0xA0];
        ASSERT_LE(expected.size(), HTM_ENTITY_MAX);
        // The following byte comes straight after the reference: no ";".
        EXPECT_EQ(to_html(std::string(1, char(b)) + "x"), expected + "x");
    }
}

// The output stops at its terminator: a destination that ends right after
// it (at the edge of an unwritable page) holds the longest possible output,
// and one a byte shorter ends the call at the edge.
TEST(HtmAsc2Html, WritesNothingPastTheTerminator) {
    SYSTEM_INFO si;
    GetSystemInfo(&si);
    const uint32_t page = si.dwPageSize;
    char* base = static_cast<char*>(VirtualAlloc(nullptr, 2 * page, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
    ASSERT_NE(base, nullptr);
    DWORD old;
    ASSERT_TRUE(VirtualProtect(base + page, page, PAGE_NOACCESS, &old));
    const std::string text(100, '\xE9');  // "&eacute" each: 7 bytes
    char* out = base + page - (text.size() * 7 + 1);
    memset(base, '\x55', page);
    HTM_ASC2HTML(text.c_str(), out);
    std::string expected;
    for (size_t i = 0; i < text.size(); ++i) expected += "&eacute";
    EXPECT_EQ(std::string(out), expected);
    EXPECT_EQ(out[-1], '\x55');

    // A destination one byte short: the write of the terminator faults and
    // the call ends without taking the process with it.
    out += 1;
    HTM_ASC2HTML(text.c_str(), out);
    EXPECT_EQ(std::string(out, expected.size()), expected);

    // A sentinel after a shorter output is left alone.
    char small[16];
    memset(small, '\x55', sizeof small);
    HTM_ASC2HTML("<>", small);
    EXPECT_EQ(std::string(small), "&lt&gt");
    for (size_t i = 7; i < sizeof small; ++i) EXPECT_EQ(small[i], '\x55') << i;
    VirtualFree(base, 0, MEM_RELEASE);
}

TEST(HtmAsc2Html, RefusedAndUnreadableAddressesEndTheCall) {
    char out[8] = "keep";
    HTM_ASC2HTML(reinterpret_cast<const char*>(100), out);
    HTM_ASC2HTML("a", reinterpret_cast<char*>(100));
    EXPECT_STREQ(out, "keep");
    HTM_ASC2HTML(static_cast<const char*>(vztest::unreadable_address()), out);
    HTM_ASC2HTML("abc", static_cast<char*>(vztest::unreadable_address()));
    EXPECT_STREQ(out, "keep");
}

// ---- help topics ----------------------------------------------------------

TEST(HtmHelpPath, TemplateAndTopicNumber) {
    static const struct {
        const char *directory, *file, *prefix;
        uint32_t topic;
        const char* path;
    } cases[] = {
        {"C:\\App", "App.chm", "topic", 12, "C:\\App\\App.chm::/topic12.HTM"},
        {"C:\\App", "App.chm", "topic", 0x1000005, "C:\\App\\App.chm::/topic5.HTM"},
        {"C:\\App", "App.chm", "t", 0xFFFFFFFF, "C:\\App\\App.chm::/t16777215.HTM"},
        {"", "a.chm", "", 0, "\\a.chm::/0.HTM"},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        char path[HTM_PATH_MAX];
        ASSERT_EQ(vz::htm::help_path(cases[i].directory, cases[i].file, cases[i].prefix, cases[i].topic, path), 0u);
        EXPECT_STREQ(path, cases[i].path);
    }
}

// A path of 259 characters and its zero fills the room exactly; one
// character more is refused before anything is written.
TEST(HtmHelpPath, BoundedByThePathRoom) {
    // "\" + "::/" + ".HTM" + 8 digits = 16 characters around the names.
    const std::string file = "help.chm", prefix = "t";
    const std::string fits(259 - 16 - file.size() - prefix.size(), 'd');
    char path[HTM_PATH_MAX + 8];
    memset(path, '\x55', sizeof path);
    ASSERT_EQ(vz::htm::help_path(fits.c_str(), file.c_str(), prefix.c_str(), 12345678, path), 0u);
    EXPECT_EQ(strlen(path), 259u);
    EXPECT_EQ(std::string(path), fits + "\\help.chm::/t12345678.HTM");
    EXPECT_EQ(path[HTM_PATH_MAX], '\x55');

    const std::string one_more = fits + "d";
    memset(path, '\x55', sizeof path);
    EXPECT_EQ(vz::htm::help_path(one_more.c_str(), file.c_str(), prefix.c_str(), 12345678, path),
              uint32_t(ERROR_FILENAME_EXCED_RANGE));
    EXPECT_EQ(path[0], '\x55');
    // A smaller topic number leaves room for the longer folder.
    EXPECT_EQ(vz::htm::help_path(one_more.c_str(), file.c_str(), prefix.c_str(), 1234567, path), 0u);

    // Names far longer than the room, in any position.
    const std::string huge(5000, 'x');
    EXPECT_NE(vz::htm::help_path(huge.c_str(), "a", "b", 1, path), 0u);
    EXPECT_NE(vz::htm::help_path("a", huge.c_str(), "b", 1, path), 0u);
    EXPECT_NE(vz::htm::help_path("a", "b", huge.c_str(), 1, path), 0u);
}

// The viewer's entry replaced by a recorder: what HTM_HTMLHELP hands over.
struct HelpCall {
    int calls;
    HWND owner;
    std::string path;
    UINT command;
    DWORD_PTR data;
};
HelpCall g_help;

HWND WINAPI record_help(HWND owner, const char* path, UINT command, DWORD_PTR data) {
    ++g_help.calls;
    g_help.owner = owner;
    g_help.path = path;
    g_help.command = command;
    g_help.data = data;
    return nullptr;
}

class HtmHelp : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = vz::htm::help_viewer;
        g_help = HelpCall{};
    }
    void TearDown() override { vz::htm::help_viewer = saved_; }
    vz::htm::HelpViewer saved_;
};

TEST_F(HtmHelp, HandsTheTopicToTheViewer) {
    vz::htm::help_viewer.call = record_help;
    HWND owner = reinterpret_cast<HWND>(0x1234);
    HTM_HTMLHELP(owner, "C:\\App", "App.chm", "topic", 0x2000000 + 12);
    ASSERT_EQ(g_help.calls, 1);
    EXPECT_EQ(g_help.owner, owner);
    EXPECT_EQ(g_help.path, "C:\\App\\App.chm::/topic12.HTM");
    EXPECT_EQ(g_help.command, 0u);  // HH_DISPLAY_TOPIC
    EXPECT_EQ(g_help.data, 0u);
}

TEST_F(HtmHelp, BadNamesAndLongPathsOpenNothing) {
    vz::htm::help_viewer.call = record_help;
    const std::string long_dir(300, 'd');
    HTM_HTMLHELP(nullptr, reinterpret_cast<const char*>(1), "a.chm", "t", 1);
    HTM_HTMLHELP(nullptr, "C:\\", reinterpret_cast<const char*>(0xFFFF), "t", 1);
    HTM_HTMLHELP(nullptr, "C:\\", "a.chm", static_cast<const char*>(vztest::unreadable_address()), 1);
    HTM_HTMLHELP(nullptr, long_dir.c_str(), "a.chm", "t", 1);
    EXPECT_EQ(g_help.calls, 0);
}

TEST_F(HtmHelp, AbsentViewerIsSilentAndTriedAgain) {
    vz::htm::help_viewer = {"VZ_NO_SUCH_VIEWER.OCX", "HtmlHelpA", nullptr};
    HTM_HTMLHELP(nullptr, "C:\\App", "App.chm", "topic", 1);
    EXPECT_EQ(vz::htm::help_viewer.call, nullptr);
    // A module without the entry is as good as none.
    vz::htm::help_viewer = {"KERNEL32.DLL", "HtmlHelpA", nullptr};
    HTM_HTMLHELP(nullptr, "C:\\App", "App.chm", "topic", 1);
    EXPECT_EQ(vz::htm::help_viewer.call, nullptr);
}

TEST_F(HtmHelp, SystemViewerProvidesItsEntry) {
    vz::htm::HelpEntry entry = vz::htm::load_help_viewer(vz::htm::help_viewer);
    if (!entry) GTEST_SKIP() << "no HTML Help viewer installed";
    EXPECT_EQ(reinterpret_cast<void*>(entry),
              reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("HHCTRL.OCX"), "HtmlHelpA")));
}

}  // namespace
