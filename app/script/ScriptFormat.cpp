#include "app/script/ScriptFormat.h"

#include <algorithm>
#include <charconv>
#include <istream>
#include <limits>
#include <vector>

#include "app/script/Text.h"

namespace {

constexpr CommandRow Commands[] = {
    {ScriptCommand::Tick, "tick", CommandArgs::Count, "at most one count", "[N]", "N timer events (default 1)",
     CommandReach::Tick},
    {ScriptCommand::Down, "down", CommandArgs::Point, "two numbers X Y", "X Y",
     "mouse button down at surface pixel X, Y", CommandReach::Event},
    {ScriptCommand::Move, "move", CommandArgs::Point, "two numbers X Y", "X Y", "mouse move to X, Y",
     CommandReach::Event},
    {ScriptCommand::Up, "up", CommandArgs::Point, "two numbers X Y", "X Y", "mouse button up at X, Y",
     CommandReach::Event},
    {ScriptCommand::Key, "key", CommandArgs::Char, "one character", "C", "the key press of the one character C",
     CommandReach::Event},
    {ScriptCommand::Dump, "dump", CommandArgs::None, "no arguments", "",
     "prints the whole World as one JSON object on one line", CommandReach::Prints},
    {ScriptCommand::Frame, "frame", CommandArgs::Path, "one path", "PATH",
     "writes the 530 x 340 picture as an RGB PNG file", CommandReach::Draws},
    {ScriptCommand::PrintHash, "hash", CommandArgs::None, "at most one hash", "",
     "prints the hash of the game's state", CommandReach::Prints},
    {ScriptCommand::CheckHash, "hash", CommandArgs::Hash, "at most one hash", "H",
     "checks that the hash is H (16 hexadecimal digits)", CommandReach::Checks},
};

// How many words a command's arguments are: from, to.
constexpr size_t Fewest(CommandArgs a) {
    return a == CommandArgs::Point ? 2 : a == CommandArgs::Count || a == CommandArgs::None ? 0 : 1;
}
constexpr size_t Most(CommandArgs a) { return a == CommandArgs::None ? 0 : a == CommandArgs::Point ? 2 : 1; }

bool Blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// No command has more than two arguments, and no number or path needs more
// than this many characters, so a line is read without ever holding more.
constexpr size_t MaxWords = 4;
constexpr size_t MaxWordLength = 4096;

// One line of the script, cut into words as it is read.
struct ScriptLine {
    std::vector<std::string> words;  // the first MaxWords words
    size_t count = 0;                // words on the line, kept or not
    std::string fault;               // what makes the line unreadable, if anything
};

// Reads the next line; false at the end of the input with nothing read. A
// line whose first non-blank character is '#' is skipped whole, however long.
// A line found bad is left unfinished: the run stops there anyway.
bool ReadLine(std::istream& in, ScriptLine& line) {
    line.words.clear();
    line.count = 0;
    line.fault.clear();
    bool any = false, inWord = false;
    for (;;) {
        std::istream::int_type c = in.get();
        if (c == std::istream::traits_type::eof()) return any;
        any = true;
        if (c == '\n') return true;
        if (Blank(char(c))) {
            inWord = false;
            continue;
        }
        if (line.count == 0 && c == '#') {
            in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
            return true;
        }
        if (c == '\0') {
            line.fault = "NUL byte in the line";
            return true;
        }
        if (!inWord) {
            inWord = true;
            if (++line.count <= MaxWords) line.words.emplace_back();
        }
        if (line.count <= MaxWords) {
            std::string& word = line.words.back();
            if (word.size() == MaxWordLength) {
                line.fault = "word longer than " + std::to_string(MaxWordLength) + " characters";
                return true;
            }
            word += char(c);
        }
    }
}

std::string Quoted(std::string_view s) { return Quote(s, QuoteStyle::Script); }

// A signed decimal 32-bit integer and nothing else; an empty string when it
// is one, else what is wrong with it.
std::string ParseInt(std::string_view s, int32_t& v) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec == std::errc::result_out_of_range) return "number out of the 32-bit range " + Quoted(s);
    if (ec != std::errc() || end != s.data() + s.size()) return "bad number " + Quoted(s);
    return "";
}

// Sixteen hexadecimal digits, in either case.
bool ParseHash(std::string_view s, uint64_t& v) {
    if (s.size() != 16) return false;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, 16);
    return ec == std::errc() && end == s.data() + s.size();
}

// The arguments of one row into the command; an empty string or what is
// wrong with them.
std::string ParseArgs(const CommandRow& row, const std::vector<std::string>& words, ScriptCommand& c) {
    switch (row.args) {
    case CommandArgs::Count:
        c.x = 1;
        if (words.size() == 2) {
            std::string e = ParseInt(words[1], c.x);
            if (!e.empty()) return e;
            if (c.x < 0) return "negative tick count " + Quoted(words[1]);
        }
        break;
    case CommandArgs::Point: {
        std::string e = ParseInt(words[1], c.x);
        if (e.empty()) e = ParseInt(words[2], c.y);
        if (!e.empty()) return e;
        break;
    }
    case CommandArgs::Char: {
        const std::string& k = words[1];
        if (k.size() != 1 || k[0] < '!' || k[0] > '~')
            return "key takes one printable ASCII character other than space, not " + Quoted(k);
        c.x = k[0];
        break;
    }
    case CommandArgs::None: break;
    case CommandArgs::Path: c.path = words[1]; break;
    case CommandArgs::Hash:
        if (!ParseHash(words[1], c.hash)) return "a hash is 16 hexadecimal digits, not " + Quoted(words[1]);
        break;
    }
    c.op = row.op;
    return "";
}

// Checks one line and turns it into a command; returns an empty string or
// what is wrong with it.
std::string ParseLine(const ScriptLine& line, ScriptCommand& c) {
    c = ScriptCommand{};
    if (!line.fault.empty()) return line.fault;
    if (line.count == 0) return "";
    const std::string& word = line.words[0];
    if (const CommandRow* row = FindCommand(word, line.count - 1)) return ParseArgs(*row, line.words, c);
    for (const CommandRow& row : Commands)
        if (word == row.word) return word + " takes " + row.takes;
    return "unknown command " + Quoted(word);
}

}  // namespace

std::span<const CommandRow> ScriptCommands() { return Commands; }

const CommandRow& CommandOf(ScriptCommand::Op op) {
    for (const CommandRow& row : Commands)
        if (row.op == op) return row;
    return Commands[0];  // Nothing has no row; no caller asks for it
}

const CommandRow* FindCommand(std::string_view word, size_t arguments) {
    for (const CommandRow& row : Commands)
        if (word == row.word && arguments >= Fewest(row.args) && arguments <= Most(row.args)) return &row;
    return nullptr;
}

bool ReadCommand(std::istream& in, ScriptCommand& command, std::string& error) {
    ScriptLine line;
    if (!ReadLine(in, line)) return false;
    error = ParseLine(line, command);
    return true;
}

std::string CommandLine(const ScriptCommand& c) {
    if (c.op == ScriptCommand::Nothing) return "";
    const CommandRow& row = CommandOf(c.op);
    // A word at a time, with no temporary joined in front: the hardened
    // build of the package warns of an overlap in that form.
    std::string line = row.word;
    auto word = [&line](const std::string& w) {
        line += ' ';
        line += w;
    };
    switch (row.args) {
    case CommandArgs::Count: word(std::to_string(c.x)); break;
    case CommandArgs::Point:
        word(std::to_string(c.x));
        word(std::to_string(c.y));
        break;
    case CommandArgs::Char:
        if (c.x < '!' || c.x > '~') return "";
        word(std::string(1, char(c.x)));
        break;
    case CommandArgs::None: break;
    case CommandArgs::Path: word(c.path); break;
    case CommandArgs::Hash: word(HashText(c.hash)); break;
    }
    line += '\n';
    return line;
}

std::string HashText(uint64_t hash) {
    std::string text;
    AppendHex(text, hash, 16);
    return text;
}

std::string HashMismatch(uint64_t actual, uint64_t expected) {
    return "the game's hash is " + HashText(actual) + ", the script expects " + HashText(expected);
}

std::string CommandUsage(size_t width) {
    std::string usage;
    for (const CommandRow& row : Commands) {
        std::string head = std::string(row.word) + (*row.usage ? " " : "") + row.usage;
        head.resize(std::max(head.size() + 1, width), ' ');
        usage += "  " + head + row.meaning + "\n";
    }
    return usage;
}
