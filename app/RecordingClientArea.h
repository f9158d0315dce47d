// A client area that is no real window: it remembers the size it was given
// and the order of the last calls. The headless runner plays on it, and so do
// the tests, the benchmarks and the fuzzers.
#pragma once

#include <cstdint>
#include <string>

#include "app/UnitKorvane.h"

class RecordingClientArea final : public ClientArea {
public:
    void SetClientHeight(int32_t h) override {
        height = h;
        Record('h');
    }
    void SetClientWidth(int32_t w) override {
        width = w;
        Record('w');
    }

    int32_t width = 0, height = 0;
    int64_t calls = 0;
    // The last calls, oldest first: 'h' a height, 'w' a width. Only a few are
    // kept, so a long game holds no more than a short one.
    std::string recent;
    static constexpr size_t Kept = 8;

private:
    void Record(char call) {
        calls++;
        if (recent.size() == Kept) recent.erase(0, 1);
        recent += call;
    }
};
