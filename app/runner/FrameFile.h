// The runner's frames as files: a frame is written whole or not at all, and
// a file already at its path is replaced only where the user could have
// written to it.
#pragma once

#include <string>

#include "view/Png.h"

// The picture goes first to a file of no name in path's directory (where
// the file system has them, else to the name PATH.partial-PID beside path,
// removed should a signal end the program, and by the next frame written to
// path should the program be killed outright), which takes path's place only
// once it is complete. A failure or a kill leaves no partial file, and an
// older file of that name as it was.
//
// Only a plain file is ever replaced, never a pipe, a device, a directory or
// a link, and only one the process could open for writing: by its mode for
// a user, which a file of mode 0444 refuses; root may write every file, as
// with the shell's ">". The new file keeps the mode of the one it replaces,
// and its owner and group where the process may set them (root always; a
// user the group, when a member of it); a new file gets 0666 less the umask.
// A second hard link to the old file keeps the old picture: the path names a
// new file.
//
// On failure, false with the reason in why: the system's where the system
// refused ("Permission denied"), else "not a regular file" or "empty path".
bool SaveFrame(const std::string& path, const PngPixels& pixels, std::string& why);
