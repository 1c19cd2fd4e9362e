// Code page 437 as Unicode: the glyph that a text-mode screen shows for each of the 256 codes.
#include <algorithm>
#include <array>

#include <morv/view.h>

namespace morv::view {
namespace {

// Row N_ holds the codes 0xN0 to 0xNF; the glyphs in the comment. The control range shows the
// character generator's glyphs rather than controls; 0x00 and 0xFF show as blanks.
constexpr std::array<char32_t, 256> code_points = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,  // 0_:  ☺☻♥♦♣♠•◘○◙♂♀♪♫☼
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,  // 1_: ►◄↕‼¶§▬↨↑↓→←∟↔▲▼
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027,
    0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,  // 2_:  !"#$%&'()*+,-./
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,  // 3_: 0123456789:;<=>?
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,  // 4_: @ABCDEFGHIJKLMNO
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,  // 5_: PQRSTUVWXYZ[\]^_
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,  // 6_: `abcdefghijklmno
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302,  // 7_: pqrstuvwxyz{|}~⌂
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 8_: ÇüéâäàåçêëèïîìÄÅ
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  // 9_: ÉæÆôöòûùÿÖÜ¢£¥₧ƒ
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // A_: áíóúñÑªº¿⌐¬½¼¡«»
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // B_: ░▒▓│┤╡╢╖╕╣║╗╝╜╛┐
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // C_: └┴┬├─┼╞╟╚╔╩╦╠═╬╧
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // D_: ╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  // E_: αßΓπΣσµτΦΘΩδ∞φε∩
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  // F_: ≡±≥≤⌠⌡÷≈°∙·√ⁿ²■
};

static_assert(code_points[0xC9] == U'╔' && code_points[0x01] == U'☺' && code_points[0x7F] == U'⌂');
// append_utf8 writes at most three bytes.
static_assert(std::all_of(code_points.begin(), code_points.end(),
                          [](char32_t cp) { return cp < 0x10000; }));

void append_utf8(std::string &out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {  // every glyph of the table lies below U+10000
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// A well-formed UTF-8 sequence, as the Unicode standard's table of them gives it: the lead byte
// sets the length and the range of the second byte (which keeps out overlong forms, the
// surrogates and what lies past U+10FFFF); every later byte is 0x80-0xBF.
struct Lead {
    int length;  // 0: the byte begins no sequence
    uint8_t second_low, second_high;
};

constexpr Lead lead_of(uint8_t byte) {
    if (byte < 0x80) return {1, 0, 0};
    if (byte < 0xC2) return {0, 0, 0};  // a continuation byte, or an overlong lead
    if (byte < 0xE0) return {2, 0x80, 0xBF};
    if (byte == 0xE0) return {3, 0xA0, 0xBF};
    if (byte == 0xED) return {3, 0x80, 0x9F};  // not the surrogates D800-DFFF
    if (byte < 0xF0) return {3, 0x80, 0xBF};
    if (byte == 0xF0) return {4, 0x90, 0xBF};
    if (byte < 0xF4) return {4, 0x80, 0xBF};
    if (byte == 0xF4) return {4, 0x80, 0x8F};  // not past U+10FFFF
    return {0, 0, 0};
}

// What next_code_point gives for an ill-formed sequence: no code point at all.
constexpr char32_t ill_formed = 0x110000;

// The code point of the sequence at `at` in `text`, and `at` moved past it; for an ill-formed
// one, ill_formed and `at` moved past its maximal ill-formed part: the longest start of a
// well-formed sequence there, at least one byte. So each such part counts once, at the end of
// the text as before any other byte.
char32_t next_code_point(std::string_view text, size_t &at) {
    const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
    const Lead lead = lead_of(byte(at++));
    if (lead.length == 1) return byte(at - 1);
    if (lead.length == 0) return ill_formed;
    char32_t cp = byte(at - 1) & (0x7Fu >> lead.length);
    for (int i = 1; i < lead.length; ++i, ++at) {
        const uint8_t low = i == 1 ? lead.second_low : 0x80, high = i == 1 ? lead.second_high : 0xBF;
        if (at == text.size() || byte(at) < low || byte(at) > high) return ill_formed;
        cp = (cp << 6) | (byte(at) & 0x3Fu);
    }
    return cp;
}

// C0 and C1 controls and DEL, which a terminal takes as commands.
constexpr bool is_control(char32_t cp) { return cp < 0x20 || (cp >= 0x7F && cp < 0xA0); }

}  // namespace

char32_t cp437_code_point(uint8_t code) { return code_points[code]; }

std::string cp437_to_utf8(std::string_view text) {
    std::string out;
    out.reserve(text.size() * 3);
    for (char c : text) append_utf8(out, code_points[static_cast<uint8_t>(c)]);
    return out;
}

std::string utf8_to_cp437(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        const char32_t cp = next_code_point(text, at);
        // Code 0 shows a space too; the space is 0x20. An ill-formed part is found nowhere.
        const auto found = std::find(code_points.begin() + 1, code_points.end(), cp);
        out += found != code_points.end() ? static_cast<char>(found - code_points.begin()) : '?';
    }
    return out;
}

std::string terminal_safe(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        const size_t start = at;
        const char32_t cp = next_code_point(text, at);
        if (cp != ill_formed && !is_control(cp)) {
            out.append(text, start, at - start);
            continue;
        }
        static constexpr char hex[] = "0123456789ABCDEF";
        for (size_t i = start; i < at; ++i) {
            const auto byte = static_cast<uint8_t>(text[i]);
            switch (byte) {
            case '\t': out += "\\t"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case 0x1B: out += "\\e"; break;
            default:
                out += "\\x";
                out += hex[byte >> 4];
                out += hex[byte & 0x0F];
            }
        }
    }
    return out;
}

}  // namespace morv::view
