// The script of the headless runner and of a recording: one command a line,
// the table of its commands, reading a line into a command and writing a
// command as its line.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <span>
#include <string>
#include <string_view>

// One line of a script, read and checked; every command but `frame` holds
// all it needs in numbers.
struct ScriptCommand {
    enum Op : uint8_t { Nothing, Tick, Down, Move, Up, Key, Dump, Frame, PrintHash, CheckHash };
    Op op = Nothing;       // Nothing: a blank line or a comment
    int32_t x = 0, y = 0;  // Tick: the count in x; Down, Move, Up: the point; Key: the character in x
    uint64_t hash = 0;     // CheckHash: the hash the script expects
    std::string path{};    // Frame: where the picture goes
};

// What a command's words after the first are.
enum class CommandArgs : uint8_t {
    Count,  // tick: none, or a count of at least 0
    Point,  // two numbers X Y
    Char,   // one printable ASCII character other than space
    None,
    Path,   // one word, a file's name
    Hash,   // 16 hexadecimal digits
};

// How a command reaches the game, or what it gives back.
enum class CommandReach : uint8_t {
    Tick,    // timer events
    Event,   // a mouse or key event, handed to the main window
    Prints,  // one line on the output
    Draws,   // the picture, to a file
    Checks,  // the game's hash against the one given; stops the run where it differs
};

struct CommandRow {
    ScriptCommand::Op op;
    const char* word;
    CommandArgs args;
    const char* takes;    // the message for the wrong number of arguments, after "WORD takes "
    const char* usage;    // the arguments as the usage shows them
    const char* meaning;  // the usage's words for it
    CommandReach reach;
};

// Every command, one row for each Op but Nothing; `hash` has two, told apart
// by whether a hash follows.
std::span<const CommandRow> ScriptCommands();
// The row of a command: of its op, or of its word with that many arguments
// (null where none has them).
const CommandRow& CommandOf(ScriptCommand::Op op);
const CommandRow* FindCommand(std::string_view word, size_t arguments);

// Reads the next line of a script; false at the end of the input with
// nothing read. A line that is no command gives true and says in error what
// is wrong with it (the text of the runner's "line N: ..." message after the
// colon); the reading cannot go on after such a line.
bool ReadCommand(std::istream& in, ScriptCommand& command, std::string& error);

// The command as its line of a script, with the newline; empty where a
// script cannot hold it (a key that is no printable ASCII other than space).
std::string CommandLine(const ScriptCommand& command);

// A hash as the scripts write it: 16 lower-case hexadecimal digits.
std::string HashText(uint64_t hash);

// The message of a `hash H` line that does not hold, without "line N: ".
std::string HashMismatch(uint64_t actual, uint64_t expected);

// The runner's list of commands for --help: a line for each row, the word
// and its arguments in a column `width` wide after two spaces.
std::string CommandUsage(size_t width);
