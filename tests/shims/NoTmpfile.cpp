// Preloaded into the runner by the frame tests: a file system without
// unnamed files, as some network and FUSE file systems are. Opening with
// O_TMPFILE fails as there; every other open goes through. With
// KORVANE_KILL_IN_WRITE set, the first write of more than a kilobyte (a
// frame's) kills the process outright in the middle of it.
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdlib>

namespace {

using OpenFunction = int (*)(const char*, int, ...);

int Open(const char* name, const char* path, int flags, va_list args) {
    mode_t mode = 0;
    if ((flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE) mode = va_arg(args, mode_t);
    if ((flags & O_TMPFILE) == O_TMPFILE) {
        errno = EOPNOTSUPP;
        return -1;
    }
    static OpenFunction real[2];
    OpenFunction& f = real[name[4] == '6'];
    if (!f) f = reinterpret_cast<OpenFunction>(dlsym(RTLD_NEXT, name));
    return f(path, flags, mode);
}

}  // namespace

extern "C" int open(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const int fd = Open("open", path, flags, args);
    va_end(args);
    return fd;
}

extern "C" int open64(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const int fd = Open("open64", path, flags, args);
    va_end(args);
    return fd;
}

extern "C" ssize_t write(int fd, const void* data, size_t size) {
    using WriteFunction = ssize_t (*)(int, const void*, size_t);
    static WriteFunction real;
    if (!real) real = reinterpret_cast<WriteFunction>(dlsym(RTLD_NEXT, "write"));
    if (size > 1024 && std::getenv("KORVANE_KILL_IN_WRITE")) {
        real(fd, data, size / 2);
        kill(getpid(), SIGKILL);
    }
    return real(fd, data, size);
}
