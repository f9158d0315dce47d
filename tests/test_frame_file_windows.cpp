// The runner's frames as files on Windows: a plain file replaced whole in
// one move, what is never replaced, names in UTF-8, and what a killed
// runner left behind. (Built for Windows only.)
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/runner/FrameFile.h"
#include "view/Canvas.h"

namespace fs = std::filesystem;

namespace {

fs::path U8(const std::string& utf8) { return fs::path(std::u8string(utf8.begin(), utf8.end())); }

// A directory of its own for each test, removed with it.
struct Folder {
    Folder() {
        dir = fs::path(testing::TempDir()) /
              ("korvane-frame-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~Folder() {
        std::error_code ec;
        for (auto& e : fs::recursive_directory_iterator(dir, ec))
            fs::permissions(e.path(), fs::perms::owner_write, fs::perm_options::add, ec);
        fs::remove_all(dir, ec);
    }
    std::string operator/(const std::string& name) const {
        const std::u8string s = (dir / U8(name)).u8string();
        return std::string(s.begin(), s.end());
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (auto& e : fs::directory_iterator(dir)) {
            const std::u8string s = e.path().filename().u8string();
            names.emplace_back(s.begin(), s.end());
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    fs::path dir;
};

std::string ReadAll(const std::string& utf8) {
    std::ifstream f(U8(utf8), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

void Write(const std::string& utf8, const std::string& text) { std::ofstream(U8(utf8), std::ios::binary) << text; }

// The first tick's picture, as the runner hands it over, and its PNG file.
struct Frame {
    Frame() : rgb(size_t(Canvas::Width) * Canvas::Height * 3) {
        Canvas c;
        c.CopyRgb(rgb.data());
        std::string error;
        EXPECT_TRUE(EncodePng(*this, png, error)) << error;
    }
    operator PngPixels() const { return {rgb.data(), Canvas::Width, Canvas::Height, PngFormat::Rgb}; }
    std::vector<uint8_t> rgb;
    std::vector<uint8_t> png;
};

}  // namespace

TEST(WindowsFrameFile, WritesANewFileAndReplacesAPlainOneWhole) {
    Folder folder;
    const Frame frame;
    const std::string expected(frame.png.begin(), frame.png.end());
    for (const std::string name : {"new.png", "old.png", "obrázek-č.png"}) {
        if (name == "old.png") Write(folder / name, "an older picture, longer than nothing");
        std::string error;
        EXPECT_TRUE(SaveFrame(folder / name, frame, error)) << name << ": " << error;
        EXPECT_EQ(ReadAll(folder / name), expected) << name;
    }
    // Nothing beside them: no partial file left.
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"new.png", "obrázek-č.png", "old.png"}));
}

TEST(WindowsFrameFile, RefusesWhatItMustNotReplaceAndKeepsIt) {
    Folder folder;
    fs::create_directory(folder.dir / "a-directory.png");
    Write(folder / "read-only.png", "kept");
    fs::permissions(U8(folder / "read-only.png"), fs::perms::owner_write, fs::perm_options::remove);
    const struct {
        std::string name, error;
    } cases[] = {
        {"a-directory.png", "not a regular file"},
        {"read-only.png", "Permission denied"},
        {"no-such-folder/x.png", "No such file or directory"},
        {"", "empty path"},
    };
    const Frame frame;
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(SaveFrame(c.name.empty() ? "" : folder / c.name, frame, error)) << c.name;
        EXPECT_EQ(error, c.error) << c.name;
    }
    EXPECT_EQ(ReadAll(folder / "read-only.png"), "kept");
    EXPECT_TRUE(fs::is_directory(folder.dir / "a-directory.png"));
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"a-directory.png", "read-only.png"}));
}

// A runner killed while writing leaves PATH.partial-PID: the next frame to
// that path removes it when no such process runs, and leaves every other
// name alone.
TEST(WindowsFrameFile, RemovesWhatAKilledRunnerLeftBehind) {
    Folder folder;
    Write(folder / "f.png.partial-999999999", "half a picture");
    Write(folder / "f.png.partial-notapid", "someone's");
    Write(folder / "g.png.partial-999999999", "another frame's");
    std::string error;
    ASSERT_TRUE(SaveFrame(folder / "f.png", Frame(), error)) << error;
    EXPECT_EQ(folder.Names(),
              (std::vector<std::string>{"f.png", "f.png.partial-notapid", "g.png.partial-999999999"}));
}
