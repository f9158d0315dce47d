#include "Script.h"

#include <charconv>
#include <istream>
#include <ostream>
#include <string_view>
#include <vector>

#include "../view/Png.h"

namespace {

// The headless window has no real client area; it only remembers the size.
class RecordedClientArea : public ClientArea {
public:
    void SetClientHeight(int32_t h) override { height = h; }
    void SetClientWidth(int32_t w) override { width = w; }
    int32_t width = 0, height = 0;
};

bool Blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && Blank(line[i])) i++;
        size_t start = i;
        while (i < line.size() && !Blank(line[i])) i++;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

// A signed decimal 32-bit integer and nothing else.
bool ParseInt(std::string_view s, int32_t& v) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && end == s.data() + s.size();
}

void AppendArray(std::string& o, const int32_t* a, int n) {
    o += '[';
    for (int i = 0; i < n; i++) {
        if (i) o += ',';
        o += std::to_string(a[i]);
    }
    o += ']';
}
void AppendArray(std::string& o, const uint8_t* a, int n) {
    o += '[';
    for (int i = 0; i < n; i++) {
        if (i) o += ',';
        o += std::to_string(a[i]);
    }
    o += ']';
}
void AppendArray(std::string& o, const bool* a, int n) {
    o += '[';
    for (int i = 0; i < n; i++) {
        if (i) o += ',';
        o += a[i] ? "true" : "false";
    }
    o += ']';
}
void AppendValue(std::string& o, int32_t v) { o += std::to_string(v); }
void AppendValue(std::string& o, bool v) { o += v ? "true" : "false"; }

}  // namespace

std::string DumpWorld(const World& w) {
    std::string o = "{";
    bool first = true;
    auto key = [&](const char* name) {
        if (!first) o += ',';
        first = false;
        o += '"';
        o += name;
        o += "\":";
    };
#define SLOTS(f) key(#f), AppendArray(o, w.f, SlotCount)
#define FOG(f) key(#f), AppendArray(o, w.f, FogCellCount)
#define SCALAR(f) key(#f), AppendValue(o, w.f)
    SLOTS(PosX); SLOTS(PosY); SLOTS(DestX); SLOTS(DestY); SLOTS(DrawX); SLOTS(DrawY);
    SLOTS(Facing); SLOTS(Selected); SLOTS(CellsWide); SLOTS(CellsHigh); SLOTS(Kind);
    SLOTS(InUse); SLOTS(Life); SLOTS(MaxLife); SLOTS(DamageMin); SLOTS(DamageMax);
    SLOTS(Armor); SLOTS(Speed); SLOTS(Sight); SLOTS(State); SLOTS(Frame); SLOTS(FrameCount);
    SLOTS(Animating); SLOTS(TurnClockwise); SLOTS(TrainProgress); SLOTS(TrainTime);
    SLOTS(TrainActive); SLOTS(Target);
    FOG(FogX); FOG(FogY); FOG(Fogged);
    SLOTS(Enemy); SLOTS(Building);
    SCALAR(Gold); SCALAR(CommandMode); SCALAR(MouseInMap); SCALAR(MouseHeld);
    SCALAR(DragStartX); SCALAR(DragStartY); SCALAR(MouseX); SCALAR(MouseY);
    SCALAR(CellSize); SCALAR(LastSlot); SCALAR(Running);
#undef SLOTS
#undef FOG
#undef SCALAR
    o += '}';
    return o;
}

namespace {

// Runs one command line; returns an empty string or what is wrong with it.
std::string RunLine(TForm1& form, std::string_view line, std::ostream& out) {
    if (line.find('\0') != std::string_view::npos) return "NUL byte in line";
    std::vector<std::string_view> words = Words(line);
    if (words.empty() || words[0][0] == '#') return "";
    std::string_view cmd = words[0];
    size_t args = words.size() - 1;

    auto point = [&](int32_t& x, int32_t& y) -> std::string {
        if (args != 2) return std::string(cmd) + " takes two numbers X Y";
        if (!ParseInt(words[1], x)) return "bad number '" + std::string(words[1]) + "'";
        if (!ParseInt(words[2], y)) return "bad number '" + std::string(words[2]) + "'";
        return "";
    };

    if (cmd == "tick") {
        int32_t n = 1;
        if (args > 1) return "tick takes at most one count";
        if (args == 1 && (!ParseInt(words[1], n) || n < 0))
            return "bad tick count '" + std::string(words[1]) + "'";
        for (int32_t i = 0; i < n; i++) form.Timer1Timer();
        return "";
    }
    if (cmd == "down" || cmd == "move" || cmd == "up") {
        int32_t x, y;
        std::string e = point(x, y);
        if (!e.empty()) return e;
        if (cmd == "down") form.Image1MouseDown(x, y);
        else if (cmd == "move") form.Image1MouseMove(x, y);
        else form.Image1MouseUp(x, y);
        return "";
    }
    if (cmd == "key") {
        if (args != 1) return "key takes one character";
        std::string_view k = words[1];
        if (k.size() != 1 || k[0] < '!' || k[0] > '~')
            return "key takes one printable character, not '" + std::string(k) + "'";
        form.FormKeyPress(k[0]);
        return "";
    }
    if (cmd == "dump") {
        if (args != 0) return "dump takes no arguments";
        out << DumpWorld(form.world) << '\n';
        return "";
    }
    if (cmd == "frame") {
        if (args != 1) return "frame takes one path";
        std::string error;
        if (!WritePng(form.Image1, std::string(words[1]), error)) return error;
        return "";
    }
    return "unknown command '" + std::string(cmd) + "'";
}

}  // namespace

int RunScript(std::istream& in, std::ostream& out, std::ostream& err) {
    RecordedClientArea client;
    TForm1 form(client);
    form.FormCreate();

    std::string line;
    for (long n = 1; std::getline(in, line); n++) {
        std::string e = RunLine(form, line, out);
        if (!e.empty()) {
            out.flush();
            err << "line " << n << ": " << e << '\n';
            return 2;
        }
    }
    out.flush();
    return 0;
}
