// A folder report: every file under a folder, sorted by path, with its size
// and the day it was last written in the user's date format, then the totals.
//
// Usage: folder_report FOLDER
// Exit code: 0; 87 without a folder; the Win32 error when the folder cannot be
// read (3: no such folder).
#include <vezare/vezare.h>
#include <stdlib.h>

namespace {

struct Entry {
    char     path[MAX_PATH];  // below the folder
    uint64_t size;
    uint32_t written;         // packed local date-time (date high, time low)
};

struct Walk {
    char     pattern[MAX_PATH];      // the folder being read, then "*"
    uint32_t folder_length;          // characters of pattern before the "*"
    uint32_t base_length;            // characters of the top folder and its backslash
    Entry*   entries;                // from MEM_MALLOC, kind MEM_KIND_HEAP
    uint32_t count;
    uint32_t capacity;
    uint32_t folders;
    uint32_t error;
};

HANDLE g_out;

// Formats one line (up to six arguments) and prints it.
template <typename... Args>
void print(const char* control, Args... args) {
    char text[1024];
    uint32_t length;
    if (CVT_FAOV(text, &length, sizeof...(args), control, args...) == 0) CON_PRINTZ(g_out, text, 1);
}

bool grow(Walk* walk) {
    uint32_t capacity = walk->capacity ? walk->capacity * 2 : 64;
    auto* bigger = static_cast<Entry*>(MEM_MALLOC(MEM_KIND_HEAP, 0, capacity * sizeof(Entry)));
    if (!bigger) return false;
    if (walk->count) STR_MEMCOPY(walk->entries, bigger, walk->count * sizeof(Entry));
    MEM_MFREE(MEM_KIND_HEAP, walk->entries);
    walk->entries = bigger;
    walk->capacity = capacity;
    return true;
}

uint32_t read_folder(Walk* walk);

// FIO_FINDENUM's callback: files are recorded, folders read in turn.
int32_t VZ_CALL visit(WIN32_FIND_DATAA* found, void* context) {
    auto* walk = static_cast<Walk*>(context);
    const char* name = found->cFileName;
    if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0))) return 0;

    uint32_t name_length = STR_STRLEN(name);
    if (walk->folder_length + name_length + 2 > MAX_PATH) return ERROR_FILENAME_EXCED_RANGE;
    if (found->dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        uint32_t saved = walk->folder_length;
        walk->pattern[saved] = 0;
        char* end = STR_STRCAT(walk->pattern + saved, name);
        end[0] = '\\';
        end[1] = 0;
        walk->folder_length = saved + name_length + 1;
        ++walk->folders;
        uint32_t result = read_folder(walk);
        walk->folder_length = saved;
        return result ? static_cast<int32_t>(result) : 0;
    }

    if (walk->count == walk->capacity && !grow(walk)) return ERROR_NOT_ENOUGH_MEMORY;
    Entry* entry = &walk->entries[walk->count++];
    walk->pattern[walk->folder_length] = 0;
    STR_STRCPY(entry->path, walk->pattern + walk->base_length, 0, nullptr);
    STR_STRCAT(entry->path, name);
    entry->size = uint64_t(found->nFileSizeHigh) << 32 | found->nFileSizeLow;
    FILETIME local;
    WORD date = 0, time = 0;
    FileTimeToLocalFileTime(&found->ftLastWriteTime, &local);
    FileTimeToDosDateTime(&local, &date, &time);
    entry->written = uint32_t(date) << 16 | time;
    return 0;
}

// Reads the folder named by the first folder_length characters of the pattern.
uint32_t read_folder(Walk* walk) {
    walk->pattern[walk->folder_length] = '*';
    walk->pattern[walk->folder_length + 1] = 0;
    return FIO_FINDENUM(walk->pattern, visit, walk);
}

// Byte order of the paths, from the differing bytes STR_STRCMP reports.
int by_path(const void* a, const void* b) {
    const char* first = static_cast<const Entry*>(a)->path;
    const char* second = static_cast<const Entry*>(b)->path;
    uint32_t differ = STR_STRCMP(&first, &second);
    return int(differ & 0xFF) - int(differ >> 8 & 0xFF);
}

}  // namespace

int main(int argc, char** argv) {
    g_out = CON_STDOUT();
    HMODULE dll = GetModuleHandleA("VEZARE.DLL");
    LIB_VEZARE_INIT(dll ? dll : GetModuleHandleA(nullptr));

    Walk walk = {};
    uint32_t result = 0;
    if (argc != 2 || argv[1][0] == 0 || STR_STRLEN(argv[1]) + 2 > MAX_PATH) {
        print("usage: folder_report FOLDER");
        result = ERROR_INVALID_PARAMETER;
    } else {
        char* end = STR_STRCAT(walk.pattern, argv[1]);
        if (end[-1] != '\\') *end++ = '\\';
        *end = 0;
        walk.base_length = walk.folder_length = uint32_t(end - walk.pattern);
        result = read_folder(&walk);
        if (result) print("cannot read !AZ: error !UL", argv[1], result);
    }

    if (result == 0) {
        qsort(walk.entries, walk.count, sizeof(Entry), by_path);
        print("Folder !AZ", argv[1]);
        print("!32AZ!-12AZ  !AZ", "File", "Bytes", "Written");
        uint64_t total = 0;
        for (uint32_t i = 0; i < walk.count; ++i) {
            const Entry& e = walk.entries[i];
            print("!32AZ!-12UQ  !D1", e.path, &e.size, e.written);
            total += e.size;
        }
        // "!<" reads the count again for the plural ending.
        print("!UL file!<!1%C%Es%F in !UL folder!<!1%C%Es%F, !UQ bytes", walk.count, walk.folders + 1,
              &total);
    }

    MEM_MFREE(MEM_KIND_HEAP, walk.entries);
    LIB_VEZARE_UNINIT();
    return int(result);
}
