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

struct Split;

struct Reader {
    Pool* pool;
    Split* split;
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

// ---- opening on one processor, reading and counting on the others -------------
//
// Where the platform serves system calls from a process of its own (Wine's
// server), a call costs several times more from a processor other than the
// server's: each one wakes the other processor. The run then keeps the calls
// that go to the server on the cheap processor and does the rest on the
// others: the walker opens each file there and makes it ready for reading
// (the reads that follow need no server), hands the open file to the
// counting threads, which read and count it, and closes it when it comes
// back. A slot carries one open file; there are kSlots, and each counting
// thread reads a file in pieces into buffers of its own, so the file data in
// flight is bounded as with reader threads.

const uint32_t kSlots = 32;
const uint32_t kBatch = kSlots / 2;  // slots handed over before a counting thread is woken

struct Slot {
    HANDLE file;
    uint64_t size;
    uint32_t record;
    SrcLanguage language;
};

struct Split {
    SRWLOCK lock;
    CONDITION_VARIABLE filled;  // a slot was handed over, or the walk is over
    CONDITION_VARIABLE counted; // a slot came back
    Slot slots[kSlots];
    uint32_t ready[kSlots];  // handed-over slots, oldest first
    uint32_t head, count;
    uint32_t back[kSlots];  // counted slots whose files the walker closes
    uint32_t back_count;
    uint32_t spare[kSlots];  // slots free for the walker
    uint32_t spare_count;
    uint32_t idle;      // counting threads waiting for a slot
    bool walker_waits;  // the walker waits for a slot to come back
    bool done;
};

DWORD WINAPI counter_main(void* arg) {
    Reader* r = static_cast<Reader*>(arg);
    Split* s = r->split;
    AcquireSRWLockExclusive(&s->lock);
    for (;;) {
        while (s->count == 0 && !s->done) {
            ++s->idle;
            SleepConditionVariableSRW(&s->filled, &s->lock, INFINITE, 0);
            --s->idle;
        }
        if (s->count == 0) break;
        const uint32_t i = s->ready[s->head];
        s->head = (s->head + 1) % kSlots;
        --s->count;
        ReleaseSRWLockExclusive(&s->lock);
        const Slot& slot = s->slots[i];
        src_count_handle(slot.language, slot.file, slot.size, &r->buffers, &r->records[slot.record]);
        AcquireSRWLockExclusive(&s->lock);
        s->back[s->back_count++] = i;
        if (s->walker_waits) {
            s->walker_waits = false;
            WakeConditionVariable(&s->counted);
        }
    }
    ReleaseSRWLockExclusive(&s->lock);
    return 0;
}

// Closes the files of the slots that came back and makes the slots spare;
// with wait, first waits for one when none is spare. Called by the walker.
void take_back(Split* s, bool wait) {
    uint32_t back[kSlots], n;
    AcquireSRWLockExclusive(&s->lock);
    while (wait && s->spare_count == 0 && s->back_count == 0) {
        s->walker_waits = true;
        if (s->idle) WakeAllConditionVariable(&s->filled);
        SleepConditionVariableSRW(&s->counted, &s->lock, INFINITE, 0);
    }
    n = s->back_count;
    CopyMemory(back, s->back, n * sizeof *back);
    s->back_count = 0;
    ReleaseSRWLockExclusive(&s->lock);
    if (n == 0) return;
    for (uint32_t k = 0; k < n; ++k) CloseHandle(s->slots[back[k]].file);
    AcquireSRWLockExclusive(&s->lock);
    for (uint32_t k = 0; k < n; ++k) s->spare[s->spare_count++] = back[k];
    ReleaseSRWLockExclusive(&s->lock);
}

// Opens the file of the job and hands it to the counting threads. The totals
// are those of src_count_wide.
void open_for_counters(Split* s, Job* job, SRC_COUNTER* records) {
    ++records[job->record].files;
    HANDLE h = src_open(job->path);
    if (h == INVALID_HANDLE_VALUE) return;
    // A read of no bytes reads nothing but makes the file ready for reading:
    // under Wine it fetches the file's descriptor from the server, here on
    // the server's processor, so the counting thread's reads need no server
    // call. The size is the one the walk found, as for the other ways.
    DWORD none = 0;
    char unused;
    ReadFile(h, &unused, 0, &none, nullptr);
    take_back(s, true);
    AcquireSRWLockExclusive(&s->lock);
    const uint32_t i = s->spare[--s->spare_count];
    Slot& slot = s->slots[i];
    slot.file = h;
    slot.size = job->size;
    slot.record = job->record;
    slot.language = job->language;
    s->ready[(s->head + s->count) % kSlots] = i;
    ++s->count;
    // Waking a counting thread costs the walker a system call, and the
    // counting is quicker than the opening: they are woken in batches.
    if (s->idle && s->count % kBatch == 0) WakeConditionVariable(&s->filled);
    ReleaseSRWLockExclusive(&s->lock);
}

// ---- the walk -----------------------------------------------------------------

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
    Split* split;     // the walker opens, the readers read and count (else they open too)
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
    if (run->split) {
        open_for_counters(run->split, job, run->records);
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
        enum_dir(run);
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

// Starts n threads: readers that open, read and count the files the walker
// hands them, or (split) counting threads for the files the walker opens,
// held to the processors of mask when it is not 0. With fewer than two
// readers, or none started, the walker counts every file itself.
void start_readers(Run* run, uint32_t n, bool split, DWORD_PTR mask) {
    if (n > kMaxReaders) n = kMaxReaders;
    if (n == 0 || (n == 1 && !split)) return;
    Reader* readers = static_cast<Reader*>(MEM_MALLOC(MEM_KIND_HEAP, HEAP_ZERO_MEMORY, n * sizeof(Reader)));
    Job* ring = nullptr;
    Split* s = nullptr;
    if (split) s = static_cast<Split*>(MEM_MALLOC(MEM_KIND_HEAP, HEAP_ZERO_MEMORY, sizeof(Split)));
    else ring = static_cast<Job*>(MEM_MALLOC(MEM_KIND_HEAP, 0, kRing * sizeof(Job)));
    if (!readers || (!ring && !s)) {
        MEM_MFREE(MEM_KIND_HEAP, ring);
        MEM_MFREE(MEM_KIND_HEAP, s);
        MEM_MFREE(MEM_KIND_HEAP, readers);
        return;
    }
    Pool* p = &run->pool;
    if (split) {
        InitializeSRWLock(&s->lock);
        InitializeConditionVariable(&s->filled);
        InitializeConditionVariable(&s->counted);
        for (uint32_t i = 0; i < kSlots; ++i) s->spare[i] = i;
        s->spare_count = kSlots;
    } else {
        InitializeSRWLock(&p->lock);
        InitializeConditionVariable(&p->filled);
        InitializeConditionVariable(&p->drained);
        p->ring = ring;
    }
    uint32_t started = 0;
    for (uint32_t i = 0; i < n; ++i) {
        Reader& r = readers[started];
        r.pool = p;
        r.split = s;
        r.thread = CreateThread(nullptr, 64 * 1024, split ? counter_main : reader_main, &r,
                                CREATE_SUSPENDED | STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
        if (!r.thread) continue;
        if (mask) SetThreadAffinityMask(r.thread, mask);
        ResumeThread(r.thread);
        ++started;
    }
    if (started == 0) {
        MEM_MFREE(MEM_KIND_HEAP, ring);
        MEM_MFREE(MEM_KIND_HEAP, s);
        MEM_MFREE(MEM_KIND_HEAP, readers);
        p->ring = nullptr;
        return;
    }
    run->split = s;
    run->readers = readers;
    run->reader_count = started;
}

// Lets the threads finish the handed-over work, waits for them and adds up
// their records.
void stop_readers(Run* run) {
    if (!run->readers) return;
    Pool* p = &run->pool;
    Split* s = run->split;
    SRWLOCK* lock = s ? &s->lock : &p->lock;
    AcquireSRWLockExclusive(lock);
    if (s) {
        s->done = true;
        WakeAllConditionVariable(&s->filled);
    } else {
        p->done = true;
        WakeAllConditionVariable(&p->filled);
    }
    ReleaseSRWLockExclusive(lock);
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
    if (s) {
        take_back(s, false);
        MEM_MFREE(MEM_KIND_HEAP, s);
    }
    MEM_MFREE(MEM_KIND_HEAP, p->ring);
    MEM_MFREE(MEM_KIND_HEAP, run->readers);
    run->readers = nullptr;
    run->split = nullptr;
}

// Chooses how the run spreads its work over the processors the process may
// run on: with a processor where system calls are cheapest by far, the
// walker opens the files there and one counting thread per other processor
// reads and counts them; otherwise one reader per processor opens, reads and
// counts. Result: the walker thread's processors before, to be given back
// (0: unchanged).
DWORD_PTR start_threads(Run* run) {
    const DWORD_PTR mask = process_processors();
    const uint32_t n = processor_count(mask);
    if (n < 2) return 0;
    const DWORD_PTR was = SetThreadAffinityMask(GetCurrentThread(), mask);
    const int p = favoured_processor(mask);
    if (p >= 0) {
        SetThreadAffinityMask(GetCurrentThread(), DWORD_PTR(1) << p);
        start_readers(run, n - 1, true, mask & ~(DWORD_PTR(1) << p));
    } else {
        SetThreadAffinityMask(GetCurrentThread(), was ? was : mask);
        start_readers(run, n, false, 0);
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

uint32_t src_run_readers(HANDLE out, const char* command_line, uint32_t readers, bool split) {
    src_output = out;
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
            if (readers) start_readers(run, readers, split, 0);
            else was = start_threads(run);
            enum_dir(run);
            stop_readers(run);
            if (was) SetThreadAffinityMask(GetCurrentThread(), was);
            src_buffers_free(&run->buffers);
        }
        report(out, *run);
    }
    MEM_MFREE(MEM_KIND_HEAP, run);
    MEM_MFREE(MEM_KIND_HEAP, records);
    return 0;
}

uint32_t src_run(HANDLE out, const char* command_line) { return src_run_readers(out, command_line, 0, false); }
