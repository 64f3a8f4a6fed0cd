// The library's resources for review: the words of every language as a
// table (strings.html), its messages, and its icon and image strips as
// pictures. Everything is read from VEZARE.DLL through the RSC_ operations.
#include <vezare/vezare.h>
#include <stdio.h>
#include <string.h>

#include "gallery_support.h"

namespace {

// id is the language id given to RSC_LOAD_STRINGW and LIB_GETERRMSGW, code_page the ANSI code page
// used to test whether a word survives narrowing, name the column or row heading.
struct Language {
    uint16_t id, code_page;
    const char* name;
};
const Language kLanguages[] = {
    {0x0409, 1252, "English"},    {0x0401, 1256, "Arabic"},     {0x0403, 1252, "Catalan"},
    {0x0404, 950, "Chinese (Taiwan)"}, {0x0405, 1250, "Czech"}, {0x0406, 1252, "Danish"},
    {0x0407, 1252, "German"},     {0x0408, 1253, "Greek"},      {0x040A, 1252, "Spanish"},
    {0x040B, 1252, "Finnish"},    {0x040C, 1252, "French"},     {0x040D, 1255, "Hebrew"},
    {0x040E, 1250, "Hungarian"},  {0x0410, 1252, "Italian"},    {0x0411, 932, "Japanese"},
    {0x0412, 949, "Korean"},      {0x0413, 1252, "Dutch"},      {0x0414, 1252, "Norwegian"},
    {0x0415, 1250, "Polish"},     {0x0416, 1252, "Portuguese (Brazil)"}, {0x0418, 1250, "Romanian"},
    {0x0419, 1251, "Russian"},    {0x041A, 1250, "Croatian"},   {0x041B, 1250, "Slovak"},
    {0x041D, 1252, "Swedish"},    {0x041E, 874, "Thai"},        {0x041F, 1254, "Turkish"},
    {0x0424, 1250, "Slovenian"},  {0x0425, 1257, "Estonian"},   {0x0426, 1257, "Latvian"},
    {0x0427, 1257, "Lithuanian"}, {0x042A, 1258, "Vietnamese"}, {0x042D, 1252, "Basque"},
    {0x0804, 936, "Chinese (PRC)"}, {0x0816, 1252, "Portuguese (Portugal)"},
};

// Writes n UTF-16 units as HTML-escaped UTF-8.
void put_html(FILE* f, const uint16_t* units, int n) {
    char utf8[1024];
    // The units go to UTF-8 in a 1024-byte buffer; if the conversion fails len is 0 and nothing is
    // written. Only <, > and & are escaped, since all output lands in element text.
    int len = WideCharToMultiByte(CP_UTF8, 0, reinterpret_cast<const wchar_t*>(units), n, utf8, sizeof utf8,
                                  nullptr, nullptr);
    for (int i = 0; i < len; ++i) {
        switch (utf8[i]) {
        case '<': fputs("&lt;", f); break;
        case '>': fputs("&gt;", f); break;
        case '&': fputs("&amp;", f); break;
        default: fputc(utf8[i], f);
        }
    }
}

// The text of a counted string without its stored terminator.
int text_units(const uint16_t* s) {
    // s[0] is the stored length; trailing zero units are dropped from the end, so {4, 'T', 'e',
    // 'e', 0} gives 3 and a length of 0 gives 0.
    int n = s[0];
    while (n > 0 && s[n] == 0) --n;
    return n;
}

bool write_table(HMODULE dll, const char* folder) {
    char path[MAX_PATH];
    snprintf(path, sizeof path, "%s\\strings.html", folder);
    FILE* f = fopen(path, "wb");
    if (!f) return false;
    fputs("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Library strings</title><style>"
          "body{font-family:sans-serif;font-size:13px}table{border-collapse:collapse}"
          "td,th{border:1px solid #bbb;padding:2px 5px;white-space:nowrap;vertical-align:top}"
          "th{background:#eee;position:sticky;top:0}.missing{background:#f88}"
          ".lossy{background:#fde9a8}.id{color:#666}</style></head><body>\n"
          "<h1>The library's words</h1><p>Strings 20001-20054 as RSC_LOAD_STRINGW finds them in each "
          "language. A yellow cell is a word that the language's ANSI code page cannot hold (RSC_LOAD_STRING "
          "gives a substitute); a red cell is a word that is missing.</p>\n<table><tr><th>id</th>",
          f);
    for (const Language& l : kLanguages) fprintf(f, "<th>%s<br><span class=id>%04X / %u</span></th>", l.name,
                                                 l.id, l.code_page);
    fputs("</tr>\n", f);
    // One row per id from RSC_STR_FIRST to RSC_STR_LAST and one cell per language; a null string
    // becomes a red missing cell.
    for (uint32_t id = RSC_STR_FIRST; id <= RSC_STR_LAST; ++id) {
        fprintf(f, "<tr><td class=id>%u</td>", id);
        for (const Language& l : kLanguages) {
            const uint16_t* s = RSC_LOAD_STRINGW(dll, id, l.id);
            if (!s) {
                fputs("<td class=missing>missing</td>", f);
                continue;
            }
            BOOL lossy = FALSE;
            char narrow[600];
            // This conversion, over s[0] units with the terminator included, serves only to set
            // lossy when the code page needs a substitute; narrow is discarded and the cell shows
            // the UTF-16 text.
            WideCharToMultiByte(l.code_page, 0, reinterpret_cast<const wchar_t*>(s + 1), s[0], narrow,
                                sizeof narrow, nullptr, &lossy);
            fprintf(f, "<td dir=auto%s>", lossy ? " class=lossy" : "");
            put_html(f, s + 1, text_units(s));
            fputs("</td>", f);
        }
        fputs("</tr>\n", f);
    }
    fputs("</table>\n<h2>Neutral</h2><p>20241: ", f);
    // Language 0 is asked for here; if no string comes back the paragraph ends after its id.
    if (const uint16_t* s = RSC_LOAD_STRINGW(dll, RSC_STR_WEBADDR, 0)) put_html(f, s + 1, text_units(s));
    fputs("</p>\n<h2>Messages</h2><table><tr><th>id</th><th>RSC_GETMESSAGEW</th></tr>\n", f);
    static const uint32_t kMessages[] = {0, 2, 3, 5, 6, 8, 13, 87, 122, 1813, 1814, 0xC0000005};
    for (uint32_t id : kMessages) {
        uint16_t out[260];
        uint32_t n = RSC_GETMESSAGEW(dll, id, out, 260, 0x0409);
        fprintf(f, "<tr><td class=id>%08X</td><td>", id);
        // Text is read from out + 1 for n - 1 units; a zero count leaves the cell empty.
        if (n) put_html(f, out + 1, int(n) - 1);
        fputs("</td></tr>\n", f);
    }
    fputs("</table>\n<h2>Error texts without a message</h2><table><tr><th>language</th>"
          "<th>LIB_GETERRMSGW of 0x1A2B</th></tr>\n", f);
    // The error-text call is looked up by name; when it is not exported every row stays empty. It
    // is given the program's own module handle, not the library's.
    auto errmsg = reinterpret_cast<uint32_t(__stdcall*)(HMODULE, uint16_t*, uint32_t, uint32_t)>(
        GetProcAddress(dll, "LIB_GETERRMSGW"));
    for (const Language& l : kLanguages) {
        uint16_t out[260];
        uint32_t n = errmsg ? errmsg(GetModuleHandleA(nullptr), out, 0x1A2B, l.id) : 0;
        fprintf(f, "<tr><td>%s</td><td dir=auto>", l.name);
        if (n) put_html(f, out + 1, int(n) - 1);
        fputs("</td></tr>\n", f);
    }
    fputs("</table></body></html>\n", f);
    return fclose(f) == 0;
}

// The application icon at each size, on a light and a dark ground.
bool draw_icons(HMODULE dll, const char* folder) {
    vzg::Canvas c;
    if (!vzg::canvas_open(&c, 660, 620, RGB(255, 255, 255))) return false;
    // Rows from 310 down are made dark, so each icon is drawn once on white at y 40 and once on
    // the dark ground at y 340.
    for (int y = 310; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) c.bits[y * c.width + x] = 0xFF303840;
    const int sizes[] = {16, 24, 32, 48, 256};
    int x = 10;
    for (int size : sizes) {
        HICON icon = RSC_LOAD_ICON(dll, MAKEINTRESOURCEA(1), size, size);
        char text[16];
        snprintf(text, sizeof text, "%d", size);
        vzg::label(&c, x, 10, text);
        if (icon) {
            DrawIconEx(c.dc, x, 40, icon, size, size, 0, nullptr, DI_NORMAL);
            DrawIconEx(c.dc, x, 340, icon, size, size, 0, nullptr, DI_NORMAL);
            DestroyIcon(icon);
        }
        // x moves by size + 30, placing the icons at 10, 56, 110, 172 and 250; the 256 icon ends
        // at x 506, y 596, inside the canvas. A failed load leaves only the label.
        x += size + 30;
    }
    bool ok = vzg::canvas_save(&c, folder, "rsc_icon");
    vzg::canvas_close(&c);
    return ok;
}

// The image strips from RSC_LOADALPHA, three times enlarged; clear pixels
// show the checkered ground.
bool draw_strips(HMODULE dll, const char* folder) {
    const int zoom = 3;
    vzg::Canvas c;
    // The canvas is 1460 x 418: four bands of 24 * 3 + 30 = 102 rows, each with its label at the
    // top and the image 20 rows below, wide enough for strips up to 480 pixels.
    if (!vzg::canvas_open(&c, 480 * zoom + 20, 4 * (24 * zoom + 30) + 10, RGB(255, 255, 255))) return false;
    int top = 10;
    for (uint32_t name = 20000; name <= 20003; ++name) {
        HBITMAP bitmap = nullptr;
        char text[64];
        uint32_t r = RSC_LOADALPHA(dll, MAKEINTRESOURCEA(name), 0, &bitmap);
        snprintf(text, sizeof text, "RCDATA %u: result %u", name, r);
        vzg::label(&c, 10, top, text);
        DIBSECTION d = {};
        // GetObjectA fills a whole DIBSECTION only for a DIB section, so any other bitmap draws
        // nothing beyond its label.
        if (bitmap && GetObjectA(bitmap, sizeof d, &d) == sizeof d) {
            const auto* px = static_cast<const uint32_t*>(d.dsBm.bmBits);
            const bool key = name >= 20002;  // colour key: magenta is clear
            for (int y = 0; y < d.dsBm.bmHeight * zoom; ++y) {
                for (int x = 0; x < d.dsBm.bmWidth * zoom; ++x) {
                    // Rows are read from the bottom, treating the section as bottom-up, and each
                    // source pixel becomes a 3 x 3 block: canvas row 5 reads index (height - 2) *
                    // width, the second row from the top.
                    uint32_t p = px[(d.dsBm.bmHeight - 1 - y / zoom) * d.dsBm.bmWidth + x / zoom];
                    bool clear = key ? (p & 0xFFFFFF) == 0xFF00FF : (p >> 24) == 0;
                    // Clear pixels show 6 x 6 checker squares; every other pixel is forced opaque.
                    uint32_t ground = ((x / 6 + y / 6) % 2) ? 0xFFC8C8C8 : 0xFFEBEBEB;
                    c.bits[(top + 20 + y) * c.width + 10 + x] = clear ? ground : (p | 0xFF000000);
                }
            }
            DeleteObject(bitmap);
        }
        top += 24 * zoom + 30;
    }
    bool ok = vzg::canvas_save(&c, folder, "rsc_images");
    vzg::canvas_close(&c);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    // The products sit two folders above the gallery programs.
    char path[MAX_PATH];
    DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    // Walking back, the loop stops just after the third backslash from the end, so C:\a\b\c\x.exe
    // becomes C:\a\VEZARE.DLL; with fewer than three backslashes n reaches 0 and the bare name is
    // loaded.
    for (int up = 0; up < 3 && n; --n)
        if (path[n - 1] == '\\' && ++up == 3) break;
    strcpy(path + n, "VEZARE.DLL");
    HMODULE dll = LoadLibraryA(path);
    if (!dll) {
        fprintf(stderr, "cannot load %s\n", path);
        return 1;
    }
    // The steps run in order and stop at the first failure; the library is freed either way.
    bool ok = write_table(dll, argv[1]) && draw_icons(dll, argv[1]) && draw_strips(dll, argv[1]);
    FreeLibrary(dll);
    return ok ? 0 : 1;
}
