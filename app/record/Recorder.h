// The recording of a game played in the window: what reaches the main window,
// in order, written as a script of the headless runner, so that every
// recording can be played back and checked anywhere.
//
//   # header comments: what the file is, the program's version, the date
//   tick N        a run of N timer events
//   down X Y      a mouse event, in surface pixels (also move, up)
//   key C         a key press
//   hash H        the game's hash after every 100th timer event, and at the close
//
// The file is written as the game goes, never held back: a game that is
// killed leaves whole lines covering every tick it ran. To keep the runs of
// ticks on one line and still have each tick on disk, the last `tick N` line
// is written again, in place, after each tick of its run.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <ctime>
#include <iosfwd>
#include <string>
#include <vector>

#include "app/session/Recording.h"

class Recorder final : public Recording {
public:
    explicit Recorder(std::ostream& err) : err_(err) {}
    ~Recorder();
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    // Creates the file, which must not exist yet (nothing is ever
    // overwritten), and writes the header with the version and the time
    // given. Returns an empty string, or the one line saying why not.
    std::string Create(const std::string& path, const std::string& version, std::time_t now);
    // Closes the file and removes it: for a game that never started.
    void Discard();

    bool Recording() const { return fd_ >= 0; }

    // After each timer event that reached the main window.
    void Tick(const GameState& state) override;
    // A key the script cannot carry (space, control characters, bytes beyond
    // ASCII) is left out; the game ignores every one of them.
    void Event(const ScriptCommand& event) override;
    // The last line: the state of the game at its close. The file is closed.
    void Close(const GameState& state) override;
    // The file is written anew after its header, and goes to the disk in
    // one write at Commit.
    void Rewind() override;
    void Ticks(int64_t n, const std::vector<uint64_t>& hashes) override;
    void Commit() override;


private:
    void Run(int64_t n);
    void Hash(uint64_t hash);
    void Append(const std::string& line);
    bool WriteAt(off_t at, const std::string& text);
    void Fail(int error);

    std::ostream& err_;
    std::string path_;
    int fd_ = -1;
    off_t end_ = 0;      // bytes written: whole lines only
    off_t runAt_ = -1;   // where the line of the current run of ticks starts; -1: no run
    std::string runLine_;  // that line as it stands in the file
    int64_t run_ = 0;    // ticks of the current run
    int64_t ticks_ = 0;  // timer events recorded in all
    off_t header_ = 0;   // where the header ends
    // Between Rewind and Commit, what is written from held_ on is kept here.
    bool holding_ = false;
    off_t held_ = 0;
    std::string hold_;
};
