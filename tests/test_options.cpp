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
        {{"--scale", "auto", "--scale", "2"}, 2, false, false, false},  // the last one counts
        {{"--scale=2", "--scale=auto"}, 1, true, false, false},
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
        {{"--scale", "2", "extra"}, "unknown option \"extra\""},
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
