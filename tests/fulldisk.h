#pragma once
// A disk that fills up, for tests: an SQLite file-system layer over the usual one. Two ways:
// - `full`: the database file may no longer grow, as when a disk is full and the journal, which
//   a batch keeps from one file to the next, still has room: the commit meets the full disk.
// - `room`: all files together (database, journal, temporary files) may grow by that many bytes
//   more, as on a nearly full disk; what a file gives back when it shrinks or is deleted is room
//   again.
// A write that would need more answers SQLITE_FULL, as a full disk does; writes within a file's
// present size still go through, so that SQLite can put its pages back when it undoes a
// transaction. Installed as the default layer, it serves every connection opened afterwards
// (the program's own included); switched off (the start values) it passes everything through.

#include <sqlite3.h>
#include <sys/stat.h>

#include <atomic>

namespace fulldisk {

inline std::atomic<bool> full{false};
inline std::atomic<long long> room{-1}; // bytes left to grow by; -1: no limit

namespace detail {

struct File {
    sqlite3_file base; // first: SQLite sees this
    sqlite3_file* real;
    bool databaseFile;
};

inline sqlite3_vfs* usual = nullptr;

inline sqlite3_file* real(sqlite3_file* f) {
    return reinterpret_cast<File*>(f)->real;
}

inline int close(sqlite3_file* f) {
    return real(f)->pMethods->xClose(real(f));
}
inline int read(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset) {
    return real(f)->pMethods->xRead(real(f), buffer, amount, offset);
}
inline sqlite3_int64 sizeOf(sqlite3_file* f) {
    sqlite3_int64 size = 0;
    return real(f)->pMethods->xFileSize(real(f), &size) == SQLITE_OK ? size : 0;
}
inline int write(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset) {
    const File* file = reinterpret_cast<File*>(f);
    const sqlite3_int64 growth = offset + amount - sizeOf(f);
    if (growth > 0) {
        if (file->databaseFile && full)
            return SQLITE_FULL;
        long long left = room.load();
        if (left >= 0) {
            if (growth > left)
                return SQLITE_FULL;
            room = left - growth;
        }
    }
    return real(f)->pMethods->xWrite(real(f), buffer, amount, offset);
}
// Room given back by a file that shrinks.
inline void giveBack(sqlite3_int64 bytes) {
    if (bytes > 0 && room.load() >= 0)
        room += bytes;
}
inline int truncate(sqlite3_file* f, sqlite3_int64 size) {
    const sqlite3_int64 before = sizeOf(f);
    const int rc = real(f)->pMethods->xTruncate(real(f), size);
    if (rc == SQLITE_OK)
        giveBack(before - size);
    return rc;
}
inline int sync(sqlite3_file* f, int flags) {
    return real(f)->pMethods->xSync(real(f), flags);
}
inline int fileSize(sqlite3_file* f, sqlite3_int64* size) {
    return real(f)->pMethods->xFileSize(real(f), size);
}
inline int lock(sqlite3_file* f, int level) {
    return real(f)->pMethods->xLock(real(f), level);
}
inline int unlock(sqlite3_file* f, int level) {
    return real(f)->pMethods->xUnlock(real(f), level);
}
inline int checkReservedLock(sqlite3_file* f, int* out) {
    return real(f)->pMethods->xCheckReservedLock(real(f), out);
}
inline int fileControl(sqlite3_file* f, int op, void* arg) {
    return real(f)->pMethods->xFileControl(real(f), op, arg);
}
inline int sectorSize(sqlite3_file* f) {
    return real(f)->pMethods->xSectorSize(real(f));
}
inline int deviceCharacteristics(sqlite3_file* f) {
    return real(f)->pMethods->xDeviceCharacteristics(real(f));
}
inline int shmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    return real(f)->pMethods->xShmMap(real(f), region, size, extend, out);
}
inline int shmLock(sqlite3_file* f, int offset, int n, int flags) {
    return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
}
inline void shmBarrier(sqlite3_file* f) {
    real(f)->pMethods->xShmBarrier(real(f));
}
inline int shmUnmap(sqlite3_file* f, int deleteFlag) {
    return real(f)->pMethods->xShmUnmap(real(f), deleteFlag);
}
inline int fetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
    return real(f)->pMethods->xFetch(real(f), offset, amount, out);
}
inline int unfetch(sqlite3_file* f, sqlite3_int64 offset, void* page) {
    return real(f)->pMethods->xUnfetch(real(f), offset, page);
}

// The usual layer's files have methods of version 3 (shared memory and memory mapping).
inline const sqlite3_io_methods methods{3,
                                        close,
                                        read,
                                        write,
                                        truncate,
                                        sync,
                                        fileSize,
                                        lock,
                                        unlock,
                                        checkReservedLock,
                                        fileControl,
                                        sectorSize,
                                        deviceCharacteristics,
                                        shmMap,
                                        shmLock,
                                        shmBarrier,
                                        shmUnmap,
                                        fetch,
                                        unfetch};

inline int open(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags) {
    File* file = reinterpret_cast<File*>(f);
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    file->databaseFile = (flags & SQLITE_OPEN_MAIN_DB) != 0;
    const int rc = usual->xOpen(usual, name, file->real, flags, outFlags);
    file->base.pMethods = file->real->pMethods ? &methods : nullptr;
    return rc;
}

inline int remove(sqlite3_vfs*, const char* name, int syncDirectory) {
    struct stat info {};
    const sqlite3_int64 size = ::stat(name, &info) == 0 ? info.st_size : 0;
    const int rc = usual->xDelete(usual, name, syncDirectory);
    if (rc == SQLITE_OK)
        giveBack(size);
    return rc;
}

inline sqlite3_vfs layer{};

} // namespace detail

// Puts the layer under every connection opened from now on; once per program.
inline bool install() {
    using namespace detail;
    if (usual)
        return true;
    usual = sqlite3_vfs_find(nullptr);
    if (!usual || usual->iVersion < 3)
        return false;
    layer = *usual; // everything but opening and deleting a file goes to the usual layer's own functions
    layer.pNext = nullptr;
    layer.zName = "tavix-test-fulldisk";
    layer.szOsFile = int(sizeof(File)) + usual->szOsFile;
    layer.xOpen = open;
    layer.xDelete = remove;
    layer.pAppData = nullptr;
    return sqlite3_vfs_register(&layer, 1) == SQLITE_OK;
}

} // namespace fulldisk
