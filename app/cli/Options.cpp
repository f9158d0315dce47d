/*
 * Reads the command lines of the windowed game and of the script runner into option structs, holds
 * their help and version texts, and works out the scale and place of the window. Both parsers go
 * through the arguments once from left to right and stop at the first mistake, with its message in
 * `error`; options read before it stay set. Help and version are just flags here, so a mistake
 * after --help still fails the call. An automatic scale is likewise noted as a flag, and AutoScale
 * and PlaceWindow compute from the sizes they are handed.
 */
#include "app/cli/Options.h"

#include <charconv>
#include <string>
#include <string_view>

#include "app/script/ScriptFormat.h"
#include "app/script/Text.h"
#include "world/World.h"

#ifndef KORVANE_VERSION
// Has to be a string literal, since the version texts below join it to their neighbours at compile
// time.
#define KORVANE_VERSION "unknown"
#endif

namespace {

// A whole number from 1 to MaxScale, written plainly ("3", not "+3" or "03").
bool ParseScale(std::string_view text, int32_t& scale) {
    // from_chars alone would take "03" and "-3"; asking for a first digit of 1 to 9 refuses both,
    // and "0" too.
    if (text.empty() || text[0] < '1' || text[0] > '9') return false;
    int32_t n = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    // from_chars stops at the first character that is no digit and still reports success: "3px"
    // gives 3 with `end` at the p, so the whole text must be used up. A number too large for
    // int32_t comes back in `ec`.
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    if (n < 1 || n > Options::MaxScale) return false;
    scale = n;
    return true;
}

// Quoted, and cut short, for a message of one line whatever was typed.
std::string Quoted(std::string_view text) { return Quote(text, QuoteStyle::CommandLine); }

}  // namespace

int32_t ReadScale(std::string_view text, std::string& error) {
    int32_t scale = 0;
    // "auto" skips ParseScale and leaves the 0 that stands for it; ParseScale cannot yield 0
    // itself, so the two do not mix.
    if (text == "auto" || ParseScale(text, scale)) return scale;
    // The 8 is spelled out here, in ParseOptions and in Usage, so a change of MaxScale has to
    // reach those texts as well.
    error = "takes 1 to 8, or auto, not " + Quoted(text);
    return -1;
}

bool ParseOptions(int argc, const char* const* argv, Options& options, std::string& error) {
    // Options::Scale starts at 1, so its value cannot tell whether --scale was given; this flag
    // can.
    bool scaleGiven = false;
    for (int i = 1; i < argc; i++) {
        std::string_view arg = argv[i];
        std::string_view name = arg, value;
        bool hasValue = false;
        // Splits at the first = alone, so --record=a=b names the file a=b. An argument without the
        // leading -- stays whole: -h=1 ends as an unknown option.
        if (size_t eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
            name = arg.substr(0, eq);
            value = arg.substr(eq + 1);
            hasValue = true;
        }
        if (name == "--help" || name == "-h") {
            // The comma operator sets the message first and then returns false; the refusals below
            // use the same form.
            if (hasValue) return error = "--help takes no value", false;
            options.Help = true;
        } else if (name == "--version") {
            if (hasValue) return error = "--version takes no value", false;
            options.Version = true;
        } else if (name == "--scale") {
            if (!hasValue) {
                if (i + 1 >= argc) return error = "--scale needs a value: 1 to 8, or auto", false;
                // Moves i past the value, so the loop does not read it again as an option.
                // Whatever stands there is taken: in "--scale --assist" the second word is refused
                // by ReadScale as a bad scale.
                value = argv[++i];
            }
            // One window has one scale: a second is a mistake, not a change of mind.
            if (scaleGiven) return error = "--scale is given twice", false;
            scaleGiven = true;
            const int32_t scale = ReadScale(value, error);
            // ReadScale's words begin after the option's name, so the name is put in front here.
            if (scale < 0) return error = "--scale " + error, false;
            options.ScaleAuto = scale == 0;
            // With auto, Scale keeps the value it had and ScaleAuto alone carries the choice.
            if (scale > 0) options.Scale = scale;
        } else if (name == "--assist") {
            if (hasValue) return error = "--assist takes no value", false;
            options.Assist = true;
        } else if (name == "--record" || name == "--replay") {
            if (!hasValue) {
                if (i + 1 >= argc) return error = std::string(name) + " needs a FILE", false;
                value = argv[++i];
                // The next option is no FILE, even a mistyped one: it was
                // meant as an option, and its name would become a file.
                // A file of such a name goes as --record=NAME.
                if (value.starts_with("--") || value == "-h")
                    return error = std::string(name) + " needs a FILE, not the option " + Quoted(value), false;
            }
            // An empty string in Options means that no file was given, so "--record=" would
            // otherwise pass for no option at all.
            if (value.empty()) return error = std::string(name) + " needs a FILE, not an empty name", false;
            // Two recordings, or two replays, are no game that could be.
            std::string& file = name == "--record" ? options.Record : options.Replay;
            // A name already stored is the sign of a first use, which holds because empty names
            // were refused above. --record and --replay fill separate fields and may be given
            // together.
            if (!file.empty()) return error = std::string(name) + " is given twice", false;
            file = value;
        } else {
            return error = "unknown option " + Quoted(arg) + " (korvane --help lists the options)", false;
        }
    }
    return true;
}

bool ParseRunnerOptions(int argc, const char* const* argv, RunnerOptions& options, std::string& error) {
    bool optionsOver = false;  // after "--" every argument is a script
    for (int i = 1; i < argc; i++) {
        std::string_view arg = argv[i];
        // Just the first -- is dropped; a second one falls through to the last branch and is a
        // script's name.
        if (!optionsOver && arg == "--") {
            optionsOver = true;
        } else if (!optionsOver && (arg == "--help" || arg == "-h")) {
            options.Help = true;
        } else if (!optionsOver && arg == "--version") {
            // As with --help, reading goes on after the flag is set.
            options.Version = true;
        } else if (!optionsOver && arg.size() > 1 && arg[0] == '-') {
            // A lone - has size 1, so it is not an option here but a script's name.
            return error = "unknown option " + Quoted(arg) + " (korvane-headless --help lists the options)", false;
        } else if (options.Script) {
            // Script is an optional, so even an empty argument counts as the first script. The
            // runner's main looks for "usage:" at the start of this message and then leaves out
            // the program's name, so the two must change together.
            return error = "usage: korvane-headless [SCRIPT]", false;
        } else {
            options.Script = std::string(arg);
        }
    }
    return true;
}

const char* Usage() {
    return "usage: korvane [--scale N|auto] [--assist] [--record FILE] [--replay FILE]\n"
           "Plays Trelmo Korvane in a window of 530 x 340 pixels: your 17 Footmen and two\n"
           "Baraks against the enemy's soldiers, who march on your Baraks.\n"
           "\n"
           "How to play (the keys count in lower case only):\n"
           "  drag, click    over the map: selects your units\n"
           "  s              stops the selected units (and a training, its gold back)\n"
           "  m then click   the selected units walk to that square\n"
           "  a then click   the selected units attack that unit\n"
           "  o              every unit turns the other way round obstacles\n"
           "  v              each selected idle Baraks trains a Footman for 200 gold\n"
           "  close the window to quit; --assist helps a new player\n"
           "\n"
           "Options:\n"
           "  --scale N      shows every pixel of the game N times larger, N from 1 to 8\n"
           "                 (the window is then 530N x 340N)\n"
           "  --scale auto   the largest N whose window fits in three quarters of the screen\n"
           "  --assist       help for a new player, no rule changed: the enemy's soldiers\n"
           "                 in red, the pointer while m or a waits for its click, a\n"
           "                 mark where an order went, life bars, notes of what you may\n"
           "                 have missed, who won once a side is gone, and the time\n"
           "                 controls of a live game below\n"
           "  --record FILE  writes the game as it is played to FILE, a new file, as a\n"
           "                 script of korvane-headless with a check of the game's hash\n"
           "                 every 100 ticks and at the close\n"
           "  --record DIR/  the same to a new file in DIR named by the date and time\n"
           "  --replay FILE  plays the script FILE in the window in real time, the game's\n"
           "                 mouse and keys ignored, the replay's own below working;\n"
           "                 at its end it waits, paused, until Return plays on\n"
           "  --help         prints this and ends\n"
           "  --version      prints the version and ends\n"
           "\n"
           "While a replay plays:\n"
           "  space          pauses and resumes\n"
           "  .  ,           one tick on, one tick back, while paused\n"
           "  ]  [           faster, slower: 1/4, 1/2, 1, 2, 4, 8 and 16 times\n"
           "  Left  Right    5 seconds back, on\n"
           "  Home  End      the start (before the first tick), the end, where the\n"
           "                 replay waits, all of it kept\n"
           "  the bar        a click or drag on the bar over the panel goes there\n"
           "  Return         play on: the game goes on live from the moment shown, the\n"
           "                 rest of the replay dropped (with --record, FILE holds the\n"
           "                 replay up to there, then the live game)\n"
           "\n"
           "In a live game with --assist (keys the game itself ignores):\n"
           "  space          pauses and resumes; orders may still be given while paused\n"
           "  ]  [           faster, slower: 1/4, 1/2, 1, 2 and 4 times\n"
           "  Left  ,        5 seconds back, one tick back while paused: the game goes on\n"
           "                 from there, paused (with --record, FILE holds the game as\n"
           "                 now played)\n"
           "  Right  .       5 seconds on, one tick on while paused, into what was played\n"
           "                 while nothing new was done since going back\n"
           "  Home           a new game from the opening (with --record, to a new file:\n"
           "                 the next free name beside FILE, or a new one in DIR)\n";
}

const char* VersionText() { return "korvane " KORVANE_VERSION "\n"; }

// The header's extern declaration gives this const external linkage; by default a const at
// namespace scope is private to its file.
const char* const ProgramVersion = KORVANE_VERSION;

const char* RunnerUsage() {
    // Joined at run time, on the first call, because CommandUsage supplies the middle. Being
    // static, the string outlives the call, and with it the pointer returned.
    static const std::string usage =
        "usage: korvane-headless [SCRIPT]\n"
        "Plays a scripted session of Trelmo Korvane without a window, the script\n"
        "read from the file SCRIPT or from stdin (after --, a SCRIPT may start with\n"
        "-). One command a line; blank lines and lines starting with # are ignored:\n"
        "\n" +
        CommandUsage(12) +
        "\n"
        "Exit status: 0 when every line ran, 2 at a bad line or file, 3 at a hash\n"
        "that does not hold.\n"
        "\n"
        "  --help      prints this and ends\n"
        "  --version   prints the version and ends\n";
    return usage.c_str();
}

const char* RunnerVersionText() { return "korvane-headless " KORVANE_VERSION "\n"; }

int32_t AutoScale(int32_t width, int32_t height) {
    int32_t best = 1;
    // Multiplying both sides avoids a rounded division, and int64_t keeps the products from
    // overflowing. For a 530 x 340 client on 1920 x 1080, n = 2 gives 4240 <= 5760 and 2720 <=
    // 3240, while n = 3 gives 6360 > 5760, so the result is 2.
    for (int32_t n = 2; n <= Options::MaxScale; n++)
        if (int64_t(ClientWidth) * n * 4 <= int64_t(width) * 3 && int64_t(ClientHeight) * n * 4 <= int64_t(height) * 3)
            best = n;
    return best;
}

WindowPlace PlaceWindow(bool plain, int32_t width, int32_t height, ScreenArea area, FrameSize frame) {
    // The area and the frame are not looked at here, and Fits is true whatever they are.
    if (plain) return {203, 111, true};
    WindowPlace place;
    // One direction: the outer start in [start, start + room), and the
    // client's start inside the frame.
    auto along = [&place](int32_t start, int32_t room, int32_t size, int32_t before, int32_t after) {
        // Widened before adding, so that a large size plus its frame cannot overflow.
        const int64_t outer = int64_t(size) + before + after;
        if (outer > room) {
            // Either direction can clear Fits and neither sets it again, so one that is too large
            // is enough.
            place.Fits = false;
            return start + before;
        }
        // Centres the outer window, then steps over the frame to the client. With start 0, room
        // 1920, size 1060 and 8 on each side, outer is 1076 and the result 422 + 8 = 430. An odd
        // spare pixel goes to the far side.
        return int32_t(start + (room - outer) / 2 + before);
    };
    place.X = along(area.X, area.Width, width, frame.Left, frame.Right);
    place.Y = along(area.Y, area.Height, height, frame.Top, frame.Bottom);
    return place;
}
