// The choice of the kernels' form.
#include "core/forms.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include <morv/routines.h>

#if MORV_X86 && defined(_MSC_VER) && !defined(__clang__)
#include <immintrin.h>
#include <intrin.h>
#endif

namespace morv {
namespace {

// What the processor reports of itself through CPUID, and the register state that the operating
// system saves on a task switch (XCR0, through XGETBV): the words that decide the forms where
// the compiler gives no test of its own (MSVC's).
struct Cpuid {
    uint32_t leaf1_ecx;
    uint32_t leaf7_ebx;
    uint32_t leaf7_ecx;
    uint64_t xcr0;
};
namespace bit {
constexpr uint32_t ssse3 = 1u << 9, osxsave = 1u << 27, avx = 1u << 28;      // leaf 1, ECX
constexpr uint32_t avx2 = 1u << 5, avx512f = 1u << 16, avx512bw = 1u << 30;  // leaf 7, EBX
constexpr uint32_t avx512vbmi = 1u << 1, avx512vbmi2 = 1u << 6;              // leaf 7, ECX
constexpr uint64_t ymm_state = 0x6;   // XCR0: the XMM and YMM registers
constexpr uint64_t zmm_state = 0xE6;  // XCR0: those, the opmask and the ZMM registers
// Leaf 1's ECX of a processor with AVX that the system lets run (XGETBV there), leaf 7's EBX of
// one with AVX-512's foundation and byte instructions, its ECX of one with VBMI and VBMI2.
constexpr uint32_t with_avx = ssse3 | osxsave | avx;
constexpr uint32_t with_avx512 = avx2 | avx512f | avx512bw;
constexpr uint32_t with_vbmi = avx512vbmi | avx512vbmi2;
}  // namespace bit

// Each form of the list, in its order, with what it needs: every bit of its row set. AVX-512
// counts only with its byte instructions (BW, VBMI, VBMI2), which the kernels use: every
// processor with VBMI has VBMI2 but one early model, which runs the AVX2 form.
struct Needs {
    Form form;
    Cpuid bits;
};
constexpr Needs form_needs[] = {
    {Form::baseline, {0, 0, 0, 0}},
    {Form::ssse3, {bit::ssse3, 0, 0, 0}},
    {Form::avx2, {bit::with_avx, bit::avx2, 0, bit::ymm_state}},
    {Form::avx512, {bit::with_avx, bit::with_avx512, bit::with_vbmi, bit::zmm_state}},
};
constexpr bool in_list_order() {
    if (std::size(form_needs) != std::size(every_form)) return false;
    for (size_t i = 0; i < std::size(form_needs); ++i)
        if (form_needs[i].form != every_form[i]) return false;
    return true;
}
static_assert(in_list_order(), "form_needs has a row for each form of MORV_FORMS, in its order");

// The widest form whose needs `cpu` meets, with those of every form before it.
constexpr Form widest_meeting(const Cpuid &cpu) {
    const auto meets = [](uint64_t word, uint64_t needed) { return (word & needed) == needed; };
    Form widest = Form::baseline;
    for (const auto &[form, bits] : form_needs) {
        if (!meets(cpu.leaf1_ecx, bits.leaf1_ecx) || !meets(cpu.leaf7_ebx, bits.leaf7_ebx) ||
            !meets(cpu.leaf7_ecx, bits.leaf7_ecx) || !meets(cpu.xcr0, bits.xcr0))
            break;
        widest = form;
    }
    return widest;
}
// SSSE3 alone; AVX2 where the system saves no YMM registers, and where it does; AVX-512 without
// VBMI, with VBMI alone; with VBMI and VBMI2, where the system saves no ZMM registers, and where
// it does.
static_assert(widest_meeting({bit::ssse3, 0, 0, 0x3}) == Form::ssse3);
static_assert(widest_meeting({bit::with_avx, bit::avx2, 0, 0x3}) == Form::ssse3);
static_assert(widest_meeting({bit::with_avx, bit::avx2, 0, 0x7}) == Form::avx2);
static_assert(widest_meeting({bit::with_avx, bit::with_avx512, 0, 0xE7}) == Form::avx2);
static_assert(widest_meeting({bit::with_avx, bit::with_avx512, bit::avx512vbmi, 0xE7}) ==
              Form::avx2);
static_assert(widest_meeting({bit::with_avx, bit::with_avx512, bit::with_vbmi, 0x7}) == Form::avx2);
static_assert(widest_meeting({bit::with_avx, bit::with_avx512, bit::with_vbmi, 0xE7}) ==
              Form::avx512);

// The widest form that the processor and the operating system run, as each compiler asks.
Form widest_supported() {
#if MORV_X86 && (defined(__GNUC__) || defined(__clang__))
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
        __builtin_cpu_supports("avx512vbmi") && __builtin_cpu_supports("avx512vbmi2"))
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
    const int last_leaf = info[0];
    Cpuid cpu{};
    __cpuid(info, 1);
    cpu.leaf1_ecx = static_cast<uint32_t>(info[2]);
    if ((cpu.leaf1_ecx & bit::osxsave) != 0) cpu.xcr0 = _xgetbv(0);
    if (last_leaf >= 7) {
        __cpuidex(info, 7, 0);
        cpu.leaf7_ebx = static_cast<uint32_t>(info[1]);
        cpu.leaf7_ecx = static_cast<uint32_t>(info[2]);
    }
    return widest_meeting(cpu);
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
