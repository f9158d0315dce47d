// Text for the messages: a word the user typed, quoted on one line, and
// numbers in hexadecimal.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// How a quoted word is marked and which of its bytes are written as \xNN.
//   Script:      'word'; every byte that is not printable ASCII escaped
//   CommandLine: "word"; control bytes and DEL escaped, a quote or a
//                backslash after a backslash, the bytes beyond ASCII as typed
enum class QuoteStyle { Script, CommandLine };

// At most the first `shown` bytes, then "..." where there were more.
std::string Quote(std::string_view text, QuoteStyle style, size_t shown = 40);

// A file's name in the game's messages: as the command line quotes it
// (a newline in it is no end of the line), and whole, as long as a path
// may be.
inline std::string QuoteName(std::string_view path) { return Quote(path, QuoteStyle::CommandLine, 4096); }

// The value's lowest `digits` hexadecimal digits, lower case, appended.
void AppendHex(std::string& out, uint64_t value, int digits);
