#include "Png.h"

// Placeholder until the picture can be written.
bool WritePng(const Canvas&, const std::string&, std::string& error) {
    error = "writing frames is not available in this build";
    return false;
}
