#include "app/record/Recorder.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ostream>

#include "app/script/Text.h"

Recorder::~Recorder() {
    if (fd_ >= 0) ::close(fd_);
}

std::string Recorder::Create(const std::string& path, const std::string& version, std::time_t now) {
    // O_EXCL: the file is made here or not at all, so no file of anyone's is
    // ever written over, not even one that appears after a check.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        int error = errno;
        if (error == EEXIST)
            return "korvane: " + QuoteName(path) + " exists already; a recording never writes over a file";
        return "korvane: cannot create the recording " + QuoteName(path) + ": " + std::strerror(error);
    }
    fd_ = fd;
    path_ = path;
    end_ = 0;
    runAt_ = -1;
    run_ = ticks_ = 0;

    char date[64] = "an unknown date";
    std::tm tm{};
    if (gmtime_r(&now, &tm)) std::strftime(date, sizeof date, "%Y-%m-%d %H:%M:%S UTC", &tm);
    std::string header = "# Trelmo Korvane: a game recorded by korvane " + version + " on " + date + "\n" +
                         "# Watch it with `korvane --replay FILE`; check it with `korvane-headless FILE`.\n";
    if (!WriteAt(0, header)) {
        int error = errno;
        Discard();
        return "korvane: cannot write the recording " + QuoteName(path) + ": " + std::strerror(error);
    }
    end_ = header_ = off_t(header.size());
    holding_ = false;
    return "";
}

void Recorder::Discard() {
    if (fd_ < 0) return;
    ::close(fd_);
    fd_ = -1;
    ::unlink(path_.c_str());
}

void Recorder::Tick(const GameState& state) {
    Run(1);
    if (fd_ >= 0 && ticks_ % HashEvery == 0) Hash(StateHash(state));
}

void Recorder::Ticks(int64_t n, const std::vector<uint64_t>& hashes) {
    while (n > 0 && fd_ >= 0) {
        const int64_t m = std::min(n, HashEvery - ticks_ % HashEvery);
        Run(m);
        n -= m;
        if (fd_ >= 0 && ticks_ % HashEvery == 0) Hash(hashes[size_t(ticks_ / HashEvery - 1)]);
    }
}

// n more timer events in the current run of ticks.
void Recorder::Run(int64_t n) {
    if (fd_ < 0) return;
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
    // over it covers it whole, and the file ends with it.
    std::string line = CommandLine({.op = ScriptCommand::Tick, .x = int32_t(run_)});
    if (!WriteAt(runAt_, line)) {
        int error = errno;
        // Put back the line as it was (those bytes had their place on the
        // disk already), or at worst end the file before it.
        // Nothing more can be done should the file refuse that too.
        if (::ftruncate(fd_, runAt_) == 0 && !runLine_.empty() && WriteAt(runAt_, runLine_) &&
            ::ftruncate(fd_, runAt_ + off_t(runLine_.size())) != 0) {
        }
        Fail(error);
        return;
    }
    runLine_ = line;
    end_ = runAt_ + off_t(line.size());
}

void Recorder::Rewind() {
    if (fd_ < 0) return;
    holding_ = true;
    held_ = end_ = header_;
    hold_.clear();
    runAt_ = -1;
    run_ = ticks_ = 0;
}

void Recorder::Commit() {
    if (!holding_) return;
    holding_ = false;
    if (fd_ < 0) return;
    // Cut back to the header first: a game killed on the way leaves whole
    // lines, if fewer of them.
    if (::ftruncate(fd_, held_) != 0 || !WriteAt(held_, hold_)) {
        int error = errno;
        if (::ftruncate(fd_, held_) != 0) {
        }
        Fail(error);
    }
    hold_ = {};
}

void Recorder::Event(const ScriptCommand& event) {
    const std::string line = CommandLine(event);
    if (!line.empty()) Append(line);
}

void Recorder::Close(const GameState& state) {
    if (fd_ < 0) return;
    Hash(StateHash(state));
    if (fd_ < 0) return;
    int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) {
        err_ << "korvane: cannot finish the recording " << QuoteName(path_) << ": " << std::strerror(errno)
             << '\n';
    }
}

void Recorder::Hash(uint64_t hash) { Append(CommandLine({.op = ScriptCommand::CheckHash, .hash = hash})); }

void Recorder::Append(const std::string& line) {
    if (fd_ < 0) return;
    runAt_ = -1;
    run_ = 0;
    if (!WriteAt(end_, line)) {
        int error = errno;
        if (::ftruncate(fd_, end_) != 0) {
            // no half line at the end, where the file allows it
        }
        Fail(error);
        return;
    }
    end_ += off_t(line.size());
}

bool Recorder::WriteAt(off_t at, const std::string& text) {
    if (holding_) {
        const size_t from = size_t(at - held_);
        if (hold_.size() < from + text.size()) hold_.resize(from + text.size());
        hold_.replace(from, text.size(), text);
        return true;
    }
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::pwrite(fd_, text.data() + done, text.size() - done, at + off_t(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = ENOSPC;
            return false;
        }
        done += size_t(n);
    }
    return true;
}

void Recorder::Fail(int error) {
    err_ << "korvane: cannot write the recording " << QuoteName(path_) << " (" << std::strerror(error)
         << "); it ends here, the game goes on\n";
    ::close(fd_);
    fd_ = -1;
}
