/*
 * Builds a replayable script from recorded text.
 */
#include "web/TextRecording.h"

#include "app/session/GameState.h"

// The hash line joins only the returned string; text_ stays unchanged.
std::string TextRecording::Script(const GameState& state) const {
    return text_.Bytes() + CommandLine({.op = ScriptCommand::CheckHash, .hash = StateHash(state)});
}
