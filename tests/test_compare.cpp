// The comparison of two builds' outputs: the first field of a dump and the
// first pixel of a frame that differ, and the script line each came from.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tools/compare/Compare.h"
#include "view/Png.h"

namespace fs = std::filesystem;

namespace {

TEST(CompareText, NamesTheFirstFieldThatDiffers) {
    struct Case {
        const char *a, *b, *expected;  // expected nullptr: the same
    } cases[] = {
        {R"({"Gold":2000,"PosX":[0,20]})", R"({"Gold":2000,"PosX":[0,20]})", nullptr},
        {R"({"Gold":2000,"PosX":[0,20,40,60]})", R"({"Gold":2000,"PosX":[0,20,40,69]})", "PosX[3]: 60 vs 69"},
        // Only the first difference, in the order written.
        {R"({"A":1,"B":[1,2],"C":3})", R"({"A":1,"B":[1,5],"C":4})", "B[1]: 2 vs 5"},
        {R"({"F":[[0,1],[1,0]]})", R"({"F":[[0,1],[1,1]]})", "F[1][1]: 0 vs 1"},
        {R"({"W":{"Gold":5}})", R"({"W":{"Gold":6}})", "W.Gold: 5 vs 6"},
        {R"({"A":true})", R"({"A":false})", "A: true vs false"},
        {R"({"A":[1,2,3]})", R"({"A":[1,2]})", "A: 3 items vs 2"},
        {R"({"A":1,"B":2})", R"({"A":1,"C":2})", "B: the key is C instead"},
        {R"({"A":1})", R"({"A":1,"B":2})", "the whole value: 1 keys vs 2 (first unmatched: B)"},
        {R"({"A":[1]})", R"({"A":1})", "A: an array of 1 vs 1"},
        // The same values written otherwise are still not the same bytes.
        {R"({"A":1})", R"({"A": 1})", R"(column 6: "{"A":1}" vs "{"A": 1}")"},
        // Lines that are not JSON, such as a hash.
        {"hash 0123456789abcdef", "hash 0123456789abcdee", R"(column 21: "hash 0123456789abcdef" vs "hash 0123456789abcdee")"},
        {R"({"A":[1,2)", R"({"A":[1,3)", R"(column 9: "{"A":[1,2" vs "{"A":[1,3")"},
    };
    for (const Case& c : cases) {
        const auto got = FirstTextDifference(c.a, c.b);
        if (!c.expected)
            EXPECT_FALSE(got) << c.a << " / " << *got;
        else
            EXPECT_EQ(got.value_or("(the same)"), c.expected) << c.a << " / " << c.b;
    }
}

// A folder for one test, removed with it.
class CompareFiles : public testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::path(testing::TempDir()) / "korvane-compare-XXXXXX").string();
        ASSERT_TRUE(mkdtemp(tmpl.data()));
        dir_ = tmpl;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    // A small RGB picture, every pixel a different colour.
    static std::vector<unsigned char> Pixels(unsigned w, unsigned h) {
        std::vector<unsigned char> rgb(w * h * 3);
        for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<unsigned char>(i * 7);
        return rgb;
    }
    std::string Png(const std::string& name, unsigned w, unsigned h, const std::vector<unsigned char>& rgb) {
        const std::string path = (dir_ / name).string();
        fs::create_directories(fs::path(path).parent_path());
        std::string error;
        EXPECT_TRUE(WritePngFile(path, {rgb.data(), int32_t(w), int32_t(h), PngFormat::Rgb}, error)) << error;
        return path;
    }
    std::string Text(const std::string& name, const std::string& text) {
        const fs::path path = dir_ / name;
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }
    fs::path dir_;
};

TEST_F(CompareFiles, NamesTheFirstPixelInReadingOrder) {
    const auto rgb = Pixels(5, 4);
    auto other = rgb;
    other[(2 * 5 + 1) * 3 + 2] ^= 1;  // blue of (1, 2)
    other[(3 * 5 + 0) * 3] ^= 1;      // and a later one, not reported
    const std::string a = Png("a.png", 5, 4, rgb);
    EXPECT_FALSE(FirstPngDifference(a, Png("same.png", 5, 4, rgb)));
    EXPECT_EQ(FirstPngDifference(a, Png("b.png", 5, 4, other)).value_or(""), "pixel (1, 2): #e7eef5 vs #e7eef4");
    EXPECT_EQ(FirstPngDifference(a, Png("c.png", 4, 5, rgb)).value_or(""), "size 5x4 vs 4x5");
}

TEST_F(CompareFiles, FilesThatAreNotPicturesOrDifferOnlyInBytes) {
    const auto rgb = Pixels(5, 4);
    const std::string a = Png("a.png", 5, 4, rgb);
    std::ifstream in(a, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

    // One byte of the compressed pixels: the file no longer reads.
    std::string broken = bytes;
    broken[bytes.size() - 20] ^= 0x10;
    const auto got = FirstPngDifference(a, Text("broken.png", broken));
    ASSERT_TRUE(got);
    EXPECT_NE(got->find("not readable as a picture"), std::string::npos) << *got;
    EXPECT_NE(got->find("first difference: byte " + std::to_string(bytes.size() - 20)), std::string::npos) << *got;

    // Bytes after the end of the picture: the same pixels, another file.
    EXPECT_EQ(FirstPngDifference(a, Text("longer.png", bytes + "x")).value_or(""),
              "the same pixels, but the files differ at " + std::to_string(bytes.size()) + " bytes vs " +
                  std::to_string(bytes.size() + 1));
}

// Script line numbers count comments and blank lines, as the runner's
// messages do; `hash H` checks and prints nothing.
TEST_F(CompareFiles, NamesTheScriptLineOfEachDifference) {
    const std::string script = Text("game.txt",
                                    "# a game\n"
                                    "tick 3\n"
                                    "\n"
                                    "dump\n"
                                    "hash 0123456789abcdef\n"
                                    "frame shots/first.png\n"
                                    "hash\n"
                                    "dump\n");
    const auto rgb = Pixels(3, 3);
    auto other = rgb;
    other[0] ^= 0x80;
    Text("ref/game/stdout", "{\"A\":1}\nhash 00000000000000aa\n{\"A\":[1,2]}\n");
    Png("ref/game/first.png", 3, 3, rgb);
    Text("arm/game/stdout", "{\"A\":1}\nhash 00000000000000ab\n{\"A\":[1,3]}\n");
    Png("arm/game/first.png", 3, 3, other);
    EXPECT_EQ(CompareOutputs("arm", (dir_ / "ref").string(), (dir_ / "arm").string(), {script}),
              (std::vector<std::string>{
                  "arm: " + script + R"( line 7 (hash): column 21: "hash 00000000000000aa" vs "hash 00000000000000ab")",
                  "arm: " + script + " line 6 (frame first.png): pixel (0, 0): #00070e vs #80070e"}));

    EXPECT_EQ(CompareOutputs("arm", (dir_ / "ref").string(), (dir_ / "none").string(), {script}),
              (std::vector<std::string>{"arm: " + script + ": no output in " + (dir_ / "none/game").string()}));
}

// Byte for byte: the same lines, one without the last newline, are another
// output; and no output at all is not an empty one.
TEST_F(CompareFiles, TheOutputsBytesCountBeyondItsLines) {
    const std::string script = Text("one.txt", "dump\n");
    Text("ref/one/stdout", "{\"A\":1}\n");
    Text("cut/one/stdout", "{\"A\":1}");
    Text("same/one/stdout", "{\"A\":1}\n");
    fs::create_directories(dir_ / "none/one");
    EXPECT_EQ(CompareOutputs("web", (dir_ / "ref").string(), (dir_ / "same").string(), {script}),
              std::vector<std::string>{});
    EXPECT_EQ(CompareOutputs("web", (dir_ / "ref").string(), (dir_ / "cut").string(), {script}),
              (std::vector<std::string>{"web: " + script + " stdout: the same lines, but the output differs at 8 bytes vs 7"}));
    const auto none = CompareOutputs("web", (dir_ / "ref").string(), (dir_ / "none").string(), {script});
    ASSERT_FALSE(none.empty());
    EXPECT_EQ(none[0], "web: " + script + " stdout: missing");
    Text("quiet/one/stdout", "");
    EXPECT_EQ(CompareOutputs("web", (dir_ / "quiet").string(), (dir_ / "none").string(), {script}),
              (std::vector<std::string>{"web: " + script + " stdout: missing"}));
}

}  // namespace
