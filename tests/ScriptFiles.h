// What the tests of recordings and replays share: a script read into the
// steps a replay plays, files read and written whole, a folder of the
// test's own, and a script played by the runner.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "app/runner/Runner.h"
#include "app/script/ReplayScript.h"

inline std::vector<ReplayStep> Load(const std::string& script) {
    std::vector<ReplayStep> steps;
    std::istringstream in(script);
    EXPECT_EQ(LoadReplay(in, steps), "");
    return steps;
}

inline std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

inline void WriteAll(const std::filesystem::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

// A fresh folder for one test, removed with it: made here (create_directory
// fails for one that is there already), on every system the tests run on.
struct Scratch {
    std::filesystem::path dir;
    Scratch() {
        std::random_device random;
        for (int i = 0; dir.empty() && i < 100; i++) {
            const auto p = std::filesystem::path(testing::TempDir()) / ("korvane-" + std::to_string(random()));
            std::error_code ec;
            if (std::filesystem::create_directory(p, ec)) dir = p;
        }
    }
    ~Scratch() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

// The runner's exit status for a script, and what it said on stderr.
inline int RunnerStatus(const std::string& script, std::string* err = nullptr) {
    std::istringstream in(script);
    std::ostringstream out, e;
    const int status = RunScript(in, out, e);
    if (err) *err = e.str();
    return status;
}
