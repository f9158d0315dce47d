#include "app/record/GameFiles.h"

#include <signal.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <sstream>

#include "app/cli/Options.h"
#include "app/script/Text.h"

std::optional<int> PrepareGame(const std::string& record, const std::string& replay, Recorder& recorder,
                               ReplayReader& steps, std::ostream& err, const std::function<bool()>& goOn) {
    if (!replay.empty()) {
        const std::string name = QuoteName(replay);
        std::error_code ec;
        if (std::filesystem::is_directory(replay, ec)) {
            err << "korvane: cannot read the replay " << name << ": it is a directory\n";
            return 2;
        }
        const bool file = std::filesystem::is_regular_file(replay, ec);
        auto opened = std::make_unique<std::ifstream>(replay, std::ios::binary);
        if (!*opened) {
            err << "korvane: cannot open the replay " << name << ": " << std::strerror(errno) << '\n';
            return 2;
        }
        std::unique_ptr<std::istream> in = std::move(opened);
        if (!file) {
            // A pipe can be read but once: whole, now, and only so far.
            std::string text;
            text.reserve(MaxPipedReplay);  // one block, filled as it is read
            char block[1 << 16];
            while (in->read(block, sizeof block), in->gcount() > 0) {
                if (text.size() + size_t(in->gcount()) > MaxPipedReplay) {
                    err << "korvane: the replay " << name << " is longer than " << (MaxPipedReplay >> 20)
                        << " MB and no file; a replay that long plays from a file\n";
                    return 2;
                }
                text.append(block, size_t(in->gcount()));
                if (goOn && !goOn()) return 0;
            }
            if (in->bad()) {
                err << "korvane: cannot read the replay " << name << '\n';
                return 2;
            }
            in = std::make_unique<std::istringstream>(std::move(text));
        }
        std::string e = steps.Load(std::move(in), goOn);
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
        signal(SIGXFSZ, SIG_IGN);
    }
    return std::nullopt;
}

DiscardUnlessPlayed::~DiscardUnlessPlayed() {
    if (!played) recorder.Discard();
}
