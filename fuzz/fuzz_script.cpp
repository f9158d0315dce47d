// Arbitrary bytes as a script of the headless runner, read by the runner's
// reader and played on a game session as the runner plays it, with at most
// MaxTicks ticks an input (the ticks beyond are skipped, the rest of the
// script still runs); the World is checked after every tick and every
// event, a bad line must come with a message of one line, and every dump
// and hash must be whole.
//
// Every input plays on a new session, as the runner's does, on sprite
// sheets and glyphs decoded once for all. The session paints only for the
// frame lines, and the harness once more at the end, from the state the
// script reached: painting never writes the World, and painting every tick
// would cost ten times the rest.
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>

#include "app/runner/Runner.h"
#include "app/script/ScriptFormat.h"
#include "app/session/GameSession.h"
#include "app/session/WindowlessClientArea.h"
#include "fuzz/FuzzCommon.h"

namespace {

constexpr int64_t MaxTicks = 20;

// Nothing is written: a fuzzed path could name any file. The picture is read
// whole, row by row as the writer reads it.
void ReadPicture(const Canvas& canvas) {
    static uint32_t row[Canvas::Width];
    static volatile uint32_t sink;
    for (int32_t y = 0; y < Canvas::Height; y++) {
        std::memcpy(row, canvas.Pixels() + size_t(y) * Canvas::Width, sizeof row);
        sink = sink ^ row[y % Canvas::Width];
    }
}

bool IsHashText(const std::string& text) {
    return text.size() == 16 && text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    WindowlessClientArea client;
    GameSession game(client, SharedAssets());
    game.Create();
    const World& world = game.State().world;
    WorldWatch watch(world);

    int64_t ticks = 0;
    ScriptCommand c;
    std::string error;
    while (ReadCommand(in, c, error)) {
        if (!error.empty()) {  // the runner stops here with "line N: " and this
            Require(error.find('\n') == std::string::npos ? "" : "a message of more than one line: " + error);
            break;
        }
        if (c.op == ScriptCommand::Nothing) continue;
        const CommandReach reach = CommandOf(c.op).reach;
        if (c.op == ScriptCommand::Tick) {
            for (int32_t i = 0; i < c.x && ticks < MaxTicks; i++, ticks++) {
                game.Tick();
                Checked().Ticks++;
                Require(watch.AfterTick(world));
            }
        } else if (reach == CommandReach::Event) {
            game.Event(c);
            Checked().Events++;
            Require(watch.AfterEvent(world));
        } else if (c.op == ScriptCommand::Dump) {
            const std::string dump = DumpWorld(world);
            Require(dump.rfind("{\"PosX\":[", 0) == 0 && dump.back() == '}' ? "" : "a broken dump: " + dump.substr(0, 80));
        } else if (c.op == ScriptCommand::Frame) {
            ReadPicture(game.Picture());
        } else if (c.op == ScriptCommand::PrintHash) {
            const std::string text = HashText(StateHash(game.State()));
            Require(IsHashText(text) ? "" : "a broken hash: " + text);
        } else if (c.op == ScriptCommand::CheckHash) {
            if (StateHash(game.State()) != c.hash) break;  // the runner stops with status 3
        }
    }
    game.Form().PaintFrame();  // the canvas with whatever coordinates the script reached
    return 0;
}
