#include "app/record/GameFiles.h"

#include <signal.h>
#ifndef _WIN32
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <ios>
#include <istream>
#include <memory>
#include <ostream>
#include <streambuf>

#include "app/cli/Options.h"
#include "app/script/Text.h"

namespace {

#ifndef _WIN32
// The replay's file as it is read. A pipe or a terminal (`--replay
// /dev/stdin`) may keep the game waiting for its writer as long as the
// writer likes: while it waits the reading asks goOn every 100 ms, and a
// signal cuts the wait short, so an end asked for is heard at once whatever
// the writer does. (The stream library's own file reads again after a
// signal and would wait on.) An error of the system's is the stream's bad
// state, as the library's file has it.
class ReplayFile final : public std::streambuf {
public:
    ReplayFile(int fd, const std::function<bool()>& goOn) : fd_(fd), goOn_(goOn) {}
    ~ReplayFile() override { close(fd_); }
    ReplayFile(const ReplayFile&) = delete;
    ReplayFile& operator=(const ReplayFile&) = delete;

protected:
    int_type underflow() override {
        if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
        for (;;) {
            if (goOn_ && !goOn_()) return traits_type::eof();
            pollfd p{fd_, POLLIN, 0};
            const int ready = poll(&p, 1, 100);
            if (ready < 0 && errno != EINTR) throw std::ios_base::failure(std::strerror(errno));
            if (ready <= 0) continue;
            const ssize_t n = read(fd_, buffer_, sizeof buffer_);
            if (n > 0) {
                setg(buffer_, buffer_, buffer_ + n);
                return traits_type::to_int_type(*gptr());
            }
            if (n == 0) return traits_type::eof();
            if (errno != EINTR && errno != EAGAIN) throw std::ios_base::failure(std::strerror(errno));
        }
    }

private:
    int fd_;
    const std::function<bool()>& goOn_;
    char buffer_[65536];
};
#endif

}  // namespace

std::optional<int> PrepareGame(const std::string& record, const std::string& replay, Recorder& recorder,
                               std::vector<ReplayStep>& steps, std::ostream& err, const std::function<bool()>& goOn) {
    if (!replay.empty()) {
        std::error_code ec;
        if (std::filesystem::is_directory(replay, ec)) {
            err << "korvane: cannot read the replay " << QuoteName(replay) << ": it is a directory\n";
            return 2;
        }
#ifndef _WIN32
        // Opening a pipe waits for its writer; a signal cuts that short too.
        int fd;
        while ((fd = open(replay.c_str(), O_RDONLY | O_CLOEXEC)) < 0 && errno == EINTR)
            if (goOn && !goOn()) return 0;
        if (fd < 0) {
            err << "korvane: cannot open the replay " << QuoteName(replay) << ": " << std::strerror(errno) << '\n';
            return 2;
        }
        const auto buffer = std::make_unique<ReplayFile>(fd, goOn);
        std::istream file(buffer.get());
#else
        std::ifstream file(replay, std::ios::binary);
        if (!file) {
            err << "korvane: cannot open the replay " << QuoteName(replay) << ": " << std::strerror(errno) << '\n';
            return 2;
        }
#endif
        std::string e = LoadReplay(file, steps, goOn);
        if (goOn && !goOn()) return 0;
        if (!e.empty()) {
            err << e << '\n';
            return 2;
        }
    }
    if (!record.empty()) {
        std::string e = recorder.Create(record, ProgramVersion, std::time(nullptr));
        if (!e.empty()) {
            err << e << '\n';
            return 1;
        }
        // Past a limit on the size of files, a write is to fail like one to a
        // full disk and end the recording, not end the game.
#ifdef SIGXFSZ
        signal(SIGXFSZ, SIG_IGN);
#endif
    }
    return std::nullopt;
}

void SayRecordingName(const Recorder& recorder, std::ostream& out) {
    if (recorder.Recording() && recorder.Named())
        out << "korvane: the game is recorded to " << QuoteName(recorder.Path()) << std::endl;
}

DiscardUnlessPlayed::~DiscardUnlessPlayed() {
    // Discard returns at once when no recording is open, so the guard also suits a game without
    // one.
    if (!played) recorder.Discard();
}

bool RecordNextGame(const std::string& record, Recorder& recorder, std::ostream& out, std::ostream& err) {
    if (std::string e = recorder.Create(record, ProgramVersion, std::time(nullptr), true); !e.empty()) {
        err << e << "; the new game is not recorded\n";
        return false;
    }
    out << "korvane: the new game is recorded to " << QuoteName(recorder.Path()) << std::endl;
    return true;
}
