#pragma once

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/types.h>

// Makes the disk under every SQLite connection of the process fail as a full disk or a read-only
// file system does, for as long as a FailingDisk lives: SQLite's own Unix layer runs as always,
// only the system calls it writes with fail (write and pwrite with ENOSPC or EROFS; with EROFS,
// also every open for writing). Running as root, a test cannot make a folder read-only with
// permissions, and a real full disk would be shared with everything else on the machine.
class FailingDisk
{
public:
    enum class Failure
    {
        NoSpace,
        ReadOnlyFileSystem,
    };

    explicit FailingDisk(Failure failure)
    {
        installOnce();
        s_errno.store(failure == Failure::NoSpace ? ENOSPC : EROFS);
    }
    ~FailingDisk() { s_errno.store(0); }

    FailingDisk(const FailingDisk &) = delete;
    FailingDisk &operator=(const FailingDisk &) = delete;

private:
    using Write = ssize_t (*)(int, const void *, size_t);
    using PWrite = ssize_t (*)(int, const void *, size_t, off_t);
    using Open = int (*)(const char *, int, int);

    static inline std::atomic<int> s_errno = 0;
    static inline Write s_write = nullptr;
    static inline PWrite s_pwrite = nullptr;
    static inline PWrite s_pwrite64 = nullptr;
    static inline Open s_open = nullptr;

    static bool failing(int *error)
    {
        *error = s_errno.load();
        return *error != 0;
    }

    static ssize_t write(int fd, const void *data, size_t size)
    {
        int error = 0;
        if (failing(&error)) {
            errno = error;
            return -1;
        }
        return s_write(fd, data, size);
    }

    static ssize_t pwrite(int fd, const void *data, size_t size, off_t offset)
    {
        int error = 0;
        if (failing(&error)) {
            errno = error;
            return -1;
        }
        return s_pwrite(fd, data, size, offset);
    }

    static ssize_t pwrite64(int fd, const void *data, size_t size, off_t offset)
    {
        int error = 0;
        if (failing(&error)) {
            errno = error;
            return -1;
        }
        return s_pwrite64(fd, data, size, offset);
    }

    static int open(const char *path, int flags, int mode)
    {
        int error = 0;
        if (failing(&error) && error == EROFS && (flags & (O_RDWR | O_WRONLY | O_CREAT))) {
            errno = error;
            return -1;
        }
        return s_open(path, flags, mode);
    }

    static void installOnce()
    {
        static const bool installed = [] {
            sqlite3_vfs *vfs = sqlite3_vfs_find(nullptr);
            s_write = reinterpret_cast<Write>(vfs->xGetSystemCall(vfs, "write"));
            s_pwrite = reinterpret_cast<PWrite>(vfs->xGetSystemCall(vfs, "pwrite"));
            s_pwrite64 = reinterpret_cast<PWrite>(vfs->xGetSystemCall(vfs, "pwrite64"));
            s_open = reinterpret_cast<Open>(vfs->xGetSystemCall(vfs, "open"));
            replace(vfs, "write", reinterpret_cast<sqlite3_syscall_ptr>(&FailingDisk::write), s_write);
            replace(vfs, "pwrite", reinterpret_cast<sqlite3_syscall_ptr>(&FailingDisk::pwrite), s_pwrite);
            replace(
                vfs, "pwrite64", reinterpret_cast<sqlite3_syscall_ptr>(&FailingDisk::pwrite64), s_pwrite64);
            replace(vfs, "open", reinterpret_cast<sqlite3_syscall_ptr>(&FailingDisk::open), s_open);
            return true;
        }();
        (void)installed;
    }

    // Only calls this SQLite build makes: one it compiled without has no original to pass on to.
    template <typename Original>
    static void replace(
        sqlite3_vfs *vfs, const char *name, sqlite3_syscall_ptr replacement, Original original)
    {
        if (original)
            vfs->xSetSystemCall(vfs, name, replacement);
    }
};
