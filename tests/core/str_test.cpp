// String primitives: tables of cases for each operation, the refusals and the
// faults, and sentinels around every destination.
#include <gtest/gtest.h>
#include <vezare/vezare.h>

#include <string>

#include "vztest.h"

namespace {

// Address 100 is never dereferenced: each function checks it first and gives its own refusal
// result, which is VZ_E_PARAM, 0, a null pointer or -1 depending on the function.
char* const kLow = reinterpret_cast<char*>(100);
wchar_t* const kLowW = reinterpret_cast<wchar_t*>(100);
// Unlike kLow, this address passes the range check but cannot be read, so it produces VZ_E_FAULT.
char* unreadable() { return static_cast<char*>(vztest::unreadable_address()); }

TEST(StrPositions, CopyZAndCopyNZAppendPieces) {
    // Directory without its terminator, a backslash, then a name with it.
    const char* dir = "C:\\src";
    const char* name = "main.c";
    char buf[32];
    memset(buf, '#', sizeof buf);
    char* d = buf;
    const char* s = dir;
    // STR_COPYNZ copies "C:\src" without its terminator: 6 bytes, so d ends at buf+6 while s moves
    // one past the terminator, to dir+7.
    ASSERT_EQ(STR_COPYNZ(&s, &d), 0u);
    EXPECT_EQ(s, dir + 7);  // after the source terminator
    EXPECT_EQ(d, buf + 6);  // after the last character copied
    *d++ = '\\';
    s = name;
    // STR_COPYZ also copies the terminator, so from buf+7 the 7 units of "main.c" and its zero
    // leave d at buf+14, one past the terminator; buf[14] must keep its '#'.
    ASSERT_EQ(STR_COPYZ(&s, &d), 0u);
    EXPECT_EQ(s, name + 7);
    EXPECT_EQ(d, buf + 14);
    EXPECT_STREQ(buf, "C:\\src\\main.c");
    EXPECT_EQ(buf[14], '#');

    wchar_t w[8];
    const wchar_t* ws = L"ab";
    wchar_t* wd = w;
    // The wide forms follow the same rule: "ab" leaves wd at w+2 with no zero, then "c" with its
    // zero leaves wd at w+4.
    ASSERT_EQ(STR_COPYNZW(&ws, &wd), 0u);
    ws = L"c";
    ASSERT_EQ(STR_COPYZW(&ws, &wd), 0u);
    EXPECT_EQ(wd, w + 4);
    EXPECT_STREQ(w, L"abc");
}

TEST(StrPositions, RefusalsAndFaults) {
    const char* s = "x";
    char buf[4] = "zzz";
    char* d = buf;
    const char** lows = reinterpret_cast<const char**>(kLow);
    // kLow is refused whether it is the address of the source position, the address of the
    // destination position, or the source position itself, and buf keeps "zzz" because nothing is
    // written on a refusal.
    EXPECT_EQ(STR_COPYZ(lows, &d), VZ_E_PARAM);
    EXPECT_EQ(STR_COPYZ(&s, reinterpret_cast<char**>(kLow)), VZ_E_PARAM);
    const char* low_pos = kLow;
    EXPECT_EQ(STR_COPYZ(&low_pos, &d), VZ_E_PARAM);  // the position itself is checked too
    EXPECT_EQ(STR_COPYNZ(&s, reinterpret_cast<char**>(kLow)), VZ_E_PARAM);
    EXPECT_STREQ(buf, "zzz");
    const char* bad = unreadable();
    EXPECT_EQ(STR_COPYZ(&bad, &d), VZ_E_FAULT);
    const void* vs = "abcd";
    void* vd = buf;
    EXPECT_EQ(STR_FASTCOPY(reinterpret_cast<const void**>(kLow), &vd, 3), VZ_E_PARAM);
    // STR_FASTCOPY copies exactly the count and advances the destination position by it, here from
    // buf to buf+3.
    EXPECT_EQ(STR_FASTCOPY(&vs, &vd, 3), 0u);
    EXPECT_EQ(vd, static_cast<void*>(buf + 3));
    EXPECT_EQ(std::string(buf, 3), "abc");
}

TEST(StrPositions, Compare) {
    // want packs the two differing units, a's in the low byte and b's in the next byte; stop is
    // how far a's position moved, which is the index of the difference, or one past the terminator
    // when the strings are equal (5 for "same"). For "abc" and "ab" the units differ at index 2 as
    // 'c' and 0, giving just 'c'.
    static const struct { const char* a; const char* b; uint32_t want; size_t stop; } cases[] = {
        {"ab", "ac", 'b' | 'c' << 8, 1},
        {"same", "same", 0, 5},
        {"", "", 0, 1},
        {"abc", "ab", 'c', 2},           // the shorter string's terminator differs
        {"\xE9", "e", 0xE9 | 'e' << 8, 0},  // bytes compare unsigned
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.a);
        const char* a = c.a;
        const char* b = c.b;
        EXPECT_EQ(STR_STRCMP(&a, &b), c.want);
        EXPECT_EQ(size_t(a - c.a), c.stop);
    }
    const wchar_t* wa = L"x\x4E2D";
    const wchar_t* wb = L"x\x4E2E";
    // The wide form packs the two differing 16-bit units, a's in the low half and b's in the high
    // half.
    EXPECT_EQ(STR_STRCMPW(&wa, &wb), 0x4E2Du | 0x4E2Eu << 16);
    const char* a = "a";
    // A refused position gives 0, the same result as equal strings.
    EXPECT_EQ(STR_STRCMP(&a, reinterpret_cast<const char**>(kLow)), 0u);
}

TEST(Str, LengthsAndRefusals) {
    std::string big(100000, 'q');
    static const struct { const char* s; uint32_t want; } cases[] = {{"", 0}, {"a", 1}, {"hello world", 11}};
    for (const auto& c : cases) EXPECT_EQ(STR_STRLEN(c.s), c.want) << c.s;
    // Every start alignment and length around the vector block size.
    char buf[80];
    // With start below 16 and len below 40, start+len never passes 54, which is inside the 80-byte
    // buffer.
    for (int start = 0; start < 16; ++start)
        for (int len = 0; len < 40; ++len) {
            memset(buf, 'x', sizeof buf);
            buf[start + len] = 0;
            ASSERT_EQ(STR_STRLEN(buf + start), uint32_t(len)) << start << " " << len;
        }
    EXPECT_EQ(STR_STRLEN(big.c_str()), 100000u);
    // A refused address gives a length of 0, while an unreadable one gives VZ_E_FAULT.
    EXPECT_EQ(STR_STRLEN(kLow), 0u);
    EXPECT_EQ(STR_STRLEN(unreadable()), VZ_E_FAULT);
    EXPECT_EQ(STR_STRLENW(L"wide"), 4u);
    EXPECT_EQ(STR_STRLENW(kLowW), 0u);
}

TEST(Str, BoundedCopy) {
    // end_at is the offset end points to: the terminator when one fits, otherwise the last
    // character copied (index 2 for "abc" with a limit of 3); a limit of 0 means no limit.
    static const struct { const char* src; uint32_t limit; const char* want; int end_at; } cases[] = {
        {"abcdef", 3, "abc#", 2},   // the limit stops before the terminator: none written
        {"ab", 3, "ab", 2},         // the terminator fits: end points at it
        {"abcdef", 0, "abcdef", 6}, // no limit
        {"", 5, "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.src);
        char buf[16];
        memset(buf, '#', sizeof buf);
        buf[15] = 0;
        char* end = nullptr;
        ASSERT_EQ(STR_STRCPY(buf, c.src, c.limit, &end), 0u);
        EXPECT_EQ(std::string(buf, strlen(c.want)), c.want);
        // Unless the expected text ends in '#', meaning the limit left no room for a terminator, a
        // zero must follow the copied text; for the empty case this checks buf[0].
        if (c.want[strlen(c.want) - (strlen(c.want) ? 1 : 0)] != '#') EXPECT_EQ(buf[strlen(c.want)], 0);
        EXPECT_EQ(end - buf, c.end_at);
    }
    // A limit held in memory receives what is left of it.
    uint32_t left = 10;
    char buf[16];
    // Given the address of left instead of a number, the limit is read from left and what remains
    // is stored back: "abc" and its terminator use 4 of 10, leaving 6.
    ASSERT_EQ(STR_STRCPY(buf, "abc", reinterpret_cast<uintptr_t>(&left), nullptr), 0u);
    EXPECT_STREQ(buf, "abc");
    EXPECT_EQ(left, 6u);
    left = 2;
    // With 2 left only "xy" is copied over the old "abc", no terminator is written, and left drops
    // to 0.
    ASSERT_EQ(STR_STRCPY(buf, "xyz", reinterpret_cast<uintptr_t>(&left), nullptr), 0u);
    EXPECT_EQ(std::string(buf, 3), "xyc");
    EXPECT_EQ(left, 0u);

    wchar_t w[8];
    wchar_t* wend;
    ASSERT_EQ(STR_STRCPYW(w, L"wide", 0, &wend), 0u);
    EXPECT_STREQ(w, L"wide");
    EXPECT_EQ(wend, w + 4);
    // A refused destination or a refused end-pointer address each give VZ_E_PARAM.
    EXPECT_EQ(STR_STRCPY(kLow, "a", 0, nullptr), VZ_E_PARAM);
    EXPECT_EQ(STR_STRCPY(buf, "a", 0, reinterpret_cast<char**>(kLow)), VZ_E_PARAM);
}

TEST(Str, AppendMoveFillSwap) {
    char buf[16] = "abc";
    // STR_STRCAT returns the address of the new terminator, buf+5, and a null pointer when the
    // destination is refused.
    char* t = STR_STRCAT(buf, "de");
    EXPECT_STREQ(buf, "abcde");
    EXPECT_EQ(t, buf + 5);
    EXPECT_EQ(STR_STRCAT(kLow, "x"), nullptr);
    wchar_t w[8] = L"a";
    EXPECT_EQ(STR_STRCATW(w, L"bc"), w + 3);

    char dst[8];
    memset(dst, '#', 8);
    // STR_MEMCOPY copies exactly the count, writes no terminator, and returns the end of the
    // copied bytes.
    EXPECT_EQ(STR_MEMCOPY("12345", dst, 3), dst + 3);
    EXPECT_EQ(std::string(dst, 4), "123#");
    EXPECT_EQ(STR_MEMCOPY("1", kLow, 1), nullptr);

    // Each move writes exactly dlen bytes, padding a short source with the fill character or
    // cutting a long one; field[dlen] must keep its '#'.
    static const struct { const char* src; uint32_t slen, dlen; const char* want; } moves[] = {
        {"abc", 3, 6, "abc..."}, {"abcdef", 6, 3, "abc"}, {"", 0, 2, ".."},
    };
    for (const auto& m : moves) {
        SCOPED_TRACE(m.src);
        char field[8];
        memset(field, '#', 8);
        ASSERT_EQ(STR_MOVEDATA(m.src, m.slen, field, m.dlen, '.'), 0u);
        EXPECT_EQ(std::string(field, m.dlen), m.want);
        EXPECT_EQ(field[m.dlen], '#');
    }
    EXPECT_EQ(STR_MOVEDATA(kLow, 0, dst, 1, 0), VZ_E_PARAM);

    char f[8];
    memset(f, '#', 8);
    // STR_FILL returns the end of what it wrote, so a count of 0 returns the start unchanged.
    EXPECT_EQ(STR_FILL(f, 'z', 5), f + 5);
    EXPECT_EQ(std::string(f, 6), "zzzzz#");
    EXPECT_EQ(STR_FILL(f, 'z', 0), f);
    wchar_t fw[4] = {9, 9, 9, 9};
    EXPECT_EQ(STR_FILLW(fw, 0x263A, 3), fw + 3);
    EXPECT_EQ(fw[2], 0x263A);
    EXPECT_EQ(fw[3], 9);
    EXPECT_EQ(STR_FILL(kLow, 0, 1), nullptr);

    char a[] = "left", b[] = "rite";
    // Only the 4 counted bytes are exchanged, so each terminator stays where it was.
    EXPECT_EQ(STR_SWAP(a, b, 4), 0u);
    EXPECT_STREQ(a, "rite");
    EXPECT_STREQ(b, "left");
    EXPECT_EQ(STR_SWAP(a, kLow, 1), VZ_E_PARAM);

    EXPECT_EQ(STR_CMPMEM("abc", "abc", 3), 0u);
    EXPECT_NE(STR_CMPMEM("abc", "abd", 3), 0u);
    // Only the counted bytes are compared: with 2, "abc" and "abd" are equal.
    EXPECT_EQ(STR_CMPMEM("abc", "abd", 2), 0u);

    char out[8];
    void* cursor = out;
    EXPECT_EQ(STR_ADDBUFFER(&cursor, "ab", 2), 0u);
    // A count of 3 copies "cd" and its terminator, so out ends as "abcd" and the cursor stands at
    // out+5, one past that zero.
    EXPECT_EQ(STR_ADDBUFFER(&cursor, "cd", 3), 0u);
    EXPECT_EQ(cursor, static_cast<void*>(out + 5));
    EXPECT_STREQ(out, "abcd");
    void* low_cursor = kLow;
    EXPECT_EQ(STR_ADDBUFFER(&low_cursor, "ab", 2), VZ_E_PARAM);
    EXPECT_EQ(STR_ADDBUFFER(reinterpret_cast<void**>(kLow), "ab", 2), VZ_E_PARAM);
}

TEST(Str, Searching) {
    // pos is the 1-based position of the first match and 0 when there is none within count, which
    // is why "hello" with a count of 2 does not find 'l'.
    static const struct { const char* buf; uint32_t count; char ch; uint32_t pos; } bin[] = {
        {"hello", 5, 'l', 3}, {"hello", 5, 'h', 1}, {"hello", 5, 'z', 0}, {"hello", 2, 'l', 0}, {"", 0, 'a', 0},
    };
    for (const auto& c : bin) EXPECT_EQ(STR_BINSTR(c.buf, c.count, c.ch), c.pos) << c.buf << " " << c.ch;
    // Every alignment and length around the vector block size; the target is
    // also placed just outside the counted bytes, where it must not be seen.
    char big[200];
    for (int start = 0; start < 16; ++start)
        for (int len = 0; len < 70; ++len) {
            memset(big, 'a', sizeof big);
            // First the 'X' lies just past the counted bytes and must not be found; then it is
            // also placed on the last counted byte, which must give position len.
            big[start + len] = 'X';
            ASSERT_EQ(STR_BINSTR(big + start, len, 'X'), 0u) << start << " " << len;
            if (len) {
                big[start + len - 1] = 'X';
                ASSERT_EQ(STR_BINSTR(big + start, len, 'X'), uint32_t(len)) << start << " " << len;
            }
        }
    EXPECT_EQ(STR_BINSTRW(L"abcb", 4, L'b'), 2u);
    EXPECT_EQ(STR_BINSTR(kLow, 5, 'a'), 0u);

    // start is a 0-based offset where the search begins, inclusive; the result is the 0-based
    // index of the match, or -1 when there is none or when start is at or past len.
    static const struct { uint32_t start; const char* buf; char ch; uint32_t len; int32_t want; } out[] = {
        {0, "abcabc", 'c', 6, 2}, {3, "abcabc", 'c', 6, 5}, {3, "abcabc", 'a', 6, 3},
        {6, "abcabc", 'a', 6, -1}, {9, "abcabc", 'a', 6, -1}, {0, "abc", 'z', 3, -1},
    };
    for (const auto& c : out) EXPECT_EQ(STR_OUTSTR(c.start, c.buf, c.ch, c.len), c.want) << c.start << c.ch;
    EXPECT_EQ(STR_OUTSTRW(1, L"aXbX", L'X', 4), 1);
    EXPECT_EQ(STR_OUTSTRW(2, L"aXbX", L'X', 4), 3);
    // A refused buffer gives -1, the same result as no match.
    EXPECT_EQ(STR_OUTSTR(0, kLow, 'a', 3), -1);
}

// A count or width whose end passes the top of the address space would make
// the work write before its block (or stop early): every operation that takes
// one refuses it, in both widths, and touches nothing.
TEST(Str, CountsPastTheTopOfMemoryAreRefused) {
    // kHugeW wide units are 2^32 bytes, and kHuge bytes added to a stack address wrap past the
    // top, so both widths get a count that cannot fit.
    const uint32_t kHuge = 0xFFFFFFF0u, kHugeW = 0x80000000u;
    char area[96];
    memset(area, '#', sizeof area);
    char* dst = area + 48;
    wchar_t* wdst = reinterpret_cast<wchar_t*>(area + 48);
    const char src[] = "ab  ";
    const wchar_t wsrc[] = L"ab  ";
    const void* from = src;
    void* to = dst;
    void* cursor = dst;
    uint32_t limit = kHuge;
    // The functions refuse with different results, so p maps a null pointer and n maps that
    // function's refusal value to kRefused; anything else fails the check.
    static const uint32_t kRefused = 0xBAD;  // the results below are mapped to this
    auto p = [](const void* r) { return r ? uint32_t(uintptr_t(r)) : kRefused; };
    auto n = [](uint32_t r, uint32_t refusal) { return r == refusal ? kRefused : r; };
    struct {
        const char* name;
        uint32_t result;
    } cases[] = {
        {"STR_FILL", p(STR_FILL(dst, 'x', kHuge))},
        {"STR_FILLW", p(STR_FILLW(wdst, 'x', kHugeW))},
        {"STR_MEMCOPY", p(STR_MEMCOPY(src, dst, kHuge))},
        {"STR_FASTCOPY", n(STR_FASTCOPY(&from, &to, kHuge), VZ_E_PARAM)},
        {"STR_ADDBUFFER", n(STR_ADDBUFFER(&cursor, src, kHuge), VZ_E_PARAM)},
        {"STR_MOVEDATA destination", n(STR_MOVEDATA(src, 3, dst, kHuge, ' '), VZ_E_PARAM)},
        {"STR_MOVEDATA source", n(STR_MOVEDATA(src, kHuge, dst, 3, ' '), VZ_E_PARAM)},
        {"STR_SWAP", n(STR_SWAP(dst, area, kHuge), VZ_E_PARAM)},
        {"STR_CMPMEM", n(STR_CMPMEM(dst, area, kHuge), VZ_E_PARAM)},
        {"STR_RSET", n(STR_RSET(src, dst, kHuge), VZ_E_PARAM)},
        {"STR_RSET widest", n(STR_RSET(src, dst, 0xFFFFFFFFu), VZ_E_PARAM)},
        {"STR_RSETW", n(STR_RSETW(wsrc, wdst, kHugeW), VZ_E_PARAM)},
        {"STR_RTRIM", n(STR_RTRIM(src, dst, kHuge), 0)},
        {"STR_RTRIMW", n(STR_RTRIMW(wsrc, wdst, kHugeW), 0)},
        {"STR_STRCPY", n(STR_STRCPY(dst, src, uintptr_t(&limit), nullptr), VZ_E_PARAM)},
        {"STR_BINSTR", n(STR_BINSTR(dst, 0xFFFFFFFFu, '#'), 0)},
        {"STR_BINSTRW", n(STR_BINSTRW(wdst, kHugeW, L'#'), 0)},
        {"STR_OUTSTR", n(uint32_t(STR_OUTSTR(0, dst, '#', 0xFFFFFFFFu)), 0xFFFFFFFFu)},
        {"STR_OUTSTRW", n(uint32_t(STR_OUTSTRW(0, wdst, L'#', kHugeW)), 0xFFFFFFFFu)},
        {"STR_A2U", n(STR_A2U(src, wdst, kHugeW), VZ_E_PARAM)},
        {"STR_ASCBSTR", n(STR_ASCBSTR(src, dst, kHuge, 0), VZ_E_PARAM)},
        {"STR_CALC_CRC16", n(STR_CALC_CRC16(dst, kHuge, 0), 0xFFFFFFFFu)},
        {"STR_CMPUNICODE", n(uint32_t(STR_CMPUNICODE(wdst, wsrc, 0x7FFFFFFF, -1, 0x0409, 1)), 0)},
    };
    for (const auto& c : cases) EXPECT_EQ(c.result, kRefused) << c.name;
    // All 96 bytes are checked, including the 48 before dst, because a wrapped end would write
    // below the block.
    for (size_t i = 0; i < sizeof area; ++i) ASSERT_EQ(area[i], '#') << "byte " << i << " was written";
    // On a refusal the positions passed by address and the limit held in memory are also left as
    // they were.
    EXPECT_EQ(from, static_cast<const void*>(src));
    EXPECT_EQ(to, static_cast<void*>(dst));
    EXPECT_EQ(cursor, static_cast<void*>(dst));
    EXPECT_EQ(limit, kHuge);
    // Counts that fit still work at the same addresses.
    EXPECT_EQ(STR_BINSTR(dst, 0, 'x'), 0u);
    EXPECT_EQ(STR_FILL(dst, 'x', 0), static_cast<void*>(dst));
}

TEST(Str, RemoveRsetRtrim) {
    char buf[16];
    // STR_REMOVE_CHAR returns the new length; it also works in place, and a zero character gives
    // 0.
    EXPECT_EQ(STR_REMOVE_CHAR("a,b,,c", buf, ','), 3u);
    EXPECT_STREQ(buf, "abc");
    char same[] = "x-y-z";
    EXPECT_EQ(STR_REMOVE_CHAR(same, same, '-'), 3u);  // in place
    EXPECT_STREQ(same, "xyz");
    EXPECT_EQ(STR_REMOVE_CHAR("abc", buf, 0), 0u);
    wchar_t wb[8];
    EXPECT_EQ(STR_REMOVE_CHARW(L"a b", wb, L' '), 2u);
    EXPECT_STREQ(wb, L"ab");

    // STR_RSET right-aligns the text in a field of the given width, padding with spaces on the
    // left or keeping only the first width characters, and writes a terminator at buf[width];
    // buf[width+1] must stay '#'.
    static const struct { const char* src; uint32_t width; const char* want; } rset[] = {
        {"ab", 5, "   ab"}, {"abcde", 3, "abc"}, {"abc", 3, "abc"}, {"", 2, "  "},
    };
    for (const auto& c : rset) {
        SCOPED_TRACE(c.src);
        memset(buf, '#', sizeof buf);
        ASSERT_EQ(STR_RSET(c.src, buf, c.width), 0u);
        EXPECT_STREQ(buf, c.want);
        EXPECT_EQ(buf[c.width + 1], '#');
    }
    char inplace[8] = "ab";
    // Right-aligning in place moves "ab" two places to the right before padding, giving "  ab".
    ASSERT_EQ(STR_RSET(inplace, inplace, 4), 0u);
    EXPECT_STREQ(inplace, "  ab");
    // A width of 0 is refused.
    EXPECT_EQ(STR_RSET("a", buf, 0), VZ_E_PARAM);
    EXPECT_EQ(STR_RSETW(L"a", wb, 3), 0u);
    EXPECT_STREQ(wb, L"  a");

    // Only the first len bytes are looked at, and only trailing spaces are removed, not tabs; the
    // result is the new length and the output is terminated.
    static const struct { const char* src; uint32_t len; const char* want; } trims[] = {
        {"ab  ", 4, "ab"}, {"ab\t ", 4, "ab\t"}, {"    ", 4, ""}, {"ab  cd", 4, "ab"}, {"", 0, ""},
    };
    for (const auto& c : trims) {
        SCOPED_TRACE(c.src);
        EXPECT_EQ(STR_RTRIM(c.src, buf, c.len), strlen(c.want));
        EXPECT_STREQ(buf, c.want);
    }
    EXPECT_EQ(STR_RTRIMW(L"w  ", wb, 3), 1u);
    EXPECT_EQ(STR_RTRIM(kLow, buf, 1), 0u);
}

TEST(Str, Edit) {
    // STR_EDIT works in place and returns the new length; the flags combine as these cases show.
    static const struct { const char* in; uint32_t flags; const char* want; } cases[] = {
        {"\tA B", EDIT_REMOVE_BLANKS, "AB"},
        {"  x   y", EDIT_COMPRESS_BLANKS, " x y"},
        {"  ab", EDIT_LEADING_BLANKS | EDIT_UPPERCASE, "AB"},
        {"a \b\b b", EDIT_COMPRESS_BLANKS, "a b"},
        {"\xC1\xE2" "c", EDIT_STRIP_BIT8, "Abc"},
        {"\x80 a", EDIT_STRIP_BIT8 | EDIT_REMOVE_BLANKS, "a"},  // a byte that became 0 is dropped
        {"\xE4x", EDIT_UPPERCASE, "\xE4X"},                      // only ASCII letters change
        {" \ta b", EDIT_LEADING_BLANKS, "\ta b"},                 // only spaces lead
        {"  a  b", EDIT_REMOVE_BLANKS | EDIT_LEADING_BLANKS | EDIT_COMPRESS_BLANKS, "ab"},
        {"   ", EDIT_LEADING_BLANKS, ""},
        {"", EDIT_REMOVE_BLANKS, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        char buf[16];
        strcpy(buf, c.in);
        uint32_t n = STR_EDIT(buf, c.flags);
        EXPECT_EQ(std::string(buf, n), c.want);
    }
    // Removing blanks against a plain reference, at every start alignment and
    // length, with the bytes after the terminator checked untouched.
    uint32_t seed = 12345;
    for (int round = 0; round < 2000; ++round) {
        char buf[96], want[96];
        const int start = round % 16, len = (round * 7) % 70;
        memset(buf, '#', sizeof buf);
        for (int i = 0; i < len; ++i) {
            // A fixed-seed linear congruential step makes every run draw the same characters from
            // pick, which mixes spaces, tabs, a byte above 0x7F and ordinary text.
            seed = seed * 1103515245u + 12345u;
            static const char pick[] = "ab \t\xE9;*/c  \t";
            buf[start + i] = pick[(seed >> 16) % (sizeof pick - 1)];
        }
        buf[start + len] = 0;
        int n = 0;
        // The reference keeps every byte except spaces and tabs.
        for (int i = 0; i < len; ++i)
            if (buf[start + i] != ' ' && buf[start + i] != '\t') want[n++] = buf[start + i];
        char before[96];
        memcpy(before, buf, sizeof buf);
        ASSERT_EQ(STR_EDIT(buf + start, EDIT_REMOVE_BLANKS), uint32_t(n)) << round;
        ASSERT_EQ(std::string(buf + start, n), std::string(want, n)) << round;
        // Nothing from the old terminator to the end of the buffer may change.
        ASSERT_EQ(memcmp(buf + start + len, before + start + len, sizeof buf - start - len), 0) << round;
        // No zero appears before the old terminator: line walkers rely on it.
        ASSERT_EQ(strlen(buf + start), size_t(len)) << round;
    }
    // Strings that end right before a page that cannot be touched: the vector
    // steps must not load across into it.
    uint8_t* pages = static_cast<uint8_t*>(VirtualAlloc(nullptr, 8192, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
    DWORD old;
    ASSERT_TRUE(VirtualProtect(pages + 4096, 4096, PAGE_NOACCESS, &old));
    for (int len = 0; len < 40; ++len) {
        // Each string's terminator is the last byte of the readable page, so any load past it
        // reaches the no-access page.
        char* str = reinterpret_cast<char*>(pages + 4096 - len - 1);
        for (int i = 0; i < len; ++i) str[i] = i % 3 ? 'k' : ' ';
        str[len] = 0;
        // Positions with i divisible by 3 are spaces, (len+2)/3 of them: for len 7 these are 0, 3
        // and 6, so 4 characters remain.
        ASSERT_EQ(STR_EDIT(str, EDIT_REMOVE_BLANKS), uint32_t(len - (len + 2) / 3)) << len;
        // The length is still len afterwards, since no zero is written at the new end.
        ASSERT_EQ(STR_STRLEN(str), uint32_t(len)) << len;
    }
    VirtualFree(pages, 0, MEM_RELEASE);
    char keep[] = "abc";
    // With no flags the text is left alone and the result is 0.
    EXPECT_EQ(STR_EDIT(keep, 0), 0u);
    EXPECT_STREQ(keep, "abc");
    // A refused address gives 0, an unreadable one VZ_E_FAULT.
    EXPECT_EQ(STR_EDIT(kLow, 1), 0u);
    EXPECT_EQ(STR_EDIT(unreadable(), 1), VZ_E_FAULT);

    // As these cases show, in the wide form EDIT_STRIP_BIT8 removes the CR and LF, and
    // EDIT_UPPERCASE changes nothing.
    static const struct { const wchar_t* in; uint32_t flags; const wchar_t* want; } wide[] = {
        {L"a\r\nb", EDIT_STRIP_BIT8, L"ab"},
        {L" \x4E2D \t\x6587", EDIT_REMOVE_BLANKS, L"\x4E2D\x6587"},
        {L"  a  b", EDIT_LEADING_BLANKS | EDIT_COMPRESS_BLANKS, L"a b"},
        {L"ab", EDIT_UPPERCASE, L"ab"},  // no upper-casing in the wide form
    };
    for (const auto& c : wide) {
        wchar_t buf[16];
        wcscpy(buf, c.in);
        uint32_t n = STR_EDITW(buf, c.flags);
        EXPECT_EQ(std::wstring(buf, n), c.want);
    }
}

}  // namespace
