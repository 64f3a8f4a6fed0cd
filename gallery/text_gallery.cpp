// Unicode text: sample texts of several scripts measured with UNI_ANALYZETEXT
// and drawn with UNI_TEXTOUT, each over a pale box of its measured width and
// height, in two columns: with the script engine (shaped where needed, with
// fallback fonts) and with the engine withheld (the simple path). Most rows
// are in Liberation Sans, whose missing letters come from fallback fonts; the
// right-to-left rows in DejaVu Sans keep several words in one run; the last
// row is drawn right-aligned at the column's end over an opaque fill. Writes
// text.bmp.
#include <stdio.h>
#include <string.h>
#include <vezare/vezare.h>

#include "gallery_support.h"

namespace {

struct Sample {
    const char* name;
    const wchar_t* text;
    const char* face = nullptr;  // Liberation Sans when none
    bool right_opaque = false;   // TA_RIGHT at the column's end, ETO_OPAQUE
};

const Sample kSamples[] = {
    {"Latin", L"The quick brown fox jumps over the lazy dog."},
    {"Greek", L"\x039E\x03B5\x03C3\x03BA\x03B5\x03C0\x03AC\x03B6\x03C9 \x03C4\x03B7\x03BD "
              L"\x03C8\x03C5\x03C7\x03BF\x03C6\x03B8\x03CC\x03C1\x03B1"},
    {"Cyrillic", L"\x0421\x044A\x0435\x0448\x044C \x0436\x0435 \x0435\x0449\x0451 \x044D\x0442\x0438\x0445 "
                 L"\x0444\x0440\x0430\x043D\x0446\x0443\x0437\x0441\x043A\x0438\x0445 \x0431\x0443\x043B\x043E\x043A"},
    {"Hebrew", L"\x05E9\x05DC\x05D5\x05DD \x05E2\x05D5\x05DC\x05DD, \x05DE\x05D4 \x05E9\x05DC\x05D5\x05DE\x05DA?"},
    {"Arabic", L"\x0645\x0631\x062D\x0628\x0627 \x0628\x0627\x0644\x0639\x0627\x0644\x0645"},
    {"CJK", L"\x4E2D\x6587\x6F22\x5B57 \x65E5\x672C\x8A9E\x306E\x3072\x3089\x304C\x306A \xD55C\xAD6D\xC5B4"},
    {"Mixed", L"Price \x20AC" L"5, \x05E9\x05DC\x05D5\x05DD, \x0645\x0631\x062D\x0628\x0627, \x4E2D\x6587, "
              L"\x2603 \x2665 \xD835\xDC00"},
    {"Hebrew, 1 font", L"\x05E9\x05DC\x05D5\x05DD, \x05E2\x05D5\x05DC\x05DD \x05DE\x05D4?", "DejaVu Sans"},
    {"Heb + Arabic", L"\x05E9\x05DC\x05D5\x05DD \x0645\x0631\x062D\x0628\x0627 \x05E2\x05D5\x05DC\x05DD",
     "DejaVu Sans"},
    {"Right, opaque", L"Price \x20AC" L"5, \x05E9\x05DC\x05D5\x05DD, \x4E2D\x6587", nullptr, true},
};

constexpr int kRowHeight = 44, kLabelWidth = 90, kColumn = 470, kTop = 30;

void draw_sample(vzg::Canvas* c, HFONT font, const Sample& sample, int x, int y) {
    const wchar_t* text = sample.text;
    UNI_TEXTINFO info = {};
    info.size = UNI_TEXTINFO_SIZE;
    uint32_t r = UNI_ANALYZETEXT(0, font, text, uint32_t(wcslen(text)), &info);
    if (r) {
        char msg[64];
        snprintf(msg, sizeof msg, "analysis failed: %u", r);
        vzg::label(c, x, y, msg);
        return;
    }
    const COLORREF pale = info.shaped ? RGB(214, 232, 255) : RGB(230, 230, 230);
    RECT clip = {x, y - 8, x + kColumn - 10, y + kRowHeight - 4};
    uint32_t options = ETO_CLIPPED;
    if (sample.right_opaque) {
        // The fill is the clipping rectangle's; the text ends at its right.
        SetBkColor(c->dc, pale);
        SetTextAlign(c->dc, TA_RIGHT | TA_TOP);
        options |= ETO_OPAQUE;
        x = clip.right;
    } else {
        RECT box = {x, y, x + info.width, y + info.height};
        HBRUSH brush = CreateSolidBrush(pale);
        FillRect(c->dc, &box, brush);
        DeleteObject(brush);
    }
    SetBkMode(c->dc, TRANSPARENT);
    SetTextColor(c->dc, RGB(0, 0, 0));
    r = UNI_TEXTOUT(c->dc, x, y, options, &clip, &info);
    SetTextAlign(c->dc, TA_LEFT | TA_TOP);
    if (r) {
        char msg[64];
        snprintf(msg, sizeof msg, "drawing failed: %u", r);
        vzg::label(c, x, y + 20, msg);
    }
    UNI_RELEASE_TEXTINFO(&info);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        fprintf(stderr, "usage: text_gallery OUTPUT-FOLDER\n");
        return 2;
    }
    LIB_VEZARE_INIT(GetModuleHandleA(nullptr));
    const int rows = int(sizeof kSamples / sizeof kSamples[0]);
    vzg::Canvas c;
    if (!vzg::canvas_open(&c, kLabelWidth + 2 * kColumn, kTop + rows * kRowHeight + 10, RGB(255, 255, 255))) return 1;
    LOGFONTA t = {};
    t.lfHeight = -20;
    t.lfWeight = FW_NORMAL;
    t.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
    strcpy(t.lfFaceName, "Liberation Sans");
    HFONT font = LIB_CREATE_FONT(nullptr, 0, 0, &t);
    strcpy(t.lfFaceName, "DejaVu Sans");
    HFONT dejavu = LIB_CREATE_FONT(nullptr, 0, 0, &t);
    auto font_of = [&](const Sample& s) { return s.face ? dejavu : font; };

    vzg::label(&c, kLabelWidth, 6, "with the script engine (blue box: shaped, grey: simple)");
    vzg::label(&c, kLabelWidth + kColumn, 6, "engine withheld: every text simple");
    for (int i = 0; i < rows; ++i) {
        int y = kTop + i * kRowHeight;
        vzg::label(&c, 6, y + 4, kSamples[i].name);
        draw_sample(&c, font_of(kSamples[i]), kSamples[i], kLabelWidth, y);
    }
    UNI_UNINIT();
    for (int i = 0; i < rows; ++i)
        draw_sample(&c, font_of(kSamples[i]), kSamples[i], kLabelWidth + kColumn, kTop + i * kRowHeight);

    // GDI drawing leaves alpha 0 behind; the page is opaque.
    GdiFlush();
    for (int i = 0; i < c.width * c.height; ++i) c.bits[i] |= 0xFF000000u;
    bool ok = vzg::canvas_save(&c, argv[1], "text");
    DeleteObject(dejavu);
    DeleteObject(font);
    vzg::canvas_close(&c);
    LIB_VEZARE_UNINIT();
    return ok ? 0 : 1;
}
