// The recording of a game played in the window, in a file (the lines are
// those of app/record/RecordingWriter.h). The file is written as the game
// goes: a game that is killed leaves whole lines covering every tick it ran.
#pragma once

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <iosfwd>
#include <string>
#include <vector>

#include "app/record/RecordingWriter.h"
#include "app/session/Recording.h"

// A recording's file, written at any place with 64-bit offsets, and
// replaced whole through a new file and a rename.
class FileSink final : public RecordingSink {
public:
    FileSink() = default;
    ~FileSink() { Close(); }
    FileSink(const FileSink&) = delete;
    FileSink& operator=(const FileSink&) = delete;

    // Creates the file, which must not exist yet: 0 or the error.
    int Create(const std::string& path);
    // 0 or the error of the last bytes going to the disk.
    int Close();
    bool Open() const { return file_ != nullptr; }

    int WriteAt(int64_t at, std::string_view text) override;
    int Cut(int64_t size) override;
    int Replace(std::string_view whole) override;

private:
    std::string path_;
    std::FILE* file_ = nullptr;
};

// The n-th name beside a recording's: -n before its extension
// (game.txt: game-2.txt; game: game-2).
std::string NameBeside(const std::string& path, int n);

class Recorder final : public Recording {
public:
    explicit Recorder(std::ostream& err) : err_(err) {}
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    // Creates the file, which must not exist yet (nothing is ever
    // overwritten), and writes the header with the version and the time
    // given. A path ending in '/', or naming a directory, is where a new
    // file named by that time (UTC) is made, korvane-YYYYMMDD-HHMMSS.txt,
    // or with -2, -3, ... before .txt when that is taken. Returns an empty
    // string, or the one line saying why not. `beside`: the recording of a
    // new game after one recorded to `path` (a file): the first free name
    // beside it, with -2, -3, ... before its extension (NameBeside).
    std::string Create(const std::string& path, const std::string& version, std::time_t now, bool beside = false);
    // The file written; whether it was named here, in a directory given.
    const std::string& Path() const { return path_; }
    bool Named() const { return named_; }
    // Closes the file and removes it: for a game that never started.
    void Discard();

    bool Recording() const { return file_.Open() && writer_.Writing(); }

    void Tick(const GameState& state) override { writer_.Tick(state); }
    void Event(const ScriptCommand& event) override { writer_.Event(event); }
    // The last line: the state of the game at its close. The file is closed.
    void Close(const GameState& state) override;
    void Rewind() override { writer_.Rewind(); }
    void Ticks(int64_t n, const std::vector<uint64_t>& hashes) override { writer_.Ticks(n, hashes); }
    void Commit() override { writer_.Commit(); }

private:
    std::ostream& err_;
    std::string path_;
    bool named_ = false;
    FileSink file_;
    RecordingWriter writer_{file_, &err_};
};
