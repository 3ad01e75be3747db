/*
 * Turns an account number and a key into a dashed code, and reads such a code back. Reading
 * forgives letter case and left-out dashes, and reports trouble through the error text. A caller
 * must look at that text first, because the account may already be filled in when the key is
 * refused.
 */
#include "net/recovery_code.h"

#include <vector>

#include "net/utf8_text.h"

namespace {

// The number made of the digits a text holds, as a typed number would be
// read; 0 when there are none. Capped rather than overflowing.
int64_t digits_value(std::u32string_view text) {
    int64_t v = 0;
    for (char32_t c : text) {
        if (c < U'0' || c > U'9') continue;
        // Checked before multiplying: past this bound v * 10 + 9 could overflow.
        if (v > (INT64_MAX - 9) / 10) return INT64_MAX;
        v = v * 10 + int64_t(c - U'0');
    }
    return v;
}

}  // namespace

std::string RecoveryCode::make(int64_t account, std::string_view key) {
    if (account <= 0 || key.empty()) return "";
    std::string out = std::to_string(account);
    for (size_t i = 0; i < key.size(); i += 4) {
        out += '-';
        out.append(key.substr(i, 4));
    }
    return Utf8Text::to_upper_ascii(out);
}

RecoveryCode::Parsed RecoveryCode::parse(std::string_view code) {
    Parsed out;
    const std::u32string trimmed = Utf8Text::trim(Utf8Text::decode(code));
    std::u32string clean;
    for (char32_t c : trimmed)
        if (!Utf8Text::is_blank(c) && c != U'-') clean.push_back(Utf8Text::to_lower(c));
    if (clean.empty()) {
        out.error = "Код пустой";
        return out;
    }
    std::vector<std::u32string> parts;
    size_t start = 0;
    // Runs one step past the end so that the last group is closed too; empty groups, as from a
    // doubled dash, are dropped.
    for (size_t i = 0; i <= trimmed.size(); ++i) {
        if (i == trimmed.size() || trimmed[i] == U'-') {
            if (i > start) parts.push_back(trimmed.substr(start, i - start));
            start = i + 1;
        }
    }
    std::u32string key;
    if (parts.size() >= 2) {
        out.account = digits_value(parts[0]);
        for (size_t i = 1; i < parts.size(); ++i)
            for (char32_t c : Utf8Text::trim(parts[i])) key.push_back(Utf8Text::to_lower(c));
    } else {
        if (clean.size() <= 16) {
            out.error = "Код неполный";
            return out;
        }
        // Without dashes the split is counted from the end: "170a1b2c3d4e5f6071" has 18
        // characters, so the last 16 are the key and "17" is the account.
        key = clean.substr(clean.size() - 16);
        out.account = digits_value(std::u32string_view(clean).substr(0, clean.size() - 16));
    }
    if (out.account <= 0) {
        out.error = "В коде нет номера игрока";
        return out;
    }
    if (key.size() < 8) {
        out.error = "Код неполный";
        return out;
    }
    out.key = Utf8Text::encode(key);
    return out;
}
