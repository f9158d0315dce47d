#include "view/Png.h"

#include <fcntl.h>
#include <limits.h>
#include <png.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iterator>

namespace {

// Larger pictures than any the game or its tools make are refused before
// their pixels are allocated: a damaged or hostile header cannot ask for
// gigabytes.
constexpr uint64_t MaxPixels = uint64_t(1) << 26;

png_uint_32 LibpngFormat(PngFormat f) {
    switch (f) {
    case PngFormat::Grey: return PNG_FORMAT_GRAY;
    case PngFormat::Rgb: return PNG_FORMAT_RGB;
    case PngFormat::Rgba: return PNG_FORMAT_RGBA;
    }
    return PNG_FORMAT_RGB;
}

png_image NewImage() {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    return image;
}

uint32_t Be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

// libpng's writer always states a colour space; a picture that states none
// loses that chunk again. Chunks are self-contained (length, type, data, CRC),
// so the rest of the file stays as it was written.
void DropChunk(std::vector<uint8_t>& file, const char (&type)[5]) {
    size_t at = 8;  // after the signature
    while (at + 12 <= file.size()) {
        const size_t length = Be32(&file[at]);
        if (length > file.size() - at - 12) return;
        if (std::memcmp(&file[at + 4], type, 4) == 0) {
            file.erase(file.begin() + std::ptrdiff_t(at), file.begin() + std::ptrdiff_t(at + 12 + length));
            return;
        }
        if (std::memcmp(&file[at + 4], "IDAT", 4) == 0) return;  // colour space chunks come before the data
        at += 12 + length;
    }
}

// Ends a read begun on image: the pixels in the format asked for.
bool FinishRead(png_image& image, PngFormat format, PngPicture& picture, std::string& error) {
    if (uint64_t(image.width) * image.height > MaxPixels) {
        png_image_free(&image);
        error = "the picture is too large";
        return false;
    }
    image.format = LibpngFormat(format);
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        error = image.message;
        return false;
    }
    picture.Width = int32_t(image.width);
    picture.Height = int32_t(image.height);
    picture.Pixels = std::move(pixels);
    return true;
}

}  // namespace

bool EncodePng(const PngPixels& pixels, std::vector<uint8_t>& file, std::string& error) {
    if (!pixels.Data || pixels.Width <= 0 || pixels.Height <= 0 ||
        uint64_t(pixels.Width) * uint64_t(pixels.Height) > MaxPixels) {
        error = "no picture to write";
        return false;
    }
    png_image image = NewImage();
    image.width = png_uint_32(pixels.Width);
    image.height = png_uint_32(pixels.Height);
    image.format = LibpngFormat(pixels.Format);
    // One pass into a buffer of the largest size the picture can take; libpng
    // says the size it needed should that ever not do, and a second pass has it.
    png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(image);
    for (int pass = 0; pass < 2; pass++) {
        file.resize(size);
        if (png_image_write_to_memory(&image, file.data(), &size, 0, pixels.Data, 0, nullptr)) {
            file.resize(size);
            if (!pixels.Srgb) DropChunk(file, "sRGB");
            return true;
        }
        if (size <= file.size()) break;  // failed for another reason than room
        image.warning_or_error = 0;
    }
    error = image.message[0] ? image.message : "cannot encode the picture";
    file.clear();
    return false;
}

bool DecodePng(const uint8_t* data, std::size_t size, PngFormat format, PngPicture& picture, std::string& error) {
    png_image image = NewImage();
    if (!png_image_begin_read_from_memory(&image, data, size)) {
        error = image.message;
        return false;
    }
    return FinishRead(image, format, picture, error);
}

bool ReadPngFile(const std::string& path, PngFormat format, PngPicture& picture, std::string& error) {
    png_image image = NewImage();
    const bool ok = png_image_begin_read_from_file(&image, path.c_str()) && FinishRead(image, format, picture, error);
    if (!ok) error = "cannot read " + path + ": " + (error.empty() ? std::string(image.message) : error);
    return ok;
}

namespace {

// ---- Writing a file whole or not at all -----------------------------------

// The signals that end a program by default and that a user or a supervisor
// sends (SIGXFSZ too: a file size limit reached while writing).
constexpr int EndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGXFSZ};

// The temporary name of the file being written, for the handler below.
char pendingPath[PATH_MAX + 16];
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
            now.sa_handler = RemoveOnSignal::Handler;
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
    static void Handler(int sig) { RemovePendingAndEnd(sig); }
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

// The directory a path names its file in.
std::string DirectoryOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// A name beside path that nothing has yet, for a moment.
std::string TemporaryName(const std::string& path, unsigned attempt) {
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    uint64_t v = uint64_t(getpid()) * 0x9e3779b97f4a7c15ULL ^ uint64_t(time(nullptr)) << 20 ^ attempt * 0xbf58476d1ce4e5b9ULL;
    std::string name = path + ".";
    for (int i = 0; i < 6; i++, v /= 62) name += letters[v % 62];
    return name;
}

// The file's data in a file of no name in the target's directory, named only
// once complete: a kill at any moment leaves nothing. A new file links to
// the path directly; a file to replace is linked beside it and renamed over
// it, with the ending signals held between the two. Returns false when the
// file system has no such files (why stays empty), else false with why.
bool WriteUnnamed(const std::string& path, const std::vector<uint8_t>& data, const struct stat* existing,
                  std::string& why) {
    const int fd = open(DirectoryOf(path).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd < 0) {
        if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL) return false;
        why = Reason(errno);
        return false;
    }
    why = WriteAll(fd, data);
    // A new file has 0666 less the umask from open; a replaced one keeps its
    // permissions (not a set-user or set-group bit: the file is new).
    if (why.empty() && existing && fchmod(fd, existing->st_mode & 0777) != 0) why = Reason(errno);
    char self[32];
    std::snprintf(self, sizeof self, "/proc/self/fd/%d", fd);
    bool linked = false, direct = false;
    if (why.empty() && !existing) {
        if (linkat(AT_FDCWD, self, AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0) linked = direct = true;
        else if (errno != EEXIST) why = Reason(errno);
    }
    if (why.empty() && !linked) {
        HoldSignals hold;
        std::string temp;
        for (unsigned attempt = 0; attempt < 100 && !linked; attempt++) {
            temp = TemporaryName(path, attempt);
            if (linkat(AT_FDCWD, self, AT_FDCWD, temp.c_str(), AT_SYMLINK_FOLLOW) == 0) linked = true;
            else if (errno != EEXIST) break;
        }
        if (!linked) why = Reason(errno);
        else if (std::rename(temp.c_str(), path.c_str()) != 0) {
            why = Reason(errno);
            unlink(temp.c_str());
        }
    }
    if (close(fd) != 0 && why.empty()) why = Reason(errno);
    if (!why.empty() && direct) unlink(path.c_str());
    return why.empty();
}

// Where a file system has no unnamed files: a temporary name beside the
// target, removed on failure and on an ending signal.
bool WriteNamed(const std::string& path, const std::vector<uint8_t>& data, const struct stat* existing,
                std::string& why) {
    if (path.size() + 8 > sizeof pendingPath) {
        why = Reason(ENAMETOOLONG);
        return false;
    }
    RemoveOnSignal cleanup;
    std::string temp = path + ".XXXXXX";
    int fd;
    {
        HoldSignals hold;  // the name known to the handler as soon as it exists
        fd = mkstemp(temp.data());
        if (fd >= 0) {
            std::memcpy(pendingPath, temp.c_str(), temp.size() + 1);
            pending = 1;
        }
    }
    if (fd < 0) {
        why = Reason(errno);
        return false;
    }
    mode_t mode;
    if (existing) {
        mode = existing->st_mode & 0777;
    } else {
        const mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;  // as an ordinary new file, not mkstemp's 0600
    }
    why = WriteAll(fd, data);
    if (why.empty() && fchmod(fd, mode) != 0) why = Reason(errno);
    if (close(fd) != 0 && why.empty()) why = Reason(errno);
    HoldSignals hold;
    if (why.empty() && std::rename(temp.c_str(), path.c_str()) != 0) why = Reason(errno);
    if (!why.empty()) unlink(temp.c_str());
    pending = 0;
    return why.empty();
}

}  // namespace

bool SavePng(const std::string& path, const PngPixels& pixels, std::string& why) {
    why.clear();
    if (path.empty()) {
        why = "empty path";
        return false;
    }
    // Renaming or linking over a pipe, a device or a link would put a plain
    // file in its place; only a plain file is ever replaced.
    struct stat existing;
    const bool exists = lstat(path.c_str(), &existing) == 0;
    if (exists && !S_ISREG(existing.st_mode)) {
        why = "not a regular file";
        return false;
    }
    std::vector<uint8_t> file;
    if (!EncodePng(pixels, file, why)) return false;
    if (WriteUnnamed(path, file, exists ? &existing : nullptr, why)) return true;
    if (!why.empty()) return false;
    return WriteNamed(path, file, exists ? &existing : nullptr, why);
}

bool WritePngFile(const std::string& path, const PngPixels& pixels, std::string& error) {
    std::string why;
    if (SavePng(path, pixels, why)) return true;
    error = "cannot write " + path + ": " + why;
    return false;
}
