// PNG files: the drawing surface written to a file, and every format the
// game and its tools use, written and read back.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "view/Canvas.h"
#include "view/Png.h"

namespace {

constexpr Rgb Red{255, 0, 0}, Blue{0, 0, 255};

// mkdtemp fills in the XXXXXX in place, which is why the name is built in a string that can be
// changed. If it fails, the test is marked failed but the unfilled name is still returned.
std::string TempDir() {
    std::string t = testing::TempDir() + "korvane-png-XXXXXX";
    if (!mkdtemp(t.data())) ADD_FAILURE() << "mkdtemp";
    return t;
}

std::string ReadAll(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

// The file read back as 8-bit RGB by libpng itself.
bool ReadRgb(const std::string& path, std::vector<uint8_t>& rgb, uint32_t& w, uint32_t& h) {
    // The simplified libpng read goes in a fixed order: version first, then the header, which sets
    // the size, then the format wanted, then the pixels. A file that is not RGB is converted on
    // the way.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    image.format = PNG_FORMAT_RGB;
    w = image.width, h = image.height;
    // The size depends on the format, so it is taken only once that is set. The row stride of 0
    // below means rows packed without padding, as the canvas copy is compared.
    rgb.assign(PNG_IMAGE_SIZE(image), 0);
    return png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr);
}

// Counts direct entries only. The iterator throws if the directory is gone, so a count of 0 also
// proves that it is still there.
int Entries(const std::string& dir) {
    int n = 0;
    for (auto& e : std::filesystem::directory_iterator(dir)) (void)e, n++;
    return n;
}

// The chunk types of a PNG file, in order, a run of IDAT chunks as one.
std::vector<std::string> Chunks(const std::vector<uint8_t>& file) {
    std::vector<std::string> types;
    // Chunks start after the 8-byte signature. Each has 4 bytes of length, 4 of type, the data and
    // 4 of CRC, so the 12 in the condition keeps the header reads inside the file. An IHDR with 13
    // data bytes takes the position from 8 to 33.
    for (size_t at = 8; at + 12 <= file.size();) {
        const size_t length = size_t(file[at]) << 24 | size_t(file[at + 1]) << 16 | size_t(file[at + 2]) << 8 | file[at + 3];
        std::string type(reinterpret_cast<const char*>(&file[at + 4]), 4);
        if (types.empty() || type != "IDAT" || types.back() != "IDAT") types.push_back(type);
        at += 12 + length;
    }
    return types;
}

// The CRC-32 that PNG chunks carry, one bit at a time. The subtraction gives a mask of all ones
// when the low bit is set and zero otherwise, so the polynomial is applied without a branch.
uint32_t Crc(const uint8_t* p, size_t n) {
    uint32_t c = 0xffffffffu;
    for (size_t i = 0; i < n; i++) {
        c ^= p[i];
        for (int k = 0; k < 8; k++) c = c >> 1 ^ (0xedb88320u & (0u - (c & 1)));
    }
    return ~c;
}

// Most significant byte first, as PNG stores numbers: 100000 becomes 00 01 86 a0. The four bytes
// must exist already.
void PutBe32(std::vector<uint8_t>& f, size_t at, uint32_t v) {
    for (int i = 0; i < 4; i++) f[at + i] = uint8_t(v >> (24 - 8 * i));
}

std::vector<uint8_t> RgbOf(const Canvas& c) {
    std::vector<uint8_t> rgb(size_t(Canvas::Width) * Canvas::Height * 3);
    c.CopyRgb(rgb.data());
    return rgb;
}

// The surface as the frame writer gives it, for the length of one call.
struct Frame {
    explicit Frame(const Canvas& c) : rgb(RgbOf(c)) {}
    // The result points into rgb and is good only while this Frame lives. A temporary passed
    // straight to WritePngFile lasts until that call returns.
    operator PngPixels() const { return {rgb.data(), Canvas::Width, Canvas::Height, PngFormat::Rgb}; }
    std::vector<uint8_t> rgb;
};

}  // namespace

TEST(Png, WritesTheWholeSurfaceAndReplacesAnOlderFile) {
    const std::string dir = TempDir(), path = dir + "/frame.png";
    Canvas c;
    c.SetBrushColor(Red);
    c.FillRect(0, 0, 10, 10);
    std::string error;
    ASSERT_TRUE(WritePngFile(path, Frame(c), error)) << error;
    c.SetPenColor(Blue);
    // Column 529 and row 339 are the last of the 530 x 340 surface, so a write that drops an edge
    // shows in the comparison.
    c.MoveTo(529, 339);
    c.LineTo(529, 338);
    c.MoveTo(1, 2);
    c.LineTo(2, 2);
    ASSERT_TRUE(WritePngFile(path, Frame(c), error)) << error;

    std::vector<uint8_t> rgb;
    uint32_t w = 0, h = 0;
    ASSERT_TRUE(ReadRgb(path, rgb, w, h));
    EXPECT_EQ(w, 530u);
    EXPECT_EQ(h, 340u);
    // The canvas has changed since the first write, so a file left from then would differ here.
    EXPECT_EQ(rgb, RgbOf(c));
    EXPECT_EQ(Entries(dir), 1);  // no temporary left beside it
    const std::string bytes = ReadAll(path);
    EXPECT_EQ(Chunks(std::vector<uint8_t>(bytes.begin(), bytes.end())),
              (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));  // a frame states no colour space
    std::filesystem::remove_all(dir);
}

TEST(Png, AFailureSaysWhyAndLeavesNoFile) {
    const std::string dir = TempDir();
    Canvas c;
    const std::string cases[] = {
        dir + "/missing/frame.png",  // no such directory
        dir,                         // a directory in the way
        "",
    };
    for (const std::string& path : cases) {
        std::string error;
        EXPECT_FALSE(WritePngFile(path, Frame(c), error)) << path;
        EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
        EXPECT_NE(error.find(path), std::string::npos) << error;
        // Checked after each case, so a temporary left by one failure is not blamed on another
        // path.
        EXPECT_EQ(Entries(dir), 0) << path;
    }
    std::filesystem::remove_all(dir);
}

// Pixels that are not all alike, so that a swapped channel or a row out of
// place shows; only the sheets say that their colours are sRGB.
TEST(Png, EachFormatComesBackAsWrittenAndStatesAColourSpaceOnlyWhenAsked) {
    for (PngFormat format : {PngFormat::Grey, PngFormat::Rgb, PngFormat::Rgba})
        for (bool srgb : {false, true}) {
            SCOPED_TRACE(testing::Message() << "channels " << PngChannels(format) << (srgb ? ", sRGB" : ""));
            const int32_t w = 7, h = 5, n = PngChannels(format);
            std::vector<uint8_t> pixels(size_t(w) * h * n);
            // The values wrap at 256 and shift from row to row: in RGB a row is 21 bytes, and the
            // byte below is 21 * 37 + 7 = 784 higher, which is 16 after wrapping.
            for (size_t i = 0; i < pixels.size(); i++) pixels[i] = uint8_t(i * 37 + i / 3);
            std::vector<uint8_t> file;
            std::string error;
            ASSERT_TRUE(EncodePng({pixels.data(), w, h, format, srgb}, file, error)) << error;
            const std::vector<std::string> plain{"IHDR", "IDAT", "IEND"}, marked{"IHDR", "sRGB", "IDAT", "IEND"};
            EXPECT_EQ(Chunks(file), srgb ? marked : plain);

            PngPicture back;
            ASSERT_TRUE(DecodePng(file.data(), file.size(), format, back, error)) << error;
            EXPECT_EQ(back.Width, w);
            EXPECT_EQ(back.Height, h);
            EXPECT_EQ(back.Pixels, pixels);
        }
}

TEST(Png, WhatIsNoWholePngIsRefusedWithAMessage) {
    const std::vector<uint8_t> pixels(12 * 12 * 3, 200);
    std::vector<uint8_t> file;
    std::string error;
    ASSERT_TRUE(EncodePng({pixels.data(), 12, 12, PngFormat::Rgb}, file, error)) << error;

    std::vector<uint8_t> huge = file;  // a header that asks for 100000 x 100000 pixels, its CRC right
    PutBe32(huge, 16, 100000), PutBe32(huge, 20, 100000);
    // The CRC covers the 4 type bytes and 13 data bytes from offset 12. Without the new one, the
    // file could be refused for a bad checksum and the size never be tested.
    PutBe32(huge, 29, Crc(&huge[12], 17));
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"nothing", {}},
        {"not a PNG", std::vector<uint8_t>(100, 'x')},
        {"cut short", std::vector<uint8_t>(file.begin(), file.begin() + std::ptrdiff_t(file.size() / 2))},
        {"too large", huge},
    };
    for (const auto& c : cases) {
        PngPicture picture;
        // Emptied so that a message from the case before cannot pass for this one's.
        error.clear();
        EXPECT_FALSE(DecodePng(c.bytes.data(), c.bytes.size(), PngFormat::Rgb, picture, error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
    }
    PngPicture picture;
    EXPECT_FALSE(ReadPngFile("/nonexistent/sheet.png", PngFormat::Rgb, picture, error));
    // Searching backwards from position 0 can match only at the start, so this asks for a prefix
    // and leaves the system's reason open.
    EXPECT_EQ(error.rfind("cannot read /nonexistent/sheet.png: ", 0), 0u) << error;
}
