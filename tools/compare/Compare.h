// Comparing what two builds of the headless runner printed and drew for the
// same scripts, down to the first field or pixel that differs. Two builds of
// the game must agree byte for byte; when they do not, the message says where.
#pragma once

#include <optional>
#include <string>
#include <vector>

// The first difference between two JSON texts: the path of the value
// ("Gold", "PosX[17]", "A[2][5]") and both values, e.g. "PosX[17]: 80 vs 81".
// Numbers, strings and literals are compared as written. A text that is not
// JSON is compared as text: the first column that differs.
std::optional<std::string> FirstTextDifference(const std::string& a, const std::string& b);

// The first difference between two PNG files: their size, the first pixel
// (x, y) in reading order with both colours, or, when the pixels agree or a
// file cannot be read as a picture, the first byte that differs.
std::optional<std::string> FirstPngDifference(const std::string& pathA, const std::string& pathB);

// Compares the folders that scripts/play-scripts.sh left for two builds
// (one folder a script: stdout and the frames). Each message names the build,
// the script as given in scripts, the script's line that printed or drew what differs, and the
// first field or pixel; an empty list means byte for byte the same.
std::vector<std::string> CompareOutputs(const std::string& build, const std::string& referenceDir,
                                        const std::string& otherDir,
                                        const std::vector<std::string>& scripts);
