// korvane-headless [SCRIPT]: plays a scripted session without a window; the
// script comes from the file, or from stdin without one.
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "app/cli/Options.h"
#include "app/cli/Platform.h"
#include "app/runner/Runner.h"
#include "app/script/Text.h"

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    BinaryStandardStreams();
    const std::vector<std::string> args = Utf8Arguments(argc, argv);
    std::vector<const char*> arg;
    for (const std::string& a : args) arg.push_back(a.c_str());
    RunnerOptions options;
    std::string error;
    if (!ParseRunnerOptions(int(arg.size()), arg.data(), options, error)) {
        // The usage line, for two scripts, stands as it always did.
        std::cerr << (error.rfind("usage:", 0) == 0 ? "" : "korvane-headless: ") << error << '\n';
        return 2;
    }
    if (options.Help || options.Version) {
        if (std::cout << (options.Help ? RunnerUsage() : RunnerVersionText()) << std::flush) return 0;
        std::cerr << "cannot write the output\n";  // as for a script's output
        return 2;
    }
    if (options.Script) {
        const std::string& path = *options.Script;
        // The name in UTF-8, whatever the system's code page.
        const std::filesystem::path name(std::u8string(path.begin(), path.end()));
        std::error_code ec;
        if (std::filesystem::is_directory(name, ec)) {
            std::cerr << QuoteName(path) << ": cannot read the script: it is a directory\n";
            return 2;
        }
        std::ifstream file(name, std::ios::binary);
        if (!file) {
            std::cerr << QuoteName(path) << ": cannot open the script: " << std::strerror(errno) << '\n';
            return 2;
        }
        return RunScript(file, std::cout, std::cerr);
    }
    return RunScript(std::cin, std::cout, std::cerr);
}
