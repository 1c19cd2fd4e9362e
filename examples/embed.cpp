// Embedding the library: decode colour codes through the embedded runtime, in colour and in
// monochrome mode, and show each colour string with its attribute as a coloured swatch.
#include <cstdio>
#include <string>

#include <morv/runtime.h>

namespace {

// A PC text-mode attribute as ANSI SGR colours: the PC orders its colours blue-green-red, ANSI
// red-green-blue; intensity picks the bright range.
std::string ansi(int attribute) {
    static constexpr int pc_to_ansi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    int foreground = attribute & 0x0F;
    int background = (attribute >> 4) & 0x0F;
    return "\x1b[" + std::to_string((foreground & 8 ? 90 : 30) + pc_to_ansi[foreground & 7]) + ";" +
           std::to_string((background & 8 ? 100 : 40) + pc_to_ansi[background & 7]) + "m";
}

void show(const char *routine, const char *attribute_routine) {
    std::string text(morv::call(routine).text());
    std::printf("  %-10s \"%s\"", routine, text.c_str());
    if (attribute_routine != nullptr) {
        int attribute = static_cast<int>(morv::call(attribute_routine).number());
        std::printf("  %-9s %3d  %s Sample \x1b[0m", attribute_routine, attribute,
                    ansi(attribute).c_str());
    }
    std::printf("\n");
}

void decode(const char *code, bool colour) {
    morv::call("ZISCOLOR", {morv::Value::logical(colour)});
    morv::Value variable = morv::Value::character(code);
    morv::call("ZCOLSTRING", {morv::ref(variable)});
    std::printf("%s decode of \"%s\" (code now \"%s\", explode %s)\n",
                colour ? "Colour" : "Monochrome", code, std::string(variable.text()).c_str(),
                morv::call("ZEXPLODE").truth() ? "on" : "off");
    if (!colour)
        std::printf(
            "  (the defaults cover only the first characters of each string; the rest is left as "
            "it was)\n");
    show("ZCDEFAULT", "ZADEFAULT");
    show("ZCREVERSE", "ZAREVERSE");
    show("ZCWINDOWSB", "ZAWBORDER");
    show("ZCSCRTRIM", "ZASCRTRIM");
    show("ZCQURTEXT", "ZAQURTEXT");
    show("ZCFLASHING", nullptr);
    int background = static_cast<int>(morv::call("ZASCRBACK").number());
    std::printf("  %-10s %-17s  %-9s %3d  %s Sample \x1b[0m\n\n", "", "", "ZASCRBACK", background,
                ansi(background).c_str());
}

}  // namespace

int main() {
    decode("4>3>10Y", true);
    decode("1F7?4EN", true);
    decode("PA1234Y", true);
    decode("4>3>10Y", false);
    return 0;
}
