#include "app/record/RecordingWriter.h"

#include <algorithm>
#include <cstring>
#include <ostream>

#include "app/session/GameState.h"

int StringSink::WriteAt(int64_t at, std::string_view text) {
    const size_t from = size_t(at);
    if (text_.size() < from + text.size()) text_.resize(from + text.size());
    text_.replace(from, text.size(), text);
    return 0;
}

int StringSink::Cut(int64_t size) {
    if (text_.size() > size_t(size)) text_.resize(size_t(size));
    return 0;
}

int StringSink::Replace(std::string_view whole) {
    text_.assign(whole);
    return 0;
}

std::string RecordingHeader(RecordedBy by, const std::string& version, std::time_t now) {
    char date[64] = "an unknown date";
    if (const std::tm* tm = std::gmtime(&now)) std::strftime(date, sizeof date, "%Y-%m-%d %H:%M:%S UTC", tm);
    if (by == RecordedBy::Page)
        return "# Trelmo Korvane: a game recorded by the web page of korvane " + version + " on " + date + "\n" +
               "# Watch it in the page or with `korvane --replay FILE`; check it with `korvane-headless FILE`.\n";
    return "# Trelmo Korvane: a game recorded by korvane " + version + " on " + date + "\n" +
           "# Watch it with `korvane --replay FILE`; check it with `korvane-headless FILE`.\n";
}

int RecordingWriter::Begin(const std::string& header, const std::string& name) {
    header_ = header;
    name_ = name;
    end_ = 0;
    runAt_ = -1;
    run_ = ticks_ = 0;
    holding_ = waiting_ = behind_ = false;
    hold_.clear();
    if (int error = sink_.WriteAt(0, header)) return error;
    end_ = int64_t(header.size());
    writing_ = true;
    return 0;
}

void RecordingWriter::Tick(const GameState& state) {
    Run(1);
    if (writing_ && ticks_ % HashEvery == 0) Hash(StateHash(state));
}

void RecordingWriter::Ticks(int64_t n, const std::vector<uint64_t>& hashes) {
    while (n > 0 && writing_) {
        const int64_t m = std::min(n, HashEvery - ticks_ % HashEvery);
        Run(m);
        n -= m;
        if (writing_ && ticks_ % HashEvery == 0) Hash(hashes[size_t(ticks_ / HashEvery - 1)]);
    }
}

// n more timer events in the current run of ticks.
void RecordingWriter::Run(int64_t n) {
    if (!writing_) return;
    // A run longer than a script's count can be (years of play) goes on in
    // a line of its own.
    if (run_ > INT32_MAX - n) runAt_ = -1, run_ = 0;
    ticks_ += n;
    run_ += n;
    if (runAt_ < 0) {
        runAt_ = end_;
        runLine_.clear();
    }
    // The new count is never shorter than the old one, so the line written
    // over it covers it whole, and the recording ends with it.
    std::string line = CommandLine({.op = ScriptCommand::Tick, .x = int32_t(run_)});
    if (int error = WriteAt(runAt_, line)) {
        // Put back the line as it was (those bytes had their place already),
        // or at worst end the recording before it. Nothing more can be done
        // should the sink refuse that too.
        if (sink_.Cut(runAt_) == 0 && !runLine_.empty() && sink_.WriteAt(runAt_, runLine_) == 0)
            sink_.Cut(runAt_ + int64_t(runLine_.size()));
        Fail(error);
        return;
    }
    runLine_ = line;
    end_ = runAt_ + int64_t(line.size());
}

void RecordingWriter::Rewind() {
    if (!writing_) return;
    holding_ = true;
    waiting_ = false;  // written anew from here; what waited is no more the game
    end_ = int64_t(header_.size());
    hold_.clear();
    runAt_ = -1;
    run_ = ticks_ = 0;
}

void RecordingWriter::Commit() {
    if (!writing_ || !holding_ || waiting_) return;
    Rewrite();
}

// The recording held in memory replaces what the sink has, or waits.
void RecordingWriter::Rewrite() {
    if (int error = sink_.Replace(header_ + hold_)) {
        if (!behind_ && err_)
            *err_ << "korvane: cannot write the recording " << name_ << " (" << std::strerror(error)
                  << "); it keeps the game as it was before this jump, and the rest is written once it fits\n";
        waiting_ = behind_ = true;
        return;
    }
    if (behind_ && err_) *err_ << "korvane: the recording " << name_ << " is written again, the whole game in it\n";
    holding_ = waiting_ = behind_ = false;
    hold_ = {};
}

void RecordingWriter::Event(const ScriptCommand& event) {
    const std::string line = CommandLine(event);
    if (!line.empty()) Append(line);
}

void RecordingWriter::Close(const GameState& state) {
    if (!writing_) return;
    Hash(StateHash(state));
    if (writing_ && waiting_ && err_)
        *err_ << "korvane: the recording " << name_
              << " holds the game as it was before a jump: the rest never fitted\n";
    writing_ = false;
}

void RecordingWriter::Hash(uint64_t hash) {
    Append(CommandLine({.op = ScriptCommand::CheckHash, .hash = hash}));
    if (writing_ && waiting_) Rewrite();
}

void RecordingWriter::Append(const std::string& line) {
    if (!writing_) return;
    runAt_ = -1;
    run_ = 0;
    if (int error = WriteAt(end_, line)) {
        sink_.Cut(end_);  // no half line at the end, where the sink allows it
        Fail(error);
        return;
    }
    end_ += int64_t(line.size());
}

int RecordingWriter::WriteAt(int64_t at, const std::string& text) {
    if (!holding_) return sink_.WriteAt(at, text);
    const size_t from = size_t(at) - header_.size();
    if (hold_.size() < from + text.size()) hold_.resize(from + text.size());
    hold_.replace(from, text.size(), text);
    return 0;
}

void RecordingWriter::Fail(int error) {
    if (err_)
        *err_ << "korvane: cannot write the recording " << name_ << " (" << std::strerror(error)
              << "); it ends here, the game goes on\n";
    writing_ = false;
}
