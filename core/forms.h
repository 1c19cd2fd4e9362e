// forms.h: the forms of the routines' kernels, each compiled for an instruction set, the one list
// of them, and the choice among them at run time.
//
// A kernel source (screen/kernels.inl, strings/remove.inl) is compiled once for each form it has,
// each time in a translation unit of its own (SUBSYSTEM_FORM.cpp) that defines MORV_FORM to the
// form's name and includes the source. The source includes every header that is not the form's
// own first, then opens the form's target region (core/form_begin.h), inside which every function
// is compiled for the form's instruction set, whatever the build's flags: so CMake, hbmk2 and any
// other build get every form the compiler can make, with no flags of their own. Everything defined
// inside the region lives in the namespace MORV_FORM (inline, so that the sources name it nowhere),
// and nothing there instantiates a template from outside it, so that no copy compiled for AVX2 can
// stand in, at link time, for a baseline one (tests/forms checks the objects with nm).
//
// Each form's unit gives a table of its kernels, or none where the compiler cannot make the form.
// A subsystem makes its table of tables from the list (MORV_FORM_TABLES) and calls through the
// table of the current form, or of the widest narrower one it has.
#ifndef MORV_CORE_FORMS_H
#define MORV_CORE_FORMS_H

#include <initializer_list>
#include <span>

// ---- The list of forms, narrowest first: a processor that runs one runs those before it. A
// form is its entry here (its name in MORV_FORMS, its number, its target region's instruction
// sets for GCC and for clang), its tests of the processor in forms.cpp (GCC's and clang's, and
// its row of the CPUID bits that it needs, which a static_assert holds to this list), and its
// units. The names are those of the namespaces, the units, morv_built_forms() and the
// environment variable MORV_FORM.
#define MORV_FORMS(X, ...) \
    X(baseline, __VA_ARGS__) X(ssse3, __VA_ARGS__) X(avx2, __VA_ARGS__) X(avx512, __VA_ARGS__)
#define MORV_FORM_NUMBER_baseline 0
#define MORV_FORM_NUMBER_ssse3 1
#define MORV_FORM_NUMBER_avx2 2
#define MORV_FORM_NUMBER_avx512 3
#define MORV_FORM_TARGET_ssse3 "ssse3"
#define MORV_FORM_TARGET_avx2 "avx2"
#define MORV_FORM_TARGET_avx512 "avx2,avx512f,avx512bw,avx512vbmi,avx512vbmi2"
// GCC's own loops stay at 256-bit vectors in the AVX-512 form: only the written 512-bit kernels
// gain from the wider ones.
#define MORV_FORM_GCC_TARGET_ssse3 MORV_FORM_TARGET_ssse3
#define MORV_FORM_GCC_TARGET_avx2 MORV_FORM_TARGET_avx2
#define MORV_FORM_GCC_TARGET_avx512 MORV_FORM_TARGET_avx512 ",prefer-vector-width=256"
// ---- End of the list.

// The form this translation unit is compiled as: the baseline unless a kernel unit says otherwise.
#ifndef MORV_FORM
#define MORV_FORM baseline
#endif
#define MORV_FORM_PASTE(a, b) a##b
#define MORV_FORM_PASTED(a, b) MORV_FORM_PASTE(a, b)
#define MORV_FORM_NUMBER_OF(form) MORV_FORM_PASTE(MORV_FORM_NUMBER_, form)
#define MORV_FORM_NUMBER MORV_FORM_NUMBER_OF(MORV_FORM)

// x86 in 64 or 32 bits, under GCC, clang, MinGW or MSVC: the processors with wide forms.
#if defined(__x86_64__) || defined(__i386__) || defined(_M_X64) || defined(_M_IX86)
#define MORV_X86 1
#else
#define MORV_X86 0
#endif

// Whether the compiler compiles a function for an instruction set that the build's flags do not
// name: GCC and clang by their target regions, MSVC with every intrinsic always there. clang-cl
// declares the wide intrinsics only under their flags, so it makes the baseline alone.
#if MORV_X86 && (defined(__GNUC__) || defined(__clang__)) && !defined(_MSC_VER)
#define MORV_TARGET_REGIONS 1
#define MORV_WIDE_FORMS 1
#elif MORV_X86 && defined(_MSC_VER) && !defined(__clang__)
#define MORV_TARGET_REGIONS 0
#define MORV_WIDE_FORMS 1
#else
#define MORV_TARGET_REGIONS 0
#define MORV_WIDE_FORMS 0
#endif

// Whether this translation unit's form is one the compiler makes.
#define MORV_FORM_MADE (MORV_FORM_NUMBER == MORV_FORM_NUMBER_baseline || MORV_WIDE_FORMS)

// What this unit's code may use: SSE2 (every x86-64 processor; 32-bit x86 when the flags ask for
// it, and every wide form), SSSE3's byte shuffle (the SSSE3 form and those after it), AVX2 (the
// AVX2 and AVX-512 forms) and AVX-512 with its byte instructions, BW, VBMI and VBMI2 (the AVX-512
// form).
#define MORV_SSSE3 (MORV_WIDE_FORMS && MORV_FORM_NUMBER >= MORV_FORM_NUMBER_ssse3)
#define MORV_AVX2 (MORV_WIDE_FORMS && MORV_FORM_NUMBER >= MORV_FORM_NUMBER_avx2)
#define MORV_AVX512 (MORV_WIDE_FORMS && MORV_FORM_NUMBER >= MORV_FORM_NUMBER_avx512)
#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2) || MORV_SSSE3
#define MORV_SSE2 1
#else
#define MORV_SSE2 0
#endif

// Every intrinsic, declared outside any target region (the compilers declare them whatever the
// flags, each under its own target).
#if MORV_WIDE_FORMS
#include <immintrin.h>
#elif MORV_SSE2
#include <emmintrin.h>
#endif

// An inline function that must be inlined into its caller, so that it is compiled for the
// caller's form.
#if defined(__GNUC__) || defined(__clang__)
#define MORV_ALWAYS_INLINE [[gnu::always_inline]] inline
#elif defined(_MSC_VER)
#define MORV_ALWAYS_INLINE __forceinline
#else
#define MORV_ALWAYS_INLINE inline
#endif

namespace morv {

#define MORV_FORM_ENUMERATOR(form, ...) form = MORV_FORM_NUMBER_OF(form),
enum class Form { MORV_FORMS(MORV_FORM_ENUMERATOR, ) };
#undef MORV_FORM_ENUMERATOR
#define MORV_FORM_ONE(form, ...) +1
inline constexpr int form_count = 0 MORV_FORMS(MORV_FORM_ONE, );
#undef MORV_FORM_ONE

// Every form of the list, narrowest first.
#define MORV_FORM_ELEMENT(form, ...) Form::form,
inline constexpr Form every_form[form_count] = {MORV_FORMS(MORV_FORM_ELEMENT, )};
#undef MORV_FORM_ELEMENT

const char *form_name(Form form);

// The forms this processor runs, the baseline first.
std::span<const Form> supported_forms();

// The forms this build holds: every form of the list where the compiler makes the wide ones.
constexpr bool built(Form form) { return form == Form::baseline || MORV_WIDE_FORMS; }

// The one the kernels use: the widest supported, or the one the environment variable MORV_FORM
// names when this processor runs it; use_form narrows it (the tests and the benchmarks run the
// routines under every supported one).
Form current_form();
void use_form(Form form);

// A set of forms: those a subsystem has units of.
struct FormSet {
    unsigned bits;
    constexpr bool holds(Form form) const { return (bits >> static_cast<int>(form) & 1) != 0; }
};
constexpr FormSet forms_of(std::initializer_list<Form> forms) {
    unsigned bits = 0;
    for (Form form : forms) bits |= 1u << static_cast<int>(form);
    return FormSet{bits};
}
inline constexpr FormSet all_forms = FormSet{(1u << form_count) - 1};

// A subsystem's table of the current form, from `of`, which gives the table of each form of the
// list, null where the build or the subsystem has none: that of the widest form the current one
// runs.
template <typename Table>
const Table &current_table(const Table *(*of)(Form)) {
    for (int form = static_cast<int>(current_form()); form > 0; --form)
        if (const Table *table = of(static_cast<Form>(form))) return *table;
    return *of(Form::baseline);
}

}  // namespace morv

// MORV_FORM_TABLES(Table, variable, held, function): in a subsystem's namespace, outside any
// form's region, the declarations of the tables that its units define (`extern const Table *const
// variable` in each form's namespace) for the forms of the FormSet `held`, and `const Table
// *function(Form)`, which gives a form's table, null where the subsystem or the build has none.
// The tables are read at each call, not copied, so that a call during another unit's static
// initialisation finds them too; a call reads the one pointer of its form. A form that `held`
// leaves out is named only in a discarded statement, so it needs no unit.
#define MORV_FORM_TABLE_DECLARATION(form, Table, variable) \
    inline namespace form {                                \
    extern const Table *const variable;                    \
    }
#define MORV_FORM_TABLE_CASE(form, Table, variable, held) \
    case ::morv::Form::form:                              \
        if constexpr ((held).holds(::morv::Form::form))   \
            return form::variable;                        \
        else                                              \
            return nullptr;
#define MORV_FORM_TABLES(Table, variable, held, function)                         \
    MORV_FORMS(MORV_FORM_TABLE_DECLARATION, Table, variable)                      \
    const Table *function(::morv::Form form) {                                    \
        switch (form) { MORV_FORMS(MORV_FORM_TABLE_CASE, Table, variable, held) } \
        return nullptr;                                                           \
    }

#endif
