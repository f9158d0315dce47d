#include "app/Script.h"

#include <algorithm>
#include <charconv>
#include <istream>
#include <limits>
#include <optional>
#include <ostream>
#include <string_view>
#include <vector>

#include "app/RecordingClientArea.h"
#include "view/MapView.h"
#include "view/Png.h"

namespace {

bool Blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// A flag as true or false, a number (the Kind too) in decimal.
template <typename T>
void AppendValue(std::string& o, T v) {
    if constexpr (FieldTypeOf<T>() == FieldType::Flag) o += v ? "true" : "false";
    else o += std::to_string(int32_t(v));
}

template <typename T>
void AppendArray(std::string& o, const T* a, int32_t n) {
    o += '[';
    for (int32_t i = 0; i < n; i++) {
        if (i) o += ',';
        AppendValue(o, a[i]);
    }
    o += ']';
}

}  // namespace

std::string DumpWorld(const World& w) {
    std::string o = "{";
    bool first = true;
    ForEachField(
        [&](const char* name, int32_t length, bool array, const auto* values) {
            if (!first) o += ',';
            first = false;
            o += '"';
            o += name;
            o += "\":";
            if (array) AppendArray(o, values, length);
            else AppendValue(o, values[0]);
        },
        w);
    o += '}';
    return o;
}

namespace {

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

// A word as the message shows it: short, and every byte that is not
// printable ASCII written as \xNN.
std::string Quote(std::string_view s) {
    constexpr size_t Shown = 40;
    std::string q = "'";
    for (size_t i = 0; i < s.size() && i < Shown; i++) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c >= ' ' && c <= '~') {
            q += char(c);
        } else {
            static const char hex[] = "0123456789abcdef";
            q += "\\x";
            q += hex[c >> 4];
            q += hex[c & 15];
        }
    }
    if (s.size() > Shown) q += "...";
    return q + "'";
}

// A signed decimal 32-bit integer and nothing else; an empty string when it
// is one, else what is wrong with it.
std::string ParseInt(std::string_view s, int32_t& v) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec == std::errc::result_out_of_range) return "number out of the 32-bit range " + Quote(s);
    if (ec != std::errc() || end != s.data() + s.size()) return "bad number " + Quote(s);
    return "";
}

// Sixteen hexadecimal digits, in either case.
bool ParseHash(std::string_view s, uint64_t& v) {
    if (s.size() != 16) return false;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, 16);
    return ec == std::errc() && end == s.data() + s.size();
}

// Checks one line and turns it into a command; returns an empty string or
// what is wrong with it.
std::string ParseLine(const ScriptLine& line, ScriptCommand& c) {
    c = ScriptCommand{};
    if (!line.fault.empty()) return line.fault;
    if (line.count == 0) return "";
    const std::vector<std::string>& words = line.words;
    const std::string& cmd = words[0];
    size_t args = line.count - 1;

    if (cmd == "tick") {
        int32_t n = 1;
        if (args > 1) return "tick takes at most one count";
        if (args == 1) {
            std::string e = ParseInt(words[1], n);
            if (!e.empty()) return e;
            if (n < 0) return "negative tick count " + Quote(words[1]);
        }
        c.op = ScriptCommand::Tick;
        c.x = n;
        return "";
    }
    if (cmd == "down" || cmd == "move" || cmd == "up") {
        if (args != 2) return cmd + " takes two numbers X Y";
        std::string e = ParseInt(words[1], c.x);
        if (e.empty()) e = ParseInt(words[2], c.y);
        if (!e.empty()) return e;
        c.op = cmd == "down" ? ScriptCommand::Down : cmd == "move" ? ScriptCommand::Move : ScriptCommand::Up;
        return "";
    }
    if (cmd == "key") {
        if (args != 1) return "key takes one character";
        const std::string& k = words[1];
        if (k.size() != 1 || k[0] < '!' || k[0] > '~')
            return "key takes one printable ASCII character other than space, not " + Quote(k);
        c.op = ScriptCommand::Key;
        c.x = k[0];
        return "";
    }
    if (cmd == "dump") {
        if (args != 0) return "dump takes no arguments";
        c.op = ScriptCommand::Dump;
        return "";
    }
    if (cmd == "frame") {
        if (args != 1) return "frame takes one path";
        c.op = ScriptCommand::Frame;
        c.path = words[1];
        return "";
    }
    if (cmd == "hash") {
        if (args > 1) return "hash takes at most one hash";
        if (args == 0) {
            c.op = ScriptCommand::PrintHash;
            return "";
        }
        if (!ParseHash(words[1], c.hash)) return "a hash is 16 hexadecimal digits, not " + Quote(words[1]);
        c.op = ScriptCommand::CheckHash;
        return "";
    }
    return "unknown command " + Quote(cmd);
}

struct Session {
    TForm1& form;
    std::ostream& out;
    const ScriptOptions& options;
    int64_t ticks = 0;  // run so far

    // What the surface shows against what a frame would show now. With
    // PaintOnlyForFrames the picture of the last tick is painted when a frame
    // needs it: from the World itself while no event came after that tick,
    // else from a copy taken before the first such event.
    enum class Picture { Shown, OfTheWorld, OfTheCopy, Blank };
    Picture picture = Picture::Shown;
    World copy{};

    void Ticks(int32_t n) {
        int64_t run = n;
        if (options.MaxTicks >= 0) run = std::min(run, std::max<int64_t>(0, options.MaxTicks - ticks));
        for (int64_t i = 0; i < run; i++) {
            ticks++;
            if (options.PaintOnlyForFrames) {
                if (form.world.Running) form.SimulateTick();
                picture = Picture::OfTheWorld;
            } else {
                form.Timer1Timer();
                picture = Picture::Shown;
            }
            if (options.AfterEach) options.AfterEach(form.world, true);
        }
    }
    // Before a mouse or key handler runs.
    void BeforeEvent() {
        if (picture != Picture::OfTheWorld) return;
        copy = form.world;
        picture = Picture::OfTheCopy;
    }
    // The surface as the window would show it now.
    const Canvas& Frame() {
        if (picture == Picture::OfTheWorld) form.PaintFrame();
        if (picture == Picture::OfTheCopy) form.painter.Paint(copy, form.Image1, form.ImageList1, form.ImageList2);
        if (picture == Picture::Blank) {  // black, as a new surface; the painting sets every colour it uses
            form.Image1.SetBrushColor({0, 0, 0});
            form.Image1.FillRect(0, 0, Canvas::Width, Canvas::Height);
            form.painter.Invalidate();
        }
        picture = Picture::Shown;
        return form.Image1;
    }
};

// What running a command came to: the exit status it stops the run with
// (0: it does not), and the message.
struct Stop {
    int status = 0;
    std::string message;
};

Stop RunCommand(Session& session, const ScriptCommand& c) {
    TForm1& form = session.form;
    switch (c.op) {
    case ScriptCommand::Nothing: break;
    case ScriptCommand::Tick: session.Ticks(c.x); break;
    case ScriptCommand::Down:
    case ScriptCommand::Move:
    case ScriptCommand::Up:
    case ScriptCommand::Key:
        session.BeforeEvent();
        SendEvent(form, c.op, c.x, c.y);
        if (session.options.AfterEach) session.options.AfterEach(form.world, false);
        break;
    case ScriptCommand::Dump: session.out << DumpWorld(form.world) << '\n'; break;
    case ScriptCommand::Frame: {
        std::string error;
        const Canvas& picture = session.Frame();
        if (session.options.WriteFrame) {
            if (!session.options.WriteFrame(picture, c.path, error))
                return {2, error.empty() ? "cannot write " + Quote(c.path) : error};
        } else {
            std::vector<uint8_t> rgb(size_t(Canvas::Width) * Canvas::Height * 3);
            picture.CopyRgb(rgb.data());
            if (!SavePng(c.path, PngPixels{rgb.data(), Canvas::Width, Canvas::Height, PngFormat::Rgb}, error))
                return {2, "cannot write " + Quote(c.path) + ": " + error};
        }
        break;
    }
    case ScriptCommand::PrintHash: session.out << "hash " << HashText(StateHash(form)) << '\n'; break;
    case ScriptCommand::CheckHash: {
        uint64_t h = StateHash(form);
        if (h != c.hash) return {3, HashMismatch(h, c.hash)};
        break;
    }
    }
    return {};
}

}  // namespace

uint64_t StateHash(const TForm1& form) { return HashWorld(form.world, form.Random.state); }

std::string HashText(uint64_t hash) {
    char text[17];
    static const char hex[] = "0123456789abcdef";
    for (int i = 15; i >= 0; i--, hash >>= 4) text[i] = hex[hash & 15];
    return std::string(text, 16);
}

std::string HashMismatch(uint64_t actual, uint64_t expected) {
    return "the game's hash is " + HashText(actual) + ", the script expects " + HashText(expected);
}

bool ReadCommand(std::istream& in, ScriptCommand& command, std::string& error) {
    ScriptLine line;
    if (!ReadLine(in, line)) return false;
    error = ParseLine(line, command);
    return true;
}

void SendEvent(TForm1& form, ScriptCommand::Op op, int32_t x, int32_t y) {
    switch (op) {
    case ScriptCommand::Down: form.Image1MouseDown(x, y); break;
    case ScriptCommand::Move: form.Image1MouseMove(x, y); break;
    case ScriptCommand::Up: form.Image1MouseUp(x, y); break;
    case ScriptCommand::Key: form.FormKeyPress(char(x)); break;
    default: break;
    }
}

int RunScript(std::istream& in, std::ostream& out, std::ostream& err, const ScriptOptions& options) {
    RecordingClientArea client;
    std::optional<TForm1> own;
    if (!options.Form) own.emplace(client, options.Assets ? *options.Assets : PictureAssets()).FormCreate();
    TForm1& form = options.Form ? *options.Form : *own;
    Session session{form, out, options};
    if (options.Form) session.picture = Session::Picture::Blank;

    ScriptCommand command;
    std::string error;
    for (long n = 1; ReadCommand(in, command, error); n++) {
        Stop stop = error.empty() ? RunCommand(session, command) : Stop{2, error};
        if (stop.status != 0) {
            out.flush();
            err << "line " << n << ": " << stop.message << '\n';
            return stop.status;
        }
    }
    out.flush();
    if (in.bad()) {
        err << "cannot read the script\n";
        return 2;
    }
    if (!out) {
        err << "cannot write the output\n";
        return 2;
    }
    return 0;
}
