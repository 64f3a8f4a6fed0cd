/* VEZARE SHL_: shell services. Special folders, shortcut files, deletion to
 * the recycle bin, starting programs and documents, the open and save dialog
 * with the library's heading template, and the folder picker. */
#ifndef VEZARE_SHL_H
#define VEZARE_SHL_H
#include "base.h"

/* ---- records ---------------------------------------------------------------- */
/* A shortcut to write (SHL_CREATE_LINK). Texts are 8-bit in the ANSI code
 * page; every field but link and target may be 0. */
typedef struct SHL_LINK {
    uint32_t    show;         /* SW_ show command of the target            */
    const char* link;         /* path of the .lnk file to write            */
    const char* target;       /* path the link points at (required)        */
    const char* arguments;
    const char* directory;    /* working directory                         */
    const char* icon_file;
    uint32_t    icon_index;
    const char* description;
} SHL_LINK;

/* The OPENFILENAME flags SHL_GET_OSFILE takes from the caller; the others
 * are the library's. */
#define SHL_OSFILE_FLAGS 0x90301Eu

/* An open or save dialog (SHL_GET_OSFILE). Counted wide strings start with
 * one unit holding the number of units that follow, terminator included. */
typedef struct SHL_FILE_REQUEST {
    uint32_t       save;         /* nonzero: save dialog, 0: open dialog          */
    const wchar_t* filter;       /* counted: "description\0pattern\0...\0", or 0  */
    const wchar_t* heading;      /* counted: text above the standard controls, or 0 */
    char*          file;         /* 260 bytes: initial and chosen path            */
    const char*    directory;    /* initial folder, 0: the documents folder       */
    uint32_t       flags;        /* OFN_ flags, masked with SHL_OSFILE_FLAGS      */
    uint32_t       language;     /* locale word: filter code page, dialog font    */
    const char*    help_directory; /* HTM_HTMLHELP arguments for the Help button  */
    const char*    help_file;
    const char*    help_prefix;
    uint32_t       help_topic;
} SHL_FILE_REQUEST;
#ifdef __cplusplus
static_assert(sizeof(SHL_LINK) == 32, "link request layout");
static_assert(sizeof(SHL_FILE_REQUEST) == 44, "file-dialog request layout");
#endif

/* ---- folders -------------------------------------------------------------- */
/* The path of a special folder (CSIDL_ number; not created when missing) in
 * path (260 bytes). Result: 0; 87 for a refused path; the platform's error,
 * ERROR_PATH_NOT_FOUND when it names none (path is then unchanged). */
VZ_EXPORT uint32_t VZ_CALL SHL_GET_FOLDER(HWND owner, uint32_t folder, char* path);
/* The quick-launch folder (application data, then
 * "\Microsoft\Internet Explorer\Quick Launch") in path (260 bytes).
 * Result: 0; 87; 111 when it would not fit; the error of SHL_GET_FOLDER. */
VZ_EXPORT uint32_t VZ_CALL SHL_GET_QUICKLAUNCH(char* path);

/* ---- files and programs ------------------------------------------------------ */
/* Writes a shortcut file through the shell's link object (reserved: 0).
 * Result: 0; 87 for a refused request, no target or no link path; the
 * failing COM result. */
VZ_EXPORT uint32_t VZ_CALL SHL_CREATE_LINK(uint32_t reserved, const SHL_LINK* link);
/* Deletes a file or folder with the shell (FOF_ flags in the low 16 bits;
 * with FOF_ALLOWUNDO it goes to the recycle bin). Result: 0; 87 for a
 * refused, empty or longer than 259 characters path; the shell's error; 1
 * when the user aborted. */
VZ_EXPORT uint32_t VZ_CALL SHL_DELETE(HWND owner, const char* path, uint32_t flags);
/* Opens a document or starts a program (verb, parameters and directory may
 * be 0) shown normally; with wait nonzero waits for the started process to
 * end. Result: 0; 87 for a refused address or no file; the platform's error
 * (never 0 for a failed start). */
VZ_EXPORT uint32_t VZ_CALL SHL_EXECUTE(HWND owner, const char* verb, const char* file, const char* parameters,
                                       const char* directory, uint32_t wait);

/* ---- pickers ---------------------------------------------------------------- */
/* Runs the open or save dialog of the request with the library's dialog
 * template 20001 (heading label 1 above the standard controls), centred;
 * without a filter the file-type controls are hidden. The default
 * extension follows the selected filter's pattern (letters and digits after
 * its first "*."; "*.*" gives none). Result: the offset of the file name in
 * the path written to the request's file buffer; 0 when cancelled, failed
 * or refused. */
VZ_EXPORT uint32_t VZ_CALL SHL_GET_OSFILE(HWND owner, const SHL_FILE_REQUEST* request);
/* Runs the folder picker with a title, starting at directory (0: the
 * documents folder); the chosen folder goes to path (260 bytes). Shells
 * before version 5 get buttons to create and delete folders. Result: 0 when
 * a folder was chosen; 1 otherwise (also for refused arguments). */
VZ_EXPORT uint32_t VZ_CALL SHL_GETDIR(HWND owner, const char* title, char* path, const char* directory);

#endif
