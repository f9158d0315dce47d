// korvane-bench-game MODE TICKS: plays TICKS ticks without input, for timing a
// whole process, for counting instructions under callgrind, and for comparing
// two builds.
//   painted    from FormCreate, every tick a whole tick, shown (ShownTick:
//              the timer event and its picture, as a host shows each at 1x)
//   unpainted  from FormCreate, every tick the simulation phases only
//   opening, busiest, dense-footmen, dense-battle
//              TICKS times a whole shown tick on that starting state (see
//              Scenarios.h), restored before each one
//   frames, frames-busiest, frames-dense-footmen, frames-dense-battle
//              TICKS whole shown ticks one after the other from the opening or
//              that state; the checksum takes in every World and every
//              picture on the way (slow)
// Prints a checksum of the last World (and of all on the way, for frames), so
// that nothing is optimised away and two builds can be compared.
#include <cstdio>
#include <vector>
#include <cstdlib>
#include <string_view>

#include "bench/Scenarios.h"

static uint64_t Checksum(const void* data, size_t size, uint64_t h = 1469598103934665603ULL) {
    const unsigned char* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; i++) h = (h ^ p[i]) * 1099511628211ULL;
    return h;
}

static bool StartState(std::string_view name, GameState& state) {
    if (name == "opening") state = OpeningState();
    else if (name == "busiest") state = BusiestState(6000);
    else if (name == "dense-footmen") state = DenseFootmenState();
    else if (name == "dense-battle") state = DenseBattleState();
    else return false;
    return true;
}

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: korvane-bench-game MODE TICKS (see the source for the modes)\n");
        return 2;
    }
    std::string_view mode = argv[1];
    long ticks = std::strtol(argv[2], nullptr, 10);
    WindowlessClientArea client;
    TForm1 form(client);
    form.FormCreate();
    uint64_t all = 1469598103934665603ULL;
    GameState start;
    if (mode == "painted") {
        for (long i = 0; i < ticks; i++) ShownTick(form);
    } else if (mode == "unpainted") {
        for (long i = 0; i < ticks; i++) form.Timer1Timer();
    } else if (StartState(mode, start)) {
        for (long i = 0; i < ticks; i++) {
            Restore(form, start);
            ShownTick(form);
        }
    } else if (mode.starts_with("frames")) {
        std::string_view from = mode == "frames" ? "opening" : mode.substr(7);
        if (mode != "frames" && (mode[6] != '-' || !StartState(from, start))) {
            std::fprintf(stderr, "unknown mode '%s'\n", argv[1]);
            return 2;
        }
        if (mode != "frames") Restore(form, start);
        // The picture as RGB bytes, whatever the surface keeps, so that the
        // sums of two builds compare.
        std::vector<uint8_t> rgb(size_t(Canvas::Width) * Canvas::Height * 3);
        for (long i = 0; i < ticks; i++) {
            ShownTick(form);
            all = Checksum(&form.world, sizeof(World), all);
            form.Image1.CopyRgb(rgb.data());
            all = Checksum(rgb.data(), rgb.size(), all);
        }
    } else {
        std::fprintf(stderr, "unknown mode '%s'\n", argv[1]);
        return 2;
    }
    std::printf("%016llx\n", static_cast<unsigned long long>(Checksum(&form.world, sizeof(World), all)));
    return 0;
}
