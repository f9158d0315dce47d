// What both fuzz targets share: the World at the opening, and the end of the
// run at the first broken rule.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/session/WindowlessClientArea.h"
#include "app/session/UnitKorvane.h"
#include "tests/Invariants.h"
#include "view/Assets.h"

// The fonts and sheets of every window of the run: the glyphs are rasterised
// and the sheets decoded once, not once an input.
inline const PictureAssets& SharedAssets() {
    static const PictureAssets assets;
    return assets;
}

// The World right after FormCreate; the same at every start.
inline const World& OpeningWorld() {
    static const World opening = [] {
        WindowlessClientArea client;
        TForm1 form(client);
        form.FormCreate();
        return form.world;
    }();
    return opening;
}

// Ticks and events checked in this process, told on stderr at its end.
struct Tally {
    long long Ticks = 0, Events = 0;
    ~Tally() { std::fprintf(stderr, "checked: %lld ticks, %lld events\n", Ticks, Events); }
};
inline Tally& Checked() {
    static Tally tally;
    return tally;
}

inline void Require(const std::string& broken) {
    if (broken.empty()) return;
    std::fprintf(stderr, "broken rule: %s\n", broken.c_str());
    std::abort();
}
