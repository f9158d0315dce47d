// The game's own checks of what must always hold (a unit on the squares'
// corners, inside the map): on in the development, sanitizer, fuzzing and
// unoptimised builds (KORVANE_CHECKS), where a broken one stops the program
// with the condition and its place; compiled out of the release and the
// package, which must run exactly the code they always ran.
#pragma once

#if KORVANE_CHECKS
#include <cstdio>
#include <cstdlib>

[[noreturn]] inline void KorvaneCheckFailed(const char* condition, const char* file, int line) {
    std::fprintf(stderr, "korvane: check failed: %s (%s:%d)\n", condition, file, line);
    std::abort();
}
#define KORVANE_CHECK(condition) ((condition) ? void(0) : KorvaneCheckFailed(#condition, __FILE__, __LINE__))
#else
// Not evaluated, but still compiled: a check that no longer compiles is
// found in every build.
#define KORVANE_CHECK(condition) ((void)sizeof(!(condition)))
#endif
