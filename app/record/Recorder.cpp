#include "app/record/Recorder.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <ostream>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

#include "app/script/Text.h"

namespace {

#ifdef _WIN32
// The name as Windows takes it: UTF-8 turned into UTF-16.
std::wstring Wide(const std::string& path) {
    const int n = MultiByteToWideChar(CP_UTF8, 0, path.c_str(), -1, nullptr, 0);
    std::wstring w(n > 0 ? size_t(n) : 1, L'\0');
    if (n > 0) MultiByteToWideChar(CP_UTF8, 0, path.c_str(), -1, w.data(), n);
    return w;
}

// The file made here or not at all, so that no file of anyone's is ever
// written over, not even one that appears after a check: the C library's
// fopen takes no "x" here, so the file is made with O_EXCL.
std::FILE* OpenNew(const std::string& path) {
    const int fd = _wopen(Wide(path).c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                          _S_IREAD | _S_IWRITE);
    if (fd < 0) return nullptr;
    std::FILE* f = _fdopen(fd, "wb");
    if (!f) _close(fd);
    return f;
}

std::FILE* OpenSame(const std::string& path) { return _wfopen(Wide(path).c_str(), L"r+bN"); }
#else
// "x": the file is made here or not at all, so no file of anyone's is ever
// written over, not even one that appears after a check.
std::FILE* OpenNew(const std::string& path) { return std::fopen(path.c_str(), "wbxe"); }
std::FILE* OpenSame(const std::string& path) { return std::fopen(path.c_str(), "r+be"); }
#endif

int SeekTo(std::FILE* f, int64_t at) {
#ifdef _WIN32
    return _fseeki64(f, at, SEEK_SET);
#else
    return fseeko(f, off_t(at), SEEK_SET);
#endif
}

int CutFile(std::FILE* f, int64_t size) {
#ifdef _WIN32
    return _chsize_s(_fileno(f), size);
#else
    return ftruncate(fileno(f), off_t(size)) == 0 ? 0 : errno;
#endif
}

int ErrorOr(int fallback) { return errno ? errno : fallback; }

// The whole text written and flushed: 0 or the error.
int WriteAll(std::FILE* f, std::string_view text) {
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), f) != text.size() || std::fflush(f) != 0) return ErrorOr(ENOSPC);
    return 0;
}

}  // namespace

int FileSink::Create(const std::string& path) {
    Close();
    errno = 0;
    file_ = OpenNew(path);
    if (!file_) return ErrorOr(EEXIST);
    // Unbuffered: each write goes to the disk as it is made, and one that
    // fails leaves nothing behind to fail again.
    std::setvbuf(file_, nullptr, _IONBF, 0);
    path_ = path;
    return 0;
}

int FileSink::Close() {
    if (!file_) return 0;
    errno = 0;
    const int closed = std::fclose(file_);
    file_ = nullptr;
    return closed == 0 ? 0 : ErrorOr(EIO);
}

int FileSink::WriteAt(int64_t at, std::string_view text) {
    if (!file_) return EBADF;
    errno = 0;
    if (SeekTo(file_, at) != 0) return ErrorOr(EIO);
    return WriteAll(file_, text);
}

int FileSink::Cut(int64_t size) {
    if (!file_) return EBADF;
    return CutFile(file_, size);
}

// Written whole beside the file first, then put in its place: on a full
// disk the file is left as it was.
int FileSink::Replace(std::string_view whole) {
    if (!file_) return EBADF;
    std::string next;
    std::FILE* f = nullptr;
    for (int i = 0; !f && i < 100; i++) {
        next = path_ + (i ? ".new" + std::to_string(i) : ".new");
        errno = 0;
        f = OpenNew(next);
        if (!f && errno != EEXIST) return ErrorOr(EIO);
    }
    if (!f) return EEXIST;
    int error = WriteAll(f, whole);
    errno = 0;
    if (std::fclose(f) != 0 && !error) error = ErrorOr(EIO);
    std::error_code ec;
    if (error) {
        std::filesystem::remove(next, ec);
        return error;
    }
    // A file open cannot be renamed over everywhere: it is closed first and
    // opened again after.
    Close();
    std::filesystem::rename(next, path_, ec);
    const int renamed = ec ? (ec.value() ? ec.value() : EIO) : 0;
    if (renamed) std::filesystem::remove(next, ec);
    errno = 0;
    file_ = OpenSame(path_);
    if (!file_) return ErrorOr(EIO);
    std::setvbuf(file_, nullptr, _IONBF, 0);
    return renamed;
}

// A name for a recording in a directory, from the time it began, as the
// page names its downloads; the n-th try of that second has -n after it.
static std::string NameInDirectory(const std::string& dir, std::time_t now, int n) {
    char stamp[32] = "00000000-000000";
    if (const std::tm* tm = std::gmtime(&now)) std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", tm);
    const bool ended = dir.back() == '/' || dir.back() == std::filesystem::path::preferred_separator;
    std::string name = dir + (ended ? "" : "/") + "korvane-" + stamp;
    if (n > 1) name += '-', name += std::to_string(n);
    return name + ".txt";
}

std::string NameBeside(const std::string& path, int n) {
#ifdef _WIN32
    const size_t slash = path.find_last_of("/\\");
#else
    const size_t slash = path.rfind('/');
#endif
    const size_t start = slash == std::string::npos ? 0 : slash + 1;
    size_t dot = path.rfind('.');
    if (dot == std::string::npos || dot <= start) dot = path.size();  // no extension (".txt" is a name)
    return path.substr(0, dot) + "-" + std::to_string(n) + path.substr(dot);
}

std::string Recorder::Create(const std::string& path, const std::string& version, std::time_t now, bool beside) {
    std::error_code ec;
    named_ = !path.empty() && (path.back() == '/' || path.back() == std::filesystem::path::preferred_separator ||
                               std::filesystem::is_directory(path, ec));
    std::string name = named_ ? NameInDirectory(path, now, 1) : beside ? NameBeside(path, 2) : path;
    int error = file_.Create(name);
    for (int n = 2; named_ && error == EEXIST && n <= 1000; n++) error = file_.Create(name = NameInDirectory(path, now, n));
    for (int n = 3; !named_ && beside && error == EEXIST && n <= 10000; n++)
        error = file_.Create(name = NameBeside(path, n));
    if (error) {
        if (error == EEXIST)
            return "korvane: " + QuoteName(name) + " exists already; a recording never writes over a file";
        return "korvane: cannot create the recording " + QuoteName(name) + ": " + std::strerror(error);
    }
    path_ = name;
    if (int error = writer_.Begin(RecordingHeader(RecordedBy::Window, version, now), QuoteName(name))) {
        Discard();
        return "korvane: cannot write the recording " + QuoteName(name) + ": " + std::strerror(error);
    }
    return "";
}

void Recorder::Discard() {
    if (!file_.Open()) return;
    file_.Close();
    std::error_code ec;
    std::filesystem::remove(path_, ec);
}

void Recorder::Close(const GameState& state) {
    if (!file_.Open()) return;
    const bool writing = writer_.Writing();
    writer_.Close(state);
    if (int error = file_.Close(); error && writing)
        err_ << "korvane: cannot finish the recording " << QuoteName(path_) << ": " << std::strerror(error) << '\n';
}
