// PNG pictures of 8-bit samples, read and written through libpng's simplified
// interface: the frames of the headless runner, the built-in sprite sheets,
// the icon and the sheet tool all go through here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

enum class PngFormat { Grey, Rgb, Rgba };  // 1, 3 or 4 bytes a pixel

constexpr int32_t PngChannels(PngFormat f) { return f == PngFormat::Grey ? 1 : f == PngFormat::Rgb ? 3 : 4; }

// Pixels to write: Width * Height of the format, rows top first, no padding.
// Srgb says in the file that the colours are sRGB (the sheets, whose shades
// are mixed as light mixes); without it the file states no colour space, as
// the game's frames and icons never have.
struct PngPixels {
    const uint8_t* Data = nullptr;
    int32_t Width = 0, Height = 0;
    PngFormat Format = PngFormat::Rgb;
    bool Srgb = false;
};

// A decoded picture in the format asked for.
struct PngPicture {
    int32_t Width = 0, Height = 0;
    std::vector<uint8_t> Pixels;
};

// Each returns false with a message in error when it cannot.
bool EncodePng(const PngPixels& pixels, std::vector<uint8_t>& file, std::string& error);
bool DecodePng(const uint8_t* data, std::size_t size, PngFormat format, PngPicture& picture, std::string& error);
bool ReadPngFile(const std::string& path, PngFormat format, PngPicture& picture, std::string& error);

// Writes the picture to a file: "cannot write PATH: why" on failure, which
// leaves no file. What the runner's frames promise beyond that is theirs
// (app/FrameFile.h).
bool WritePngFile(const std::string& path, const PngPixels& pixels, std::string& error);
