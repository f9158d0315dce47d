// What both programs' command lines and standard streams differ in from one
// system to the next.
#pragma once

#include <string>
#include <vector>

// The standard streams as bytes, with no conversion of line ends: on
// Windows a CR would go before every newline written, CRs read would be
// dropped and a Ctrl-Z would end the input. Elsewhere nothing to do.
void BinaryStandardStreams();

// The program's arguments in UTF-8: on Windows from the wide command line
// (the narrow one holds only what the code page can), elsewhere as given.
std::vector<std::string> Utf8Arguments(int argc, char** argv);
