// Date and time pictures: a record with any field values, a picture kind, a
// locale (single- or double-byte code page) whose pictures, names and time
// markers come from the input, and an output of any capacity. The picture is
// translated, formatted and cut; the exports run over the same locale.
#include <vezare/dtr.h>
#include <stdlib.h>
#include <string.h>

#include "platform.h"
#include "sys/dtr_picture.h"

namespace {

// The locale's texts: zero-separated in the input after the picture.
enum Text { kPicture, kShort, kLong, kTime, kDay, kMonth, kAbbrev, kAm, kPm, kTexts };
const char* g_text[kTexts];
uint32_t g_code_page;

const char* text_of(uint32_t item) {
    switch (item) {
    case LOCALE_SSHORTDATE: return g_text[kShort];
    case LOCALE_SLONGDATE: return g_text[kLong];
    case LOCALE_STIMEFORMAT: return g_text[kTime];
    case LOCALE_STIME: return ":";
    case LOCALE_S1159: return g_text[kAm];
    case LOCALE_S2359: return g_text[kPm];
    }
    if (item >= LOCALE_SDAYNAME1 && item <= LOCALE_SDAYNAME7) return g_text[kDay];
    if (item >= LOCALE_SMONTHNAME1 && item <= LOCALE_SMONTHNAME12) return g_text[kMonth];
    if (item >= LOCALE_SABBREVMONTHNAME1 && item <= LOCALE_SABBREVMONTHNAME12) return g_text[kAbbrev];
    return nullptr;
}

// GetLocaleInfoA's contract over the input's texts.
int info(LCID, LCTYPE item, char* buf, int capacity) {
    char digits[8];
    const char* t;
    if (item == LOCALE_IDEFAULTANSICODEPAGE) {
        if (!g_code_page) return 0;
        char* p = digits + sizeof digits;
        *--p = 0;
        for (uint32_t v = g_code_page; v; v /= 10) *--p = char('0' + v % 10);
        t = p;
    } else {
        t = text_of(item);
    }
    if (!t) return 0;
    int need = int(strlen(t)) + 1;
    if (capacity == 0) return need;
    if (need > capacity) return 0;
    memcpy(buf, t, size_t(need));
    return need;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    constexpr size_t kHead = 3 + sizeof(SYSTEMTIME);
    if (size < kHead || size > 2048) return 0;
    uint32_t kind = data[0] % 6;
    static const uint32_t kLocale[] = {0x0411, 0x0409, 0x0804, 0x0412, 0x0404, 0x0411, 0x0409, 0x0411};
    uint32_t lcid = kLocale[data[1] & 7];
    g_code_page = (data[1] & 0x18) == 0x18 ? 0 : fz::code_page_of_locale(lcid);
    size_t capacity = data[2] + 1;
    SYSTEMTIME st;
    memcpy(&st, data + 3, sizeof st);

    // The texts, each in a block of its own length.
    char* block[kTexts] = {};
    for (const char*& t : g_text) t = nullptr;
    const uint8_t* p = data + kHead;
    const uint8_t* end = data + size;
    for (int i = 0; i < kTexts && p <= end; ++i) {
        const uint8_t* z = static_cast<const uint8_t*>(memchr(p, 0, size_t(end - p)));
        size_t n = size_t((z ? z : end) - p);
        block[i] = static_cast<char*>(malloc(n + 1));
        memcpy(block[i], p, n);
        block[i][n] = 0;
        g_text[i] = block[i];
        p += n + 1;
    }
    const char* picture = block[kPicture];

    auto* out = static_cast<char*>(malloc(capacity));
    uint32_t n = vz::dtr::format_bounded(kind, st, picture, lcid, out, capacity, info);
    if (n > capacity || (n && out[n - 1] != 0)) abort();
    free(out);

    // The exports, with the platform's locale answering from the same texts.
    fz::set_user_locale(lcid);
    fz::set_locale_texts(text_of);
    auto* text = static_cast<char*>(malloc(DTR_TEXT_MAX));
    n = DTR_FMT_SYSTEMTIMEEX(kind, &st, text, picture, lcid);
    if (n > DTR_TEXT_MAX || (n && text[n - 1] != 0)) abort();
    free(text);
    auto* wide = static_cast<wchar_t*>(malloc(2 * 64));
    n = DTR_FMT_SYSTEMTIMEEXW(kind, &st, wide, picture, fz::code_page_of_locale(lcid) << 16 | lcid);
    if (n > 64) abort();
    free(wide);
    fz::set_locale_texts(nullptr);

    for (char* b : block) free(b);
    return 0;
}
