// Arbitrary bytes as a script of the headless runner, with at most MaxTicks
// ticks an input; the World is checked after every tick and every event, and
// the run must end with status 0, or 2 and one message.
#include <cstdint>
#include <sstream>
#include <string>

#include "app/Script.h"
#include "fuzz/FuzzCommon.h"

namespace {

constexpr int64_t MaxTicks = 20;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::ostringstream out, err;
    WorldWatch watch(OpeningWorld());

    ScriptOptions options;
    options.MaxTicks = MaxTicks;
    options.Assets = &SharedAssets();
    options.AfterEach = [&](const World& w, bool afterTick) {
        (afterTick ? Checked().Ticks : Checked().Events)++;
        Require(afterTick ? watch.AfterTick(w) : watch.AfterEvent(w));
    };
    // Nothing is written: a fuzzed path could name any file. The surface is
    // still read whole, as the writer would.
    options.WriteFrame = [](const Canvas& canvas, const std::string&, std::string&) {
        unsigned sum = 0;
        for (size_t i = 0; i < size_t(Canvas::Width) * Canvas::Height * 3; i++) sum += canvas.Pixels()[i];
        return sum != 1;  // almost always written; once in a while a failure
    };

    int status = RunScript(in, out, err, options);

    const std::string e = err.str();
    if (status == 0) {
        Require(e.empty() ? "" : "status 0 with a message: " + e);
    } else if (status == 2) {
        bool oneLine = !e.empty() && e.find('\n') == e.size() - 1;
        Require(oneLine && e.rfind("line ", 0) == 0 ? "" : "status 2 without one line message: " + e);
    } else {
        Require("status " + std::to_string(status));
    }
    // Every line of the output is a whole dump.
    std::istringstream dumps(out.str());
    for (std::string line; std::getline(dumps, line);)
        Require(line.rfind("{\"PosX\":[", 0) == 0 && line.back() == '}' ? "" : "a broken dump");
    return 0;
}
