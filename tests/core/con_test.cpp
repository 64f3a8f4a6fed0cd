// Console: output and input on redirected handles (files, pipes), and the
// positioned, coloured and interactive operations on a screen buffer the test
// creates, with key events written into the console's input queue.
#include <gtest/gtest.h>
#include <vezare/vezare.h>

#include <string>
#include <vector>

#include "vztest.h"

namespace {

// A scratch file read back after the operation wrote to it.
class Scratch {
public:
    // With 0 as its third argument, GetTempFileNameA makes a unique name. CreateFileA then opens
    // it for reading and writing and truncates it, so each Scratch starts empty.
    Scratch() {
        char name[MAX_PATH];
        GetTempFileNameA(vztest::temp_dir().c_str(), "vzc", 0, name);
        path_ = name;
        h_ = CreateFileA(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, 0, nullptr);
    }
    // The handle is closed before the delete, because the file was opened without delete sharing.
    ~Scratch() {
        CloseHandle(h_);
        DeleteFileA(path_.c_str());
    }
    HANDLE handle() const { return h_; }
    // Writes leave the file pointer at the end, so the file is rewound and its whole current size
    // is read in one call. The pointer ends up at the end again, so later writes append.
    std::string bytes() const {
        std::string s(GetFileSize(h_, nullptr), '\0');
        DWORD n;
        SetFilePointer(h_, 0, nullptr, FILE_BEGIN);
        ReadFile(h_, s.data(), DWORD(s.size()), &n, nullptr);
        return s;
    }

private:
    std::string path_;
    HANDLE h_;
};

struct Pipe {
    HANDLE read = nullptr, write = nullptr;
    // An anonymous pipe, created with a suggested buffer of 64 KiB. put writes synchronously to
    // the write end.
    Pipe() { CreatePipe(&read, &write, nullptr, 1 << 16); }
    ~Pipe() {
        if (read) CloseHandle(read);
        if (write) CloseHandle(write);
    }
    void put(const std::string& s) {
        DWORD n;
        WriteFile(write, s.data(), DWORD(s.size()), &n, nullptr);
    }
    // The write end is closed first, so ReadFile fails or returns 0 bytes once the data is used
    // up; otherwise the loop would wait forever. write is set to null so the destructor does not
    // close it a second time.
    std::string drain() {
        CloseHandle(write);
        write = nullptr;
        std::string s;
        char buf[256];
        DWORD n;
        while (ReadFile(read, buf, sizeof buf, &n, nullptr) && n) s.append(buf, n);
        return s;
    }
};

// ---- redirected handles ------------------------------------------------------

TEST(ConRedirected, PlainOutputToFileAndPipe) {
    Scratch f;
    // A count of 3 writes only "abc", and flag 0 adds no line end. Empty text with flag 1 writes
    // only CR LF, and empty text with count 0 writes nothing, which gives "abcline\r\n\r\n".
    EXPECT_EQ(CON_PRINT(f.handle(), "abcdef", 3, 0), 0u);
    EXPECT_EQ(CON_PRINTZ(f.handle(), "line", uint32_t(-1)), 0u);  // any non-zero flag ends the line
    EXPECT_EQ(CON_PRINTZ(f.handle(), "", 1), 0u);
    EXPECT_EQ(CON_PRINT(f.handle(), "", 0, 0), 0u);
    EXPECT_EQ(f.bytes(), "abcline\r\n\r\n");

    Pipe p;
    EXPECT_EQ(CON_PRINTZ(p.write, "through a pipe", 1), 0u);
    EXPECT_EQ(p.drain(), "through a pipe\r\n");
}

// To a file, wide text goes out as raw UTF-16 units of two bytes each, line end included. A count
// of 5 drops the "!", and flag 1 appends CR LF as UTF-16.
TEST(ConRedirected, WideOutputIsUtf16ForFiles) {
    Scratch f;
    EXPECT_EQ(CON_PRINTW(f.handle(), L"h\x00e9llo!", 5, 1), 0u);
    EXPECT_EQ(CON_PRINTZW(f.handle(), L"\x4e2d", 0), 0u);
    const std::wstring want = L"h\x00e9llo\r\n\x4e2d";
    EXPECT_EQ(f.bytes(), std::string(reinterpret_cast<const char*>(want.data()), want.size() * 2));
}

// Windows errors come back unchanged: a write to a pipe with no reader gives ERROR_NO_DATA, and an
// invalid handle gives ERROR_INVALID_HANDLE. 0x40000000 wide characters is 2^31 bytes, which is
// still refused. The empty file at the end shows that no refused call wrote anything.
TEST(ConRedirected, OutputErrorsAndRefusedText) {
    Pipe p;
    CloseHandle(p.read);
    p.read = nullptr;
    EXPECT_EQ(CON_PRINTZ(p.write, "nobody reads", 0), uint32_t(ERROR_NO_DATA));
    EXPECT_EQ(CON_PRINTZ(reinterpret_cast<HANDLE>(0x4444), "x", 0), uint32_t(ERROR_INVALID_HANDLE));
    Scratch f;
    EXPECT_EQ(CON_PRINT(f.handle(), reinterpret_cast<const char*>(100), 1, 0), VZ_E_PARAM);
    EXPECT_EQ(CON_PRINTZ(f.handle(), reinterpret_cast<const char*>(100), 0), VZ_E_PARAM);
    EXPECT_EQ(CON_PRINTW(f.handle(), reinterpret_cast<const wchar_t*>(100), 1, 0), VZ_E_PARAM);
    EXPECT_EQ(CON_PRINTZW(f.handle(), reinterpret_cast<const wchar_t*>(100), 0), VZ_E_PARAM);
    // Counts whose end passes the top of the address space.
    EXPECT_EQ(CON_PRINT(f.handle(), "x", 0xFFFFFFF0u, 0), VZ_E_PARAM);
    EXPECT_EQ(CON_PRINTW(f.handle(), L"x", 0x80000000u, 0), VZ_E_PARAM);
    EXPECT_EQ(CON_PRINTZ(f.handle(), static_cast<const char*>(vztest::unreadable_address()), 0), VZ_E_FAULT);
    EXPECT_EQ(CON_PRINTZW(f.handle(), static_cast<const wchar_t*>(vztest::unreadable_address()), 0), VZ_E_FAULT);
    EXPECT_EQ(CON_PRINTW(f.handle(), static_cast<const wchar_t*>(vztest::unreadable_address()), 4, 1), VZ_E_FAULT);
    EXPECT_EQ(CON_PRINTW(f.handle(), L"x", 0x40000000u, 0), VZ_E_PARAM);
    EXPECT_EQ(f.bytes(), "");
}

// The prompt is counted: its first byte, 7, is its length, so only "Number?" is written. A number
// is an optional minus and then decimal digits, up to the first other byte. A leading space or
// letter gives 0, values wrap modulo 2^32, and "2147483648" becomes INT32_MIN.
TEST(ConRedirected, InputReadsOneLineAfterThePrompt) {
    static const uint8_t prompt[] = "\x07Number?ignored";
    static const struct {
        std::string input;
        int32_t value;
    } cases[] = {
        {"42\r\n", 42},    {"-7\r\n", -7},      {"\r\n", 0},    {"12ab\r\n", 12},
        {"x5\r\n", 0},     {" 5\r\n", 0},       {"-\r\n", 0},   {"4294967297\r\n", 1},  // wraps
        {"2147483648", int32_t(0x80000000)},    {"", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        Pipe in;
        Scratch out;
        in.put(c.input);
        CloseHandle(in.write);  // an empty input then reads 0 bytes
        in.write = nullptr;
        EXPECT_EQ(CON_INPUTL(in.read, out.handle(), prompt), c.value);
        EXPECT_EQ(out.bytes(), "Number?");
    }
}

// CON_INPUTS takes at most 80 bytes and adds no terminator: the bytes from 80 on keep 0x5A and got
// is 80. A null prompt writes nothing.
TEST(ConRedirected, InputStopsAfterEightyBytes) {
    Pipe in;
    Scratch out;
    in.put(std::string(100, '9'));
    char buffer[128];
    memset(buffer, 0x5A, sizeof buffer);
    DWORD got = 12345;
    EXPECT_TRUE(CON_INPUTS(in.read, out.handle(), nullptr, buffer, &got));
    EXPECT_EQ(got, 80u);
    EXPECT_EQ(std::string(buffer, 80), std::string(80, '9'));
    for (size_t i = 80; i < sizeof buffer; ++i) ASSERT_EQ(buffer[i], 0x5A) << i;
    EXPECT_EQ(out.bytes(), "");
    // The 20 digits left: the number wraps modulo 2^32.
    uint32_t nines = 0;
    // The nines are built with the same unsigned 32-bit wrapping that the library applies to the
    // 20 digits left in the pipe.
    for (int i = 0; i < 20; ++i) nines = nines * 10 + 9;
    EXPECT_EQ(CON_INPUTL(in.read, out.handle(), nullptr), int32_t(nines));

    // The last error is cleared first so the check sees the value the failing call sets. A buffer
    // of 100 gives VZ_E_PARAM, and an unreadable prompt gives VZ_E_FAULT. CON_INPUTL on an invalid
    // handle returns 0, the same as an input of "0".
    SetLastError(0);
    EXPECT_FALSE(CON_INPUTS(in.read, out.handle(), nullptr, reinterpret_cast<char*>(100), &got));
    EXPECT_EQ(GetLastError(), VZ_E_PARAM);
    EXPECT_FALSE(CON_INPUTS(in.read, out.handle(), reinterpret_cast<const uint8_t*>(100), buffer, &got));
    EXPECT_FALSE(CON_INPUTS(in.read, out.handle(), static_cast<const uint8_t*>(vztest::unreadable_address()),
                            buffer, &got));
    EXPECT_EQ(GetLastError(), VZ_E_FAULT);
    EXPECT_EQ(CON_INPUTL(reinterpret_cast<HANDLE>(0x4444), out.handle(), nullptr), 0);
}

TEST(ConRedirected, StandardHandles) {
    EXPECT_EQ(CON_STDIN(), GetStdHandle(STD_INPUT_HANDLE));
    EXPECT_EQ(CON_STDOUT(), GetStdHandle(STD_OUTPUT_HANDLE));
    EXPECT_EQ(CON_STDERR(), GetStdHandle(STD_ERROR_HANDLE));
}

// ---- a real screen buffer ------------------------------------------------------

// Gives the process a console when it has none (a test run with redirected
// handles), keeps the standard handles as they were, and makes a fresh screen
// buffer per test.
class ConScreen : public ::testing::Test {
protected:
    // A buffer made in SetUp and never made the active one here, so drawing on it leaves the
    // visible console alone.
    HANDLE screen = INVALID_HANDLE_VALUE;
    // The console input queue, opened as CONIN$. It is used to inject keys and to check what is
    // left pending.
    HANDLE input = INVALID_HANDLE_VALUE;
    // The size of the new buffer in cells, read once in SetUp and used for filling and bounds.
    SHORT width = 0, height = 0;

    // Opening CONIN$ fails when the process has no console. In that case a new one is allocated,
    // and the saved standard handles are put back so redirected output keeps flowing. Input is
    // flushed so events from earlier tests are not read.
    void SetUp() override {
        input = OpenInput();
        if (input == INVALID_HANDLE_VALUE) {
            HANDLE std_in = GetStdHandle(STD_INPUT_HANDLE), std_out = GetStdHandle(STD_OUTPUT_HANDLE),
                   std_err = GetStdHandle(STD_ERROR_HANDLE);
            FreeConsole();
            AllocConsole();
            SetStdHandle(STD_INPUT_HANDLE, std_in);
            SetStdHandle(STD_OUTPUT_HANDLE, std_out);
            SetStdHandle(STD_ERROR_HANDLE, std_err);
            input = OpenInput();
        }
        if (input == INVALID_HANDLE_VALUE) GTEST_SKIP() << "no console can be had here";
        screen = CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                           CONSOLE_TEXTMODE_BUFFER, nullptr);
        ASSERT_NE(screen, INVALID_HANDLE_VALUE) << GetLastError();
        CONSOLE_SCREEN_BUFFER_INFO info;
        ASSERT_TRUE(GetConsoleScreenBufferInfo(screen, &info));
        width = info.dwSize.X;
        height = info.dwSize.Y;
        FlushConsoleInputBuffer(input);
    }
    void TearDown() override {
        // Both handles are checked first, because a skipped or failed SetUp can leave either one
        // invalid.
        if (screen != INVALID_HANDLE_VALUE) CloseHandle(screen);
        if (input != INVALID_HANDLE_VALUE) CloseHandle(input);
    }
    // Write access is needed for WriteConsoleInputA. The handle is shared so other handles to the
    // console keep working.
    static HANDLE OpenInput() {
        return CreateFileA("CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    }

    // The read runs on across row ends. The result is trimmed to the count actually read, which
    // stops at the end of the buffer. Attrs does the same for attributes.
    std::string Text(SHORT x, SHORT y, DWORD n) const {
        std::string s(n, '\0');
        DWORD got = 0;
        ReadConsoleOutputCharacterA(screen, s.data(), n, COORD{x, y}, &got);
        s.resize(got);
        return s;
    }
    std::vector<WORD> Attrs(SHORT x, SHORT y, DWORD n) const {
        std::vector<WORD> a(n);
        DWORD got = 0;
        ReadConsoleOutputAttribute(screen, a.data(), n, COORD{x, y}, &got);
        a.resize(got);
        return a;
    }
    void Paint(char ch, WORD attr) {
        DWORD n;
        // Every cell is filled: width times height, counted from the top-left corner.
        DWORD cells = DWORD(width) * DWORD(height);
        FillConsoleOutputCharacterA(screen, ch, cells, COORD{0, 0}, &n);
        FillConsoleOutputAttribute(screen, attr, cells, COORD{0, 0}, &n);
    }
    COORD Cursor() const {
        CONSOLE_SCREEN_BUFFER_INFO info;
        GetConsoleScreenBufferInfo(screen, &info);
        return info.dwCursorPosition;
    }
    WORD TextAttr() const {
        CONSOLE_SCREEN_BUFFER_INFO info;
        GetConsoleScreenBufferInfo(screen, &info);
        return info.wAttributes;
    }
    // Each scan code is queued as a key down and then a key up. The virtual key and the character
    // stay zero, so the code under test has to go by the scan code.
    void Keys(std::initializer_list<WORD> scans) {
        std::vector<INPUT_RECORD> events;
        for (WORD s : scans) {
            INPUT_RECORD r = {};
            r.EventType = KEY_EVENT;
            r.Event.KeyEvent.bKeyDown = TRUE;
            r.Event.KeyEvent.wRepeatCount = 1;
            r.Event.KeyEvent.wVirtualScanCode = s;
            events.push_back(r);
            r.Event.KeyEvent.bKeyDown = FALSE;  // every key also comes back up
            events.push_back(r);
        }
        DWORD n;
        ASSERT_TRUE(WriteConsoleInputA(input, events.data(), DWORD(events.size()), &n));
    }
};

TEST_F(ConScreen, ColourCursorAndOutput) {
    Paint('.', 0x07);
    // "hi" lands in columns 3 and 4 of row 4 with attribute 0x1E, its neighbours keep 0x07, and
    // the cursor moves on to column 5.
    EXPECT_TRUE(CON_SETCURSOR(screen, CON_XY(3, 4)));
    EXPECT_TRUE(CON_TEXTCOLOR(screen, 0x1E));
    EXPECT_EQ(CON_PRINTZ(screen, "hi", 0), 0u);
    EXPECT_EQ(Text(2, 4, 4), ".hi.");
    EXPECT_EQ(Attrs(2, 4, 4), (std::vector<WORD>{0x07, 0x1E, 0x1E, 0x07}));
    EXPECT_EQ(Cursor().X, 5);
    // Wide text shows as characters on a console, not as UTF-16 bytes.
    EXPECT_TRUE(CON_SETCURSOR(screen, CON_XY(0, 6)));
    EXPECT_EQ(CON_PRINTZW(screen, L"h\x00e9llo", 0), 0u);
    wchar_t got[6] = {};
    DWORD n;
    ReadConsoleOutputCharacterW(screen, got, 5, COORD{0, 6}, &n);
    EXPECT_EQ(std::wstring(got, n), L"h\x00e9llo");
    // Columns run from 0 to width - 1, so x = width is refused.
    EXPECT_FALSE(CON_SETCURSOR(screen, CON_XY(width, 0)));  // outside the buffer
}

TEST_F(ConScreen, ClearAndEraseToEndOfLine) {
    Paint('x', 0x1F);
    SetConsoleCursorPosition(screen, COORD{5, 2});
    // From the cursor to the end of the row the cells become spaces with attribute 0, not the
    // current colour. The cursor stays put and the next row is untouched.
    EXPECT_EQ(CON_ERASEEOL(screen), 0u);
    EXPECT_EQ(Text(0, 2, width), std::string(5, 'x') + std::string(width - 5, ' '));
    std::vector<WORD> row = Attrs(0, 2, width);
    EXPECT_EQ(std::vector<WORD>(row.begin(), row.begin() + 5), std::vector<WORD>(5, 0x1F));
    EXPECT_EQ(std::vector<WORD>(row.begin() + 5, row.end()), std::vector<WORD>(width - 5, 0));
    EXPECT_EQ(Text(0, 3, 2), "xx");
    EXPECT_EQ(Cursor().X, 5);
    EXPECT_EQ(Cursor().Y, 2);

    SetConsoleTextAttribute(screen, 0x4F);
    // Every cell becomes a space with attribute 0 and the cursor goes home. The text attribute is
    // reset to 7, whatever 0x4F set before.
    EXPECT_EQ(CON_CLS(screen), 0u);
    DWORD cells = DWORD(width) * DWORD(height);
    EXPECT_EQ(Text(0, 0, cells), std::string(cells, ' '));
    EXPECT_EQ(Attrs(0, 0, cells), std::vector<WORD>(cells, 0));
    EXPECT_EQ(Cursor().X, 0);
    EXPECT_EQ(Cursor().Y, 0);
    EXPECT_EQ(TextAttr(), 7);

    Scratch file;  // not a console
    EXPECT_NE(CON_CLS(file.handle()), 0u);
    EXPECT_NE(CON_ERASEEOL(file.handle()), 0u);
}

TEST_F(ConScreen, ReverseSwapsTheColourNibbles) {
    Paint(' ', 0x12);
    const WORD row[3] = {0x1E, 0x70, 0x0F};
    DWORD n;
    // The three cells start two before the end of row 0, so the third is the first cell of row 1.
    WriteConsoleOutputAttribute(screen, row, 3, COORD{SHORT(width - 2), 0}, &n);  // runs onto row 1
    // Swapping the nibbles turns 0x1E into 0xE1, 0x70 into 0x07 and 0x0F into 0xF0. The cells just
    // before and after the run keep 0x12.
    EXPECT_TRUE(CON_REVERSETEXT(screen, CON_XY(width - 2, 0), 3));
    EXPECT_EQ(Attrs(SHORT(width - 3), 0, 3), (std::vector<WORD>{0x12, 0xE1, 0x07}));
    EXPECT_EQ(Attrs(0, 1, 2), (std::vector<WORD>{0xF0, 0x12}));

    // More than one 80 by 25 screen: every cell asked for, and no more.
    Paint(' ', 0x12);
    // 0x12 becomes 0x21 in every one of the 2500 cells, and cell 2501 keeps 0x12. The assert needs
    // a buffer of at least 2501 cells.
    EXPECT_TRUE(CON_REVERSETEXT(screen, CON_XY(0, 0), 2500));
    std::vector<WORD> a = Attrs(0, 0, 2501);
    ASSERT_EQ(a.size(), 2501u);
    EXPECT_EQ(std::vector<WORD>(a.begin(), a.begin() + 2500), std::vector<WORD>(2500, 0x21));
    EXPECT_EQ(a[2500], 0x12);
    Scratch file;
    EXPECT_FALSE(CON_REVERSETEXT(file.handle(), 0, 1));
}

// A list record with its items in place, as callers declare one.
struct ThreeItems {
    // A counted string: the first byte is the length. The positions are packed with CON_XY.
    const uint8_t* title;
    uint32_t title_pos, title_color, item_pos, item_color, count;
    // The items sit directly after count, so the record can be reinterpreted as a CON_LIST by
    // AsList.
    CON_LIST_ITEM items[3];
};

// The title is drawn at (1,1) in 0x1F and items at (10,3) in 0x2E. Picking an item returns 101,
// 202 or 303.
const ThreeItems kList = {
    reinterpret_cast<const uint8_t*>("\x06" "Choose"), CON_XY(1, 1), 0x1F, CON_XY(10, 3), 0x2E, 3,
    {{101, reinterpret_cast<const uint8_t*>("\x03" "red")},
     {202, reinterpret_cast<const uint8_t*>("\x06" "yellow")},
     {303, reinterpret_cast<const uint8_t*>("\x04" "blue")}},
};
const CON_LIST* AsList(const ThreeItems& t) { return reinterpret_cast<const CON_LIST*>(&t); }

// Scan codes for Enter, the left arrow and the right arrow, plus one key the box does not act on.
const WORD kEnter = 28, kLeft = 75, kRight = 77, kOther = 30;

TEST_F(ConScreen, ListBoxShowsWithoutWaiting) {
    Paint('.', 0x07);
    // With a last argument of 0 the box draws and returns 0 without reading keys. Only item 2 is
    // shown, padded to six cells, the width of "yellow".
    EXPECT_EQ(CON_LIST_BOX(screen, AsList(kList), 2, 0), 0);
    EXPECT_EQ(Text(0, 1, 8), ".Choose.");
    EXPECT_EQ(Attrs(1, 1, 6), std::vector<WORD>(6, 0x1F));
    // The item, padded with spaces to the longest one, in the item colour.
    EXPECT_EQ(Text(9, 3, 8), ".blue  .");
    EXPECT_EQ(Attrs(10, 3, 6), std::vector<WORD>(6, 0x2E));
    EXPECT_EQ(Attrs(16, 3, 1), std::vector<WORD>(1, 0x07));
}

// With a last argument of 1 the box reads keys. The arrows stop at the first and last items, other
// keys do nothing, and Enter returns the value of the item shown. Afterwards the input queue must
// be empty and the console mode as it was before.
TEST_F(ConScreen, ListBoxMovesWithArrowsAndSelectsWithEnter) {
    DWORD mode_before = 0, mode_after = 0;
    GetConsoleMode(input, &mode_before);
    static const struct {
        uint32_t first;
        std::initializer_list<WORD> keys;
        int32_t value;
        const char* shown;
    } cases[] = {
        {0, {kEnter}, 101, "red   "},
        {0, {kLeft, kEnter}, 101, "red   "},                       // nothing before the first
        {0, {kRight, kEnter}, 202, "yellow"},
        {0, {kRight, kRight, kRight, kRight, kEnter}, 303, "blue  "},  // nothing after the last
        {2, {kLeft, kOther, kLeft, kRight, kEnter}, 202, "yellow"},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        Paint('.', 0x07);
        Keys(cases[i].keys);
        Keys({kRight, kRight});  // after Enter: flushed, never read
        EXPECT_EQ(CON_LIST_BOX(screen, AsList(kList), cases[i].first, 1), cases[i].value);
        EXPECT_EQ(Text(10, 3, 6), cases[i].shown);
        DWORD pending = 99;
        GetNumberOfConsoleInputEvents(input, &pending);
        EXPECT_EQ(pending, 0u);
        GetConsoleMode(input, &mode_after);
        EXPECT_EQ(mode_after, mode_before);
    }
}

TEST_F(ConScreen, ListBoxIgnoresEventsOtherThanKeyDowns) {
    // Mouse and focus events come first, and each key's up event follows its down, so only the key
    // downs may move the selection.
    INPUT_RECORD events[2] = {};
    events[0].EventType = MOUSE_EVENT;
    events[1].EventType = FOCUS_EVENT;
    DWORD n;
    WriteConsoleInputA(input, events, 2, &n);
    Keys({kRight, kEnter});
    EXPECT_EQ(CON_LIST_BOX(screen, AsList(kList), 0, 1), 202);
}

TEST_F(ConScreen, ListBoxRefusesABadRecord) {
    // t is reset from kList before each case so that only one field is wrong at a time. An item
    // text pointer of 16 is refused with -1, while an unreadable title gives VZ_E_FAULT.
    ThreeItems t = kList;
    EXPECT_EQ(CON_LIST_BOX(screen, reinterpret_cast<const CON_LIST*>(100), 0, 0), -1);
    EXPECT_EQ(CON_LIST_BOX(screen, AsList(t), 3, 0), -1);  // no item 3
    t.count = 0;
    EXPECT_EQ(CON_LIST_BOX(screen, AsList(t), 0, 0), -1);
    t = kList;
    t.items[1].text = reinterpret_cast<const uint8_t*>(16);
    EXPECT_EQ(CON_LIST_BOX(screen, AsList(t), 0, 0), -1);
    t = kList;
    t.title = static_cast<const uint8_t*>(vztest::unreadable_address());
    EXPECT_EQ(CON_LIST_BOX(screen, AsList(t), 0, 0), int32_t(VZ_E_FAULT));
}

}  // namespace
