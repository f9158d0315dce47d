// korvane-headless [SCRIPT]: plays a scripted session without a window; the
// script comes from the file, or from stdin without one.
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "app/Script.h"

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    if (argc > 2) {
        std::cerr << "usage: korvane-headless [SCRIPT]\n";
        return 2;
    }
    if (argc == 2) {
        std::error_code ec;
        if (std::filesystem::is_directory(argv[1], ec)) {
            std::cerr << argv[1] << ": cannot read the script: it is a directory\n";
            return 2;
        }
        std::ifstream file(argv[1], std::ios::binary);
        if (!file) {
            std::cerr << argv[1] << ": cannot open the script: " << std::strerror(errno) << '\n';
            return 2;
        }
        return RunScript(file, std::cout, std::cerr);
    }
    return RunScript(std::cin, std::cout, std::cerr);
}
