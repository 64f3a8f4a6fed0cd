// The counter's driver. One run: banner, command line, MATCH, the directory
// walk (optionally into sub-directories), the per-type report, or the usage
// text on any command-line error.
#include "counter.h"

#include <vezare/vezare.h>
#include <shlwapi.h>

namespace {

const char kBanner[] = "REDURU - source code/comment counter, by the VEZARE project V1.0";
const char kUsage[] =
    "REDURU [/D] [/S] [/C] [/A] MATCH\r\n"
    "\t/D - Debug mode\r\n"
    "\t/S - Recurse sub directories\r\n"
    "\t/C - Scan CPP/C/H files\r\n"
    "\t/A - Scan ASM/INC files\r\n"
    "\tMATCH - Filename match string\r\n";

enum Record { REC_C, REC_H, REC_ASM, REC_INC, REC_COUNT };

struct ReportRow {
    const char* label;  // formatter control string for the files line
    Record record;
    uint32_t option;
};
const ReportRow kReport[] = {
    {"C/CPP files: !UL!\\", REC_C, SRC_SCAN_C},
    {"H files: !UL!\\", REC_H, SRC_SCAN_C},
    {"ASM files: !UL!\\", REC_ASM, SRC_SCAN_ASM},
    {"INC files: !UL!\\", REC_INC, SRC_SCAN_ASM},
};

struct Extension {
    const char* text;  // upper case, without the dot
    Record record;
    SrcLanguage language;
    uint32_t option;
};
const Extension kExtensions[] = {
    {"C", REC_C, SRC_C, SRC_SCAN_C},
    {"CPP", REC_C, SRC_C, SRC_SCAN_C},
    {"H", REC_H, SRC_C, SRC_SCAN_C},
    {"ASM", REC_ASM, SRC_ASM, SRC_SCAN_ASM},
    {"INC", REC_INC, SRC_ASM, SRC_SCAN_ASM},
};

// ---- the reader pool ----------------------------------------------------------
//
// The walker hands each file to a small pool of reader threads through a ring
// of jobs; each reader opens, reads and classifies whole files into records of
// its own, which are added up when the walk is over. Sums do not depend on the
// order of the additions, so the totals are those of a walk that counts each
// file where it finds it, and the /D echo is printed by the walker in walk
// order. The file data in flight is what the readers' buffers hold: at most a
// piece each (a longer line excepted).

const uint32_t kMaxReaders = 4;
const uint32_t kRing = 64;                    // jobs waiting for a reader
const uint32_t kJobPath = SRC_LITERAL_PATH;

struct Job {
    uint64_t size;  // as the walk found it
    uint32_t record;
    SrcLanguage language;
    wchar_t path[kJobPath];
};

struct Pool {
    SRWLOCK lock;
    CONDITION_VARIABLE filled;   // a job arrived, or the walk is over
    CONDITION_VARIABLE drained;  // the ring has room again
    Job* ring;
    uint32_t head, count;
    uint32_t idle;      // readers waiting for a job
    bool walker_waits;  // the walker waits for room
    bool done;
};

struct Pipe;

struct Reader {
    Pool* pool;
    Pipe* pipe;
    HANDLE thread;
    SRC_COUNTER records[REC_COUNT];
    SrcBuffers buffers;
    Job job;
};

DWORD WINAPI reader_main(void* arg) {
    Reader* r = static_cast<Reader*>(arg);
    Pool* p = r->pool;
    for (;;) {
        AcquireSRWLockExclusive(&p->lock);
        while (p->count == 0 && !p->done) {
            ++p->idle;
            SleepConditionVariableSRW(&p->filled, &p->lock, INFINITE, 0);
            --p->idle;
        }
        if (p->count == 0) {
            ReleaseSRWLockExclusive(&p->lock);
            return 0;
        }
        const Job& j = p->ring[p->head];
        r->job.size = j.size;
        r->job.record = j.record;
        r->job.language = j.language;
        lstrcpynW(r->job.path, j.path, kJobPath);
        p->head = (p->head + 1) % kRing;
        --p->count;
        // The walker is woken only when half the ring is free, not per job.
        if (p->walker_waits && p->count <= kRing / 2) {
            p->walker_waits = false;
            WakeConditionVariable(&p->drained);
        }
        ReleaseSRWLockExclusive(&p->lock);
        src_count_wide(r->job.language, r->job.path, r->job.size, &r->buffers, &r->records[r->job.record]);
    }
}

// ---- opening on one processor, everything else on the others ------------------
//
// Where the platform serves system calls from a process of its own (Wine's
// server), a call costs several times more from a processor other than the
// server's: each one wakes the other processor. The run then keeps every
// call that goes to the server on the cheap processor and everything else
// off it. There an opener thread does nothing but open files, make them
// ready for reading (the reads that follow need no server) and close them
// once they are counted, and open and close the folders the walk lists.
// The walker lists each folder by the handle the opener made (no server
// call) and hands each file it chooses to the opener; the reading, the
// counting, the adding up and the error reports run on the other
// processors, all through one ring of jobs. Where folders cannot be listed
// that way (a pattern other than every name, the /D echo in search order, a
// system without listing by handle), the walker searches the folders itself
// on the opener's processor. (Closing the files from the counting threads,
// or searching the folders from another processor, made the whole run half
// as slow again. Opening the files by name in their open folder costs the
// opener no less under Wine, and stalled it while folders were listed.)
//
// Waking a thread that sleeps on another processor costs the waker about as
// much as opening a file, so the opener wakes no one while it has work: the
// walker and the counting threads look for work again every millisecond
// while they wait, and the ring holds enough jobs to bridge that. The
// opener wakes them only when they could otherwise wait long: the ring is
// half empty or half full of work for them, or it is going to sleep itself.

const uint32_t kPipe = 1024;  // jobs in flight: walked, opened or counted, not yet closed
const uint32_t kBatch = 16;  // files the opener opens between two looks at the ring
const DWORD kPoll = 1;       // milliseconds a waiting walker or counting thread sleeps at most
const uint32_t kDirs = 16;   // folders opened ahead of the walk

// A folder the walker reads on another processor: the opener opens it (and
// makes it ready for reading, as it does files) and closes it once listed.
struct DirSlot {
    HANDLE handle;  // INVALID_HANDLE_VALUE: the folder cannot be searched
    bool opened, listed;
    wchar_t path[MAX_PATH + 2];  // the folder as the walk forms it, with "." behind
};

struct PipeJob {
    uint64_t size;  // as the walk found it
    uint32_t record;
    SrcLanguage language;
    HANDLE file;     // INVALID_HANDLE_VALUE when it could not be opened
    uint32_t error;  // then why
    bool counted;
    wchar_t path[kJobPath];
};

// Jobs pass the ring in order: the walker fills job walked % kPipe, the opener
// opens job opened % kPipe, the counting threads take job taken % kPipe, the
// opener closes job closed % kPipe once it is counted. The four positions
// only grow (their differences survive wrapping, kPipe dividing 2^32), with
// closed <= taken <= opened <= walked <= closed + kPipe. All of it is read
// and written with the lock held, but for the job a thread works on.
struct Pipe {
    SRWLOCK lock;
    CONDITION_VARIABLE walker_cv, opener_cv, counter_cv;
    PipeJob jobs[kPipe];
    uint32_t walked, opened, taken, closed;
    // Folders pass their own ring in order: the walker asks for them, the
    // opener opens them, the walker lists them, the opener closes them.
    DirSlot dirs[kDirs];
    uint32_t dirs_asked, dirs_opened, dirs_closed;
    bool walker_waits, opener_waits;
    uint32_t counters_idle;
    bool walk_over;
};

// Whether the walker has asked for folders to open or listed folders to close.
bool folders_to_serve(const Pipe* p) {
    return p->dirs_opened != p->dirs_asked ||
           (p->dirs_closed != p->dirs_opened && p->dirs[p->dirs_closed % kDirs].listed);
}

// Whether the opener has something to do: files or folders to open or to
// close, or the end of the run.
bool opener_has_work(const Pipe* p) {
    return p->opened != p->walked || (p->closed != p->taken && p->jobs[p->closed % kPipe].counted) ||
           folders_to_serve(p) || (p->walk_over && p->closed == p->walked);
}

// The walker's wait for the opener, with the lock held: until woken, or a
// poll's time at most.
void walker_sleep(Pipe* p) {
    p->walker_waits = true;
    SleepConditionVariableSRW(&p->walker_cv, &p->lock, kPoll, 0);
    p->walker_waits = false;
}

// Opens a folder for listing by handle; under Wine the query that follows
// fetches the descriptor, here, so the listing needs no server call.
HANDLE open_folder(const wchar_t* path) {
    HANDLE h = CreateFileW(path, FILE_LIST_DIRECTORY, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h != INVALID_HANDLE_VALUE) {
        // (Not a query that takes the volume's serial number: under Wine
        // that asks another process.)
        FILETIME written;
        GetFileTime(h, nullptr, nullptr, &written);
    }
    return h;
}

void wake_opener(Pipe* p) {
    if (p->opener_waits && opener_has_work(p)) {
        p->opener_waits = false;
        WakeConditionVariable(&p->opener_cv);
    }
}

DWORD WINAPI opener_main(void* arg) {
    Pipe* p = static_cast<Pipe*>(arg);
    AcquireSRWLockExclusive(&p->lock);
    for (;;) {
        // The folders first: the walker may be waiting for them. Listed ones
        // are closed, asked ones opened.
        if (folders_to_serve(p)) {
            uint32_t close_to = p->dirs_closed;
            while (close_to != p->dirs_opened && p->dirs[close_to % kDirs].listed) ++close_to;
            const uint32_t from = p->dirs_opened, to = p->dirs_asked;
            const uint32_t closing = p->dirs_closed;
            ReleaseSRWLockExclusive(&p->lock);
            for (uint32_t i = closing; i != close_to; ++i) {
                DirSlot& d = p->dirs[i % kDirs];
                if (d.handle != INVALID_HANDLE_VALUE) CloseHandle(d.handle);
            }
            for (uint32_t i = from; i != to; ++i) {
                DirSlot& d = p->dirs[i % kDirs];
                d.handle = open_folder(d.path);
            }
            AcquireSRWLockExclusive(&p->lock);
            for (uint32_t i = from; i != to; ++i) p->dirs[i % kDirs].opened = true;
            p->dirs_closed = close_to;
            p->dirs_opened = to;
            if (p->walker_waits && (from != to || close_to != closing)) WakeConditionVariable(&p->walker_cv);
            continue;
        }
        // The counted files at the front of the ring, in order.
        uint32_t close_to = p->closed;
        while (close_to != p->taken && p->jobs[close_to % kPipe].counted) ++close_to;
        const uint32_t open_from = p->opened;
        const uint32_t batch = p->walked - open_from < kBatch ? p->walked - open_from : kBatch;
        if (close_to == p->closed && batch == 0) {
            if (p->walk_over && p->closed == p->walked) break;
            // Nothing to do: whoever has work must not wait for a poll.
            if (p->walker_waits && p->walked - p->closed < kPipe) WakeConditionVariable(&p->walker_cv);
            if (p->counters_idle && p->taken != p->opened) WakeAllConditionVariable(&p->counter_cv);
            p->opener_waits = true;
            while (p->opener_waits) SleepConditionVariableSRW(&p->opener_cv, &p->lock, INFINITE, 0);
            continue;
        }
        ReleaseSRWLockExclusive(&p->lock);
        for (uint32_t i = p->closed; i != close_to; ++i) {
            PipeJob& j = p->jobs[i % kPipe];
            if (j.file != INVALID_HANDLE_VALUE) CloseHandle(j.file);
        }
        for (uint32_t i = open_from; i != open_from + batch; ++i) {
            PipeJob& j = p->jobs[i % kPipe];
            j.file = src_open(j.path);
            if (j.file == INVALID_HANDLE_VALUE) {
                j.error = src_open_error();
                continue;
            }
            // A read of no bytes reads nothing but makes the file ready for
            // reading: under Wine it fetches the file's descriptor from the
            // server, here on the server's processor, so the counting
            // thread's reads need no server call.
            DWORD none = 0;
            char unused;
            ReadFile(j.file, &unused, 0, &none, nullptr);
        }
        AcquireSRWLockExclusive(&p->lock);
        p->closed = close_to;
        p->opened = open_from + batch;
        if (p->walker_waits && p->walked - p->closed <= kPipe / 2) WakeConditionVariable(&p->walker_cv);
        if (p->counters_idle && p->opened - p->taken >= kPipe / 2) WakeAllConditionVariable(&p->counter_cv);
    }
    ReleaseSRWLockExclusive(&p->lock);
    return 0;
}

DWORD WINAPI counter_main(void* arg) {
    Reader* r = static_cast<Reader*>(arg);
    Pipe* p = r->pipe;
    AcquireSRWLockExclusive(&p->lock);
    for (;;) {
        if (p->taken == p->opened) {
            if (p->walk_over && p->taken == p->walked) break;
            wake_opener(p);
            ++p->counters_idle;
            SleepConditionVariableSRW(&p->counter_cv, &p->lock, kPoll, 0);
            --p->counters_idle;
            continue;
        }
        PipeJob& j = p->jobs[p->taken++ % kPipe];
        ReleaseSRWLockExclusive(&p->lock);
        SRC_COUNTER& record = r->records[j.record];
        ++record.files;
        if (j.file == INVALID_HANDLE_VALUE) {
            src_report_failure_w(j.path, "open", j.error);
        } else {
            const uint32_t error = src_count_handle(j.language, j.file, j.size, &r->buffers, &record);
            if (error) src_report_failure_w(j.path, "read", error);
        }
        AcquireSRWLockExclusive(&p->lock);
        j.counted = true;
    }
    wake_opener(p);
    ReleaseSRWLockExclusive(&p->lock);
    return 0;
}

// Hands a job to the opener; waits while the ring is full. Called by the walker.
void pipe_put(Pipe* p, const Job* job) {
    AcquireSRWLockExclusive(&p->lock);
    while (p->walked - p->closed == kPipe) {
        wake_opener(p);
        walker_sleep(p);
    }
    PipeJob& j = p->jobs[p->walked % kPipe];
    ReleaseSRWLockExclusive(&p->lock);
    j.size = job->size;
    j.record = job->record;
    j.language = job->language;
    j.counted = false;
    lstrcpynW(j.path, job->path, kJobPath);
    AcquireSRWLockExclusive(&p->lock);
    ++p->walked;
    if (p->walked - p->opened >= kBatch) wake_opener(p);
    ReleaseSRWLockExclusive(&p->lock);
}

// Lets the opener start on what the walker has handed over (before the walk
// goes into a folder, which may take a while), or tells everyone the walk is
// over.
void pipe_flush(Pipe* p, bool over) {
    AcquireSRWLockExclusive(&p->lock);
    if (over) p->walk_over = true;
    wake_opener(p);
    if (over && p->counters_idle) WakeAllConditionVariable(&p->counter_cv);
    ReleaseSRWLockExclusive(&p->lock);
}

// ---- the walk -----------------------------------------------------------------

// The folders a walk across processors has found and not yet asked the
// opener for, in the order found: their paths one after the other, each with
// its terminator. The text before `asked` is no longer needed, so the queue
// holds only the folders found ahead of the walk.
struct Folders {
    wchar_t* text;
    uint32_t size;   // characters text holds
    uint32_t end;    // characters used
    uint32_t asked;  // where the next folder to ask for starts
};

// Adds a folder path (len characters) to the queue. False when memory ran out.
bool folders_push(Folders* f, const wchar_t* path, uint32_t len) {
    if (f->end + len + 1 > f->size) {
        // The folders asked for are dropped; the rest moves to the front, of
        // a bigger block when it must.
        const uint32_t live = f->end - f->asked;
        if (live + len + 1 <= f->size) {
            MoveMemory(f->text, f->text + f->asked, live * sizeof(wchar_t));
        } else {
            const uint64_t size = (uint64_t(live) + len + 1) * 2 + 1024;
            if (size * sizeof(wchar_t) > 0x40000000) return false;
            wchar_t* text = static_cast<wchar_t*>(MEM_MALLOC(MEM_KIND_HEAP, 0, uint32_t(size * sizeof(wchar_t))));
            if (!text) return false;
            if (live) CopyMemory(text, f->text + f->asked, live * sizeof(wchar_t));
            MEM_MFREE(MEM_KIND_HEAP, f->text);
            f->text = text;
            f->size = uint32_t(size);
        }
        f->end = live;
        f->asked = 0;
    }
    CopyMemory(f->text + f->end, path, len * sizeof(wchar_t));
    f->text[f->end + len] = 0;
    f->end += len + 1;
    return true;
}

typedef BOOL(WINAPI* ListFn)(HANDLE, FILE_INFO_BY_HANDLE_CLASS, LPVOID, DWORD);

// The state of one run. The walk keeps the current folder's path twice: wide,
// as files are found and opened, and in the ANSI code page as typed and
// echoed.
struct Run {
    SRC_COUNTER records[REC_COUNT];
    wchar_t pattern[MAX_PATH];  // the file-name part of MATCH
    wchar_t path[MAX_PATH];     // the current folder ("", "X:" or ending in a backslash)
    uint32_t path_len;
    char shown[2 * MAX_PATH + 2];
    uint32_t shown_len;
    Pool pool;
    Pipe* pipe;       // an opener opens and closes, the readers read and count (else they open too)
    bool across;    // the walk runs beside the counting, listing folders by handle
    Folders queue;  // then the folders found, to be walked
    ListFn list;       // lists a folder by handle
    HANDLE opener;    // the opener's thread
    Reader* readers;  // nullptr: files are counted by the walker itself
    uint32_t reader_count;
    SrcBuffers buffers;  // the walker's own, without readers
    Job job;
};

bool wequal(const wchar_t* a, const char* b) {
    while (*a && uint32_t(*a) == uint8_t(*b)) ++a, ++b;
    return *a == 0 && *b == 0;
}

void enum_dir(Run* run);

// Whether an upper-cased file name is one of the reserved device names (with
// any extension): opened as it stands, "AUX.H" would be the AUX device, not
// the file.
bool device_name(const wchar_t* upper) {
    static const char* const kDevices[] = {"CON", "PRN", "AUX", "NUL"};
    uint32_t n = 0;
    while (upper[n] && upper[n] != '.') ++n;
    if (n == 3) {
        for (const char* d : kDevices)
            if (upper[0] == d[0] && upper[1] == d[1] && upper[2] == d[2]) return true;
    } else if (n == 4 && upper[3] >= '1' && upper[3] <= '9') {
        return (upper[0] == 'C' && upper[1] == 'O' && upper[2] == 'M') ||
               (upper[0] == 'L' && upper[1] == 'P' && upper[2] == 'T');
    }
    return false;
}

// Hands the job to a reader, or counts it here without readers.
void dispatch(Run* run, Job* job) {
    if (!run->readers) {
        src_count_wide(job->language, job->path, job->size, &run->buffers, &run->records[job->record]);
        return;
    }
    if (run->pipe) {
        pipe_put(run->pipe, job);
        return;
    }
    Pool* p = &run->pool;
    AcquireSRWLockExclusive(&p->lock);
    while (p->count == kRing) {
        p->walker_waits = true;
        SleepConditionVariableSRW(&p->drained, &p->lock, INFINITE, 0);
    }
    Job& slot = p->ring[(p->head + p->count) % kRing];
    slot.size = job->size;
    slot.record = job->record;
    slot.language = job->language;
    lstrcpynW(slot.path, job->path, kJobPath);
    ++p->count;
    if (p->idle) WakeConditionVariable(&p->filled);
    ReleaseSRWLockExclusive(&p->lock);
}

void on_entry(Run* run, const WIN32_FIND_DATAW& entry) {
    const wchar_t* name = entry.cFileName;
    const uint32_t name_len = lstrlenW(name);
    const bool is_dir = (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    const uint32_t wlen = run->path_len, alen = run->shown_len;
    if ((src_options & SRC_RECURSE) && is_dir) {
        // A leading dot covers "." and ".." and hidden directories. A link to
        // another folder (a symbolic link, junction or mount point: a name
        // surrogate) is not entered: a link loop cannot make the walk endless,
        // and a linked tree is not counted twice. Other reparse points (a
        // cloud placeholder, say) hold real files and are walked. A reparse
        // point whose tag is not reported (0, which no reparse point has) is
        // taken for a link.
        if (name[0] == '.') return;
        if ((entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) &&
            (entry.dwReserved0 == 0 || IsReparseTagNameSurrogate(entry.dwReserved0)))
            return;
        if (wlen + name_len + 2 > MAX_PATH) return;
        int a = WideCharToMultiByte(CP_ACP, 0, name, int(name_len), run->shown + alen,
                                    int(sizeof run->shown - alen - 2), nullptr, nullptr);
        if (a <= 0) return;
        CopyMemory(run->path + wlen, name, name_len * sizeof(wchar_t));
        run->path[wlen + name_len] = '\\';
        run->path[wlen + name_len + 1] = 0;
        run->path_len = wlen + name_len + 1;
        run->shown[alen + a] = '\\';
        run->shown[alen + a + 1] = 0;
        run->shown_len = alen + a + 1;
        // A walk across processors walks the folder later; one it cannot
        // queue it walks at once.
        if (!run->across || !folders_push(&run->queue, run->path, run->path_len)) enum_dir(run);
        run->path[wlen] = 0;
        run->path_len = wlen;
        run->shown[alen] = 0;
        run->shown_len = alen;
        return;
    }
    // The extension test and the echo use the upper-cased name (ASCII letters
    // only); the file is opened under its name as found, which matters where
    // names are case-sensitive.
    wchar_t upper[MAX_PATH];
    for (uint32_t i = 0; i <= name_len; ++i) upper[i] = name[i] >= 'a' && name[i] <= 'z' ? name[i] - 32 : name[i];
    const wchar_t* dot = PathFindExtensionW(upper);
    if (*dot != '.') return;
    for (const Extension& e : kExtensions) {
        if (!(src_options & e.option) || !wequal(dot + 1, e.text)) continue;
        // A path longer than the walk's buffers is skipped, never cut.
        if (wlen + name_len + 1 > MAX_PATH) return;
        Job* job = &run->job;
        if (device_name(upper)) {
            if (!src_literal_path(job->path, run->path, name)) return;
        } else {
            CopyMemory(job->path, run->path, wlen * sizeof(wchar_t));
            CopyMemory(job->path + wlen, name, (name_len + 1) * sizeof(wchar_t));
        }
        if (src_options & SRC_DEBUG) {
            // A character the code page cannot hold is echoed as "?".
            char shown[sizeof run->shown + 2 * MAX_PATH];
            CopyMemory(shown, run->shown, alen);
            int a = WideCharToMultiByte(CP_ACP, 0, upper, -1, shown + alen, int(sizeof shown - alen), nullptr, nullptr);
            if (a <= 0) shown[alen] = 0;
            CON_PRINTZ(src_output, shown, 1);
        }
        job->size = uint64_t(entry.nFileSizeHigh) << 32 | entry.nFileSizeLow;
        job->record = e.record;
        job->language = e.language;
        dispatch(run, job);
        return;
    }
}

// Enumerates the current folder with the pattern; a folder that cannot be
// searched counts nothing.
void enum_dir(Run* run) {
    wchar_t search[MAX_PATH];
    uint32_t n = run->path_len, m = lstrlenW(run->pattern);
    if (n + m + 1 > MAX_PATH) return;
    CopyMemory(search, run->path, n * sizeof(wchar_t));
    CopyMemory(search + n, run->pattern, (m + 1) * sizeof(wchar_t));
    if (run->pipe) pipe_flush(run->pipe, false);
    WIN32_FIND_DATAW entry;
    // The short names are not needed, and larger batches save round trips;
    // systems that know neither take the plain search.
    HANDLE h = FindFirstFileExW(search, FindExInfoBasic, &entry, FindExSearchNameMatch, nullptr,
                                FIND_FIRST_EX_LARGE_FETCH);
    if (h == INVALID_HANDLE_VALUE && GetLastError() == ERROR_INVALID_PARAMETER)
        h = FindFirstFileW(search, &entry);
    if (h == INVALID_HANDLE_VALUE) return;
    do on_entry(run, entry);
    while (FindNextFileW(h, &entry));
    FindClose(h);
}

// Lists a folder by its handle, as a search of every name would. False when
// it could not be listed at all (not opened, or the system or the file
// system does not list folders this way).
bool list_folder(Run* run, HANDLE h, uint8_t* buffer, uint32_t size) {
    if (h == INVALID_HANDLE_VALUE) return false;
    WIN32_FIND_DATAW entry;
    ZeroMemory(&entry, sizeof entry);
    FILE_INFO_BY_HANDLE_CLASS how = FileFullDirectoryRestartInfo;
    bool listed = false;
    while (run->list(h, how, buffer, size)) {
        listed = true;
        how = FileFullDirectoryInfo;
        for (uint32_t at = 0;;) {
            const FILE_FULL_DIR_INFO* e = reinterpret_cast<const FILE_FULL_DIR_INFO*>(buffer + at);
            const uint32_t n = e->FileNameLength / sizeof(wchar_t);
            if (n && n < MAX_PATH && at + offsetof(FILE_FULL_DIR_INFO, FileName) + e->FileNameLength <= size) {
                CopyMemory(entry.cFileName, e->FileName, n * sizeof(wchar_t));
                entry.cFileName[n] = 0;
                entry.dwFileAttributes = e->FileAttributes;
                // The reparse tag of a reparse point is where a search puts it.
                entry.dwReserved0 = (e->FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) ? e->EaSize : 0;
                entry.nFileSizeHigh = DWORD(uint64_t(e->EndOfFile.QuadPart) >> 32);
                entry.nFileSizeLow = DWORD(e->EndOfFile.QuadPart);
                on_entry(run, entry);
            }
            if (!e->NextEntryOffset || e->NextEntryOffset >= size - at) break;
            at += e->NextEntryOffset;
        }
    }
    return listed || GetLastError() == ERROR_NO_MORE_FILES;
}

// The walk beside the counting: the opener opens each folder on its
// processor, a few ahead of the walk, and the walker lists it here by its
// handle and hands on the files, so the walker's processor makes no call to
// the server. Folders are walked in the order found (the totals do not
// depend on the order); a folder that cannot be queued or listed here is
// walked at once by a search.
void walk_across(Run* run) {
    Pipe* p = run->pipe;
    Folders* f = &run->queue;
    const uint32_t kListing = 64 * 1024;
    uint8_t* buffer = static_cast<uint8_t*>(MEM_MALLOC(MEM_KIND_HEAP, 0, kListing));
    if (!buffer || !folders_push(f, run->path, run->path_len)) {
        MEM_MFREE(MEM_KIND_HEAP, buffer);
        run->across = false;
        enum_dir(run);
        return;
    }
    uint32_t asked = 0, next = 0;
    for (;;) {
        // Ask for the folders found, as far as the ring of folders has room.
        AcquireSRWLockExclusive(&p->lock);
        const uint32_t closed = p->dirs_closed;
        ReleaseSRWLockExclusive(&p->lock);
        const uint32_t was = asked;
        while (f->asked != f->end && asked - closed < kDirs) {
            DirSlot& d = p->dirs[asked % kDirs];
            const wchar_t* path = f->text + f->asked;
            const uint32_t n = lstrlenW(path);
            CopyMemory(d.path, path, n * sizeof(wchar_t));
            d.path[n] = '.';
            d.path[n + 1] = 0;
            d.opened = d.listed = false;
            f->asked += n + 1;
            ++asked;
        }
        if (next == asked && f->asked == f->end) break;  // every folder found is walked
        AcquireSRWLockExclusive(&p->lock);
        if (asked != was) {
            p->dirs_asked = asked;
            wake_opener(p);
        }
        if (next == asked) {
            // Every folder asked for is listed, and the opener has yet to
            // close one to make room for the next.
            walker_sleep(p);
            ReleaseSRWLockExclusive(&p->lock);
            continue;
        }
        DirSlot& d = p->dirs[next % kDirs];
        while (!d.opened) walker_sleep(p);
        ReleaseSRWLockExclusive(&p->lock);
        const uint32_t n = lstrlenW(d.path) - 1;
        CopyMemory(run->path, d.path, n * sizeof(wchar_t));
        run->path[n] = 0;
        run->path_len = n;
        run->shown[0] = 0;
        run->shown_len = 0;
        if (!list_folder(run, d.handle, buffer, kListing)) enum_dir(run);
        AcquireSRWLockExclusive(&p->lock);
        d.listed = true;
        wake_opener(p);
        ReleaseSRWLockExclusive(&p->lock);
        ++next;
    }
    MEM_MFREE(MEM_KIND_HEAP, buffer);
}

// The processors the process may run on (at least one).
DWORD_PTR process_processors() {
    DWORD_PTR mine = 0, system = 0;
    if (!GetProcessAffinityMask(GetCurrentProcess(), &mine, &system) || mine == 0) return 1;
    return mine;
}

uint32_t processor_count(DWORD_PTR mask) { return uint32_t(__builtin_popcount(uint32_t(mask))); }

// Times the same cheap system call (a wait on an event that is not set) from
// each processor of mask, moving the calling thread from one to the next
// (where it is left). Result: the processor where it is cheapest by far, or -1.
int favoured_processor(DWORD_PTR mask) {
    HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (!event) return -1;
    uint64_t cost[32];
    uint32_t id[32], n = 0;
    for (uint32_t p = 0; p < 32; ++p) {
        if (!(mask >> p & 1) || !SetThreadAffinityMask(GetCurrentThread(), DWORD_PTR(1) << p)) continue;
        for (int i = 0; i < 4; ++i) WaitForSingleObject(event, 0);
        uint64_t best = ~uint64_t(0);
        for (int batch = 0; batch < 4; ++batch) {
            LARGE_INTEGER t0, t1;
            QueryPerformanceCounter(&t0);
            for (int i = 0; i < 16; ++i) WaitForSingleObject(event, 0);
            QueryPerformanceCounter(&t1);
            const uint64_t t = uint64_t(t1.QuadPart - t0.QuadPart);
            if (t < best) best = t;
        }
        cost[n] = best;
        id[n++] = p;
    }
    CloseHandle(event);
    const int k = src_cheapest_processor(cost, n);
    return k >= 0 ? int(id[k]) : -1;
}

void stop_readers(Run* run);

// Starts n threads: readers that open, read and count the files the walker
// hands them, held to the processors of mask when it is not 0; or (split) an
// opener thread, held to processor opener_on (-1: anywhere), and n counting
// threads for the files it opens, held to mask. With fewer than two readers,
// or threads that cannot be started, the walker counts every file itself.
void start_readers(Run* run, uint32_t n, bool split, DWORD_PTR mask, int opener_on) {
    if (n > kMaxReaders) n = kMaxReaders;
    if (n == 0 || (n == 1 && !split)) return;
    Reader* readers = static_cast<Reader*>(MEM_MALLOC(MEM_KIND_HEAP, HEAP_ZERO_MEMORY, n * sizeof(Reader)));
    Job* ring = nullptr;
    Pipe* pipe = nullptr;
    if (split) pipe = static_cast<Pipe*>(MEM_MALLOC(MEM_KIND_HEAP, HEAP_ZERO_MEMORY, sizeof(Pipe)));
    else ring = static_cast<Job*>(MEM_MALLOC(MEM_KIND_HEAP, 0, kRing * sizeof(Job)));
    if (pipe) {
        InitializeSRWLock(&pipe->lock);
        InitializeConditionVariable(&pipe->walker_cv);
        InitializeConditionVariable(&pipe->opener_cv);
        InitializeConditionVariable(&pipe->counter_cv);
    }
    if (!readers || (!ring && !pipe)) {
        MEM_MFREE(MEM_KIND_HEAP, ring);
        MEM_MFREE(MEM_KIND_HEAP, pipe);
        MEM_MFREE(MEM_KIND_HEAP, readers);
        return;
    }
    Pool* p = &run->pool;
    if (!pipe) {
        InitializeSRWLock(&p->lock);
        InitializeConditionVariable(&p->filled);
        InitializeConditionVariable(&p->drained);
        p->ring = ring;
    }
    uint32_t started = 0;
    for (uint32_t i = 0; i < n; ++i) {
        Reader& r = readers[started];
        r.pool = p;
        r.pipe = pipe;
        r.thread = CreateThread(nullptr, 64 * 1024, pipe ? counter_main : reader_main, &r,
                                CREATE_SUSPENDED | STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
        if (!r.thread) continue;
        if (mask) SetThreadAffinityMask(r.thread, mask);
        ResumeThread(r.thread);
        ++started;
    }
    run->pipe = pipe;
    run->readers = readers;
    run->reader_count = started;
    if (pipe && started) {
        run->opener = CreateThread(nullptr, 64 * 1024, opener_main, pipe,
                                   CREATE_SUSPENDED | STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
        if (run->opener) {
            if (opener_on >= 0) SetThreadAffinityMask(run->opener, DWORD_PTR(1) << opener_on);
            ResumeThread(run->opener);
        }
    }
    if (started == 0 || (pipe && !run->opener)) stop_readers(run);
}

// Lets the threads finish the handed-over work, waits for them and adds up
// their records.
void stop_readers(Run* run) {
    if (!run->readers) return;
    Pool* p = &run->pool;
    if (run->pipe) {
        pipe_flush(run->pipe, true);
        if (run->opener) {
            WaitForSingleObject(run->opener, INFINITE);
            CloseHandle(run->opener);
        }
    } else {
        AcquireSRWLockExclusive(&p->lock);
        p->done = true;
        WakeAllConditionVariable(&p->filled);
        ReleaseSRWLockExclusive(&p->lock);
    }
    for (uint32_t i = 0; i < run->reader_count; ++i) {
        Reader& r = run->readers[i];
        WaitForSingleObject(r.thread, INFINITE);
        CloseHandle(r.thread);
        for (int k = 0; k < REC_COUNT; ++k) {
            run->records[k].files += r.records[k].files;
            run->records[k].lines += r.records[k].lines;
            run->records[k].comments += r.records[k].comments;
            run->records[k].code += r.records[k].code;
        }
        src_buffers_free(&r.buffers);
    }
    MEM_MFREE(MEM_KIND_HEAP, run->pipe);
    MEM_MFREE(MEM_KIND_HEAP, p->ring);
    MEM_MFREE(MEM_KIND_HEAP, run->readers);
    p->ring = nullptr;
    run->readers = nullptr;
    run->pipe = nullptr;
    run->opener = nullptr;
}

// Sets the run up to walk beside the counting when it can: the opener is
// running, the pattern takes every name (a listing by handle takes no
// pattern), the walk echoes nothing (its order is the order of a search), and
// the system lists folders by handle.
bool walk_across_if_possible(Run* run) {
    if (!run->pipe || (src_options & SRC_DEBUG)) return false;
    const wchar_t* m = run->pattern;
    if (!(m[0] == '*' && (m[1] == 0 || (m[1] == '.' && m[2] == '*' && m[3] == 0)))) return false;
    HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
    run->list = kernel ? reinterpret_cast<ListFn>(GetProcAddress(kernel, "GetFileInformationByHandleEx")) : nullptr;
    if (!run->list) return false;
    run->across = true;
    return true;
}

// Chooses how the run spreads its work over the processors the process may
// run on: with a processor where system calls are cheapest by far, the
// walker and an opener thread that opens and closes the files run there and
// the reading and counting (one counting thread per other processor) on the
// others; otherwise one reader per processor opens, reads and counts. Result:
// the walker thread's processors before, to be given back (0: unchanged).
DWORD_PTR start_threads(Run* run) {
    const DWORD_PTR mask = process_processors();
    const uint32_t n = processor_count(mask);
    if (n < 2) return 0;
    const DWORD_PTR was = SetThreadAffinityMask(GetCurrentThread(), mask);
    const int p = favoured_processor(mask);
    if (p >= 0) {
        const DWORD_PTR others = mask & ~(DWORD_PTR(1) << p);
        start_readers(run, n - 1, true, others, p);
        // The walker stays on the opener's processor when it searches
        // folders itself.
        SetThreadAffinityMask(GetCurrentThread(), walk_across_if_possible(run) ? others : DWORD_PTR(1) << p);
    } else {
        SetThreadAffinityMask(GetCurrentThread(), was ? was : mask);
        start_readers(run, n, false, 0, -1);
    }
    return was;
}

void report(HANDLE out, const Run& run) {
    static const char* const kLines[] = {"!TLines: !UL!\\", "!TComments: !UL!\\", "!TCode: !UL!\\"};
    for (const ReportRow& row : kReport) {
        if (!(src_options & row.option)) continue;
        const SRC_COUNTER& r = run.records[row.record];
        const uint32_t values[] = {r.files, r.lines, r.comments, r.code};
        char line[64];
        uint32_t len;
        for (int i = 0; i < 4; ++i) {
            if (CVT_FAOV(line, &len, 1, i == 0 ? row.label : kLines[i - 1], values[i]) == 0)
                CON_PRINTZ(out, line, 0);
        }
    }
}

// Splits MATCH into the walk's starting folder and the pattern, both in the
// run, wide and (the folder) as typed. "/" separates folders as "\" does.
// Without a separator the search runs in the current directory (of the drive,
// when MATCH starts with a drive letter and a colon). False when a part does
// not fit.
bool split_match(const char* typed, Run* run) {
    uint32_t n = STR_STRLEN(typed);
    if (n >= MAX_PATH) return false;
    char match[MAX_PATH], dir[MAX_PATH], pattern[MAX_PATH];
    for (uint32_t i = 0; i <= n; ++i) match[i] = typed[i] == '/' ? '\\' : typed[i];
    LIB_PARSE_FN(match, dir, pattern);
    char* prefix = run->shown;
    uint32_t prefix_len;
    if (STR_BINSTR(match, n, '\\')) {
        uint32_t d = STR_STRLEN(dir);
        STR_MEMCOPY(dir, prefix, d);
        prefix[d] = '\\';
        prefix[d + 1] = 0;
        prefix_len = d + 1;
    } else if (n >= 2 && match[1] == ':') {
        prefix[0] = match[0];
        prefix[1] = ':';
        prefix[2] = 0;
        prefix_len = 2;
        STR_MEMCOPY(match + 2, pattern, n - 1);
    } else {
        prefix[0] = 0;
        prefix_len = 0;
    }
    run->shown_len = prefix_len;
    int w = MultiByteToWideChar(CP_ACP, 0, prefix, int(prefix_len) + 1, run->path, MAX_PATH);
    if (w <= 0 || !MultiByteToWideChar(CP_ACP, 0, pattern, -1, run->pattern, MAX_PATH)) return false;
    run->path_len = uint32_t(w - 1);
    return true;
}

}  // namespace

bool src_literal_path(wchar_t* out, const wchar_t* folder, const wchar_t* name) {
    wchar_t full[kJobPath];
    DWORD n = GetFullPathNameW(folder[0] ? folder : L".", kJobPath, full, nullptr);
    if (n == 0 || n + 2 > kJobPath) return false;
    if (full[n - 1] != '\\') {
        full[n++] = '\\';
        full[n] = 0;
    }
    const wchar_t* head = L"\\\\?\\";
    const wchar_t* rest = full;
    if (full[0] == '\\' && full[1] == '\\') {
        if ((full[2] == '?' || full[2] == '.') && full[3] == '\\') head = L"";
        else head = L"\\\\?\\UNC\\", rest = full + 2;
    }
    uint32_t h = lstrlenW(head), r = lstrlenW(rest), m = lstrlenW(name);
    if (h + r + m + 1 > kJobPath) return false;
    CopyMemory(out, head, h * sizeof(wchar_t));
    CopyMemory(out + h, rest, r * sizeof(wchar_t));
    CopyMemory(out + h + r, name, (m + 1) * sizeof(wchar_t));
    return true;
}

uint32_t SRC_PARSE_SWITCHES(const uint8_t* records, char* match, uint32_t match_size) {
    src_options = 0;
    uint32_t result = 0;
    for (const uint8_t* p = records;;) {
        uint8_t type = *p++;
        const char* text = reinterpret_cast<const char*>(p);
        switch (type) {
        case 0: return result;
        case 1:  // the program
            p += STR_STRLEN(text) + 1;
            break;
        case 2:  // a switch: its first letter counts, case-sensitively
            switch (text[0]) {
            case 'D': src_options |= SRC_DEBUG; break;
            case 'S': src_options |= SRC_RECURSE; break;
            case 'C': src_options |= SRC_SCAN_C; break;
            case 'A': src_options |= SRC_SCAN_ASM; break;
            default: return VZ_E_PARAM;
            }
            p += STR_STRLEN(text) + 1;
            break;
        case 3:  // a switch with a number: ignored
            p += STR_STRLEN(text) + 1 + 4;
            break;
        case 4:  // a switch with a text: ignored
            p += STR_STRLEN(text) + 1;
            p += STR_STRLEN(reinterpret_cast<const char*>(p)) + 1;
            break;
        case 5: {  // MATCH; a later one replaces an earlier one
            uint32_t n = STR_STRLEN(text);
            src_options |= SRC_HAVE_MATCH;
            result = 0;
            if (n >= match_size) {
                result = VZ_E_PARAM;  // too long for any path: refused, never cut
                n = 0;
            }
            STR_MEMCOPY(text, match, n);
            match[n] = 0;
            p += STR_STRLEN(text) + 1;
            break;
        }
        default:  // an unknown type byte is skipped by itself
            break;
        }
    }
}

int src_cheapest_processor(const uint64_t* cost, uint32_t n) {
    if (n < 2) return -1;
    uint32_t best = 0;
    for (uint32_t i = 1; i < n; ++i)
        if (cost[i] < cost[best]) best = i;
    if (cost[best] == 0) return -1;  // the clock cannot tell
    for (uint32_t i = 0; i < n; ++i)
        if (i != best && cost[i] / 2 < cost[best]) return -1;
    return int(best);
}

uint32_t src_run_readers(HANDLE out, HANDLE errors, const char* command_line, uint32_t readers, bool split,
                         bool across) {
    src_output = out;
    src_errors = errors;
    CON_PRINTZ(out, kBanner, 1);

    // The record stream is never longer than four bytes per character of the
    // line plus four, so a buffer of that size cannot overflow.
    uint32_t line_len = STR_STRLEN(command_line);
    uint8_t* records = static_cast<uint8_t*>(MEM_MALLOC(MEM_KIND_HEAP, 0, 4 * line_len + 8));
    Run* run = static_cast<Run*>(MEM_MALLOC(MEM_KIND_HEAP, HEAP_ZERO_MEMORY, sizeof(Run)));
    char match[MAX_PATH];
    bool usage = !records || !run || LIB_PARSECMDSW(command_line, records) != 0 ||
                 SRC_PARSE_SWITCHES(records, match, MAX_PATH) != 0 || !(src_options & SRC_HAVE_MATCH);
    if (usage) {
        CON_PRINTZ(out, kUsage, 0);
    } else {
        if (split_match(match, run)) {
            DWORD_PTR was = 0;
            if (readers) {
                start_readers(run, readers, split, 0, -1);
                if (across) walk_across_if_possible(run);
            } else {
                was = start_threads(run);
            }
            if (run->across) walk_across(run);
            else enum_dir(run);
            stop_readers(run);
            if (was) SetThreadAffinityMask(GetCurrentThread(), was);
            src_buffers_free(&run->buffers);
            MEM_MFREE(MEM_KIND_HEAP, run->queue.text);
        }
        report(out, *run);
    }
    MEM_MFREE(MEM_KIND_HEAP, run);
    MEM_MFREE(MEM_KIND_HEAP, records);
    return 0;
}

uint32_t src_run(HANDLE out, HANDLE errors, const char* command_line) {
    return src_run_readers(out, errors, command_line, 0, false, false);
}
