// korvane-sprites: draws the game's two sprite sheets and their masks.
//
//   korvane-sprites --out assets            writes units.png, units-mask.png,
//                                           baraks.png and baraks-mask.png
//   korvane-sprites --check assets          fails unless those files hold, pixel
//                                           for pixel, what this program draws
//   korvane-sprites --contact contact.png   every image enlarged, with its index
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tools/Sheets.h"
#include "view/Png.h"

namespace {

// Name is relative: writing and checking both put the folder and a slash before it.
struct SheetFile {
    const char* Name;
    Picture Content;
    bool Grey;  // masks are stored as greyscale
};

// Each mask is derived from the very picture stored beside it, so a change to a drawn image
// reaches both files of the pair.
std::vector<SheetFile> DrawAll() {
    const Picture units = Sheet(UnitImages()), baraks = Sheet(FortressImages());
    return {{"units.png", units, false},
            {"units-mask.png", MaskOf(units), true},
            {"baraks.png", baraks, false},
            {"baraks-mask.png", MaskOf(baraks), true}};
}

// Packs the pixels without row padding, one byte each when grey, otherwise three. Grey keeps the
// red channel alone, so a picture passed with grey set must have equal channels or its other two
// are lost.
bool WritePng(const Picture& p, bool grey, const std::string& path) {
    std::vector<uint8_t> bytes;
    for (const art::Colour& c : p.Pixels) {
        if (grey) {
            bytes.push_back(c.R);
        } else {
            bytes.push_back(c.R);
            bytes.push_back(c.G);
            bytes.push_back(c.B);
        }
    }
    // The sheets' colours are sRGB, and their files say so.
    const PngPixels pixels{bytes.data(), p.Width, p.Height, grey ? PngFormat::Grey : PngFormat::Rgb, true};
    std::string error;
    if (!WritePngFile(path, pixels, error)) {
        std::fprintf(stderr, "korvane-sprites: %s\n", error.c_str());
        return false;
    }
    return true;
}

// Grey plays no part here: masks too are read as three bytes a pixel and compared channel by
// channel. The first difference ends the check, so a file gets at most one message.
bool Check(const SheetFile& sheet, const std::string& dir) {
    const std::string path = dir + "/" + sheet.Name;
    PngPicture file;
    std::string error;
    if (!ReadPngFile(path, PngFormat::Rgb, file, error)) {
        std::fprintf(stderr, "korvane-sprites: %s\n", error.c_str());
        return false;
    }
    const int32_t width = file.Width, height = file.Height;
    const std::vector<uint8_t>& rgb = file.Pixels;
    const Picture& p = sheet.Content;
    // This must come before the loops, which take their bounds from the file but also index the
    // drawn picture with them.
    if (width != p.Width || height != p.Height) {
        std::fprintf(stderr, "korvane-sprites: %s is %d x %d, drawn %d x %d\n", path.c_str(), width,
                     height, p.Width, p.Height);
        return false;
    }
    for (int32_t y = 0; y < height; y++)
        for (int32_t x = 0; x < width; x++) {
            // Three bytes a pixel, row after row: in a file 100 wide, pixel (2, 1) starts at byte
            // (1 * 100 + 2) * 3 = 306.
            const uint8_t* f = &rgb[(size_t(y) * width + x) * 3];
            const art::Colour& c = p.At(x, y);
            if (f[0] != c.R || f[1] != c.G || f[2] != c.B) {
                std::fprintf(stderr,
                             "korvane-sprites: %s differs at (%d, %d): file (%d, %d, %d), drawn (%d, %d, %d)\n"
                             "  regenerate with: korvane-sprites --out %s\n",
                             path.c_str(), x, y, f[0], f[1], f[2], c.R, c.G, c.B, dir.c_str());
                return false;
            }
        }
    return true;
}

int Usage() {
    std::fprintf(stderr,
                 "usage: korvane-sprites [--out DIR] [--check DIR] [--contact FILE]\n"
                 "  --out DIR       write units.png, units-mask.png, baraks.png, baraks-mask.png\n"
                 "  --check DIR     compare those files in DIR with what is drawn, pixel for pixel\n"
                 "  --contact FILE  write every image of both sheets enlarged, with its index\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> outs, checks, contacts;
    for (int i = 1; i < argc; i++) {
        const std::string arg = argv[i];
        // Every option takes a value, so an argument in last place is an error whatever it says.
        // Parsing ends before anything is drawn or written, so bad arguments leave no files
        // behind.
        if (i + 1 >= argc) return Usage();
        if (arg == "--out") outs.push_back(argv[++i]);
        else if (arg == "--check") checks.push_back(argv[++i]);
        else if (arg == "--contact") contacts.push_back(argv[++i]);
        else return Usage();
    }
    if (outs.empty() && checks.empty() && contacts.empty()) return Usage();

    const std::vector<SheetFile> sheets = DrawAll();
    bool ok = true;
    // Work runs by kind, not in command-line order: "--check assets --out assets" writes first and
    // then checks the new files. The call stands left of && ok, so one failure does not skip the
    // remaining files.
    for (const std::string& dir : outs)
        for (const SheetFile& sheet : sheets) ok = WritePng(sheet.Content, sheet.Grey, dir + "/" + sheet.Name) && ok;
    for (const std::string& dir : checks)
        for (const SheetFile& sheet : sheets) ok = Check(sheet, dir) && ok;
    for (const std::string& file : contacts)
        ok = WritePng(ContactSheet(UnitImages(), FortressImages()), false, file) && ok;
    return ok ? 0 : 1;
}
