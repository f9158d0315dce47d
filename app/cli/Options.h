// The command line of the game in its window. Without any option the game is
// exactly the one window of 530 x 340 it always was; every option only adds.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct Options {
    static constexpr int32_t MaxScale = 8;

    int32_t Scale = 1;       // each picture pixel shown as Scale x Scale
    bool ScaleAuto = false;  // the largest scale that fits the screen, chosen by the host
    bool Help = false;       // print Usage() and end
    bool Version = false;    // print the version and end
    std::string Record;      // --record FILE: the game written to this new file; empty: none
    std::string Replay;      // --replay FILE: this script played first; empty: none
    bool Assist = false;     // --assist: the sides apart, the armed order, the marks, the end; no rule changes
};

// A scale as --scale and the page's ?scale take it: 1 to MaxScale written
// plainly, or "auto" (0). -1 for anything else, with the refusal's words in
// `error` after the option's name ("takes 1 to 8, or auto, not \"3px\"").
int32_t ReadScale(std::string_view text, std::string& error);

// Reads argv[1..argc-1] into `options`. On a mistake returns false with one
// line (without the newline) in `error`; the program then ends with status 2.
bool ParseOptions(int argc, const char* const* argv, Options& options, std::string& error);

// What --help prints.
const char* Usage();

// The game's version, as --version prints it.
const char* VersionText();

// The version alone, the one the build gives, as "0.1".
extern const char* const ProgramVersion;

// The runner's command line: [--help] [--version] [--] [SCRIPT].
struct RunnerOptions {
    std::optional<std::string> Script;  // none: the script comes from stdin
    bool Help = false;
    bool Version = false;
};

// As ParseOptions. More than one script is a mistake whose message is the
// runner's usage line.
bool ParseRunnerOptions(int argc, const char* const* argv, RunnerOptions& options, std::string& error);

const char* RunnerUsage();
const char* RunnerVersionText();

// The largest scale from 1 to MaxScale whose client area fits in three
// quarters of a usable area of width x height pixels; 1 where none does.
int32_t AutoScale(int32_t width, int32_t height);

// The part of the screen the window manager leaves to windows, and the frame
// it puts around one, in screen pixels.
struct ScreenArea {
    int32_t X = 0, Y = 0, Width = 0, Height = 0;
};
struct FrameSize {
    int32_t Left = 0, Right = 0, Top = 0, Bottom = 0;
};

// Where a client area of width x height opens: its top-left on the screen,
// and whether all of the window, frame included, lies in `area`.
struct WindowPlace {
    int32_t X = 0, Y = 0;
    bool Fits = true;
};

// The plain window (scale 1, not chosen by auto) opens at (203, 111), as it
// always has, whatever the screen. Any other is centred, frame and all, in
// the work area; in a direction where it is larger than the area, it starts
// at the area's edge (its caption on the screen) and Fits is false.
WindowPlace PlaceWindow(bool plain, int32_t width, int32_t height, ScreenArea area, FrameSize frame);
