// Arbitrary bytes as a script of the headless runner, with at most MaxTicks
// ticks an input; the World is checked after every tick and every event, and
// the run must end with status 0, or 2 or 3 and one message.
//
// Every run plays on one main window, set back to the opening in between, and
// paints the picture only for its frame lines and once at its end, from the
// state the script reached: painting never writes the World, and building a
// window and painting every tick would cost ten times the rest.
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>

#include "app/Script.h"
#include "fuzz/FuzzCommon.h"

namespace {

constexpr int64_t MaxTicks = 20;

// The window all runs play on.
TForm1& Window() {
    static RecordingClientArea client;
    static TForm1 window(client, SharedAssets());
    return window;
}

// Nothing is written: a fuzzed path could name any file. The surface is read
// whole, row by row as the writer reads it; a path ending in '/' fails, as a
// directory would.
bool StandInWriter(const Canvas& canvas, const std::string& path, std::string&) {
    static uint32_t row[Canvas::Width];
    static volatile uint32_t sink;
    for (int32_t y = 0; y < Canvas::Height; y++) {
        std::memcpy(row, canvas.Pixels() + size_t(y) * Canvas::Width, sizeof row);
        sink = sink ^ row[y % Canvas::Width];
    }
    return path.empty() || path.back() != '/';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::ostringstream out, err;
    TForm1& window = Window();
    window.world = OpeningWorld();
    window.Random = Pcg32{};  // as a new window has it: FormCreate draws nothing
    WorldWatch watch(window.world);

    ScriptOptions options;
    options.Form = &window;
    options.PaintOnlyForFrames = true;
    options.MaxTicks = MaxTicks;
    options.AfterEach = [&](const World& w, bool afterTick) {
        (afterTick ? Checked().Ticks : Checked().Events)++;
        Require(afterTick ? watch.AfterTick(w) : watch.AfterEvent(w));
    };
    options.WriteFrame = StandInWriter;

    int status = RunScript(in, out, err, options);
    window.PaintFrame();  // the canvas with whatever coordinates the script reached

    const std::string e = err.str();
    if (status == 0) {
        Require(e.empty() ? "" : "status 0 with a message: " + e);
    } else if (status == 2 || status == 3) {  // a bad line, or a hash that does not hold
        bool oneLine = !e.empty() && e.find('\n') == e.size() - 1;
        Require(oneLine && e.rfind("line ", 0) == 0 ? "" : "status " + std::to_string(status) +
                                                             " without one line message: " + e);
    } else {
        Require("status " + std::to_string(status));
    }
    // Every line of the output is a whole dump, or a hash of 16 hexadecimal digits.
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);) {
        bool dump = line.rfind("{\"PosX\":[", 0) == 0 && line.back() == '}';
        bool hash = line.size() == 21 && line.rfind("hash ", 0) == 0 &&
                    line.find_first_not_of("0123456789abcdef", 5) == std::string::npos;
        Require(dump || hash ? "" : "a broken output line: " + line.substr(0, 80));
    }
    return 0;
}
