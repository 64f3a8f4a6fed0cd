// Files: handles, paths, searches, whole-file loading, the line walkers and
// mapping, against the real file system in a scratch folder.
#include <gtest/gtest.h>
#include <vezare/vezare.h>

#include <string>
#include <vector>

#include "vztest.h"

namespace {

// A scratch folder per test, removed with everything in it afterwards.
class Fio : public ::testing::Test {
protected:
    // Holds the scratch folder path. After SetUp it ends in a backslash, so Put and the tests can
    // append bare file names, and TearDown removes the whole tree under it.
    std::string dir;

    // The folder name joins the process id and the test name, so two test processes, or two tests
    // of this fixture, never share a folder. Any tree left by an earlier run of the same test is
    // removed before the folder is created, and a failed creation stops the test.
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = vztest::temp_dir() + "vzfio_" + std::to_string(GetCurrentProcessId()) + "_" + info->name();
        vztest::remove_tree(dir);
        ASSERT_TRUE(CreateDirectoryA(dir.c_str(), nullptr)) << GetLastError();
        // The separator is added only after CreateDirectoryA, which gets the path without it.
        // EnumClosesTheSearchWhenTheCallbackFaults strips it off again to name the folder itself.
        dir += "\\";
    }
    void TearDown() override { vztest::remove_tree(dir); }

    // Writes the bytes to a new file in the scratch folder, replacing any file of that name, and
    // returns the full path. Share mode 0 is harmless here because the handle is closed before
    // returning. Only a failed open is reported; the result of WriteFile is not checked.
    std::string Put(const std::string& name, const std::string& bytes) {
        std::string path = dir + name;
        HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        EXPECT_NE(h, INVALID_HANDLE_VALUE) << path;
        DWORD n;
        WriteFile(h, bytes.data(), DWORD(bytes.size()), &n, nullptr);
        CloseHandle(h);
        return path;
    }

    // Reads the whole file in 4096-byte chunks until ReadFile fails or returns zero bytes. The
    // sharing flags let it read a file that another handle still has open. A file that cannot be
    // opened reads as "<missing>", so a comparison shows the file is gone rather than empty.
    static std::string Get(const std::string& path) {
        std::string s;
        HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                               OPEN_EXISTING, 0, nullptr);
        if (h == INVALID_HANDLE_VALUE) return "<missing>";
        char buf[4096];
        DWORD n;
        while (ReadFile(h, buf, sizeof buf, &n, nullptr) && n) s.append(buf, n);
        CloseHandle(h);
        return s;
    }
};

// Data placed so that its terminating byte is the last byte before a page
// that cannot be touched: a walker that reads or writes past it faults, and
// the fault comes back as its result.
template <class C> class Fenced {
public:
    // Reserves and commits three pages, then makes the third one inaccessible. The data is copied
    // so that its terminator is the last element before that page. Example: four chars start 5
    // bytes below base_+8192, which puts data_[4]=0 at base_+8191. The data and its terminator
    // must fit in the two accessible pages.
    explicit Fenced(const std::basic_string<C>& data) : n_(data.size()) {
        base_ = static_cast<uint8_t*>(VirtualAlloc(nullptr, 3 * 4096, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
        DWORD old;
        // This protection change turns any read or write past the terminator into an access fault,
        // which the walkers return as VZ_E_FAULT.
        VirtualProtect(base_ + 2 * 4096, 4096, PAGE_NOACCESS, &old);
        // The subtraction counts in units of C, so for wchar_t the terminator takes the last two
        // bytes before the fence.
        data_ = reinterpret_cast<C*>(base_ + 2 * 4096) - (n_ + 1);
        std::copy(data.begin(), data.end(), data_);
        // The source string's own terminator is not copied, so it is written here. Without it,
        // Walk's check of cursor[len] on the last line would touch the fenced page.
        data_[n_] = 0;
    }
    // Releases all three pages at once. MEM_RELEASE needs size 0 and the exact base that
    // VirtualAlloc returned, which is why base_ is kept apart from data_.
    ~Fenced() { VirtualFree(base_, 0, MEM_RELEASE); }
    C* data() { return data_; }
    size_t size() const { return n_; }

private:
    uint8_t* base_;
    C* data_;
    size_t n_;
};

// Walks every line as a caller does: stop when remaining is 0 after a call.
template <class C, class F> std::vector<std::basic_string<C>> Walk(Fenced<C>& f, F read) {
    // Calls the walker with a moving cursor, the remaining count and a line index from 0. The walk
    // ends on the first call that leaves remaining at 0. The cap of 100 calls keeps a walker that
    // never reaches 0 from looping forever; the check on remaining then fails.
    std::vector<std::basic_string<C>> lines;
    C* cursor = f.data();
    uint32_t remaining = uint32_t(f.size());
    for (uint32_t i = 0; i < 100; ++i) {
        uint32_t len = read(&cursor, &remaining, i);
        // This check comes before len is used because the call that sets remaining to 0 yields no
        // line. For "x", the first call returns the line x with remaining still above 0, and a
        // second call ends the walk.
        if (remaining == 0) break;
        EXPECT_NE(len, VZ_E_FAULT) << "walked outside the data";
        if (len == VZ_E_FAULT) break;
        // The walker terminates each line in place by writing a zero over the byte that ended it.
        // For "a\r\nb\r\n" the CR after a becomes 0, while the last line of "last line" ends at
        // the fenced terminator.
        EXPECT_EQ(cursor[len], C(0)) << "line " << i << " is not terminated";
        lines.emplace_back(cursor, len);
    }
    EXPECT_EQ(remaining, 0u);
    // Whatever the walker does with the cursor, it must not move past the fenced terminator.
    EXPECT_LE(cursor, f.data() + f.size());
    return lines;
}

using Lines = std::vector<std::string>;

TEST(FioLines, WalksCarriageReturnLinesInPlace) {
    static const struct {
        std::string data;
        Lines lines;
    } cases[] = {
        {"", {}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"\r\n\r\n", {"", ""}},
        {"last line", {"last line"}},
        {"x", {"x"}},                           // a single byte
        {"one\ntwo\nthree\n", {"one\ntwo\nthree\n"}},  // line feeds alone end no line
        {"a\r", {"a"}},                         // ends in CR
        {"\r", {""}},
        {"a\rb\r\n", {"a", ""}},                // a CR without LF swallows the next byte
        {"a\r\nb", {"a", "b"}},
        {std::string("a\r\n\0\0b\r\n", 8), {"a", "b"}},  // zero bytes between lines are skipped
        {std::string("\0\0\0", 3), {std::string("\0\0\0", 3)}},
        {std::string("a\r\n\0", 4), {"a"}},
        {std::string("ab\0\r\ncd\r\n", 9), {std::string("ab\0", 3), "\ncd"}},  // a zero inside a line ends it early
    };
    // Each case gets a fresh fenced copy, because walking writes zeros into the data.
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        Fenced<char> f(cases[i].data);
        EXPECT_EQ(Walk(f, FIO_FILEREAD), cases[i].lines);
    }
}

// Unlike the 8-bit walker, the 16-bit one keeps zero units after a line end as text of the next
// line. The data here is wchar_t, so the fence follows a zero unit instead of a zero byte.
TEST(FioLines, WideWalkerSkipsExactlyOneUnitAfterTheTerminator) {
    using WLines = std::vector<std::wstring>;
    static const struct {
        std::wstring data;
        WLines lines;
    } cases[] = {
        {L"", {}},
        {L"a\r\nb\r\n", {L"a", L"b"}},
        {L"a\r\n\r\nb", {L"a", L"", L"b"}},
        {L"x", {L"x"}},
        {L"a\r", {L"a"}},
        {L"a\nb", {L"a\nb"}},
        {std::wstring(L"a\r\n\0b", 5), {L"a", std::wstring(L"\0b", 2)}},  // zero units are not skipped
        {L"\x0416\x0436\r\n\x4e2d", {L"\x0416\x0436", L"\x4e2d"}},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        Fenced<wchar_t> f(cases[i].data);
        EXPECT_EQ(Walk(f, FIO_FILEREADW), cases[i].lines);
    }
}

// With remaining at 0 the walker returns 0 for any line index and leaves the cursor and the text
// alone. This is why Walk can stop on remaining 0 without looking at len.
TEST(FioLines, EmptyRemainingChangesNothing) {
    char text[] = "abc";
    char* cursor = text;
    uint32_t remaining = 0;
    EXPECT_EQ(FIO_FILEREAD(&cursor, &remaining, 0), 0u);
    EXPECT_EQ(FIO_FILEREAD(&cursor, &remaining, 7), 0u);
    EXPECT_EQ(cursor, text);
    EXPECT_STREQ(text, "abc");
}

// On the little-endian mark FF FE, FIO_FILEUNICODE returns 0, moves the cursor 2 bytes on and
// turns the byte size into a count of 16-bit units. For 10 bytes: 8 bytes after the mark give 4
// units, and 3 bytes give 0 units. In every other case the cursor and size stay. The result is
// then the first unit read little-endian ("ab" gives 0x6261), or 0xFFFFFFFF when there are fewer
// than two bytes or that unit is zero.
TEST(FioLines, ByteOrderMark) {
    static const struct {
        std::string data;
        uint32_t result, advance, size;
    } cases[] = {
        {std::string("\xFF\xFE" "a\0b\0c\0d\0", 10), 0, 2, 4},  // 4 units after the mark
        {"\xFF\xFE", 0, 2, 0},
        {"\xFF\xFE" "a", 0, 2, 0},                    // an odd last byte is no unit
        {"ab", 0x6261, 0, 2},
        {"\xFE\xFF" "a", 0xFFFE, 0, 3},               // big-endian mark: not ours
        {std::string("\0\0x", 3), 0xFFFFFFFF, 0, 3},  // a zero unit is not a mark either
        {"\xFF", 0xFFFFFFFF, 0, 1},
        {"", 0xFFFFFFFF, 0, 0},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        Fenced<char> f(cases[i].data);
        void* cursor = f.data();
        uint32_t size = uint32_t(f.size());
        EXPECT_EQ(FIO_FILEUNICODE(&cursor, &size), cases[i].result);
        EXPECT_EQ(static_cast<char*>(cursor), f.data() + cases[i].advance);
        EXPECT_EQ(size, cases[i].size);
    }
}

TEST(FioLines, RefusedAndUnreadableAddresses) {
    // Each refused or unreadable cursor gives no line and ends the walk:
    // remaining becomes 0, so that a loop that stops at 0 stops.
    char text[] = "a\r\n";
    char* cursor = text;
    char* low = reinterpret_cast<char*>(200);
    char* gone = static_cast<char*>(vztest::unreadable_address());
    // 0x200 bytes from this cursor would run past the top of a 32-bit address space. The walker
    // refuses this with 0 and does not wrap.
    char* top = reinterpret_cast<char*>(0xFFFFFF00u);
    wchar_t* wtext = reinterpret_cast<wchar_t*>(text);
    wchar_t* wlow = reinterpret_cast<wchar_t*>(200);
    wchar_t* wgone = static_cast<wchar_t*>(vztest::unreadable_address());
    // Three matches the length of "a\r\n", so only the bad cursor or count makes a case fail.
    static const uint32_t kLeft = 3;
    struct {
        const char* name;
        char** cursor;      // 8-bit walk, or
        wchar_t** wcursor;  // 16-bit walk
        uint32_t remaining;
        uint32_t result;
    } cases[] = {
        {"refused cursor address", reinterpret_cast<char**>(100), nullptr, kLeft, 0},
        {"refused cursor", &low, nullptr, kLeft, 0},
        {"unreadable cursor", &gone, nullptr, kLeft, VZ_E_FAULT},
        {"count past the top of memory", &cursor, nullptr, 0xFFFFFFF0u, 0},
        {"cursor near the top", &top, nullptr, 0x200, 0},
        {"W refused cursor address", nullptr, reinterpret_cast<wchar_t**>(100), kLeft, 0},
        {"W refused cursor", nullptr, &wlow, kLeft, 0},
        {"W unreadable cursor", nullptr, &wgone, kLeft, VZ_E_FAULT},
        {"W count past the top of memory", nullptr, &wtext, 0x7FFFFFF8u, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Line indexes 0 and 1 are both tried, with remaining reset each time. A refusal ends the
        // walk whatever the index.
        for (uint32_t line : {0u, 1u}) {
            uint32_t remaining = c.remaining;
            uint32_t r = c.cursor ? FIO_FILEREAD(c.cursor, &remaining, line)
                                  : FIO_FILEREADW(c.wcursor, &remaining, line);
            EXPECT_EQ(r, c.result);
            EXPECT_EQ(remaining, 0u);
        }
    }
    // A refused or unreadable remaining is not written.
    uint32_t* unwritable = static_cast<uint32_t*>(vztest::unreadable_address());
    // A refused remaining address gives 0 and nothing is written. An unwritable remaining with an
    // unreadable cursor gives the fault code. In both cases the text stays as it was.
    EXPECT_EQ(FIO_FILEREAD(&cursor, reinterpret_cast<uint32_t*>(100), 0), 0u);
    EXPECT_EQ(FIO_FILEREAD(&gone, unwritable, 0), VZ_E_FAULT);
    EXPECT_EQ(FIO_FILEREADW(&wgone, unwritable, 0), VZ_E_FAULT);
    EXPECT_STREQ(text, "a\r\n");

    uint32_t remaining = kLeft;
    void* vgone = vztest::unreadable_address();
    EXPECT_EQ(FIO_FILEUNICODE(&vgone, &remaining), VZ_E_FAULT);
    // Here FIO_FILEUNICODE differs from the walkers: a refused cursor address gives VZ_E_PARAM,
    // not 0.
    EXPECT_EQ(FIO_FILEUNICODE(reinterpret_cast<void**>(100), &remaining), VZ_E_PARAM);
}

// ---- whole files -------------------------------------------------------------

TEST_F(Fio, LoadHoldsTheBytesAndTwoZeroBytes) {
    // 21 bytes with an embedded zero and a final 0xFF. A loader that stopped at a zero byte, or
    // treated 0xFF as an end, would report another size.
    std::string bytes("line one\r\nline\0two\r\n\xFF", 21);
    std::string path = Put("data.txt", bytes);
    // Both outputs start with junk values, so the checks below show that the call wrote them.
    void* buffer = reinterpret_cast<void*>(1);
    uint32_t size = 12345;
    ASSERT_EQ(FIO_FILELOAD(path.c_str(), &buffer, &size), 0u);
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(size, bytes.size());
    EXPECT_EQ(std::string(static_cast<char*>(buffer), size), bytes);
    // HeapSize shows the block came from the process heap with room for size+2 bytes. Both extra
    // bytes are zero, which ends 8-bit text with a zero byte and 16-bit text with a zero unit.
    EXPECT_GE(HeapSize(GetProcessHeap(), 0, buffer), size + 2);
    EXPECT_EQ(static_cast<char*>(buffer)[size], 0);
    EXPECT_EQ(static_cast<char*>(buffer)[size + 1], 0);
    EXPECT_EQ(MEM_MFREE(MEM_KIND_HEAP, buffer), 0u);
    // The delete succeeds only if the loader closed its file handle.
    EXPECT_EQ(FIO_DELETE(path.c_str()), 0u) << "the file was left open";
}

TEST_F(Fio, LoadedUtf16FileWalksToItsLastUnit) {
    // An even size puts the walker's zero unit just after the data: the
    // second zero byte of the loaded block holds its high half.
    std::string path = Put("wide.txt", std::string("\xFF\xFE" "a\0\r\0\n\0b\0", 10));
    void* buffer;
    uint32_t size;
    ASSERT_EQ(FIO_FILELOAD(path.c_str(), &buffer, &size), 0u);
    void* cursor = buffer;
    // After the mark, the 8 bytes become 4 units: a, CR, LF, b. The last line b then ends at the
    // zero unit formed by the two padding bytes after the data.
    ASSERT_EQ(FIO_FILEUNICODE(&cursor, &size), 0u);
    EXPECT_EQ(size, 4u);
    wchar_t* line = static_cast<wchar_t*>(cursor);
    std::vector<std::wstring> lines;
    for (uint32_t i = 0;; ++i) {
        uint32_t len = FIO_FILEREADW(&line, &size, i);
        if (size == 0) break;
        lines.emplace_back(line, len);
    }
    EXPECT_EQ(lines, (std::vector<std::wstring>{L"a", L"b"}));
    // HeapValidate shows that the walker's in-place writes stayed inside the heap block.
    EXPECT_TRUE(HeapValidate(GetProcessHeap(), 0, buffer));
    MEM_MFREE(MEM_KIND_HEAP, buffer);
}

// An empty file still gets a non-null buffer, which is freed below. A walk over it ends at once
// because size is 0.
TEST_F(Fio, EmptyFileLoadsAndHasNoLines) {
    std::string path = Put("empty.c", "");
    void* buffer = nullptr;
    uint32_t size = 99;
    ASSERT_EQ(FIO_FILELOAD(path.c_str(), &buffer, &size), 0u);
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(size, 0u);
    char* cursor = static_cast<char*>(buffer);
    EXPECT_EQ(FIO_FILEREAD(&cursor, &size, 0), 0u);
    EXPECT_EQ(size, 0u);
    MEM_MFREE(MEM_KIND_HEAP, buffer);
}

// Each failed load returns the platform error code itself, not negated, and sets buffer to null
// even though it started as junk. The handle opened without sharing is what causes
// ERROR_SHARING_VIOLATION. It is closed at the end so TearDown can remove the file.
TEST_F(Fio, LoadFailuresLeaveNothingBehind) {
    std::string file = Put("held.txt", "data");
    std::string subdir = dir + "sub";
    ASSERT_EQ(FIO_DCREATE(subdir.c_str()), 0u);
    HANDLE exclusive = CreateFileA(file.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(exclusive, INVALID_HANDLE_VALUE);
    static const struct {
        const char* name;
        uint32_t error;
    } cases[] = {
        {"missing.txt", ERROR_FILE_NOT_FOUND},
        {"nodir\\x.txt", ERROR_PATH_NOT_FOUND},
        {"sub", ERROR_ACCESS_DENIED},           // a directory where a file is expected
        {"held.txt", ERROR_SHARING_VIOLATION},  // opened without sharing by someone else
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        void* buffer = reinterpret_cast<void*>(0x12345678);
        uint32_t size = 0;
        EXPECT_EQ(FIO_FILELOAD((dir + c.name).c_str(), &buffer, &size), c.error);
        EXPECT_EQ(buffer, nullptr);
    }
    CloseHandle(exclusive);
}

// Here the open succeeds and the read fails. Another handle locks bytes 0 to 99, which covers the
// 12-byte content. The probe through a second handle checks whether the platform enforces that
// lock against other handles of the same process. If it does not, the lock is released and the
// test is skipped.
TEST_F(Fio, LoadThatFailsWhileReadingClosesTheFile) {
    std::string path = Put("locked.txt", "locked bytes");
    HANDLE holder = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_TRUE(LockFile(holder, 0, 0, 100, 0));
    HANDLE other = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                               0, nullptr);
    char probe[4];
    DWORD n;
    BOOL readable = ReadFile(other, probe, 4, &n, nullptr);
    CloseHandle(other);
    if (readable) {
        UnlockFile(holder, 0, 0, 100, 0);
        CloseHandle(holder);
        GTEST_SKIP() << "this platform lets another handle of the process read a locked range";
    }
    void* buffer = reinterpret_cast<void*>(0x12345678);
    uint32_t size;
    EXPECT_EQ(FIO_FILELOAD(path.c_str(), &buffer, &size), uint32_t(ERROR_LOCK_VIOLATION));
    EXPECT_EQ(buffer, nullptr);
    UnlockFile(holder, 0, 0, 100, 0);
    CloseHandle(holder);
    // The delete succeeds only if the loader closed its handle on the read-failure path too.
    EXPECT_EQ(FIO_DELETE(path.c_str()), 0u) << "the failed load left the file open";
}

// Low addresses such as 100 are refused with VZ_E_PARAM. An unreadable address for the buffer
// pointer gives VZ_E_FAULT. Deleting the file at the end shows that no failed call left it open.
TEST_F(Fio, LoadRefusesBadAddresses) {
    void* buffer;
    uint32_t size;
    std::string path = Put("a.txt", "a");
    EXPECT_EQ(FIO_FILELOAD(reinterpret_cast<const char*>(100), &buffer, &size), VZ_E_PARAM);
    EXPECT_EQ(FIO_FILELOAD(path.c_str(), reinterpret_cast<void**>(100), &size), VZ_E_PARAM);
    EXPECT_EQ(FIO_FILELOAD(path.c_str(), &buffer, reinterpret_cast<uint32_t*>(100)), VZ_E_PARAM);
    EXPECT_EQ(FIO_FILELOAD(path.c_str(), static_cast<void**>(vztest::unreadable_address()), &size), VZ_E_FAULT);
    EXPECT_EQ(FIO_DELETE(path.c_str()), 0u);
}

// ---- handles -------------------------------------------------------------------

TEST_F(Fio, HandleOperationsReadWriteSeekAndTruncate) {
    // Seek origins 0, 1 and 2 count from the start, the current position and the end, so -4 from
    // the end of 10 bytes gives 6. FIO_FREAD returns a signed byte count, which is 0 at the end of
    // the file. FIO_FTRUNCATE cuts at the current position: 3, then +2, gives 5, so the file keeps
    // "01234".
    std::string path = dir + "h.bin";
    HANDLE h = FIO_FCREATE(path.c_str(), FIO_READWRITE);
    ASSERT_FALSE(FIO_FAILED(h)) << FIO_ERROR(h);
    EXPECT_EQ(FIO_FWRITE("0123456789", 10, h), 0u);
    EXPECT_EQ(FIO_FLOF(h), 10u);
    EXPECT_EQ(FIO_FSEEK(h, -4, 2), 6u);
    char buf[16] = {};
    EXPECT_EQ(FIO_FREAD(buf, sizeof buf, h), 4);
    EXPECT_STREQ(buf, "6789");
    EXPECT_EQ(FIO_FREAD(buf, sizeof buf, h), 0);  // at the end
    EXPECT_EQ(FIO_FSEEK(h, 3, 0), 3u);
    EXPECT_EQ(FIO_FSEEK(h, 2, 1), 5u);
    EXPECT_EQ(FIO_FTRUNCATE(h), 0u);
    EXPECT_EQ(FIO_FLOF(h), 5u);
    EXPECT_EQ(FIO_FCOMMIT(h), 0u);
    int32_t high = 0;
    // FIO_FSEEKX takes the high 32 bits of the offset through a pointer, returns the new low part
    // and writes the new high part back.
    EXPECT_EQ(FIO_FSEEKX(h, 1, &high, 0), 1u);
    EXPECT_EQ(high, 0);
    high = 1;  // 4 GiB + 2 from the start: past the end is allowed
    EXPECT_EQ(FIO_FSEEKX(h, 2, &high, 0), 2u);
    EXPECT_EQ(high, 1);
    high = -1;  // before the start
    SetLastError(0);
    // A high part of -1 with low 0xFFFFFFF0 is -16 from the start. The call fails with 0xFFFFFFFF
    // and leaves ERROR_NEGATIVE_SEEK as the last error, which is why that was cleared first.
    EXPECT_EQ(FIO_FSEEKX(h, 0xFFFFFFF0u, &high, 0), 0xFFFFFFFFu);
    EXPECT_EQ(GetLastError(), uint32_t(ERROR_NEGATIVE_SEEK));
    EXPECT_EQ(FIO_FSEEK(h, -100, 0), 0xFFFFFFFFu);
    EXPECT_EQ(FIO_FCLOSE(h), 0u);
    EXPECT_EQ(Get(path), "01234");

    // Reopened for reading only: writes are refused with the platform's error.
    h = FIO_FOPEN(path.c_str(), FIO_READ);
    ASSERT_FALSE(FIO_FAILED(h));
    // FIO_FWRITE returns a failure as a positive error code. FIO_FREAD returns it negated, because
    // its success value is a count.
    EXPECT_EQ(FIO_FWRITE("x", 1, h), uint32_t(ERROR_ACCESS_DENIED));
    EXPECT_EQ(FIO_FREAD(buf, 2, h), 2);
    // Reading 0xFFFFFFF0 bytes into buf would end past the top of memory, so the call is refused
    // before any read.
    EXPECT_EQ(FIO_FREAD(buf, 0xFFFFFFF0u, h), -int32_t(VZ_E_PARAM));  // past the top of memory
    EXPECT_EQ(FIO_FCLOSE(h), 0u);
    // A second close of the same handle value fails with ERROR_INVALID_HANDLE. After that,
    // FIO_FLOF gives 0xFFFFFFFF and FIO_FREAD gives the negated error.
    EXPECT_EQ(FIO_FCLOSE(h), uint32_t(ERROR_INVALID_HANDLE));
    EXPECT_EQ(FIO_FLOF(h), 0xFFFFFFFFu);
    EXPECT_EQ(FIO_FREAD(buf, 2, h), -int32_t(ERROR_INVALID_HANDLE));
}

// Whether the platform refuses to write a file marked read-only (a Wine
// prefix run by root writes it anyway).
bool ReadOnlyEnforced(const std::string& path) {
    // Tries a plain write-open of the file. A refusal means read-only is enforced; if the open
    // succeeds, the handle is closed and false is returned.
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                           nullptr);
    if (h == INVALID_HANDLE_VALUE) return true;
    CloseHandle(h);
    return false;
}

// On failure FIO_FOPEN and FIO_FCREATE return the negated error in place of a handle. FIO_FAILED
// tells such a value from a real handle, and FIO_ERROR gives the positive code back. The empty
// name opens the scratch folder itself through its trailing backslash, which is refused with
// ERROR_ACCESS_DENIED.
TEST_F(Fio, OpenAndCreateReturnNegatedErrors) {
    static const struct {
        bool create;
        const char* name;
        uint32_t access, error;
    } cases[] = {
        {false, "missing.txt", FIO_READ, ERROR_FILE_NOT_FOUND},
        {false, "none\\x", FIO_READ, ERROR_PATH_NOT_FOUND},
        {false, "", FIO_READ, ERROR_ACCESS_DENIED},  // the folder itself
        {true, "none\\x", FIO_WRITE, ERROR_PATH_NOT_FOUND},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string p = dir + c.name;
        HANDLE h = c.create ? FIO_FCREATE(p.c_str(), c.access) : FIO_FOPEN(p.c_str(), c.access);
        EXPECT_TRUE(FIO_FAILED(h));
        EXPECT_EQ(FIO_ERROR(h), c.error);
    }
    // A refused name address comes back as the handle value -87.
    EXPECT_EQ(FIO_FOPEN(reinterpret_cast<const char*>(100), FIO_READ), reinterpret_cast<HANDLE>(-87));
}

// An unreadable name is a fault: its code comes back as it stands, negative
// as a handle, and every caller of the open reports it as a failure.
TEST_F(Fio, UnreadableNamesFailWithTheFaultCode) {
    const char* gone = static_cast<const char*>(vztest::unreadable_address());
    // The fault code is stored unchanged, not negated. FIO_FAILED and FIO_ERROR therefore accept
    // both forms, which the two negated values below check too.
    const HANDLE fault = reinterpret_cast<HANDLE>(uintptr_t(VZ_E_FAULT));
    for (HANDLE h : {FIO_FOPEN(gone, FIO_READ), FIO_FCREATE(gone, FIO_WRITE)}) {
        EXPECT_EQ(h, fault);
        EXPECT_TRUE(FIO_FAILED(h));
        EXPECT_EQ(FIO_ERROR(h), VZ_E_FAULT);
    }
    // Negated Win32 errors still read back as themselves.
    EXPECT_EQ(FIO_ERROR(reinterpret_cast<HANDLE>(-87)), 87u);
    EXPECT_EQ(FIO_ERROR(reinterpret_cast<HANDLE>(-intptr_t(0xFFFF))), 0xFFFFu);

    void* buffer = reinterpret_cast<void*>(0x12345678);
    uint32_t size = 0;
    EXPECT_EQ(FIO_FILELOAD(gone, &buffer, &size), VZ_E_FAULT);
    EXPECT_EQ(buffer, nullptr);

    // The file handle starts as the sentinel 0x5555. It must survive both faulting calls, so the
    // fault code is never stored where a later close would use it as a handle.
    HANDLE file = reinterpret_cast<HANDLE>(0x5555), mapping = nullptr;
    void* view = nullptr;
    size = 0;
    EXPECT_EQ(FIO_FILEMAP(FILEMAP_OPEN, gone, &file, &mapping, &view, &size, nullptr), VZ_E_FAULT);
    EXPECT_EQ(file, reinterpret_cast<HANDLE>(0x5555)) << "a fault code stored as the file handle";
    EXPECT_EQ(FIO_FILEMAP(FILEMAP_OPEN | FILEMAP_MAP, gone, &file, &mapping, &view, &size, nullptr), VZ_E_FAULT);
    EXPECT_EQ(file, reinterpret_cast<HANDLE>(0x5555));
    EXPECT_EQ(view, nullptr);
}

// A read-only file opens for reading and loads. Where the platform enforces the attribute, the
// read-write open, the create and the delete each give ERROR_ACCESS_DENIED and the content stays
// "keep". Handles from failed opens are error values and are not closed.
TEST_F(Fio, ReadOnlyFileCanBeReadButNotWritten) {
    std::string ro = Put("ro.txt", "keep");
    ASSERT_TRUE(SetFileAttributesA(ro.c_str(), FILE_ATTRIBUTE_READONLY));
    HANDLE h = FIO_FOPEN(ro.c_str(), FIO_READ);
    EXPECT_FALSE(FIO_FAILED(h));
    FIO_FCLOSE(h);
    void* buffer;
    uint32_t size;
    ASSERT_EQ(FIO_FILELOAD(ro.c_str(), &buffer, &size), 0u);
    MEM_MFREE(MEM_KIND_HEAP, buffer);
    if (!ReadOnlyEnforced(ro)) GTEST_SKIP() << "this platform writes read-only files (Wine run as root)";
    h = FIO_FOPEN(ro.c_str(), FIO_READWRITE);
    EXPECT_EQ(FIO_ERROR(h), uint32_t(ERROR_ACCESS_DENIED));
    h = FIO_FCREATE(ro.c_str(), FIO_WRITE);
    EXPECT_EQ(FIO_ERROR(h), uint32_t(ERROR_ACCESS_DENIED));
    EXPECT_EQ(FIO_DELETE(ro.c_str()), uint32_t(ERROR_ACCESS_DENIED));
    EXPECT_EQ(Get(ro), "keep");
}

// ---- paths -------------------------------------------------------------------------

TEST_F(Fio, PathOperationsAndTheirErrors) {
    // Each path operation returns 0 or the positive platform error. Copying overwrites its target,
    // but renaming onto an existing name gives ERROR_ALREADY_EXISTS. A folder with a file in it
    // gives ERROR_DIR_NOT_EMPTY, and removing it a second time gives ERROR_FILE_NOT_FOUND. A name
    // at the low address 100 gives VZ_E_PARAM for every operation.
    std::string a = Put("a.txt", "alpha"), b = Put("b.txt", "beta");
    std::string d = dir + "d", missing = dir + "missing.txt";
    EXPECT_EQ(FIO_FCOPY(a.c_str(), b.c_str()), 0u);  // overwrites
    EXPECT_EQ(Get(b), "alpha");
    EXPECT_EQ(FIO_FCOPY(missing.c_str(), b.c_str()), uint32_t(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(FIO_RENAME(b.c_str(), (dir + "c.txt").c_str()), 0u);
    EXPECT_EQ(Get(dir + "c.txt"), "alpha");
    EXPECT_EQ(FIO_RENAME(a.c_str(), (dir + "c.txt").c_str()), uint32_t(ERROR_ALREADY_EXISTS));
    EXPECT_EQ(FIO_RENAME(missing.c_str(), (dir + "e.txt").c_str()), uint32_t(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(FIO_DCREATE(d.c_str()), 0u);
    EXPECT_EQ(FIO_DCREATE(d.c_str()), uint32_t(ERROR_ALREADY_EXISTS));
    EXPECT_EQ(FIO_FCOPY(a.c_str(), (d + "\\in.txt").c_str()), 0u);
    EXPECT_EQ(FIO_DDELETE(d.c_str()), uint32_t(ERROR_DIR_NOT_EMPTY));
    EXPECT_EQ(FIO_DELETE((d + "\\in.txt").c_str()), 0u);
    EXPECT_EQ(FIO_DDELETE(d.c_str()), 0u);
    EXPECT_EQ(FIO_DDELETE(d.c_str()), uint32_t(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(FIO_DELETE(missing.c_str()), uint32_t(ERROR_FILE_NOT_FOUND));
    const char* low = reinterpret_cast<const char*>(100);
    EXPECT_EQ(FIO_FCOPY(low, a.c_str()), VZ_E_PARAM);
    EXPECT_EQ(FIO_RENAME(a.c_str(), low), VZ_E_PARAM);
    EXPECT_EQ(FIO_DELETE(low), VZ_E_PARAM);
    EXPECT_EQ(FIO_DCREATE(low), VZ_E_PARAM);
    EXPECT_EQ(FIO_DDELETE(low), VZ_E_PARAM);
}

// Direction 0 keeps only the DOS bits 0x37: read-only, hidden, system, directory and archive, so
// 0xC8 becomes 0. Directions 1 and 7 convert platform attributes to the same bits: 0x1FF becomes
// 0x37, and temporary 0x100 and normal 0x80 become 0.
TEST(FioAttributes, ConvertBothWays) {
    static const struct {
        uint32_t direction, in, out;
    } cases[] = {
        {0, 0x01, 0x01}, {0, 0x10, 0x10}, {0, 0x02, 0x02}, {0, 0x04, 0x04}, {0, 0x20, 0x20},
        {0, 0x37, 0x37}, {0, 0xC8, 0x00},    // volume label and unknown bits are dropped
        {1, 0x20, 0x20}, {1, 0x100, 0x00},   // temporary has no DOS bit
        {1, 0x17, 0x17}, {7, 0x1FF, 0x37}, {1, 0x80, 0x00},  // nor has normal
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(FIO_CNVFILEATTR(cases[i].direction, cases[i].in), cases[i].out);
    }
}

TEST_F(Fio, FindRecordInTheDosLayout) {
    std::string path = Put("report.txt", "twelve bytes");
    ASSERT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE));
    FIO_FINFO r;
    // The whole record is filled with 0xCC, so the check of reserved shows the call left those
    // bytes untouched and wrote only the other fields.
    memset(&r, 0xCC, sizeof r);
    ASSERT_EQ(FIO_GETFINFO((dir + "rep*.t?t").c_str(), &r), 0u);
    for (uint8_t b : r.reserved) EXPECT_EQ(b, 0xCC);
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA(path.c_str(), &fd);
    FindClose(h);
    // Attributes use DOS bits: 0x01 for read-only, plus 0x20 only when the platform kept the
    // archive bit.
    EXPECT_EQ(r.attributes, (fd.dwFileAttributes & FILE_ATTRIBUTE_ARCHIVE) ? 0x21 : 0x01);
    EXPECT_EQ(r.size, 12u);
    EXPECT_EQ(std::string(r.name, 14), std::string(fd.cAlternateFileName[0] ? "" : "report.txt\0\0\0\0", 14))
        << "a name that fits 8.3 has no short name: the long one, zero-padded";
    FILETIME local;
    WORD date, time;
    FileTimeToLocalFileTime(&fd.ftLastWriteTime, &local);
    // The record's date and time are the last write time turned into local time first, then into
    // the DOS date and time words.
    FileTimeToDosDateTime(&local, &date, &time);
    EXPECT_EQ(r.date, date);
    EXPECT_EQ(r.time, time);
    EXPECT_GE(r.date >> 9, 40) << "a year after 2020";

    // A long name: its short name when the volume has one, else its first 14
    // bytes without a terminator.
    std::string longer = Put("a_rather_long_name.text", "");
    memset(&r, 0xCC, sizeof r);
    ASSERT_EQ(FIO_GETFINFO(longer.c_str(), &r), 0u);
    h = FindFirstFileA(longer.c_str(), &fd);
    FindClose(h);
    // For a long name, resize pads a short name with zeros up to 14 bytes. The fallback is exactly
    // the first 14 bytes, so the record holds no terminator.
    std::string want = fd.cAlternateFileName[0] ? fd.cAlternateFileName : "a_rather_long_";
    want.resize(14);
    EXPECT_EQ(std::string(r.name, 14), want);
    // A pattern with no match gives ERROR_FILE_NOT_FOUND. A refused record address gives
    // VZ_E_PARAM, and an unwritable one gives VZ_E_FAULT.
    EXPECT_EQ(FIO_GETFINFO((dir + "none*").c_str(), &r), uint32_t(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(FIO_GETFINFO(path.c_str(), reinterpret_cast<FIO_FINFO*>(100)), VZ_E_PARAM);
    EXPECT_EQ(FIO_GETFINFO(path.c_str(), static_cast<FIO_FINFO*>(vztest::unreadable_address())), VZ_E_FAULT);
}

// ---- searching -------------------------------------------------------------------------

struct Seen {
    // The names passed to Collect, in call order.
    std::vector<std::string> names;
    // The 1-based call on which Collect returns stop_with. The count is at least 1 once a name is
    // pushed, so 0 never stops the walk.
    int stop_at = 0;
    int32_t stop_with = 0;
    // When set, the stopping call writes to an unreadable address, so the fault happens inside the
    // callback.
    bool fault = false;
};

// Records each entry, then returns 0 to go on unless this is the stop_at call.
int32_t VZ_CALL Collect(WIN32_FIND_DATAA* entry, void* context) {
    Seen* s = static_cast<Seen*>(context);
    s->names.push_back(entry->cFileName);
    if (int(s->names.size()) == s->stop_at) {
        if (s->fault) *static_cast<volatile int*>(vztest::unreadable_address()) = 1;
        return s->stop_with;
    }
    return 0;
}

// Every match is passed, including "." and ".." and folders whose names match, such as sub.c. The
// names are sorted because the search order is not fixed. "*.c" matches the three .c files and
// sub.c, so a walk that runs out makes 4 calls and returns 0.
TEST_F(Fio, EnumPassesEveryEntryAndStopsAsTheCallbackSays) {
    for (const char* n : {"one.c", "two.c", "three.c", "four.h"}) Put(n, "x");
    ASSERT_EQ(FIO_DCREATE((dir + "sub.c").c_str()), 0u);
    std::string all = dir + "*", c_files = dir + "*.c";

    Seen every;
    EXPECT_EQ(FIO_FINDENUM(all.c_str(), Collect, &every), 0u);
    std::sort(every.names.begin(), every.names.end());
    EXPECT_EQ(every.names, (std::vector<std::string>{".", "..", "four.h", "one.c", "sub.c", "three.c", "two.c"}));

    static const struct {
        int stop_at;
        int32_t stop_with;
        uint32_t result;
        size_t calls;
    } cases[] = {
        {0, 0, 0, 4},  // runs out: 0
        {3, 5, 5, 3},  // a positive value stops the walk and is its result
        {1, -1, 0, 1}, // a negative one stops it with 0
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stop_at);
        Seen s;
        s.stop_at = c.stop_at;
        s.stop_with = c.stop_with;
        EXPECT_EQ(FIO_FINDENUM(c_files.c_str(), Collect, &s), c.result);
        EXPECT_EQ(s.names.size(), c.calls);
    }
    Seen none;
    EXPECT_EQ(FIO_FINDENUM((dir + "*.asm").c_str(), Collect, &none), uint32_t(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(FIO_FINDENUM((dir + "nodir\\*").c_str(), Collect, &none), uint32_t(ERROR_PATH_NOT_FOUND));
    EXPECT_TRUE(none.names.empty());
    EXPECT_EQ(FIO_FINDENUM(reinterpret_cast<const char*>(100), Collect, &none), VZ_E_PARAM);
    // A null callback is refused with VZ_E_PARAM.
    EXPECT_EQ(FIO_FINDENUM(all.c_str(), nullptr, &none), VZ_E_PARAM);
}

TEST_F(Fio, EnumClosesTheSearchWhenTheCallbackFaults) {
    for (const char* n : {"a.c", "b.c", "c.c"}) Put(n, "x");
    std::string pattern = dir + "*.c";
    DWORD before = 0, after = 0;
    // Warm up whatever the first search allocates once per process.
    Seen warm;
    // This run happens before the baseline is taken, so one-time allocations of the first search
    // do not count. The 20 faulting runs after it must leave the handle count as it was.
    FIO_FINDENUM(pattern.c_str(), Collect, &warm);
    GetProcessHandleCount(GetCurrentProcess(), &before);
    for (int i = 0; i < 20; ++i) {
        Seen s;
        s.stop_at = 2;
        s.fault = true;
        EXPECT_EQ(FIO_FINDENUM(pattern.c_str(), Collect, &s), VZ_E_FAULT);
    }
    GetProcessHandleCount(GetCurrentProcess(), &after);
    EXPECT_EQ(after, before) << "searches left open";
    // Nothing in the folder is held: it can be removed.
    for (const char* n : {"a.c", "b.c", "c.c"}) EXPECT_EQ(FIO_DELETE((dir + n).c_str()), 0u);
    // The folder itself, named without its trailing backslash, can be removed only if no search
    // still holds it open. It is then created again so dir names an existing folder for TearDown.
    EXPECT_EQ(FIO_DDELETE(dir.substr(0, dir.size() - 1).c_str()), 0u);
    CreateDirectoryA(dir.c_str(), nullptr);
}

TEST_F(Fio, FindFileStepsThroughASearch) {
    for (const char* n : {"x1.txt", "x2.txt"}) Put(n, "x");
    std::string pattern = dir + "x*.txt";
    HANDLE search = nullptr;
    WIN32_FIND_DATAA fd;
    std::vector<std::string> names;
    // A call with search null starts a search and stores its handle. Later calls with that handle
    // return the next entry, and ERROR_NO_MORE_FILES ends the search.
    ASSERT_EQ(FIO_FINDFILE(pattern.c_str(), &search, &fd), 0u);
    ASSERT_NE(search, nullptr);
    names.push_back(fd.cFileName);
    EXPECT_EQ(FIO_FINDFILE(pattern.c_str(), &search, &fd), 0u);
    names.push_back(fd.cFileName);
    EXPECT_EQ(FIO_FINDFILE(pattern.c_str(), &search, &fd), uint32_t(ERROR_NO_MORE_FILES));
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"x1.txt", "x2.txt"}));
    // An empty pattern with a live search returns 0 and clears the handle.
    EXPECT_EQ(FIO_FINDFILE("", &search, &fd), 0u);
    EXPECT_EQ(search, nullptr);

    // A pattern with no match gives ERROR_FILE_NOT_FOUND and leaves search null.
    EXPECT_EQ(FIO_FINDFILE((dir + "y*").c_str(), &search, &fd), uint32_t(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(search, nullptr);
    EXPECT_EQ(FIO_FINDFILE(pattern.c_str(), reinterpret_cast<HANDLE*>(100), &fd), VZ_E_PARAM);
    // An unwritable record: the search it would have started is not left open.
    EXPECT_EQ(FIO_FINDFILE(pattern.c_str(), &search, static_cast<WIN32_FIND_DATAA*>(vztest::unreadable_address())),
              VZ_E_FAULT);
    EXPECT_EQ(search, nullptr);
}

// ---- mapping -------------------------------------------------------------------------------

TEST_F(Fio, MapReadOnlyThenReadWrite) {
    std::string path = Put("m.bin", "mapped bytes");
    HANDLE file = nullptr, mapping = nullptr;
    void* view = nullptr;
    uint32_t size = 0;
    // OPEN with MAP fills the file, mapping and view handles and the size. The view's page
    // protection is PAGE_READONLY unless FILEMAP_READWRITE is given.
    EXPECT_EQ(FIO_FILEMAP(FILEMAP_OPEN | FILEMAP_MAP, path.c_str(), &file, &mapping, &view, &size, nullptr), 0u);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(size, 12u);
    EXPECT_EQ(std::string(static_cast<char*>(view), size), "mapped bytes");
    MEMORY_BASIC_INFORMATION mbi;
    VirtualQuery(view, &mbi, sizeof mbi);
    EXPECT_EQ(mbi.Protect, uint32_t(PAGE_READONLY));
    // UNMAP with CLOSE and a null name undoes both steps and clears all three handles.
    EXPECT_EQ(FIO_FILEMAP(FILEMAP_UNMAP | FILEMAP_CLOSE, nullptr, &file, &mapping, &view, &size, nullptr), 0u);
    EXPECT_EQ(file, nullptr);
    EXPECT_EQ(mapping, nullptr);
    EXPECT_EQ(view, nullptr);

    const uint32_t rw = FILEMAP_OPEN | FILEMAP_MAP | FILEMAP_READWRITE;
    // This time the mapping object is named. Bytes written through the view reach the file once
    // the view is unmapped and closed, which Get reads back.
    ASSERT_EQ(FIO_FILEMAP(rw, path.c_str(), &file, &mapping, &view, &size, "vz_fio_test_map"), 0u);
    memcpy(view, "MAPPED", 6);
    EXPECT_EQ(FIO_FILEMAP(FILEMAP_UNMAP | FILEMAP_CLOSE, nullptr, &file, &mapping, &view, &size, nullptr), 0u);
    EXPECT_EQ(Get(path), "MAPPED bytes");
    EXPECT_EQ(FIO_DELETE(path.c_str()), 0u) << "the file or mapping was left open";
}

TEST_F(Fio, MapStepsAndTheirResults) {
    std::string path = Put("len.bin", "0123456789"), empty = Put("empty.bin", "");
    // The mapping and view start as junk (0x55, 0x66), so the empty-file case below shows that
    // both are written as null.
    HANDLE file = nullptr, mapping = reinterpret_cast<HANDLE>(0x55);
    void* view = reinterpret_cast<void*>(0x66);
    uint32_t size = 77;
    // Open alone: the length.
    EXPECT_EQ(FIO_FILEMAP(FILEMAP_OPEN, path.c_str(), &file, &mapping, &view, &size, nullptr), 10u);
    EXPECT_EQ(size, 10u);
    EXPECT_EQ(FIO_FILEMAP(FILEMAP_CLOSE, nullptr, &file, &mapping, &view, &size, nullptr), 0u);
    EXPECT_EQ(file, nullptr);
    // An empty file maps to nothing, successfully.
    EXPECT_EQ(FIO_FILEMAP(FILEMAP_OPEN | FILEMAP_MAP, empty.c_str(), &file, &mapping, &view, &size, nullptr), 0u);
    EXPECT_EQ(mapping, nullptr);
    EXPECT_EQ(view, nullptr);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(FIO_FILEMAP(FILEMAP_UNMAP | FILEMAP_CLOSE, nullptr, &file, &mapping, &view, &size, nullptr), 0u);
    // A call that maps does not unmap or close.
    EXPECT_EQ(FIO_FILEMAP(0xF, path.c_str(), &file, &mapping, &view, &size, nullptr), 0u);
    EXPECT_NE(view, nullptr);
    EXPECT_NE(file, nullptr);
    EXPECT_EQ(FIO_FILEMAP(FILEMAP_UNMAP | FILEMAP_CLOSE, nullptr, &file, &mapping, &view, &size, nullptr), 0u);
    // Failures.
    EXPECT_EQ(FIO_FILEMAP(FILEMAP_OPEN | FILEMAP_MAP, (dir + "no.bin").c_str(), &file, &mapping, &view, &size,
                          nullptr),
              uint32_t(-int32_t(ERROR_FILE_NOT_FOUND)));
    EXPECT_EQ(file, nullptr);
    HANDLE stale = reinterpret_cast<HANDLE>(0x1234);
    // Closing a stale handle gives the positive ERROR_INVALID_HANDLE and leaves the stale value in
    // place.
    EXPECT_EQ(FIO_FILEMAP(FILEMAP_CLOSE, nullptr, &stale, &mapping, &view, &size, nullptr),
              uint32_t(ERROR_INVALID_HANDLE));
    EXPECT_EQ(stale, reinterpret_cast<HANDLE>(0x1234));
    EXPECT_EQ(FIO_FILEMAP(FILEMAP_OPEN, reinterpret_cast<const char*>(100), &file, &mapping, &view, &size, nullptr),
              VZ_E_PARAM);
    EXPECT_EQ(FIO_FILEMAP(FILEMAP_CLOSE, nullptr, &file, &mapping, &view, reinterpret_cast<uint32_t*>(100), nullptr),
              VZ_E_PARAM);
    // Both deletes succeed only if every handle and mapping from the calls above was closed.
    EXPECT_EQ(FIO_DELETE(path.c_str()), 0u);
    EXPECT_EQ(FIO_DELETE(empty.c_str()), 0u);
}

}  // namespace
