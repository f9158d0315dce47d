// korvane-compare: compares what two builds of the headless runner left
// after playing the same scripts with scripts/play-scripts.sh.
//
//   korvane-compare BUILD REFERENCE_DIR OTHER_DIR SCRIPT...
//
// Prints one line for each script and frame that differs, naming BUILD, the
// script, its line and the first field or pixel that differs; the status is 0
// when everything is byte for byte the same, 1 when something differs and 2 on
// bad arguments.
#include <cstdio>
#include <string>
#include <vector>

#include "tools/compare/Compare.h"

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: %s BUILD REFERENCE_DIR OTHER_DIR SCRIPT...\n", argv[0]);
        return 2;
    }
    const std::vector<std::string> scripts(argv + 4, argv + argc);
    const auto messages = CompareOutputs(argv[1], argv[2], argv[3], scripts);
    for (const std::string& m : messages) std::printf("%s\n", m.c_str());
    return messages.empty() ? 0 : 1;
}
