// The recording of a game played in the page, kept as the text of its
// script rather than written to a file: the same writer and the same lines
// as a recording of the window, so that either plays in the other and in
// the runner.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "app/record/RecordingWriter.h"
#include "app/session/Recording.h"

class TextRecording final : public Recording {
public:
    // Begins with the header: which version recorded it, and when.
    TextRecording(const std::string& version, std::time_t now) {
        writer_.Begin(RecordingHeader(RecordedBy::Page, version, now));
    }

    void Tick(const GameState& state) override { writer_.Tick(state); }
    void Event(const ScriptCommand& event) override { writer_.Event(event); }
    void Close(const GameState& state) override { writer_.Close(state); }
    void Rewind() override { writer_.Rewind(); }
    void Ticks(int64_t n, const std::vector<uint64_t>& hashes) override { writer_.Ticks(n, hashes); }
    void Commit() override { writer_.Commit(); }

    // The recording so far as a file of the game, ended as the window ends
    // one: with the hash of the state the game is in.
    std::string Script(const GameState& state) const;

private:
    StringSink text_;
    RecordingWriter writer_{text_, nullptr};
};
