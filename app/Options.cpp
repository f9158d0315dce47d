/*
 * Turns the arguments of the windowed game and of the headless runner into option structs, or into
 * an exit status when the program is to leave at once. Both parsers go from left to right with the
 * cursor of an Arguments object, and its Value moves that cursor on when an option's value is the
 * next argument. Whichever argument settles the matter first wins: the rest goes unread, while
 * fields filled before it keep their values. No path is opened here.
 */
#include "app/Options.h"

#include <ostream>
#include <string_view>

#ifndef KORVANE_VERSION
#error "the build gives the version as KORVANE_VERSION"
#endif
// The macro must expand to a quoted string. A const object is private to its file by default; the
// extern declaration in the header is what lets other files use this one.
const char* const ProgramVersion = KORVANE_VERSION;

namespace {

constexpr char GameUsage[] =
    "usage: korvane [--record FILE] [--replay FILE]\n"
    "The game in its window.\n"
    "\n"
    "  --record FILE  write the game as it is played to FILE, a new file, as a\n"
    "                 script of korvane-headless with a check of the game's\n"
    "                 hash every 100 ticks and at the close\n"
    "  --replay FILE  play the script FILE in the window in real time, the\n"
    "                 player's mouse and keys ignored; then the game goes on\n"
    "                 live from where it left off\n"
    "  --help         show this and leave\n"
    "  --version      show the version and leave\n";

// Written by hand: a change to the commands in ParseLine or the statuses in RunCommand, both in
// app/Script.cpp, has to be made here too.
constexpr char RunnerUsage[] =
    "usage: korvane-headless [SCRIPT]\n"
    "Plays a scripted session of the game without a window, the script read\n"
    "from the file SCRIPT or from stdin. One command a line; blank lines and\n"
    "lines starting with # are ignored:\n"
    "\n"
    "  tick [N]    N timer events (default 1)\n"
    "  down X Y    mouse button down at surface pixel X, Y\n"
    "  move X Y    mouse move to X, Y\n"
    "  up X Y      mouse button up at X, Y\n"
    "  key C       the key press of the one character C\n"
    "  dump        print the whole World as one JSON object on one line\n"
    "  frame PATH  write the 530 x 340 picture as an RGB PNG file\n"
    "  hash        print the hash of the game's state\n"
    "  hash H      check that the hash is H (16 hexadecimal digits)\n"
    "\n"
    "Exit status: 0 when every line ran, 2 at a bad line or file, 3 at a hash\n"
    "that does not hold.\n"
    "\n"
    "  --help      show this and leave\n"
    "  --version   show the version and leave\n";

// Walks the arguments: --help and --version answer at once; an option that
// takes a value takes the next argument or the part after '='.
struct Arguments {
    const char* program;
    int argc;
    const char* const* argv;
    std::ostream& err;
    int i = 1;

    std::optional<int> Refuse(const std::string& what) {
        err << program << ": " << what << " (see " << program << " --help)\n";
        return 2;
    }
    // Sets value from an option NAME given as "NAME V" or "NAME=V"; false
    // when the argument is not NAME at all. bad is set when it is NAME but
    // has no value or comes twice.
    bool Value(std::string_view arg, std::string_view name, std::string& value, std::optional<int>& bad) {
        if (arg.substr(0, name.size()) != name) return false;
        std::string_view rest = arg.substr(name.size());
        // "--recorder" leaves "er", which does not start with '=', so it is not --record and ends
        // up refused as unknown.
        if (!rest.empty() && rest[0] != '=') return false;
        std::string v;
        if (!rest.empty()) {
            v = rest.substr(1);
        } else if (i + 1 < argc) {
            // The next argument is taken whatever it looks like, so "--record --help" names a file
            // "--help". The cursor now stands on the value, and the caller's i++ steps past it.
            v = argv[++i];
        } else {
            bad = Refuse(std::string(name) + " takes a FILE");
            return true;
        }
        // Empty is what marks an option as not given, so an empty name cannot be stored, and a
        // value already there means the option came before. Both rest on the caller passing in
        // empty fields.
        if (v.empty()) bad = Refuse(std::string(name) + " takes a FILE, not an empty name");
        else if (!value.empty()) bad = Refuse(std::string(name) + " is given twice");
        else value = v;
        return true;
    }
};

}  // namespace

std::optional<int> ParseGameOptions(int argc, const char* const* argv, GameOptions& options, std::ostream& out,
                                    std::ostream& err) {
    Arguments a{"korvane", argc, argv, err};
    for (; a.i < argc; a.i++) {
        std::string_view arg = argv[a.i];
        std::optional<int> bad;
        if (arg == "--help") {
            out << GameUsage;
            return 0;
        }
        if (arg == "--version") {
            out << "korvane " << ProgramVersion << '\n';
            return 0;
        }
        // True with bad set still means the argument was recognised, so bad is looked at before
        // going on.
        if (a.Value(arg, "--record", options.record, bad) || a.Value(arg, "--replay", options.replay, bad)) {
            if (bad) return bad;
            continue;
        }
        if (arg.size() > 1 && arg[0] == '-') return a.Refuse("unknown option '" + std::string(arg) + "'");
        return a.Refuse("unexpected argument '" + std::string(arg) + "'");
    }
    return std::nullopt;
}

std::optional<int> ParseRunnerOptions(int argc, const char* const* argv, RunnerOptions& options, std::ostream& out,
                                      std::ostream& err) {
    Arguments a{"korvane-headless", argc, argv, err};
    bool optionsOver = false;  // after "--" every argument is a script
    int scripts = 0;
    for (; a.i < argc; a.i++) {
        std::string_view arg = argv[a.i];
        if (!optionsOver && arg == "--") {
            optionsOver = true;
            continue;
        }
        if (!optionsOver && arg == "--help") {
            out << RunnerUsage;
            return 0;
        }
        if (!optionsOver && arg == "--version") {
            out << "korvane-headless " << ProgramVersion << '\n';
            return 0;
        }
        // A lone "-" is too short for an option and is taken as the name of a script.
        if (!optionsOver && arg.size() > 1 && arg[0] == '-')
            return a.Refuse("unknown option '" + std::string(arg) + "'");
        if (++scripts > 1) {
            err << "usage: korvane-headless [SCRIPT]\n";
            return 2;
        }
        // An empty argument still sets script, to an empty name, which is not the same as none and
        // stdin.
        options.script = arg;
    }
    return std::nullopt;
}
