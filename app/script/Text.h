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

// At most the first 40 bytes, then "..." where there were more.
std::string Quote(std::string_view text, QuoteStyle style);

// The value's lowest `digits` hexadecimal digits, lower case, appended.
void AppendHex(std::string& out, uint64_t value, int digits);
