// korvane-bench-game MODE TICKS: plays TICKS ticks without input, for timing a
// whole process and for counting instructions under callgrind.
//   painted    from FormCreate, every tick a whole GameTick (as the headless
//              runner's "tick N" does)
//   unpainted  from FormCreate, every tick the simulation phases only
//   opening, busiest, dense-footmen, dense-battle
//              TICKS times a whole GameTick on that starting state (see
//              Scenarios.h), restored before each one
// Prints a checksum of the last World, so that nothing is optimised away and
// two builds can be compared.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "Scenarios.h"

static uint64_t Checksum(const World& w) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(&w);
    uint64_t h = 1469598103934665603ULL;
    for (size_t i = 0; i < sizeof(World); i++) h = (h ^ p[i]) * 1099511628211ULL;
    return h;
}

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: korvane-bench-game painted|unpainted|opening|busiest|dense-footmen|dense-battle TICKS\n");
        return 2;
    }
    std::string_view mode = argv[1];
    long ticks = std::strtol(argv[2], nullptr, 10);
    BenchClientArea client;
    TForm1 form(client);
    form.FormCreate();
    if (mode == "painted") {
        for (long i = 0; i < ticks; i++) form.GameTick();
    } else if (mode == "unpainted") {
        for (long i = 0; i < ticks; i++) form.SimulateTick();
    } else if (mode == "opening" || mode == "busiest" || mode == "dense-footmen" || mode == "dense-battle") {
        GameState start = mode == "opening"         ? OpeningState()
                          : mode == "busiest"       ? BusiestState(6000)
                          : mode == "dense-footmen" ? DenseFootmenState()
                                                    : DenseBattleState();
        for (long i = 0; i < ticks; i++) {
            Restore(form, start);
            form.GameTick();
        }
    } else {
        std::fprintf(stderr, "unknown mode '%s'\n", argv[1]);
        return 2;
    }
    std::printf("%016llx\n", static_cast<unsigned long long>(Checksum(form.world)));
    return 0;
}
