/*
 * Compares what two builds wrote for the same scripts and describes where they part in readable
 * messages. CompareOutputs takes each script's folder under both directories, pairs the printed
 * lines and then the drawn files, and hands each pair to FirstTextDifference or
 * FirstPngDifference. Both of those return nullopt only for identical bytes; otherwise they look
 * for the most telling description, a JSON path or a pixel, and fall back to a column or byte
 * position. The script itself is read as well, so that a message can name the command behind a
 * line or frame.
 */
#include "tools/compare/Compare.h"

#include "app/script/ScriptFormat.h"
#include "view/Png.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string_view>

namespace fs = std::filesystem;

namespace {

// A JSON value as read, kept only as far as a comparison needs: scalars by
// their text, objects by their members in the order written.
struct Json {
    enum Kind { Scalar, Object, Array } kind = Scalar;
    // A string keeps its quotes and its escapes as written, so "1" and 1 differ, and so do two
    // spellings of the same character.
    std::string text;
    std::vector<std::string> keys;  // an object's, in the order written
    std::vector<Json> items;        // an array's items, or an object's values
};

// Recursive descent over one text, with i_ as the only state. It holds a reference, so the text
// must outlive the reader. After a failure the output may be half filled and must not be used.
class Reader {
public:
    explicit Reader(const std::string& s) : s_(s) {}

    // Anything but white space after the value makes the text no document, so a line that merely
    // starts like JSON is compared as plain text.
    bool Document(Json& out) {
        if (!Value(out, 0)) return false;
        Space();
        return i_ == s_.size();
    }

private:
    // Deep enough for any dump; deeper input is refused, not recursed into.
    static constexpr int kMaxDepth = 64;

    void Space() {
        while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t' || s_[i_] == '\r' || s_[i_] == '\n')) ++i_;
    }
    // Skips white space even when the character does not follow, but consumes nothing else, so the
    // caller can go on to try another character.
    bool Eat(char c) {
        Space();
        if (i_ < s_.size() && s_[i_] == c) {
            ++i_;
            return true;
        }
        return false;
    }
    bool String(std::string& out) {
        Space();
        if (i_ >= s_.size() || s_[i_] != '"') return false;
        const size_t start = i_++;
        while (i_ < s_.size() && s_[i_] != '"') i_ += s_[i_] == '\\' ? 2 : 1;
        // An escape steps over two characters and may carry i_ past the end; this test catches
        // that as well as a missing closing quote.
        if (i_ >= s_.size()) return false;
        ++i_;
        out = s_.substr(start, i_ - start);
        return true;
    }
    bool Value(Json& out, int depth) {
        if (depth > kMaxDepth) return false;
        Space();
        if (i_ >= s_.size()) return false;
        if (Eat('{')) {
            out.kind = Json::Object;
            if (Eat('}')) return true;
            do {
                std::string key;
                if (!String(key) || !Eat(':')) return false;
                // Keys lose their quotes here, since they become parts of a path. A key and its
                // value are appended together, which keeps items[i] the value of keys[i].
                out.keys.push_back(key.substr(1, key.size() - 2));
                out.items.emplace_back();
                if (!Value(out.items.back(), depth + 1)) return false;
            } while (Eat(','));
            return Eat('}');
        }
        if (Eat('[')) {
            out.kind = Json::Array;
            if (Eat(']')) return true;
            do {
                out.items.emplace_back();
                if (!Value(out.items.back(), depth + 1)) return false;
            } while (Eat(','));
            return Eat(']');
        }
        if (s_[i_] == '"') return String(out.text);
        // Numbers, true, false and null are taken as a run of the characters they are made of,
        // without checking their form: the comparison needs only the text. An empty run means that
        // no value starts here.
        const size_t start = i_;
        while (i_ < s_.size() && std::string_view("+-.0123456789eEtruefalsn").find(s_[i_]) != std::string_view::npos) ++i_;
        out.text = s_.substr(start, i_ - start);
        return !out.text.empty();
    }

    const std::string& s_;
    size_t i_ = 0;
};

std::string Shown(const Json& v) {
    switch (v.kind) {
    case Json::Object: return "an object";
    case Json::Array: return "an array of " + std::to_string(v.items.size());
    default: return v.text;
    }
}

// Walks both values in step and returns at the first difference, with the path to it: {"a":[1,2]}
// against {"a":[1,3]} gives "a[1]: 2 vs 3". Scalars compare by text, so 1 and 1.0 differ.
std::optional<std::string> FirstJsonDifference(const Json& a, const Json& b, const std::string& path) {
    const std::string where = path.empty() ? "the whole value" : path;
    if (a.kind != b.kind) return where + ": " + Shown(a) + " vs " + Shown(b);
    if (a.kind == Json::Scalar) {
        if (a.text == b.text) return std::nullopt;
        return where + ": " + a.text + " vs " + b.text;
    }
    if (a.kind == Json::Object) {
        const size_t n = std::min(a.keys.size(), b.keys.size());
        for (size_t i = 0; i < n; ++i) {
            const std::string inner = path.empty() ? a.keys[i] : path + "." + a.keys[i];
            // Members are paired by position, not by name, so the same members in another order
            // count as a difference.
            if (a.keys[i] != b.keys[i]) return inner + ": the key is " + b.keys[i] + " instead";
            if (auto d = FirstJsonDifference(a.items[i], b.items[i], inner)) return d;
        }
        if (a.keys.size() != b.keys.size()) {
            // All the first n keys matched, so the longer object's key n is the first without a
            // partner.
            const auto& extra = a.keys.size() > n ? a.keys[n] : b.keys[n];
            return where + ": " + std::to_string(a.keys.size()) + " keys vs " +
                   std::to_string(b.keys.size()) + " (first unmatched: " + extra + ")";
        }
        return std::nullopt;
    }
    const size_t n = std::min(a.items.size(), b.items.size());
    for (size_t i = 0; i < n; ++i)
        if (auto d = FirstJsonDifference(a.items[i], b.items[i], path + "[" + std::to_string(i) + "]")) return d;
    if (a.items.size() != b.items.size())
        return where + ": " + std::to_string(a.items.size()) + " items vs " + std::to_string(b.items.size());
    return std::nullopt;
}

// A file that cannot be opened yields an empty string, so callers that must tell missing from
// empty check for the file themselves. Binary mode keeps line endings as they are on disk.
std::string ReadFile(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

// The newline is dropped, and "a" and "a\n" both give one line; CompareOutputs therefore compares
// the raw bytes too.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Offsets count from 0. When one text is the start of the other, the sizes are the difference.
std::optional<std::string> FirstByteDifference(const std::string& a, const std::string& b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i)
        if (a[i] != b[i]) return "byte " + std::to_string(i);
    if (a.size() != b.size())
        return std::to_string(a.size()) + " bytes vs " + std::to_string(b.size());
    return std::nullopt;
}

struct Picture {
    PngPicture png;
    std::string error;
};

Picture ReadPicture(const std::string& path) {
    Picture p;
    // FirstPngDifference judges success by the error text alone, so a failed read must never leave
    // it empty.
    if (!ReadPngFile(path, PngFormat::Rgb, p.png, p.error) && p.error.empty()) p.error = "cannot read " + path;
    return p;
}

std::string Colour(const uint8_t* c) {
    // Exactly room for '#', six hex digits and the terminating zero.
    char s[8];
    std::snprintf(s, sizeof s, "#%02x%02x%02x", c[0], c[1], c[2]);
    return s;
}

// One command of a script, as the runner reads it, and its line. The runner
// stops at a bad line, and so does the reading here.
struct ScriptLine {
    long number;
    ScriptCommand command;
};

std::vector<ScriptLine> ReadScript(const std::string& path) {
    std::vector<ScriptLine> out;
    std::ifstream in(path, std::ios::binary);
    ScriptCommand c;
    std::string error;
    // Commands that do nothing are left out of the result but still counted, so the numbers stay
    // those of the script's lines.
    for (long n = 1; ReadCommand(in, c, error) && error.empty(); n++)
        if (c.op != ScriptCommand::Nothing) out.push_back({n, c});
    return out;
}

const CommandRow& Row(const ScriptLine& l) { return CommandOf(l.command.op); }

// The lines that print one line each: `dump`, and `hash` without the hash it
// checks.
bool Prints(const ScriptLine& l) { return Row(l).reach == CommandReach::Prints; }

}  // namespace

std::optional<std::string> FirstTextDifference(const std::string& a, const std::string& b) {
    if (a == b) return std::nullopt;
    Json ja, jb;
    if (Reader(a).Document(ja) && Reader(b).Document(jb)) {
        if (auto d = FirstJsonDifference(ja, jb, "")) return d;
        // Equal values written differently still differ.
    }
    // The four-iterator form stops at the end of the shorter text, so a text that continues the
    // other differs just past that end.
    const auto [ia, ib] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    const size_t column = static_cast<size_t>(ia - a.begin());
    auto around = [column](const std::string& s) {
        // Quotes up to 40 characters from 20 before the difference: at offset 50 the quote starts
        // at offset 30, and the message says column 51.
        const size_t from = column < 20 ? 0 : column - 20;
        std::string quoted(1, '"');
        quoted.append(s, std::min(from, s.size()), 40);
        quoted.push_back('"');
        return quoted;
    };
    return "column " + std::to_string(column + 1) + ": " + around(a) + " vs " + around(b);
}

std::optional<std::string> FirstPngDifference(const std::string& pathA, const std::string& pathB) {
    const std::string bytesA = ReadFile(pathA), bytesB = ReadFile(pathB);
    const auto bytes = FirstByteDifference(bytesA, bytesB);
    // Identical files are settled here without decoding, so they count as equal even if they are
    // no pictures.
    if (!bytes) return std::nullopt;
    const Picture a = ReadPicture(pathA), b = ReadPicture(pathB);
    if (!a.error.empty() || !b.error.empty())
        return "not readable as a picture (" + (a.error.empty() ? b.error : a.error) + "); first difference: " + *bytes;
    const PngPicture &pa = a.png, &pb = b.png;
    // Must come before the pixel loop, which uses offsets within the first picture to index the
    // second.
    if (pa.Width != pb.Width || pa.Height != pb.Height)
        return "size " + std::to_string(pa.Width) + "x" + std::to_string(pa.Height) + " vs " +
               std::to_string(pb.Width) + "x" + std::to_string(pb.Height);
    for (size_t i = 0; i + 3 <= pa.Pixels.size(); i += 3)
        if (!std::equal(&pa.Pixels[i], &pa.Pixels[i] + 3, &pb.Pixels[i])) {
            // Three bytes a pixel, rows one after another: at width 10, byte 33 is pixel 11, which
            // is (1, 1).
            const size_t pixel = i / 3, width = static_cast<size_t>(pa.Width);
            return "pixel (" + std::to_string(pixel % width) + ", " + std::to_string(pixel / width) +
                   "): " + Colour(&pa.Pixels[i]) + " vs " + Colour(&pb.Pixels[i]);
        }
    return "the same pixels, but the files differ at " + *bytes;
}

// An empty result means that no difference was found. A script whose folder is absent on either
// side gets one message and is skipped; the others are still compared.
std::vector<std::string> CompareOutputs(const std::string& build, const std::string& referenceDir,
                                        const std::string& otherDir,
                                        const std::vector<std::string>& scripts) {
    std::vector<std::string> messages;
    for (const std::string& script : scripts) {
        const std::string name = fs::path(script).stem().string();
        const std::string& file = script;  // as given, to tell sets apart
        const fs::path ref = fs::path(referenceDir) / name, other = fs::path(otherDir) / name;
        auto say = [&](const std::string& where, const std::string& what) {
            messages.push_back(build + ": " + file + (where.empty() ? "" : " " + where) + ": " + what);
        };
        if (!fs::is_directory(ref)) {
            say("", "no output of the reference build in " + ref.string());
            continue;
        }
        if (!fs::is_directory(other)) {
            say("", "no output in " + other.string());
            continue;
        }
        const std::vector<ScriptLine> lines = ReadScript(script);

        // What the script printed: output line k comes from the k-th
        // printing command of the script.
        std::vector<const ScriptLine*> printers;
        for (const ScriptLine& l : lines)
            if (Prints(l)) printers.push_back(&l);
        const bool hasA = fs::is_regular_file(ref / "stdout"), hasB = fs::is_regular_file(other / "stdout");
        if (!hasA || !hasB) say("stdout", hasA ? "missing" : "not written by the reference build");
        // A missing stdout reads as empty, so besides the message above, the line counts are
        // reported as different when the other side printed something.
        const std::string rawA = ReadFile(ref / "stdout"), rawB = ReadFile(other / "stdout");
        const auto outA = Lines(rawA), outB = Lines(rawB);
        const size_t n = std::min(outA.size(), outB.size());
        auto where = [&](size_t k) {
            if (outA.size() == printers.size() && k < printers.size())
                return "line " + std::to_string(printers[k]->number) + " (" + Row(*printers[k]).word + ")";
            return "output line " + std::to_string(k + 1);
        };
        bool printed = false;
        // Stops at the first differing line, so one early change does not bring a message for each
        // line after it.
        for (size_t k = 0; k < n && !printed; ++k)
            if (auto d = FirstTextDifference(outA[k], outB[k])) {
                say(where(k), *d);
                printed = true;
            }
        if (!printed && outA.size() != outB.size()) {
            say(where(n), std::to_string(outA.size()) + " lines printed vs " + std::to_string(outB.size()));
            printed = true;
        }
        // The same lines can still be other bytes: a last line without its
        // newline.
        if (!printed && hasA && hasB)
            if (auto d = FirstByteDifference(rawA, rawB)) say("stdout", "the same lines, but the output differs at " + *d);

        // What it drew: every file but stdout, by name, in both folders.
        std::set<std::string> files;
        // The set joins the names of both folders, so a file present on one side only is noticed,
        // and its sorting keeps the order of messages independent of the directory listing.
        for (const fs::path& dir : {ref, other})
            for (const auto& e : fs::directory_iterator(dir))
                if (e.path().filename() != "stdout") files.insert(e.path().filename().string());
        for (const std::string& f : files) {
            std::string at = f;
            // There is no break, so when several commands draw to the same file name the last one
            // is named. A file no command accounts for keeps its bare name.
            for (const ScriptLine& l : lines)
                if (Row(l).reach == CommandReach::Draws && fs::path(l.command.path).filename() == f)
                    at = "line " + std::to_string(l.number) + " (frame " + f + ")";
            if (!fs::exists(ref / f) || !fs::exists(other / f)) {
                say(at, fs::exists(ref / f) ? "missing" : "not written by the reference build");
                continue;
            }
            if (auto d = FirstPngDifference((ref / f).string(), (other / f).string())) say(at, *d);
        }
    }
    return messages;
}
