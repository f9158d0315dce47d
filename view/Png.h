// Writing the drawing surface as an RGB PNG file.
#pragma once

#include <string>

#include "view/Canvas.h"

// Writes the whole surface to path; on failure returns false with a message
// in error and leaves no file behind.
bool WritePng(const Canvas& canvas, const std::string& path, std::string& error);
