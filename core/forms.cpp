// The choice of the kernels' form.
#include "core/forms.h"

#include <array>
#include <cstddef>
#include <cstdlib>
#include <cstring>

#include <morv/routines.h>

#if MORV_X86 && defined(_MSC_VER) && !defined(__clang__)
#include <immintrin.h>
#include <intrin.h>
#endif

namespace morv {
namespace {

// The widest form that the processor and the operating system run: the CPUID bits, and the
// register state saved on a task switch (XGETBV), as each compiler asks for them. AVX-512 counts
// only with its byte instructions (BW, VBMI), which the kernels use.
Form widest_supported() {
#if MORV_X86 && (defined(__GNUC__) || defined(__clang__))
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
        __builtin_cpu_supports("avx512vbmi"))
        return Form::avx512;
#if defined(MORV_EMULATED_avx512)
    // A test build's AVX-512 form is made of AVX2's instructions (cmake/morv_emulated_forms.cmake).
    if (__builtin_cpu_supports("avx2")) return Form::avx512;
#endif
    if (__builtin_cpu_supports("avx2")) return Form::avx2;
    if (__builtin_cpu_supports("ssse3")) return Form::ssse3;
    return Form::baseline;
#elif MORV_X86 && defined(_MSC_VER)
    int info[4] = {};
    __cpuid(info, 0);
    if (info[0] < 7) return Form::baseline;
    __cpuid(info, 1);
    const bool ssse3 = (info[2] & (1 << 9)) != 0;
    const bool osxsave = (info[2] & (1 << 27)) != 0, avx = (info[2] & (1 << 28)) != 0;
    if (!osxsave || !avx) return ssse3 ? Form::ssse3 : Form::baseline;
    const unsigned long long state = _xgetbv(0);
    __cpuidex(info, 7, 0);
    const bool avx2 = (info[1] & (1 << 5)) != 0 && (state & 0x6) == 0x6;  // XMM, YMM
    const bool avx512 = (info[1] & (1 << 16)) != 0 && (info[1] & (1 << 30)) != 0 &&
                        (info[2] & (1 << 1)) != 0 && (state & 0xE6) == 0xE6;  // opmask, ZMM
    return avx2 && avx512 ? Form::avx512 : avx2 ? Form::avx2 : ssse3 ? Form::ssse3 : Form::baseline;
#else
    return Form::baseline;
#endif
}

// The supported forms that the build holds: the list up to the widest supported.
std::span<const Form> detect() {
    const auto widest =
        static_cast<size_t>(built(Form::avx2) ? widest_supported() : Form::baseline);
    return std::span<const Form>(every_form).first(widest + 1);
}

// The widest supported form, or the one that the environment variable MORV_FORM names when
// this processor runs it (a user's or a test's way to run a narrower form in a whole program).
Form initial() {
    const std::span<const Form> forms = supported_forms();
#if defined(_MSC_VER)
#pragma warning(suppress : 4996)  // getenv: the value is read at once, before any other call
#endif
    const char *wanted = std::getenv("MORV_FORM");
    if (wanted != nullptr)
        for (Form form : forms)
            if (std::strcmp(wanted, form_name(form)) == 0) return form;
    return forms.back();
}

Form &active() {
    static Form form = initial();
    return form;
}

}  // namespace

const char *form_name(Form form) {
#define MORV_FORM_NAME_CASE(name, ...) \
    case Form::name:                   \
        return #name;
    switch (form) { MORV_FORMS(MORV_FORM_NAME_CASE, ) }
#undef MORV_FORM_NAME_CASE
    return "baseline";
}

std::span<const Form> supported_forms() {
    static const std::span<const Form> forms = detect();
    return forms;
}

Form current_form() { return active(); }
void use_form(Form form) { active() = form; }

}  // namespace morv

extern "C" const char *morv_built_forms(void) {
    // Built once, into storage of its own: the longest list fits.
    static const std::array<char, 32> list = [] {
        std::array<char, 32> out{};
        size_t at = 0;
        for (morv::Form form : morv::every_form) {
            if (!morv::built(form)) continue;
            const char *name = morv::form_name(form);
            if (at > 0) out[at++] = ' ';
            for (; *name != '\0'; ++name) out[at++] = *name;
        }
        return out;
    }();
    return list.data();
}

extern "C" const char *morv_running_form(void) { return morv::form_name(morv::current_form()); }

// The earlier names, kept as aliases for one release.
extern "C" const char *morv_forms(void) { return morv_built_forms(); }
extern "C" const char *morv_form(void) { return morv_running_form(); }
