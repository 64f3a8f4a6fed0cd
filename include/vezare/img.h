/* VEZARE IMG_: imaging. The library's compressed bitmap format and its
 * 32-bit bitmaps. */
#ifndef VEZARE_IMG_H
#define VEZARE_IMG_H
#include "base.h"

/* ---- compressed bitmaps ------------------------------------------------
 * A compressed bitmap is a 6-byte header followed by the records of four
 * byte planes: plane k holds byte k (blue, green, red, alpha) of every pixel
 * of a bottom-up 32-bit bitmap, in memory order, and its records expand to
 * exactly width x height bytes. A control byte 0x00-0x7F is a run (the count,
 * then one value byte); 0x80-0xFF is a literal (count in the low seven bits,
 * then that many bytes). The library's images among its resources (RCDATA
 * 20000 to 20003) are stored in this form. */
#define IMG_BMPC_MAGIC  0x4D42u  /* "BM" read as a 16-bit value */
#define IMG_BMPC_HEADER 6u       /* bytes before the first record */

typedef struct IMG_BMPC_HEAD {
    uint16_t magic;   /* IMG_BMPC_MAGIC */
    uint16_t width;   /* pixels */
    uint16_t height;  /* pixels; rows are bottom-up */
} IMG_BMPC_HEAD;
#ifdef __cplusplus
static_assert(sizeof(IMG_BMPC_HEAD) == 6, "compressed bitmap header layout");
#endif

/* Encodes width x height 32-bit pixels (memory order of a bottom-up bitmap).
 * *size is set to 0 first; on success *block receives a block from MEM_MALLOC
 * (kind 0, process heap) that the caller frees with MEM_MFREE(0, ...), and
 * *size its length: 6 + the bytes of the four planes. Width and height must
 * fit in 16 bits. Result: 0, also when nothing was produced (then *size stays 0
 * and *block is left as it was); 87 for a refused address. */
VZ_EXPORT uint32_t VZ_CALL IMG_BMP_COMPRESS(const void* pixels, uint32_t width, uint32_t height,
                                            void** block, uint32_t* size);
/* Decodes the records that follow a header (records points at byte 6) into
 * count = width x height pixels; every destination byte is written. The input
 * has no length: a record that runs past the end of its plane stops the
 * decoding with 13 before anything is written beyond the destination.
 * Result: 0; 13 for records that overrun a plane; 87 for a refused address. */
VZ_EXPORT uint32_t VZ_CALL IMG_BMP_DECOMPRESS(const void* records, uint32_t count, void* pixels);

/* ---- 32-bit bitmaps ----------------------------------------------------
 * A 32-bit bitmap is a DIB section with a 40-byte header, 1 plane, 32 bits
 * per pixel, no compression and a positive height: rows are bottom-up (the
 * first row in memory is the bottom one). A pixel is 0xAARRGGBB (bytes blue,
 * green, red, alpha in memory); alpha 0 is transparent, 255 opaque, and the
 * colours are not premultiplied. A colour reference is 0x00BBGGRR, optionally
 * with alpha on top (0xAABBGGRR). */

/* Creates a width x height 32-bit bitmap with every pixel 0. bits, when not
 * null, receives the address of its pixels (null on failure). Result: the
 * bitmap, which the caller deletes with DeleteObject; 0 on failure (a side
 * of 0 or below, a size beyond memory, bits below 0x10000: last error 87). */
VZ_EXPORT HBITMAP VZ_CALL IMG_CREATEBMP32(int32_t width, int32_t height, void** bits);

/* An image cell: a rectangle of a 32-bit bitmap, y counted in memory rows
 * (from the bottom of a bottom-up bitmap). Image strips are addressed through
 * cells. */
typedef struct IMG_CELL {
    HBITMAP bitmap;
    int32_t x, y, width, height;
} IMG_CELL;
#ifdef __cplusplus
static_assert(sizeof(IMG_CELL) == 20, "image cell layout");
#endif

/* Start and stop of the family. IMG_INIT loads the system imaging component
 * (GDIPLUS.DLL) unless it is loaded already: nonzero when it is loaded.
 * IMG_UNINIT frees it: nonzero on success, 0 when nothing was loaded. Both run
 * at library start-up and shut-down; until IMG_INIT, or after IMG_UNINIT, the
 * decoding operations answer 6. */
VZ_EXPORT uint32_t VZ_CALL IMG_INIT(void);
VZ_EXPORT uint32_t VZ_CALL IMG_UNINIT(void);

/* Stores the colour reference (0xAABBGGRR, alpha kept) as the pixel value
 * 0xAARRGGBB in every pixel of a 32-bit DIB section. Result: the pixel value,
 * also when the bitmap is not a 32-bit DIB section (then nothing is written
 * and the last error is 87). */
VZ_EXPORT uint32_t VZ_CALL IMG_FILLBMP32(HBITMAP bitmap, uint32_t colorref);
/* Copies min(widths) x min(heights) pixels as one flat run from the start of
 * the source's pixel memory to the start of the destination's (the same
 * rectangle only when the widths are equal). Result: 0; 6 when either bitmap
 * has no pixel memory; 87 when either is not 32 bits per pixel; the system's
 * error code when a bitmap cannot be read. */
VZ_EXPORT uint32_t VZ_CALL IMG_COPYALPHA(HBITMAP source, HBITMAP dest);
/* Copies a window's client area (client nonzero) or whole window into a new
 * bitmap compatible with the window's device context. Result: the bitmap
 * (the caller deletes it), or 0. */
VZ_EXPORT HBITMAP VZ_CALL IMG_CAPTUREWINDOW(HWND window, uint32_t client);
/* Makes a new 32-bit bitmap of the size of any bitmap: pixels whose colour is
 * the key (0x00RRGGBB; 0xFFFFFFFF takes the bottom-left pixel's colour) become
 * 0, all others keep their colour with alpha 255. Result: the new bitmap, or
 * 0. */
VZ_EXPORT HBITMAP VZ_CALL IMG_CONVERTALPHA(HBITMAP bitmap, uint32_t key);
/* Flattens an icon onto a background pixel value (0x00RRGGBB) into a new,
 * fully opaque 32-bit bitmap stored at *out only on success. Result: 0; 87 for
 * a refused out address; 6 for no icon or one without a colour bitmap; the
 * system's error code when the icon cannot be read or memory runs out. */
VZ_EXPORT uint32_t VZ_CALL IMG_HICONTOHBMP(HICON icon, uint32_t background, HBITMAP* out);
/* Decodes the picture file held in a movable global block (the block is left
 * to the caller) into a bitmap with the picture's own alpha, stored at *out.
 * Result: 0; the failing status of the imaging component or of the stream; 6
 * when the component is not loaded; 87 for a refused out address. */
VZ_EXPORT uint32_t VZ_CALL IMG_IMGTOHBMP(HGLOBAL picture, HBITMAP* out);
/* Decodes a picture file into a bitmap stored at *out. wide 1 takes the path
 * as UTF-16, anything else as 8-bit text of at most 259 characters. Result: 0;
 * the failing status of the imaging component; 206 for a longer 8-bit path; 6
 * when the component is not loaded; 87 for a refused address. */
VZ_EXPORT uint32_t VZ_CALL IMG_LOADIMG_FILE(const void* path, uint32_t wide, HBITMAP* out);
/* Builds the filter list of the system's file dialogs (description, pattern,
 * ..., empty string) from the decoders (encoder 0) or the encoders. Unit 0
 * receives the units before the closing pair of zeros; text is cut where the
 * capacity ends, and a pair that does not fit whole is not counted. Result:
 * the number of complete pairs; 0 for a null or refused buffer or a capacity
 * of 3 or less (nothing written); 6 when the component is not loaded, or the
 * component's status when it cannot start (then the first two units are 0
 * when the capacity holds them). */
VZ_EXPORT uint32_t VZ_CALL IMG_FLTSTR_CREATE(uint32_t encoder, wchar_t* buffer, uint32_t capacity);
/* Fills image cells. Without templates: the bitmap field of count cells is
 * set. With templates (count of them): each template's first field is a
 * repeat count r (at least 1) and makes r cells with the bitmap and the
 * template's x, y, width and height. Result: 0; 87 for count 0 or refused
 * addresses; a fault's code. */
VZ_EXPORT uint32_t VZ_CALL IMG_INIT_BMP(IMG_CELL* cells, const IMG_CELL* templates, uint32_t count,
                                        HBITMAP bitmap);
/* Makes a new width x height 32-bit bitmap and stretches the whole source DIB
 * section into it. Result: the new bitmap, or 0. */
VZ_EXPORT HBITMAP VZ_CALL IMG_STRETCHDIB(HBITMAP source, int32_t width, int32_t height);
/* Stretches a cell's rectangle of its DIB section into a rectangle of a device
 * context. Result: 0; 87 for a refused address or a cell that is not a DIB
 * section; the system's error code on failure. */
VZ_EXPORT uint32_t VZ_CALL IMG_STRETCHDIB_BMP(const IMG_CELL* cell, HDC dc, const RECT* rect);
/* Draws a bitmap into a rectangle: unscaled at its top-left and clipped to its
 * size (unscaled nonzero), or stretched to fill it. Result: 0; 87 for a
 * refused rectangle; the system's error code when no device context can be
 * made or the copy fails. */
VZ_EXPORT uint32_t VZ_CALL IMG_DRAWBMP(HDC dc, const RECT* rect, HBITMAP bitmap, uint32_t unscaled);
/* Draws text transparent in a colour (0x00BBGGRR) and the device context's
 * font, centred in the box width x height at the origin; a text larger than
 * the box overhangs both sides evenly. reserved is not used. Result: the text
 * output's result (nonzero on success); 0 for a refused text address. */
VZ_EXPORT uint32_t VZ_CALL IMG_TEXTOVERLAY(HDC dc, int32_t width, int32_t height, uint32_t reserved,
                                           const wchar_t* text, int32_t length, uint32_t colorref);

#endif
