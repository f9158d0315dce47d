// The runner's frames as files: what is never replaced. Writing over the
// files that may be replaced is tested through the runner (test_headless).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/runner/FrameFile.h"
#include "view/Canvas.h"

namespace {

std::string TempDir() {
    std::string t = testing::TempDir() + "korvane-frame-XXXXXX";
    if (!mkdtemp(t.data())) ADD_FAILURE() << "mkdtemp";
    return t;
}

std::string ReadAll(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

int Entries(const std::string& dir) {
    int n = 0;
    for (auto& e : std::filesystem::directory_iterator(dir)) (void)e, n++;
    return n;
}

// The surface as the runner gives it, for the length of one call.
struct Frame {
    explicit Frame(const Canvas& c) : rgb(size_t(Canvas::Width) * Canvas::Height * 3) { c.CopyRgb(rgb.data()); }
    operator PngPixels() const { return {rgb.data(), Canvas::Width, Canvas::Height, PngFormat::Rgb}; }
    std::vector<uint8_t> rgb;
};

}  // namespace

// Renaming over a pipe, a device or a link would put a plain file in its
// place; each is refused and stays as it was.
TEST(FrameFile, OnlyAPlainFileIsReplaced) {
    const std::string dir = TempDir();
    const std::string fifo = dir + "/fifo", link = dir + "/link", target = dir + "/target";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    { std::ofstream(target) << "kept"; }
    std::filesystem::create_symlink(target, link);
    Canvas c;
    for (const std::string& path : {fifo, link, std::string("/dev/null")}) {
        std::string error;
        EXPECT_FALSE(SaveFrame(path, Frame(c), error)) << path;
        EXPECT_EQ(error, "not a regular file");
    }
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadAll(target), "kept");
    EXPECT_EQ(Entries(dir), 3);  // no temporary left behind
    std::filesystem::remove_all(dir);
}

TEST(FrameFile, AnEmptyPathIsRefused) {
    Canvas c;
    std::string error;
    EXPECT_FALSE(SaveFrame("", Frame(c), error));
    EXPECT_EQ(error, "empty path");
}
