#include "app/runner/FrameFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <vector>

namespace {

// The signals that end a program by default and that a user or a supervisor
// sends (SIGXFSZ too: a file size limit reached while writing).
constexpr int EndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGXFSZ};

// The temporary name of the file being written, for the handler below.
char pendingPath[PATH_MAX + 32];
volatile sig_atomic_t pending = 0;

void RemovePendingAndEnd(int sig) {
    if (pending) unlink(pendingPath);
    signal(sig, SIG_DFL);
    raise(sig);
}

// While it lives, a signal that would end the program first removes the
// temporary file named in pendingPath; signals the program handles or
// ignores are left to it.
class RemoveOnSignal {
public:
    RemoveOnSignal() {
        for (size_t i = 0; i < std::size(EndingSignals); i++) {
            struct sigaction now {};
            now.sa_handler = RemovePendingAndEnd;
            sigemptyset(&now.sa_mask);
            installed_[i] = sigaction(EndingSignals[i], nullptr, &old_[i]) == 0 && old_[i].sa_handler == SIG_DFL &&
                            sigaction(EndingSignals[i], &now, nullptr) == 0;
        }
    }
    ~RemoveOnSignal() {
        for (size_t i = 0; i < std::size(EndingSignals); i++)
            if (installed_[i]) sigaction(EndingSignals[i], &old_[i], nullptr);
    }

private:
    struct sigaction old_[std::size(EndingSignals)];
    bool installed_[std::size(EndingSignals)] = {};
};

// The ending signals held back while it lives, so that none comes between
// two steps that must both happen; one that came is delivered at the end.
class HoldSignals {
public:
    HoldSignals() {
        sigset_t set;
        sigemptyset(&set);
        for (int sig : EndingSignals) sigaddset(&set, sig);
        sigprocmask(SIG_BLOCK, &set, &old_);
    }
    ~HoldSignals() { sigprocmask(SIG_SETMASK, &old_, nullptr); }

private:
    sigset_t old_;
};

std::string Reason(int e) { return std::strerror(e); }

std::string WriteAll(int fd, const std::vector<uint8_t>& data) {
    for (size_t done = 0; done < data.size();) {
        const ssize_t n = write(fd, data.data() + done, data.size() - done);
        if (n > 0) done += size_t(n);
        else if (n == 0) return "nothing written";
        else if (errno != EINTR) return Reason(errno);
    }
    return "";
}

// The directory a path names its file in, and the file's name in it.
std::string DirectoryOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}
std::string NameOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The new file takes the owner, the group and the mode of the one it
// replaces: the owner and group where the process may set them, the mode
// without a set-user or set-group bit (the file is new).
std::string TakeOver(int fd, const struct stat& old) {
    if (old.st_uid != geteuid() || old.st_gid != getegid())
        if (fchown(fd, old.st_uid, old.st_gid) != 0 && fchown(fd, uid_t(-1), old.st_gid) != 0) {
            // not the owner's, nor the group's to give: the file is the user's
        }
    return fchmod(fd, old.st_mode & 0777) == 0 ? "" : Reason(errno);
}

// The file's data in a file of no name in the target's directory, named only
// once complete: a kill at any moment leaves nothing. A new file links to
// the path directly; a file to replace is linked beside it under the
// temporary name and renamed over it, with the ending signals held between
// the two. Returns false when the file system has no such files (why stays
// empty), else false with why.
bool WriteUnnamed(const std::string& path, const std::vector<uint8_t>& data, const struct stat* existing,
                  std::string& why) {
    const int fd = open(DirectoryOf(path).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd < 0) {
        if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL) return false;
        why = Reason(errno);
        return false;
    }
    why = WriteAll(fd, data);
    if (why.empty() && existing) why = TakeOver(fd, *existing);
    char self[32];
    std::snprintf(self, sizeof self, "/proc/self/fd/%d", fd);
    bool linked = false, direct = false;
    if (why.empty() && !existing) {
        if (linkat(AT_FDCWD, self, AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0) linked = direct = true;
        else if (errno != EEXIST) why = Reason(errno);
    }
    if (why.empty() && !linked) {
        HoldSignals hold;
        const std::string temp = path + ".partial-" + std::to_string(getpid());
        unlink(temp.c_str());  // a name of this process's is no other's
        if (linkat(AT_FDCWD, self, AT_FDCWD, temp.c_str(), AT_SYMLINK_FOLLOW) != 0) why = Reason(errno);
        else if (std::rename(temp.c_str(), path.c_str()) != 0) {
            why = Reason(errno);
            unlink(temp.c_str());
        }
    }
    if (close(fd) != 0 && why.empty()) why = Reason(errno);
    if (!why.empty() && direct) unlink(path.c_str());
    return why.empty();
}

// What a program killed outright (SIGKILL, a crash) while writing a frame to
// path left beside it: PATH.partial-PID of a process that is gone.
void RemoveLeftovers(const std::string& path) {
    DIR* dir = opendir(DirectoryOf(path).c_str());
    if (!dir) return;
    const std::string prefix = NameOf(path) + ".partial-";
    while (const dirent* e = readdir(dir)) {
        const std::string name = e->d_name;
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
        const std::string digits = name.substr(prefix.size());
        if (digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) continue;
        const pid_t pid = pid_t(std::stol(digits));
        struct stat st;
        if (pid == getpid() || kill(pid, 0) == 0 || errno != ESRCH) continue;
        if (fstatat(dirfd(dir), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
            unlinkat(dirfd(dir), name.c_str(), 0);
    }
    closedir(dir);
}

// Where a file system has no unnamed files: the temporary name beside the
// target, removed on failure and on an ending signal, and by the next frame
// to that path should a kill leave it.
bool WriteNamed(const std::string& path, const std::vector<uint8_t>& data, const struct stat* existing,
                std::string& why) {
    const std::string temp = path + ".partial-" + std::to_string(getpid());
    if (temp.size() + 1 > sizeof pendingPath) {
        why = Reason(ENAMETOOLONG);
        return false;
    }
    RemoveLeftovers(path);
    RemoveOnSignal cleanup;
    int fd;
    {
        HoldSignals hold;  // the name known to the handler as soon as it exists
        unlink(temp.c_str());  // a name of this process's is no other's
        fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);  // 0666 less the umask
        if (fd >= 0) {
            std::memcpy(pendingPath, temp.c_str(), temp.size() + 1);
            pending = 1;
        }
    }
    if (fd < 0) {
        why = Reason(errno);
        return false;
    }
    why = WriteAll(fd, data);
    if (why.empty() && existing) why = TakeOver(fd, *existing);
    if (close(fd) != 0 && why.empty()) why = Reason(errno);
    HoldSignals hold;
    if (why.empty() && std::rename(temp.c_str(), path.c_str()) != 0) why = Reason(errno);
    if (!why.empty()) unlink(temp.c_str());
    pending = 0;
    return why.empty();
}

}  // namespace

bool SaveFrame(const std::string& path, const PngPixels& pixels, std::string& why) {
    why.clear();
    if (path.empty()) {
        why = "empty path";
        return false;
    }
    // Renaming or linking over a pipe, a device or a link would put a plain
    // file in its place; only a plain file is ever replaced, and only one
    // the user could have written to in place.
    struct stat existing;
    const bool exists = lstat(path.c_str(), &existing) == 0;
    if (exists && !S_ISREG(existing.st_mode)) {
        why = "not a regular file";
        return false;
    }
    if (exists && faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) {
        why = Reason(errno);
        return false;
    }
    std::vector<uint8_t> file;
    if (!EncodePng(pixels, file, why)) return false;
    if (WriteUnnamed(path, file, exists ? &existing : nullptr, why)) return true;
    if (!why.empty()) return false;
    return WriteNamed(path, file, exists ? &existing : nullptr, why);
}
