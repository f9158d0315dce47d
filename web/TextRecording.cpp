/*
 * Builds a replayable script in memory as text. Timer events gather in one open `tick N` line that
 * is cut off and written anew as the count grows, while any other line closes that run. Hash lines
 * fall on multiples of HashEvery, counted from the start or the last rewind.
 */
#include "web/TextRecording.h"

#include <algorithm>
#include <climits>

#include "app/session/GameState.h"

TextRecording::TextRecording(const std::string& version, std::time_t now) {
    char date[64] = "an unknown date";
    std::tm tm{};
    if (gmtime_r(&now, &tm)) std::strftime(date, sizeof date, "%Y-%m-%d %H:%M:%S UTC", &tm);
    text_ = "# Trelmo Korvane: a game recorded by the web page of korvane " + version + " on " + date + "\n" +
            "# Watch it in the page or with `korvane --replay FILE`; check it with `korvane-headless FILE`.\n";
    header_ = text_.size();
}

void TextRecording::Tick(const GameState& state) {
    Run(1);
    if (ticks_ % HashEvery == 0) Append(CommandLine({.op = ScriptCommand::CheckHash, .hash = StateHash(state)}));
}

void TextRecording::Ticks(int64_t n, const std::vector<uint64_t>& hashes) {
    while (n > 0) {
        // Stops at the next hash point: with HashEvery 100, ticks_ 250 and n 120, it runs 50,
        // writes hashes[2] at 300, then runs 70.
        const int64_t m = std::min(n, HashEvery - ticks_ % HashEvery);
        Run(m);
        n -= m;
        if (ticks_ % HashEvery == 0)
            Append(CommandLine({.op = ScriptCommand::CheckHash, .hash = hashes[size_t(ticks_ / HashEvery - 1)]}));
    }
}

void TextRecording::Rewind() {
    text_.resize(header_);
    runAt_ = std::string::npos;
    // ticks_ must restart too, since it places the hash lines and indexes hashes.
    run_ = ticks_ = 0;
}

// n more timer events in the current run of ticks, its line written anew.
void TextRecording::Run(int64_t n) {
    if (run_ > INT32_MAX - n) runAt_ = std::string::npos, run_ = 0;  // a script's count can be no larger
    ticks_ += n;
    run_ += n;
    if (runAt_ == std::string::npos) runAt_ = text_.size();
    // Drops the run's old line, which is last in the text because Append ends the run.
    text_.resize(runAt_);
    text_ += CommandLine({.op = ScriptCommand::Tick, .x = int32_t(run_)});
}

// A key the script cannot carry gives no line; the game ignores every one.
void TextRecording::Event(const ScriptCommand& event) {
    const std::string line = CommandLine(event);
    if (!line.empty()) Append(line);
}

void TextRecording::Close(const GameState& state) {
    Append(CommandLine({.op = ScriptCommand::CheckHash, .hash = StateHash(state)}));
}

std::string TextRecording::Script(const GameState& state) const {
    // The hash goes on a copy, so the open run can still grow afterwards.
    return text_ + CommandLine({.op = ScriptCommand::CheckHash, .hash = StateHash(state)});
}

void TextRecording::Append(const std::string& line) {
    runAt_ = std::string::npos;
    run_ = 0;
    text_ += line;
}
