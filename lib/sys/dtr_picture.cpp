// Translation of a date or time picture into a control string of the
// formatter and its argument list. Each run of one repeated picture letter
// becomes one directive and one argument (or nothing); other characters are
// written as they stand. The control string, the argument list and the text
// have fixed room: the picture is cut at the first run or character that does
// not fit.
#include "dtr_picture.h"

#include <string.h>

namespace vz::dtr {

namespace {

// Full day names by wDayOfWeek (Sunday first), month names by wMonth, time
// markers by wHour / 12.
const LCTYPE kDayName[7] = {LOCALE_SDAYNAME7, LOCALE_SDAYNAME1, LOCALE_SDAYNAME2, LOCALE_SDAYNAME3,
                            LOCALE_SDAYNAME4, LOCALE_SDAYNAME5, LOCALE_SDAYNAME6};
const LCTYPE kMonthAbbrev[13] = {0,
                                 LOCALE_SABBREVMONTHNAME1,
                                 LOCALE_SABBREVMONTHNAME2,
                                 LOCALE_SABBREVMONTHNAME3,
                                 LOCALE_SABBREVMONTHNAME4,
                                 LOCALE_SABBREVMONTHNAME5,
                                 LOCALE_SABBREVMONTHNAME6,
                                 LOCALE_SABBREVMONTHNAME7,
                                 LOCALE_SABBREVMONTHNAME8,
                                 LOCALE_SABBREVMONTHNAME9,
                                 LOCALE_SABBREVMONTHNAME10,
                                 LOCALE_SABBREVMONTHNAME11,
                                 LOCALE_SABBREVMONTHNAME12};
const LCTYPE kMonthName[13] = {0,
                               LOCALE_SMONTHNAME1,
                               LOCALE_SMONTHNAME2,
                               LOCALE_SMONTHNAME3,
                               LOCALE_SMONTHNAME4,
                               LOCALE_SMONTHNAME5,
                               LOCALE_SMONTHNAME6,
                               LOCALE_SMONTHNAME7,
                               LOCALE_SMONTHNAME8,
                               LOCALE_SMONTHNAME9,
                               LOCALE_SMONTHNAME10,
                               LOCALE_SMONTHNAME11,
                               LOCALE_SMONTHNAME12};
const LCTYPE kMarker[2] = {LOCALE_S1159, LOCALE_S2359};

// The formatter's directives this translation writes, each with the most
// text it can write: "!UB" a byte (three digits), "!2ZB" and "!4UW" exactly
// their width, "!AZ" a name.
struct Directive {
    const char* control;
    size_t text;
};
constexpr Directive kNumber{"!UB", 3};       // no leading zeros
constexpr Directive kTwoDigits{"!2ZB", 2};   // two digits, zero-filled
constexpr Directive kYear{"!4UW", 4};        // four-digit year
constexpr Directive kText{"!AZ", kNameMax - 1};  // a name
// A "!" of the picture must not start a directive: it is written as a fill of
// one character whose code is 33.
const char kBang[] = "!1.33F";

class Builder {
public:
    Builder(Translation* t, LCID locale, LocaleInfoFn info) : t_(t), locale_(locale), info_(info) {
        memset(t, 0, sizeof *t);
        t->block[1] = uint32_t(reinterpret_cast<uintptr_t>(t->control));
    }

    bool full() const { return full_; }

    // One directive with a number.
    void number(const Directive& d, uint32_t value) {
        size_t chars = strlen(d.control);
        if (!room(chars, 1, d.text)) return;
        put(d.control, chars);
        t_->block[2 + t_->block[0]++] = value;
    }

    // One "!AZ" with a locale text; an item of 0 or a failed fetch gives an
    // empty text, which is still a field.
    void name(LCTYPE item) {
        size_t chars = strlen(kText.control);
        if (!room(chars, 1, kText.text)) return;
        char* slot = t_->names[t_->block[0]];
        if (!item || info_(locale_, item, slot, int(kNameMax)) <= 0) slot[0] = 0;
        slot[kNameMax - 1] = 0;
        put(kText.control, chars);
        t_->block[2 + t_->block[0]++] = uint32_t(reinterpret_cast<uintptr_t>(slot));
    }

    // Characters written as they stand: a double-byte pair is one piece, cut
    // or kept whole. Every "!" among them, a trail byte too, goes out as a
    // fill, so that no byte of the picture reaches the formatter as a
    // directive.
    void literal(const char* s, size_t n) {
        size_t chars = 0;
        for (size_t i = 0; i < n; ++i) chars += s[i] == '!' ? sizeof kBang - 1 : 1;
        if (!room(chars, 0, n)) return;
        for (size_t i = 0; i < n; ++i) {
            if (s[i] == '!') put(kBang, sizeof kBang - 1);
            else put(s + i, 1);
        }
    }

    // The most text the control string can make, terminator not counted.
    size_t longest() const { return text_; }

private:
    // Room for a piece of chars control characters, args arguments and at
    // most text bytes of formatted text.
    bool room(size_t chars, uint32_t args, size_t text) {
        if (!full_ && length_ + chars <= kControlMax && t_->block[0] + args <= kArgsMax &&
            text_ + text <= kTextMax - 1) {
            text_ += text;
            return true;
        }
        full_ = true;
        return false;
    }
    void put(const char* s, size_t n) {
        memcpy(t_->control + length_, s, n);
        length_ += n;
    }

    Translation* t_;
    LCID locale_;
    LocaleInfoFn info_;
    size_t length_ = 0;
    size_t text_ = 0;
    bool full_ = false;
};

void date_run(Builder& b, char letter, size_t run, const SYSTEMTIME& st) {
    switch (letter) {
    case 'd':
        if (run == 1) b.number(kNumber, st.wDay);
        else if (run == 2) b.number(kTwoDigits, st.wDay);
        else b.name(day_name_item(st.wDayOfWeek));
        break;
    case 'M':
        if (run == 1) b.number(kNumber, st.wMonth);
        else if (run == 2) b.number(kTwoDigits, st.wMonth);
        else if (run == 3) b.name(st.wMonth >= 1 && st.wMonth <= 12 ? kMonthAbbrev[st.wMonth] : 0);
        else if (run == 4) b.name(st.wMonth >= 1 && st.wMonth <= 12 ? kMonthName[st.wMonth] : 0);
        break;
    case 'y':
        if (run == 2) b.number(kTwoDigits, st.wYear % 100u);
        else if (run == 4) b.number(kYear, st.wYear);
        break;
    }
}

void time_run(Builder& b, char letter, size_t run, const SYSTEMTIME& st) {
    uint32_t hour12 = st.wHour % 12u ? st.wHour % 12u : 12u;
    if (run == 1) {
        if (letter == 'H') b.number(kNumber, st.wHour);
        else if (letter == 'h') b.number(kNumber, hour12);
    } else if (run == 2) {
        switch (letter) {
        case 'H': b.number(kTwoDigits, st.wHour); break;
        case 'h': b.number(kTwoDigits, hour12); break;
        case 'm': b.number(kTwoDigits, st.wMinute); break;
        case 's': b.number(kTwoDigits, st.wSecond); break;
        case 't': b.name(st.wHour < 24 ? kMarker[st.wHour / 12] : 0); break;
        }
    }
}

bool picture_letter(Picture as, char c) {
    return as == Picture::date ? (c == 'd' || c == 'M' || c == 'y')
                               : (c == 'H' || c == 'h' || c == 'm' || c == 's' || c == 't');
}

}  // namespace

LCTYPE day_name_item(uint32_t day_of_week) { return day_of_week < 7 ? kDayName[day_of_week] : 0; }

int platform_locale_info(LCID locale, LCTYPE item, char* buf, int capacity) {
    return GetLocaleInfoA(locale, item, buf, capacity);
}

Kind kind_of(uint32_t kind) {
    switch (kind) {
    case 0: return {LOCALE_SSHORTDATE, Picture::date};
    case 1: return {LOCALE_SLONGDATE, Picture::date};
    case 3: return {0, Picture::date};
    case 4: return {0, Picture::time};
    default: return {LOCALE_STIMEFORMAT, Picture::time};
    }
}

UINT locale_code_page(LCID locale, LocaleInfoFn info) {
    char digits[8];
    if (info(locale, LOCALE_IDEFAULTANSICODEPAGE, digits, int(sizeof digits)) <= 0) return 0;
    UINT cp = 0;
    for (const char* p = digits; *p >= '0' && *p <= '9'; ++p) cp = cp * 10 + UINT(*p - '0');
    return cp;
}

void translate(const char* picture, Picture as, const SYSTEMTIME& st, LCID locale, UINT code_page,
               LocaleInfoFn info, Translation* out) {
    Builder b(out, locale, info);
    const char* p = picture;
    while (*p && !b.full()) {
        char c = *p;
        if (picture_letter(as, c)) {
            size_t run = 1;
            while (p[run] == c) ++run;
            if (as == Picture::date) date_run(b, c, run, st);
            else time_run(b, c, run, st);
            p += run;
        } else if (p[1] && IsDBCSLeadByteEx(code_page, BYTE(c))) {
            // A lead byte and its trail byte travel together, so that a trail
            // byte that looks like a picture letter stays text.
            b.literal(p, 2);
            p += 2;
        } else {
            b.literal(p, 1);
            p += 1;
        }
    }
    out->longest = uint32_t(b.longest());
}

uint32_t copy_cut(const char* text, size_t length, char* out, size_t capacity, UINT code_page) {
    if (!capacity) return 0;
    size_t keep = 0;
    // Walk whole characters so that the cut never separates a pair.
    while (keep < length) {
        size_t step = keep + 1 < length && IsDBCSLeadByteEx(code_page, BYTE(text[keep])) ? 2 : 1;
        if (keep + step > capacity - 1) break;
        keep += step;
    }
    memcpy(out, text, keep);
    out[keep] = 0;
    return uint32_t(keep + 1);
}

}  // namespace vz::dtr
