// The window's command line: what each argument list gives, and the one-line
// mistakes.
#include <gtest/gtest.h>

#include <vector>

#include "app/cli/Options.h"

namespace {

struct Parsed {
    bool ok;
    Options options;
    std::string error;
};

Parsed Parse(std::vector<const char*> args) {
    args.insert(args.begin(), "korvane");
    Parsed p{};
    p.ok = ParseOptions(int(args.size()), args.data(), p.options, p.error);
    return p;
}

TEST(Options, WhatEachCommandLineGives) {
    struct Case {
        std::vector<const char*> args;
        int32_t scale;
        bool scaleAuto, help, version;
    } cases[] = {
        {{}, 1, false, false, false},
        {{"--scale", "1"}, 1, false, false, false},
        {{"--scale", "3"}, 3, false, false, false},
        {{"--scale=8"}, 8, false, false, false},
        {{"--scale", "auto"}, 1, true, false, false},
        {{"--help"}, 1, false, true, false},
        {{"-h", "--scale", "4"}, 4, false, true, false},
        {{"--version"}, 1, false, false, true},
    };
    for (const Case& c : cases) {
        Parsed p = Parse(c.args);
        std::string line;
        for (const char* a : c.args) line += std::string(a) + " ";
        SCOPED_TRACE(line);
        ASSERT_TRUE(p.ok) << p.error;
        EXPECT_EQ(p.options.Scale, c.scale);
        EXPECT_EQ(p.options.ScaleAuto, c.scaleAuto);
        EXPECT_EQ(p.options.Help, c.help);
        EXPECT_EQ(p.options.Version, c.version);
    }
}

TEST(Options, MistakesAreOneLineNamingWhatWasWrong) {
    struct Case {
        std::vector<const char*> args;
        const char* says;  // part of the message
    } cases[] = {
        {{"--scale"}, "--scale needs a value"},
        {{"--scale", "0"}, "not \"0\""},
        {{"--scale", "9"}, "not \"9\""},
        {{"--scale", "-1"}, "not \"-1\""},
        {{"--scale", "+2"}, "not \"+2\""},
        {{"--scale", "02"}, "not \"02\""},
        {{"--scale", "2x"}, "not \"2x\""},
        {{"--scale", "4294967298"}, "not \"4294967298\""},  // 2 after a wrap of 32 bits
        {{"--scale="}, "not \"\""},
        {{"--scale", "Auto"}, "not \"Auto\""},
        {{"--fullscreen"}, "unknown option \"--fullscreen\""},
        {{"scale"}, "unknown option \"scale\""},
        {{"--help=yes"}, "--help takes no value"},
        {{"--version=1"}, "--version takes no value"},
        {{"--assist=yes"}, "--assist takes no value"},
        {{"--scale", "2", "extra"}, "unknown option \"extra\""},
        // One scale or none, as one recording and one replay.
        {{"--scale", "2", "--scale", "3"}, "--scale is given twice"},
        {{"--scale=auto", "--scale", "2"}, "--scale is given twice"},
        {{"--scale", "1", "--scale=1"}, "--scale is given twice"},
        {{"--\x1b[31m"}, "unknown option \"--\\x1b[31m\""},  // no terminal codes reach the terminal
    };
    for (const Case& c : cases) {
        Parsed p = Parse(c.args);
        SCOPED_TRACE(c.says);
        EXPECT_FALSE(p.ok);
        EXPECT_NE(p.error.find(c.says), std::string::npos) << p.error;
        EXPECT_EQ(p.error.find('\n'), std::string::npos) << p.error;
    }
}

// A file to record to or replay from, in either form; the one that cannot
// be, a mistake of its own.
TEST(Options, RecordAndReplayTakeAFile) {
    struct Case {
        std::vector<const char*> args;
        const char* record;
        const char* replay;
        const char* says;  // part of the message; null: no mistake
    } cases[] = {
        {{"--record", "game.txt"}, "game.txt", "", nullptr},
        {{"--replay=old.txt", "--record=new.txt", "--scale", "2"}, "new.txt", "old.txt", nullptr},
        {{"--record", "-odd"}, "-odd", "", nullptr},
        {{"--record"}, "", "", "--record needs a FILE"},
        {{"--record", "--help"}, "", "", "--record needs a FILE, not the option \"--help\""},
        {{"--replay", "--scale=2"}, "", "", "--replay needs a FILE, not the option \"--scale=2\""},
        {{"--record", "-h"}, "", "", "--record needs a FILE, not the option \"-h\""},
        {{"--record=--help"}, "--help", "", nullptr},  // a file of that name, asked for plainly
        {{"--replay="}, "", "", "--replay needs a FILE, not an empty name"},
        {{"--record", "a", "--record", "b"}, "a", "", "--record is given twice"},
        {{"--recording", "a"}, "", "", "unknown option \"--recording\""},
    };
    for (const Case& c : cases) {
        Parsed p = Parse(c.args);
        SCOPED_TRACE(c.args.size() > 1 ? c.args[1] : c.args[0]);
        EXPECT_EQ(p.ok, c.says == nullptr) << p.error;
        if (c.says) {
            EXPECT_NE(p.error.find(c.says), std::string::npos) << p.error;
        }
        EXPECT_EQ(p.options.Record, c.record);
        EXPECT_EQ(p.options.Replay, c.replay);
    }
}

// --assist is off unless given, and changes nothing else of the line.
TEST(Options, AssistOnlyWhenAsked) {
    EXPECT_FALSE(Parse({}).options.Assist);
    EXPECT_FALSE(Parse({"--scale", "3", "--record", "a.txt"}).options.Assist);
    Parsed p = Parse({"--assist", "--scale", "3", "--replay", "game.txt"});
    ASSERT_TRUE(p.ok) << p.error;
    EXPECT_TRUE(p.options.Assist);
    EXPECT_EQ(p.options.Scale, 3);
    EXPECT_EQ(p.options.Replay, "game.txt");
    EXPECT_NE(std::string(Usage()).find("--assist"), std::string::npos);
}

TEST(Options, AnArgumentOfAnyLengthGivesAShortMessage) {
    std::string huge(100000, 'x');
    Parsed p = Parse({huge.c_str()});
    EXPECT_FALSE(p.ok);
    EXPECT_LT(p.error.size(), 200u);
}

TEST(Options, AutoScaleIsTheLargestThatFitsInThreeQuarters) {
    struct Case {
        int32_t width, height, scale;
    } cases[] = {
        {800, 600, 1},      // 3/4 is 600 x 450: only the plain window
        {1413, 906, 1},     // one pixel short of 2 in both directions
        {1414, 907, 2},     // 3/4 is 1060.5 x 680.25: room for 1060 x 680
        {2120, 1360, 3},    // 3/4 is 1590 x 1020, exactly the window at 3
        {1920, 1080, 2},    // the height decides: 1020 > 810
        {3840, 2160, 4},    // 4K: 2120 x 1360 in 2880 x 1620
        {100000, 100000, Options::MaxScale},
        {100, 100, 1},      // a screen too small for even the plain window
        {0, 0, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(AutoScale(c.width, c.height), c.scale) << c.width << " x " << c.height;
}

}  // namespace

namespace {

// Where the window opens: the plain one where it always has; a larger one
// wholly on the work area, its frame too, or told that it cannot be.
TEST(Options, PlaceWindowPutsALargerWindowOnTheWorkArea) {
    const ScreenArea hd{0, 0, 1920, 1080}, panel{0, 27, 1920, 1053}, tiny{0, 0, 640, 400};
    const FrameSize none{}, box{1, 1, 20, 5};
    struct Case {
        const char* what;
        bool plain;
        int32_t scale;
        ScreenArea area;
        FrameSize frame;
        WindowPlace want;
    } cases[] = {
        {"plain, at its old place", true, 1, hd, none, {203, 111, true}},
        {"plain, framed: the frame's own business", true, 1, hd, box, {203, 111, true}},
        {"plain on a screen it overhangs", true, 1, tiny, box, {203, 111, true}},
        {"scale 3 on 1920 x 1080, no frame", false, 3, hd, none, {165, 30, true}},
        {"scale 3, framed", false, 3, hd, box, {165, 17 + 20, true}},
        {"scale 3 below a panel: 1045 of 1053", false, 3, panel, box, {165, 27 + 4 + 20, true}},
        {"scale 2 centred", false, 2, hd, box, {430, 187 + 20, true}},
        {"auto that gave 1: centred too", false, 1, tiny, none, {55, 30, true}},
        {"scale 4: too large both ways", false, 4, hd, box, {1, 20, false}},
        {"too tall only: centred across", false, 3, ScreenArea{100, 50, 2000, 1000}, box, {100 + 204 + 1, 50 + 20, false}},
        {"too wide only: centred down", false, 3, ScreenArea{0, 0, 1500, 1200}, none, {0, 90, false}},
        {"exactly the area", false, 2, ScreenArea{10, 20, 1062, 705}, box, {11, 40, true}},
        {"one pixel short", false, 2, ScreenArea{10, 20, 1062, 704}, box, {11, 40, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WindowPlace p = PlaceWindow(c.plain, 530 * c.scale, 340 * c.scale, c.area, c.frame);
        EXPECT_EQ(p.X, c.want.X);
        EXPECT_EQ(p.Y, c.want.Y);
        EXPECT_EQ(p.Fits, c.want.Fits);
    }
}

}  // namespace

// --help opens with how to play: every key of the game (lower case) before
// the options, and the replay's keys after them; Return is named as the
// replay's box names it.
TEST(Options, HelpTellsHowToPlayFirstThenTheOptionsThenTheReplay) {
    const std::string usage = Usage();
    const size_t play = usage.find("How to play"), options = usage.find("Options:"),
                 replay = usage.find("While a replay plays:");
    ASSERT_NE(play, std::string::npos);
    ASSERT_NE(options, std::string::npos);
    ASSERT_NE(replay, std::string::npos);
    EXPECT_LT(play, options);
    EXPECT_LT(options, replay);
    EXPECT_LT(options, usage.find("--scale N "));
    for (const char* key : {"\n  s ", "\n  m ", "\n  a ", "\n  o ", "\n  v ", "\n  drag"}) {
        const size_t at = usage.find(key);
        EXPECT_TRUE(at > play && at < options) << "the key" << key << " is not told under How to play";
    }
    EXPECT_NE(usage.find("Return         play on"), std::string::npos);
    EXPECT_EQ(usage.find("take"), std::string::npos) << "Return has one name";
}
