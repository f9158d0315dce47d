// The hash of the game state: FNV-1a itself against its published vectors,
// the World's bytes against values worked out by hand from the definition,
// and the runner's `hash` command in both forms.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

#include "app/script/ScriptFormat.h"
#include "app/runner/Runner.h"
#include "app/session/GameState.h"
#include "tests/Fixture.h"

namespace {

// FNV-1a over bytes, as written: the game's constants in the plain loop.
uint64_t Fnv1a(const char* bytes, size_t count) {
    uint64_t hash = FnvOffsetBasis;
    for (size_t i = 0; i < count; i++) hash = (hash ^ uint8_t(bytes[i])) * FnvPrime;
    return hash;
}

TEST(StateHash, FnvGivesThePublishedVectors) {
    const struct {
        const char* input;
        uint64_t hash;
    } table[] = {
        {"", 0xcbf29ce484222325ULL},
        {"a", 0xaf63dc4c8601ec8cULL},
        {"foobar", 0x85944171f73967e8ULL},
    };
    for (const auto& c : table) EXPECT_EQ(Fnv1a(c.input, std::strlen(c.input)), c.hash) << c.input;
}

// The expected values were worked out once outside the game, by a short
// program that writes the bytes as the definition beside the field list
// says (44 fields, 30485 bytes, then the random state) and runs FNV-1a
// over them.
TEST(StateHash, AHandBuiltWorldHashesAsItsDefinitionSays) {
    auto world = std::make_unique<World>();
    EXPECT_EQ(HashWorld(*world, 0), 0xee641a7e475a00efULL) << "the World of zeros, state 0";

    World& w = *world;
    w.PosX[0] = -2;               // two's complement, lowest byte first
    w.PosY[289] = 0x01020304;     // the last entry of an array
    w.Kind[1] = Marker;           // one byte
    w.Selected[2] = true;         // one byte
    w.Target[0] = NoTarget;
    w.Fogged[289] = true;         // a fog array
    w.Building[0] = true;
    w.Gold = StartGold;           // the scalars after the arrays
    w.MouseY = -339;
    w.Running = true;             // the last field
    EXPECT_EQ(HashWorld(w, 0x0102030405060708ULL), 0x15f07918241a5bb6ULL);
}

// A game is pinned by its hash: the same after the same inputs, another
// after one more damage roll, even with the World the same.
TEST(StateHash, TheRandomStateIsPartOfTheGame) {
    auto a = Session::Opening(), b = Session::Opening();
    EXPECT_EQ(StateHash(a->form.State), StateHash(b->form.State));
    b->form.Random.Next();
    EXPECT_TRUE(a->w == b->w);
    EXPECT_NE(StateHash(a->form.State), StateHash(b->form.State));
}

struct Outcome {
    int status;
    std::string out, err;
};
Outcome Play(const std::string& script) {
    std::istringstream in(script);
    std::ostringstream out, err;
    int status = RunScript(in, out, err);
    return {status, out.str(), err.str()};
}

TEST(StateHash, TheRunnerPrintsAndChecksIt) {
    const Outcome printed = Play("hash\ntick 20\nhash\n");
    ASSERT_EQ(printed.status, 0) << printed.err;
    ASSERT_EQ(printed.out.size(), 2 * 22u) << printed.out;
    const std::string opening = printed.out.substr(5, 16), later = printed.out.substr(27, 16);
    EXPECT_EQ(printed.out.substr(0, 5), "hash ");
    EXPECT_EQ(opening.find_first_not_of("0123456789abcdef"), std::string::npos) << opening;
    EXPECT_NE(opening, later);
    EXPECT_EQ(opening, HashText(StateHash(Session::Opening()->form.State)));

    // Upper case is read as well; the check prints nothing.
    std::string upper = later;
    for (char& c : upper) c = char(std::toupper(c));
    const Outcome held = Play("hash " + opening + "\ntick 20\nhash " + upper + "\n");
    EXPECT_EQ(held.status, 0) << held.err;
    EXPECT_EQ(held.out, "");

    // A check that fails stops the run there, with status 3 (not 2, a
    // malformed line) and both hashes.
    const Outcome parted = Play("tick 20\n# the game before one tick more\nhash " + opening + "\ndump\n");
    EXPECT_EQ(parted.status, 3);
    EXPECT_EQ(parted.err, "line 3: the game's hash is " + later + ", the script expects " + opening + "\n");
    EXPECT_EQ(parted.out, "") << "nothing after the failed check ran";
}

}  // namespace
