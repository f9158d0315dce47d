#include "view/Png.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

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

// A plain write: the file is made or truncated and written, and removed
// again should that fail.
bool WritePngFile(const std::string& path, const PngPixels& pixels, std::string& error) {
    std::vector<uint8_t> file;
    std::string why;
    if (EncodePng(pixels, file, why)) {
        if (std::FILE* f = path.empty() ? nullptr : std::fopen(path.c_str(), "wb")) {
            const bool written = std::fwrite(file.data(), 1, file.size(), f) == file.size();
            if (std::fclose(f) == 0 && written) return true;
            why = std::strerror(errno);
            std::remove(path.c_str());
        } else {
            why = path.empty() ? "empty path" : std::strerror(errno);
        }
    }
    error = "cannot write " + path + ": " + why;
    return false;
}
