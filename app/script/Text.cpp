/*
 * Builds message text a byte at a time; Quote writes its \xNN escapes through AppendHex.
 */
#include "app/script/Text.h"

void AppendHex(std::string& out, uint64_t value, int digits) {
    static const char hex[] = "0123456789abcdef";
    // Highest digit first: 0x1f with 2 digits gives 1, then f.
    for (int i = digits - 1; i >= 0; i--) out += hex[(value >> (4 * i)) & 15];
}

std::string Quote(std::string_view text, QuoteStyle style, size_t shown) {
    const bool script = style == QuoteStyle::Script;
    const char mark = script ? '\'' : '"';
    std::string q(1, mark);
    for (size_t i = 0; i < text.size() && i < shown; i++) {
        // Unsigned, or where char is signed a byte beyond ASCII would compare below 0x20 and be
        // escaped in both styles.
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const bool escaped = script ? (c < ' ' || c > '~') : (c < 0x20 || c == 0x7f);
        if (escaped) {
            q += "\\x";
            AppendHex(q, c, 2);
        } else {
            if (!script && (c == '"' || c == '\\')) q += '\\';
            q += char(c);
        }
    }
    if (text.size() > shown) q += "...";
    return q + mark;
}
