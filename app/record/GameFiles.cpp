/*
 * Takes the replay before the recording, so that a replay refused or interrupted leaves no new
 * recording behind, and removes a recording whose game never got to play.
 */
#include "app/record/GameFiles.h"

#include <signal.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <ostream>

#include "app/cli/Options.h"
#include "app/script/Text.h"

std::optional<int> PrepareGame(const std::string& record, const std::string& replay, Recorder& recorder,
                               std::vector<ReplayStep>& steps, std::ostream& err, const std::function<bool()>& goOn) {
    if (!replay.empty()) {
        std::error_code ec;
        // Opening a directory for reading can succeed on Linux and fail only at the first read, so
        // it is told apart here. Where the check itself fails, it gives false and the open below
        // reports the reason.
        if (std::filesystem::is_directory(replay, ec)) {
            err << "korvane: cannot read the replay " << QuoteName(replay) << ": it is a directory\n";
            return 2;
        }
        std::ifstream file(replay, std::ios::binary);
        if (!file) {
            err << "korvane: cannot open the replay " << QuoteName(replay) << ": " << std::strerror(errno) << '\n';
            return 2;
        }
        std::string e = LoadReplay(file, steps, goOn);
        // Asked before the error is looked at: a reading told to stop ends with status 0 and no
        // message, whatever LoadReplay returned.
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
    // Discard returns at once when no recording is open, so the guard also suits a game without
    // one.
    if (!played) recorder.Discard();
}
