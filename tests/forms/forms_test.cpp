// The forms of the kernels that the build holds, as morv_forms() and morv_form() tell them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include <morv/routines.h>

#include "core/isa.h"
#include "screen/kernels.h"
#include "strings/remove.h"

namespace {

using morv::Isa;

// The build holds every form its compiler makes for the target (CMake's list, not the sources').
TEST(Forms, TheBuildHoldsEveryFormItsCompilerMakes) {
    EXPECT_STREQ(morv_forms(), MORV_EXPECTED_FORMS);
}

// A form is held when its screen kernels are; the removal has the baseline and AVX2 forms.
TEST(Forms, EachSubsystemHoldsItsForms) {
    const std::string held = std::string(" ") + morv_forms() + " ";
    for (Isa isa : {Isa::baseline, Isa::ssse3, Isa::avx2, Isa::avx512}) {
        SCOPED_TRACE(morv::isa_name(isa));
        const bool listed =
            held.find(std::string(" ") + morv::isa_name(isa) + " ") != std::string::npos;
        EXPECT_EQ(morv::screen::form_kernels(isa) != nullptr, listed);
        EXPECT_EQ(morv::strings::form_removals(isa) != nullptr,
                  listed && (isa == Isa::baseline || isa == Isa::avx2));
    }
}

// The form that runs: the one MORV_FORM names where this processor runs it, else the widest
// held that it runs.
TEST(Forms, TheFormRunIsTheOneNamedOrTheWidest) {
    const auto isas = morv::supported_isas();
    const char *named = std::getenv("MORV_FORM");
    const auto runs = [&](const char *name) {
        return std::any_of(isas.begin(), isas.end(),
                           [&](Isa isa) { return std::strcmp(morv::isa_name(isa), name) == 0; });
    };
    if (named != nullptr && runs(named)) {
        EXPECT_STREQ(morv_form(), named);
        EXPECT_STREQ(morv::isa_name(morv::current_isa()), named);
    } else {
        EXPECT_EQ(morv::current_isa(), isas.back());
        if (named != nullptr)
            GTEST_SKIP() << "this processor does not run the " << named << " form named";
    }
    EXPECT_NE(std::strstr(morv_forms(), morv_form()), nullptr);
}

// use_isa narrows the form run, and morv_form() follows it.
TEST(Forms, UseIsaNarrowsTheFormRun) {
    const Isa before = morv::current_isa();
    morv::use_isa(Isa::baseline);
    EXPECT_STREQ(morv_form(), "baseline");
    morv::use_isa(before);
    EXPECT_STREQ(morv_form(), morv::isa_name(before));
}

}  // namespace
