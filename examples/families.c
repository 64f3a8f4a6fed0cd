/* One call from each family of the library, in C.
 *
 * The same source builds twice: "families" links VEZARE.DLL through its
 * import library, "families_static" links the static library. Each family
 * prints one line; the lines are the same for both, except the first, which
 * tells where the library's resources are.
 *
 * Usage: families */
#include <vezare/vezare.h>

static HANDLE out;

/* Formats one line with the formatter (at most 8 arguments) and prints it. */
#define LINE(count, ...) line_of(CVT_FAOV(text, &length, count, __VA_ARGS__))
static char text[512];
static uint32_t length;
static int failures;

static void line_of(uint32_t result) {
    if (result != 0) {
        ++failures;
        CON_PRINTZ(out, "the formatter refused a line", 1);
        return;
    }
    CON_PRINTZ(out, text, 1);
}

/* LIB_: start-up, the resource module and path splitting. The resources are
 * in VEZARE.DLL when the program uses it; a program linked with the static
 * library and without resources of its own records itself. */
static void lib_family(void) {
    HMODULE dll = GetModuleHandleA("VEZARE.DLL");
    char directory[MAX_PATH], name[MAX_PATH];
    LIB_VEZARE_INIT(dll ? dll : GetModuleHandleA(NULL));
    LINE(1, "LIB: resources in !AZ", LIB_GETHQEVRES() == dll ? "VEZARE.DLL" : "the program");
    LIB_PARSE_FN("C:\\reports\\march.txt", directory, name);
    LINE(3, "LIB: folder !AZ, file !AZ, errno of 2 is !SL", directory, name, LIB_ERRNO(2));
}

/* RSC_: the library's own resources, from whichever module carries them:
 * a word in German (its string 20013, "open"), the first library image and the
 * message dialog's template. */
static void rsc_family(void) {
    HMODULE module = LIB_GETHQEVRES();
    char word[RSC_NARROW_ROOM + 2];
    HBITMAP image = 0;
    BITMAP info = {0};
    const char* dialog = RSC_SEARCH_RESOURCE(module, MAKEINTRESOURCEA(20000), 0x0409, (const char*)RT_DIALOG)
                             ? "found" : "missing";
    RSC_LOAD_STRING(module, 20013, word, 0x04E40407u);
    if (RSC_LOADALPHA(module, MAKEINTRESOURCEA(20000), 0x0409, &image) == 0 && image) {
        GetObjectA(image, sizeof info, &info);
        DeleteObject(image);
    }
    LINE(4, "RSC: word \"!AZ\", image !UL x !UL, dialog 20000 !AZ", word, (uint32_t)info.bmWidth,
         (uint32_t)info.bmHeight, dialog);
}

/* MEM_: a zeroed block from the process heap and back. */
static void mem_family(void) {
    uint8_t* block = (uint8_t*)MEM_MALLOC(MEM_KIND_HEAP, HEAP_ZERO_MEMORY, 64);
    uint32_t sum = 0, i;
    if (block)
        for (i = 0; i < 64; ++i) sum += block[i];
    LINE(3, "MEM: block !AZ, sum !UL, freed with !UL", block ? "allocated" : "missing", sum,
         MEM_MFREE(MEM_KIND_HEAP, block));
}

/* STR_: lengths, CRC-16 and editing in place. */
static void str_family(void) {
    char edited[] = "  count   these   words  ";
    uint32_t kept = STR_EDIT(edited, EDIT_LEADING_BLANKS | EDIT_COMPRESS_BLANKS | EDIT_UPPERCASE);
    edited[kept] = 0;
    LINE(3, "STR: length !UL, CRC-16 !XW, edited \"!AZ\"", STR_STRLEN("123456789"),
         STR_CALC_CRC16("123456789", 9, 0xFFFF), edited);
}

/* CVT_: number conversion (the formatter itself prints every line). */
static void cvt_family(void) {
    char decimal[16];
    wchar_t size[16];
    char narrow[16];
    CVT_LTOA(4294967295u, decimal);
    CVT_MEM2UNIZ(1536, size);
    STR_UZ2AZ(size, narrow);
    LINE(3, "CVT: !AZ, hex 1F is !UL, 1536 bytes are !AZ", decimal, CVT_ASCH32("1F", 2), narrow);
}

/* CON_: the standard handles. */
static void con_family(void) {
    LINE(1, "CON: standard output !AZ", out != INVALID_HANDLE_VALUE && out != NULL ? "open" : "missing");
}

/* FIO_: a file written, loaded whole, walked line by line and deleted. */
static void fio_family(void) {
    static const char content[] = "first\r\nsecond\r\nthird\r\n";
    const char* path = "families.tmp";
    HANDLE file = FIO_FCREATE(path, FIO_READWRITE);
    void* data = NULL;
    uint32_t size = 0, lines = 0, longest = 0;
    if (FIO_FAILED(file)) {
        LINE(1, "FIO: cannot create the file (!UL)", FIO_ERROR(file));
        return;
    }
    FIO_FWRITE(content, sizeof content - 1, file);
    FIO_FCLOSE(file);
    if (FIO_FILELOAD(path, &data, &size) == 0) {
        char* cursor = (char*)data;
        uint32_t remaining = size, n;
        for (;;) {
            n = FIO_FILEREAD(&cursor, &remaining, lines);
            if (remaining == 0) break;
            ++lines;
            if (n > longest) longest = n;
        }
        MEM_MFREE(MEM_KIND_HEAP, data);
    }
    LINE(4, "FIO: !UL bytes, !UL lines, the longest !UL, deleted with !UL", size, lines, longest,
         FIO_DELETE(path));
}

/* DTR_: calendar arithmetic across a leap day. */
static void dtr_family(void) {
    SYSTEMTIME st = {0};
    char digits[8] = {0};
    st.wYear = 2024;
    st.wMonth = 2;
    st.wDay = 28;
    DTR_DMY_CHG(&st, 2);
    DTR_ASCYMD(&st, digits);
    LINE(2, "DTR: two days after 2024-02-28 is !AZ, packed !XW", digits, DTR_JOINDATE(&st));
}

/* IMG_: a bitmap through the compressed format and back. */
static void img_family(void) {
    uint32_t pixels[16], back[16], i, same = 0, size = 0;
    void* block = NULL;
    for (i = 0; i < 16; ++i) pixels[i] = 0xFF336699u;
    IMG_BMP_COMPRESS(pixels, 4, 4, &block, &size);
    if (block) {
        same = IMG_BMP_DECOMPRESS((const uint8_t*)block + IMG_BMPC_HEADER, 16, back) == 0;
        for (i = 0; i < 16; ++i) same &= back[i] == pixels[i];
        MEM_MFREE(MEM_KIND_HEAP, block);
    }
    LINE(2, "IMG: 16 pixels in !UL bytes, decoded !AZ", size, same ? "unchanged" : "wrong");
}

/* UNI_: a code point beyond the 16-bit plane as a surrogate pair. */
static void uni_family(void) {
    uint32_t code_point = 0x1F600;
    wchar_t units[2] = {0, 0};
    uint32_t n = UNI_UTF32TOUTF16(&code_point, units, 1);
    LINE(3, "UNI: U+1F600 is !UL units, !XW !XW", n, units[0], units[1]);
}

int main(void) {
    out = CON_STDOUT();
    lib_family();
    rsc_family();
    mem_family();
    str_family();
    cvt_family();
    con_family();
    fio_family();
    dtr_family();
    img_family();
    uni_family();
    LIB_VEZARE_UNINIT();
    return failures;
}
