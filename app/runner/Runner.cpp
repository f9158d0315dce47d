/*
 * Plays a script on one windowless GameSession, created before the first line is read. RunScript
 * takes a command at a time from ReadCommand and passes it to RunCommand, which drives the session
 * or prints, draws or checks its state. The Stop that comes back decides whether the loop goes on:
 * a nonzero status becomes the exit status, and what earlier lines printed or wrote stands.
 */
#include "app/runner/Runner.h"

#include <istream>
#include <ostream>
#include <vector>

#include "app/script/ScriptFormat.h"
#include "app/script/Text.h"
#include "app/session/GameSession.h"
#include "app/session/WindowlessClientArea.h"
#include "app/runner/FrameFile.h"

namespace {

// A flag as true or false, a number (the Kind too) in decimal.
template <typename T>
void AppendValue(std::string& o, T v) {
    // The cast lets a value of an enum type through std::to_string and prints it as its number.
    if constexpr (FieldTypeOf<T>() == FieldType::Flag) o += v ? "true" : "false";
    else o += std::to_string(int32_t(v));
}

template <typename T>
void AppendArray(std::string& o, const T* a, int32_t n) {
    o += '[';
    // The comma goes before each value but the first, so 1, 2, 3 gives [1,2,3] and an n of 0 gives
    // [].
    for (int32_t i = 0; i < n; i++) {
        if (i) o += ',';
        AppendValue(o, a[i]);
    }
    o += ']';
}

// What running a command came to: the exit status it stops the run with
// (0: it does not), and the message.
struct Stop {
    int status = 0;
    std::string message;
};

Stop WriteFrame(const Canvas& picture, const std::string& path) {
    std::vector<uint8_t> rgb(size_t(Canvas::Width) * Canvas::Height * 3);
    picture.CopyRgb(rgb.data());
    std::string error;
    if (!SaveFrame(path, PngPixels{rgb.data(), Canvas::Width, Canvas::Height, PngFormat::Rgb}, error))
        return {2, "cannot write " + Quote(path, QuoteStyle::Script) + ": " + error};
    return {};
}

Stop RunCommand(GameSession& session, std::ostream& out, const ScriptCommand& c) {
    switch (c.op) {
    case ScriptCommand::Nothing: break;
    case ScriptCommand::Tick:
        // A bare `tick` arrives with 1 in x, and ParseArgs has refused negative counts; `tick 0`
        // does nothing.
        for (int32_t i = 0; i < c.x; i++) session.Tick();
        break;
    case ScriptCommand::Down:
    case ScriptCommand::Move:
    case ScriptCommand::Up:
    case ScriptCommand::Key: session.Event(c); break;
    case ScriptCommand::Dump: out << DumpWorld(session.State().world) << '\n'; break;
    case ScriptCommand::Frame: return WriteFrame(session.Picture(), c.path);
    case ScriptCommand::PrintHash: out << "hash " << HashText(StateHash(session.State())) << '\n'; break;
    case ScriptCommand::CheckHash: {
        const uint64_t h = StateHash(session.State());
        if (h != c.hash) return {3, HashMismatch(h, c.hash)};
        break;
    }
    }
    return {};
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

int RunScript(std::istream& in, std::ostream& out, std::ostream& err) {
    WindowlessClientArea client;
    GameSession session(client);
    session.Create();

    ScriptCommand command;
    std::string error;
    // Blank lines and comments come back as Nothing and are counted too, so n matches the line
    // number in the script.
    for (long n = 1; ReadCommand(in, command, error); n++) {
        // ReadCommand sets error anew for each line, and a line with an error never reaches the
        // session.
        Stop stop = error.empty() ? RunCommand(session, out, command) : Stop{2, error};
        if (stop.status != 0) {
            out.flush();
            err << "line " << n << ": " << stop.message << '\n';
            return stop.status;
        }
        // Output that has failed once is lost for good: the run ends there,
        // not after the rest of the script has run for nothing.
        if (!out) break;
    }
    out.flush();
    // ReadCommand returns false at the end of the input and on a failed read alike; only bad()
    // tells them apart.
    if (in.bad()) {
        err << "cannot read the script\n";
        return 2;
    }
    // Tested after the flush, since a write that fails may show only once the buffer is emptied.
    if (!out) {
        err << "cannot write the output\n";
        return 2;
    }
    return 0;
}
