#include "app/Options.h"

#include <charconv>
#include <string_view>

#include "world/World.h"

#ifndef KORVANE_VERSION
#define KORVANE_VERSION "unknown"
#endif

namespace {

// A whole number from 1 to MaxScale, written plainly ("3", not "+3" or "03").
bool ParseScale(std::string_view text, int32_t& scale) {
    if (text.empty() || text[0] < '1' || text[0] > '9') return false;
    int32_t n = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    if (n < 1 || n > Options::MaxScale) return false;
    scale = n;
    return true;
}

// Quoted, and cut short, for a message of one line whatever was typed.
std::string Quoted(std::string_view text) {
    std::string out = "\"";
    size_t shown = 0;
    for (unsigned char c : text) {
        if (++shown > 40) {
            out += "...";
            break;
        }
        if (c < 0x20 || c == 0x7f) {
            static const char hex[] = "0123456789abcdef";
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else {
            out += char(c);
        }
    }
    return out + "\"";
}

}  // namespace

bool ParseOptions(int argc, const char* const* argv, Options& options, std::string& error) {
    for (int i = 1; i < argc; i++) {
        std::string_view arg = argv[i];
        std::string_view name = arg, value;
        bool hasValue = false;
        if (size_t eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
            name = arg.substr(0, eq);
            value = arg.substr(eq + 1);
            hasValue = true;
        }
        if (name == "--help" || name == "-h") {
            if (hasValue) return error = "--help takes no value", false;
            options.Help = true;
        } else if (name == "--version") {
            if (hasValue) return error = "--version takes no value", false;
            options.Version = true;
        } else if (name == "--scale") {
            if (!hasValue) {
                if (i + 1 >= argc) return error = "--scale needs a value: 1 to 8, or auto", false;
                value = argv[++i];
            }
            if (value == "auto") {
                options.ScaleAuto = true;
                options.Scale = 1;
            } else if (ParseScale(value, options.Scale)) {
                options.ScaleAuto = false;
            } else {
                return error = "--scale takes 1 to 8, or auto, not " + Quoted(value), false;
            }
        } else {
            return error = "unknown option " + Quoted(arg) + " (korvane --help lists the options)", false;
        }
    }
    return true;
}

const char* Usage() {
    return "usage: korvane [--scale N|auto]\n"
           "Plays Trelmo Korvane in a window of 530 x 340 pixels.\n"
           "\n"
           "  --scale N     shows every pixel of the game N times larger, N from 1 to 8\n"
           "                (the window is then 530N x 340N)\n"
           "  --scale auto  the largest N whose window fits in three quarters of the screen\n"
           "  --help        prints this and ends\n"
           "  --version     prints the version and ends\n";
}

const char* VersionText() { return "korvane " KORVANE_VERSION "\n"; }

int32_t AutoScale(int32_t width, int32_t height) {
    int32_t best = 1;
    for (int32_t n = 2; n <= Options::MaxScale; n++)
        if (int64_t(ClientWidth) * n * 4 <= int64_t(width) * 3 && int64_t(ClientHeight) * n * 4 <= int64_t(height) * 3)
            best = n;
    return best;
}
