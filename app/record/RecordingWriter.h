// A recording as it is written, the same for every host: the header with the
// version and the date, then what reaches the main window, in order, as a
// script of the headless runner, so that every recording can be played back
// and checked anywhere.
//
//   # header comments: what the file is, the program's version, the date
//   tick N        a run of N timer events
//   down X Y      a mouse event, in surface pixels (also move, up)
//   key C         a key press
//   hash H        the game's hash after every 100th timer event, and at the close
//
// The bytes go to a sink (a file for the window, a string for the page) as
// the game goes, held back only while a jump's recording waits to fit
// (Rewind, below); else a game that is killed leaves whole lines covering every
// tick it ran. To keep the runs of ticks on one line and still have each
// tick written, the last `tick N` line is written again, in
// place, after each tick of its run.
#pragma once

#include <cstdint>
#include <ctime>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "app/session/Recording.h"

// Where a recording's bytes go. Each call returns 0, or the error (an errno
// value) that kept it from being done whole.
class RecordingSink {
public:
    // The text written at byte `at`, which is at most the length so far.
    virtual int WriteAt(int64_t at, std::string_view text) = 0;
    // What lies after the first `size` bytes goes.
    virtual int Cut(int64_t size) = 0;
    // The recording becomes `whole` at once; on an error it is left as it was.
    virtual int Replace(std::string_view whole) = 0;

protected:
    ~RecordingSink() = default;
};

// The sink of the page: the recording kept as text.
class StringSink final : public RecordingSink {
public:
    int WriteAt(int64_t at, std::string_view text) override;
    int Cut(int64_t size) override;
    int Replace(std::string_view whole) override;
    const std::string& Bytes() const { return text_; }

private:
    std::string text_;
};

// The header of a recording made by the window or by the web page.
enum class RecordedBy { Window, Page };
std::string RecordingHeader(RecordedBy by, const std::string& version, std::time_t now);

class RecordingWriter final : public Recording {
public:
    // Messages (a write that failed) go to err; a sink that cannot fail
    // needs none.
    RecordingWriter(RecordingSink& sink, std::ostream* err) : sink_(sink), err_(err) {}

    // Writes the header; 0 or the error. The messages name the recording
    // by `name`, as it is quoted.
    int Begin(const std::string& header, const std::string& name = "");
    // False once a write failed for good: nothing more is written.
    bool Writing() const { return writing_; }

    void Tick(const GameState& state) override;
    // A key the script cannot carry (space, control characters, bytes beyond
    // ASCII) is left out; the game ignores every one of them.
    void Event(const ScriptCommand& event) override;
    // The last line: the state of the game at its close.
    void Close(const GameState& state) override;
    // The recording is written anew after its header, and goes to the sink
    // in one replacement at Commit. Should that not fit, what the sink holds
    // stays as it was, the recording goes on in memory, and is tried again
    // every 100 ticks and at the close until it fits.
    void Rewind() override;
    void Ticks(int64_t n, const std::vector<uint64_t>& hashes) override;
    void Commit() override;

private:
    void Run(int64_t n);
    void Hash(uint64_t hash);
    void Append(const std::string& line);
    int WriteAt(int64_t at, const std::string& text);
    void Rewrite();
    void Fail(int error);

    RecordingSink& sink_;
    std::string name_;
    std::ostream* err_;
    bool writing_ = false;
    int64_t end_ = 0;      // bytes written: whole lines only
    int64_t runAt_ = -1;   // where the line of the current run of ticks starts; -1: no run
    std::string runLine_;  // that line as it stands
    int64_t run_ = 0;      // ticks of the current run
    int64_t ticks_ = 0;    // timer events recorded in all
    std::string header_;
    // Between Rewind and Commit, and after a replacement that did not fit,
    // what follows the header is kept here.
    bool holding_ = false;
    bool waiting_ = false;  // a replacement did not fit: tried again every 100 ticks
    bool behind_ = false;   // the sink holds the game as it was before a jump
    std::string hold_;
};
