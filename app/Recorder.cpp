#include "app/Recorder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ostream>

#include "app/Options.h"
#include "app/Script.h"
#include "app/UnitKorvane.h"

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
            return "korvane: " + QuotedName(path) + " exists already; a recording never writes over a file";
        return "korvane: cannot create the recording " + QuotedName(path) + ": " + std::strerror(error);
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
        return "korvane: cannot write the recording " + QuotedName(path) + ": " + std::strerror(error);
    }
    end_ = off_t(header.size());
    return "";
}

void Recorder::Discard() {
    if (fd_ < 0) return;
    ::close(fd_);
    fd_ = -1;
    ::unlink(path_.c_str());
}

void Recorder::Tick(const TForm1& form) {
    if (fd_ < 0) return;
    ticks_++;
    run_++;
    if (runAt_ < 0) {
        runAt_ = end_;
        runLine_.clear();
    }
    // The new count is never shorter than the old one, so the line written
    // over it covers it whole, and the file ends with it.
    std::string line = "tick " + std::to_string(run_) + "\n";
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
    if (ticks_ % HashEvery == 0) Hash(form);
}

void Recorder::Key(char c) {
    if (c < '!' || c > '~') return;
    Append(std::string("key ") + c + "\n");
}

void Recorder::Close(const TForm1& form) {
    if (fd_ < 0) return;
    Hash(form);
    if (fd_ < 0) return;
    int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) {
        err_ << "korvane: cannot finish the recording " << QuotedName(path_) << ": " << std::strerror(errno)
             << '\n';
    }
}

void Recorder::Event(const char* name, int32_t x, int32_t y) {
    Append(std::string(name) + " " + std::to_string(x) + " " + std::to_string(y) + "\n");
}

void Recorder::Hash(const TForm1& form) { Append("hash " + HashText(StateHash(form)) + "\n"); }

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
    err_ << "korvane: cannot write the recording " << QuotedName(path_) << " (" << std::strerror(error)
         << "); it ends here, the game goes on\n";
    ::close(fd_);
    fd_ = -1;
}
