// morv colours: a colour code decoded through the routines, and read character by character.
#include "cli/colours_command.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include <morv/runtime.h>
#include <morv/view.h>

#include "colour/names.h"

namespace morv::cli {
namespace {

using morv::colour::colour_name;

// A colour digit as the codec reads it; past the end of the code it reads the terminator, 0.
int colour_digit(std::string_view code, size_t position) {
    // The qualified name is needed: inside this namespace the plain one finds this function and
    // hides the codec's.
    return morv::colour::colour_digit(position < code.size() ? code[position] : '\0');
}

std::string printable(std::string_view text) { return morv::view::cp437_to_utf8(text); }

// `text` (UTF-8) with blanks after it to `width` characters: printf pads by bytes, and a code's
// character outside ASCII takes two or three.
std::string padded(std::string text, size_t width) {
    // Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), which is one for each
    // character: a two-byte letter counts as 1. Text already at or over `width` comes back whole.
    const size_t characters = static_cast<size_t>(std::count_if(
        text.begin(), text.end(), [](char c) { return (static_cast<uint8_t>(c) & 0xC0) != 0x80; }));
    if (characters < width) text.append(width - characters, ' ');
    return text;
}

// Bits 0 to 3 are the foreground, 4 to 6 the background and 7 the blinking: 0x1E is colour 14 on
// colour 1, and 0x8F is 15 on 0 with ", blinking".
std::string in_words(int attribute) {
    std::string words(colour_name(attribute & 0x0F));
    words += " on ";
    words += colour_name((attribute >> 4) & 0x07);
    if ((attribute & 0x80) != 0) words += ", blinking";
    return words;
}

// One line: a colour string, and the attribute of the same set, in words and as a swatch.
std::string set_line(const char *routine, const char *attribute_routine, bool colour) {
    char line[160];
    // A routine name without characters stands for a set that has only an attribute; its columns
    // stay blank so that the attributes still line up. The routines are called without arguments
    // and report what the last decode left, so the decode has to come first.
    std::string string_value = routine[0] != '\0' ? printable(morv::call(routine).text()) : "";
    std::snprintf(line, sizeof line, "  %-10s %s", routine,
                  padded(routine[0] != '\0' ? "\"" + string_value + "\"" : "", 17).c_str());
    std::string out = line;
    // A null name marks a set that has a string but no attribute.
    if (attribute_routine != nullptr) {
        const int attribute = static_cast<int>(morv::call(attribute_routine).number());
        std::snprintf(line, sizeof line, "  %-9s %3d  %-16s", attribute_routine, attribute,
                      in_words(attribute).c_str());
        out += line;
        // The reset after the sample keeps its colours from running into the next line.
        if (colour) out += morv::view::sgr(static_cast<uint8_t>(attribute)) + " Sample \x1b[0m";
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out + "\n";
}

// What digit position i (0 to 5) of a colour code colours.
constexpr std::array<const char *, 6> digit_uses = {
    "window and screen-trim foreground; desktop background",
    "standard foreground; foreground of the reverse set's second pair",
    "standard, window and ZCQURTEXT background; of the reverse second pair",
    "reverse foreground; foreground of the standard (enhanced) second pair",
    "reverse, enhanced and screen-trim background; desktop foreground",
    "ZCQURTEXT foreground",
};

// Whether `text` is well-formed UTF-8: no overlong form, no surrogate, nothing past U+10FFFF,
// no sequence cut short.
bool is_utf8(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        const auto byte = [&](size_t at) { return static_cast<uint8_t>(text[at]); };
        const uint8_t lead = byte(i);
        size_t length = 0;
        uint8_t low = 0x80, high = 0xBF;  // the range of the second byte
        if (lead < 0x80) {
            ++i;
            continue;
        }
        // Starts at C2 because C0 and C1 could only begin overlong forms of ASCII characters.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            // After E0 a second byte below A0 would encode a value under U+0800, which fits two
            // bytes.
            if (lead == 0xE0) low = 0xA0;
            // After ED a second byte above 9F would give a surrogate, U+D800 to U+DFFF.
            if (lead == 0xED) high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            // After F0 a second byte below 90 would encode a value under U+10000, which fits three
            // bytes.
            if (lead == 0xF0) low = 0x90;
            // After F4 a second byte above 8F would pass U+10FFFF.
            if (lead == 0xF4) high = 0x8F;
        } else {
            // A continuation byte without a lead, C0, C1, or F5 and above.
            return false;
        }
        // The length is tested first, so that the reads of the following bytes stay inside the
        // text.
        if (i + length > text.size() || byte(i + 1) < low || byte(i + 1) > high) return false;
        for (size_t k = 2; k < length; ++k)
            if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return false;
        i += length;
    }
    // An empty text gets here too and counts as well-formed.
    return true;
}

}  // namespace

// Accepts the argument as UTF-8 or as raw code page bytes and returns code page 437. Problems are
// added to `warnings` and never stop the conversion.
std::string colour_code_argument(std::string_view argument, std::vector<std::string> &warnings) {
    std::string code;
    if (!is_utf8(argument)) {
        // Not UTF-8, so the bytes are taken to be in the code page already and pass unchanged.
        code = argument;
    } else {
        for (size_t i = 0; i < argument.size();) {
            // Converts one character at a time so that a warning can name the one that failed.
            // Counting continuation bytes is enough to find its end, since is_utf8 has already
            // checked the sequence.
            size_t length = 1;
            while (i + length < argument.size() &&
                   (static_cast<uint8_t>(argument[i + length]) & 0xC0) == 0x80)
                ++length;
            const std::string_view character = argument.substr(i, length);
            const std::string converted = morv::view::utf8_to_cp437(character);
            // A "?" result means that there was no equivalent, unless the character was a question
            // mark itself.
            if (converted == "?" && character != "?")
                warnings.push_back(std::string(character) +
                                   " has no code in code page 437, which the routines read: it "
                                   "is read as ?");
            // The "?" is kept as well, so the characters after it stay at their positions, and
            // position decides what a digit colours.
            code += converted;
            i += length;
        }
    }
    // Measured after conversion, in code page characters instead of UTF-8 bytes. The excess is
    // only reported: the code is returned at full length.
    if (code.size() > colour_code_characters)
        warnings.push_back("the colour code has " + std::to_string(code.size()) +
                           " characters; ZCOLSTRING reads the first " +
                           std::to_string(colour_code_characters) + ", \"" +
                           printable(code.substr(0, colour_code_characters)) + "\", and not \"" +
                           printable(code.substr(colour_code_characters)) + "\"");
    return code;
}

// Works by changing the runtime's state: it sets the screen type, decodes the code, then queries
// the results. The order matters, as the decode depends on the screen type and every query on the
// decode.
std::string colours_report(std::string_view code, bool monochrome, bool colour) {
    morv::call("ZISCOLOR", {morv::Value::logical(!monochrome)});
    // Passed by reference, so that a rewriting of the code by the routine shows up in this
    // variable and can be compared with `code` below.
    morv::Value variable = morv::Value::character(code);
    morv::call("ZCOLSTRING", {morv::ref(variable)});
    // Without an argument ZCOLSTRING returns the stored code, which on a monochrome screen can
    // differ from the one passed.
    const std::string after(morv::call("ZCOLSTRING").text());
    const bool explode = morv::call("ZEXPLODE").truth();

    std::string out = "Colour code \"" + printable(code) + "\" decoded on a " +
                      (monochrome ? "monochrome" : "colour") + " screen: the code is now \"" +
                      printable(after) + "\", explode " + (explode ? "on" : "off") + "\n";
    if (!monochrome && variable.text() != code)
        out +=
            "  A \"PA\" code: rewritten in place to \"" + printable(variable.text()) +
            "\", so that each pair of the standard\n  and reverse sets is one colour on itself.\n";
    out += set_line("ZCDEFAULT", "ZADEFAULT", colour);
    out += set_line("ZCREVERSE", "ZAREVERSE", colour);
    out += set_line("ZCWINDOWSB", "ZAWBORDER", colour);
    out += set_line("ZCSCRTRIM", "ZASCRTRIM", colour);
    out += set_line("ZCQURTEXT", "ZAQURTEXT", colour);
    out += set_line("ZCFLASHING", nullptr, colour);
    out += set_line("", "ZASCRBACK", colour);

    // The table of digits is left out here, since the code's digits choose no colours on such a
    // screen.
    if (monochrome) {
        out +=
            "\nOn a monochrome screen the code's colours are not used: every set takes fixed "
            "defaults,\n"
            "written over the first characters of its string only (11 of the standard and reverse\n"
            "strings, 5 of the others). The rest of a string keeps what it held before: here the "
            "blank\n"
            "slots \"   /   ,   /   \" that every string starts with. An ordinary code is not "
            "stored:\n"
            "the stored code becomes \"0?0707\" and keeps its seventh character, which sets "
            "explode.\n"
            "A \"PA\" code is stored, and then its first six characters become \"007707\".\n";
        return out;
    }
    out +=
        "\nWhat each character chooses (a digit is its code minus 48, kept to 0-15: \"0\"-\"9\", "
        "then\n"
        "\":;<=>?\" for 10-15, \"@\" and letters 15, a blank 0):\n";
    // Read from the variable and not from `code`, so that after a rewriting the table explains the
    // digits that took effect.
    const std::string_view decoded = variable.text();
    // All six positions are listed even for a shorter code. With four characters, positions 5 and
    // 6 show "end" and the digit 0.
    for (size_t i = 0; i < 6; ++i) {
        const int digit = colour_digit(decoded, i);
        const std::string shown =
            i < decoded.size() ? "'" + printable(decoded.substr(i, 1)) + "'" : "end";
        char line[200];
        // The name is copied into a string because %s needs a terminator, which a string_view does
        // not promise. The temporaries last until the call returns.
        std::snprintf(line, sizeof line, "  %zu  %s %2d %-4s %s\n", i + 1, padded(shown, 5).c_str(),
                      digit, std::string(colour_name(digit)).c_str(), digit_uses[i]);
        out += line;
    }
    // Handled apart from the loop because the seventh character chooses no colour. The state
    // printed with it is the answer of ZEXPLODE, not a second reading of the character.
    const std::string seventh =
        decoded.size() > 6 ? "'" + printable(decoded.substr(6, 1)) + "'" : "end";
    char line[200];
    std::snprintf(line, sizeof line,
                  "  7  %s    explode %s: \"Y\" turns it on, anything else off\n",
                  padded(seventh, 5).c_str(), explode ? "on" : "off");
    out += line;
    return out;
}

}  // namespace morv::cli
