// korvane-headless [SCRIPT]: plays a scripted session without a window; the
// script comes from the file, or from stdin without one.
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "app/Options.h"
#include "app/Script.h"

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    RunnerOptions options;
    if (std::optional<int> status = ParseRunnerOptions(argc, argv, options, std::cout, std::cerr)) return *status;
    if (options.script) {
        const std::string& path = *options.script;
        std::error_code ec;
        if (std::filesystem::is_directory(path, ec)) {
            std::cerr << path << ": cannot read the script: it is a directory\n";
            return 2;
        }
        std::ifstream file(path, std::ios::binary);
        if (!file) {
            std::cerr << path << ": cannot open the script: " << std::strerror(errno) << '\n';
            return 2;
        }
        return RunScript(file, std::cout, std::cerr);
    }
    return RunScript(std::cin, std::cout, std::cerr);
}
