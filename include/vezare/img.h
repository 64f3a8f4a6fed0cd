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

#endif
