// The files of a game in the window, made ready before the window opens: the
// replay read and checked whole, then the recording created.
#pragma once

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "app/record/Recorder.h"
#include "app/session/GameSession.h"

// The replay (empty: none) is read and checked whole into `steps` (refused
// with exit status 2, after the runner's message), then the recording
// (empty: none) created (refused with exit status 1). nullopt: the window
// may open. Messages go to err, one line each. goOn is asked as a long
// replay is read; when it says no, the reading stops and the status is 0:
// the game ends before it began.
std::optional<int> PrepareGame(const std::string& record, const std::string& replay, Recorder& recorder,
                               std::vector<ReplayStep>& steps, std::ostream& err,
                               const std::function<bool()>& goOn = nullptr);

// The name of a recording made in a directory given, on out; nothing for a
// file named by the player.
void SayRecordingName(const Recorder& recorder, std::ostream& out);

// The recording of a new game started in the window (Home): a new file,
// never one that exists: with `record` a directory (or ending in '/'), a
// new dated file there; else the next free name beside it, the n-th with
// -n before its extension (game.txt: game-2.txt, game-3.txt, ...). The new
// file's name goes to out; should none be made, err says why and the
// result is false (the new game is not recorded).
bool RecordNextGame(const std::string& record, Recorder& recorder, std::ostream& out, std::ostream& err);

// A recording made for a game whose window then never opened is removed
// again, unless played is set before the guard goes.
struct DiscardUnlessPlayed {
    Recorder& recorder;
    bool played = false;
    ~DiscardUnlessPlayed();
};
