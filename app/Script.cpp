#include "app/Script.h"

#include <algorithm>
#include <charconv>
#include <istream>
#include <limits>
#include <ostream>
#include <string_view>
#include <vector>

#include "app/RecordingClientArea.h"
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

struct Session {
    TForm1& form;
    std::ostream& out;
    const ScriptOptions& options;
    int64_t ticks = 0;  // run so far

    void Ticks(int32_t n) {
        int64_t run = n;
        if (options.MaxTicks >= 0) run = std::min(run, std::max<int64_t>(0, options.MaxTicks - ticks));
        for (int64_t i = 0; i < run; i++) {
            ticks++;
            form.Timer1Timer();
            if (options.AfterEach) options.AfterEach(form.world, true);
        }
    }
    void Event() {
        if (options.AfterEach) options.AfterEach(form.world, false);
    }
};

// Runs one command line; returns an empty string or what is wrong with it.
std::string RunLine(Session& session, const ScriptLine& line) {
    if (!line.fault.empty()) return line.fault;
    if (line.count == 0) return "";
    TForm1& form = session.form;
    const std::vector<std::string>& words = line.words;
    const std::string& cmd = words[0];
    size_t args = line.count - 1;

    auto point = [&](int32_t& x, int32_t& y) -> std::string {
        if (args != 2) return cmd + " takes two numbers X Y";
        std::string e = ParseInt(words[1], x);
        if (e.empty()) e = ParseInt(words[2], y);
        return e;
    };

    if (cmd == "tick") {
        int32_t n = 1;
        if (args > 1) return "tick takes at most one count";
        if (args == 1) {
            std::string e = ParseInt(words[1], n);
            if (!e.empty()) return e;
            if (n < 0) return "negative tick count " + Quote(words[1]);
        }
        session.Ticks(n);
        return "";
    }
    if (cmd == "down" || cmd == "move" || cmd == "up") {
        int32_t x, y;
        std::string e = point(x, y);
        if (!e.empty()) return e;
        if (cmd == "down") form.Image1MouseDown(x, y);
        else if (cmd == "move") form.Image1MouseMove(x, y);
        else form.Image1MouseUp(x, y);
        session.Event();
        return "";
    }
    if (cmd == "key") {
        if (args != 1) return "key takes one character";
        const std::string& k = words[1];
        if (k.size() != 1 || k[0] < '!' || k[0] > '~')
            return "key takes one printable ASCII character other than space, not " + Quote(k);
        form.FormKeyPress(k[0]);
        session.Event();
        return "";
    }
    if (cmd == "dump") {
        if (args != 0) return "dump takes no arguments";
        session.out << DumpWorld(form.world) << '\n';
        return "";
    }
    if (cmd == "frame") {
        if (args != 1) return "frame takes one path";
        std::string error;
        bool written = false;
        if (session.options.WriteFrame) {
            written = session.options.WriteFrame(form.Image1, words[1], error);
        } else {
            std::vector<uint8_t> rgb(size_t(Canvas::Width) * Canvas::Height * 3);
            form.Image1.CopyRgb(rgb.data());
            written = WritePngFile(words[1], PngPixels{rgb.data(), Canvas::Width, Canvas::Height, PngFormat::Rgb}, error);
        }
        if (!written) return error.empty() ? "cannot write " + Quote(words[1]) : error;
        return "";
    }
    return "unknown command " + Quote(cmd);
}

}  // namespace

int RunScript(std::istream& in, std::ostream& out, std::ostream& err, const ScriptOptions& options) {
    RecordingClientArea client;
    TForm1 form(client, options.Fonts);
    form.FormCreate();
    Session session{form, out, options};

    ScriptLine line;
    for (long n = 1; ReadLine(in, line); n++) {
        std::string e = RunLine(session, line);
        if (!e.empty()) {
            out.flush();
            err << "line " << n << ": " << e << '\n';
            return 2;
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
