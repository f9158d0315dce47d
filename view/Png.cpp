#include "view/Png.h"

#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

void PngError(png_structp png, png_const_charp message) {
    std::snprintf(static_cast<char*>(png_get_error_ptr(png)), 256, "%s", message);
    png_longjmp(png, 1);
}
void PngWarning(png_structp, png_const_charp) {}

// libpng reports its errors by longjmp; this function holds no object with a
// destructor, so nothing is skipped when it jumps back here.
bool WriteRows(FILE* file, const Canvas& canvas, char (&why)[256]) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, why, PngError, PngWarning);
    if (!png) {
        std::snprintf(why, sizeof why, "out of memory");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        std::snprintf(why, sizeof why, "out of memory");
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);  // why holds libpng's message
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, Canvas::Width, Canvas::Height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int32_t y = 0; y < Canvas::Height; y++)
        png_write_row(png, const_cast<png_bytep>(canvas.Pixels() + size_t(y) * Canvas::Width * 3));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

// The picture goes first to a temporary file beside the target, which is
// renamed over it only once it is complete: a failure leaves no partial file,
// and an older file of that name stays as it was.
bool WritePng(const Canvas& canvas, const std::string& path, std::string& error) {
    auto fail = [&](const std::string& why) {
        error = "cannot write " + path + ": " + why;
        return false;
    };
    if (path.empty()) return fail("empty path");
    // The rename below would put a plain file in the place of a pipe, a
    // device or a link; only a plain file is ever replaced.
    struct stat existing;
    if (lstat(path.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode)) return fail("not a regular file");
    std::string temp = path + ".XXXXXX";
    const int fd = mkstemp(temp.data());
    if (fd < 0) return fail(std::strerror(errno));
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);  // as an ordinary new file, not mkstemp's 0600

    FILE* file = fdopen(fd, "wb");
    if (!file) {
        const int e = errno;
        close(fd);
        unlink(temp.c_str());
        return fail(std::strerror(e));
    }
    char why[256] = "";
    bool ok = WriteRows(file, canvas, why);
    if (ok && std::fflush(file) != 0) ok = false, std::snprintf(why, sizeof why, "%s", std::strerror(errno));
    if (std::fclose(file) != 0 && ok) ok = false, std::snprintf(why, sizeof why, "%s", std::strerror(errno));
    if (ok && std::rename(temp.c_str(), path.c_str()) != 0)
        ok = false, std::snprintf(why, sizeof why, "%s", std::strerror(errno));
    if (!ok) {
        unlink(temp.c_str());
        return fail(why);
    }
    return true;
}
