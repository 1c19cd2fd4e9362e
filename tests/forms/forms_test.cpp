// The forms of the kernels that the build holds, as morv_built_forms() and morv_running_form()
// tell them.
#include "core/forms.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include <morv/routines.h>

#include "screen/kernels.h"
#include "strings/remove.h"

namespace {

using morv::Form;

// The build holds every form its compiler makes for the target (CMake's list, not the sources').
TEST(Forms, TheBuildHoldsEveryFormItsCompilerMakes) {
    EXPECT_STREQ(morv_built_forms(), MORV_EXPECTED_FORMS);
}

// The earlier names stay as aliases.
TEST(Forms, TheEarlierNamesAreAliases) {
    EXPECT_EQ(morv_forms(), morv_built_forms());
    EXPECT_EQ(morv_form(), morv_running_form());
}

// A form is held when its screen kernels are; the removal has the baseline, AVX2 and AVX-512
// forms, and runs its baseline in the SSSE3 one.
TEST(Forms, EachSubsystemHoldsItsForms) {
    const std::string held = std::string(" ") + morv_built_forms() + " ";
    for (Form form : morv::every_form) {
        SCOPED_TRACE(morv::form_name(form));
        const bool listed =
            held.find(std::string(" ") + morv::form_name(form) + " ") != std::string::npos;
        EXPECT_EQ(morv::screen::form_kernels(form) != nullptr, listed);
        EXPECT_EQ(morv::strings::form_removals(form) != nullptr,
                  listed && form != Form::ssse3);
    }
    const Form before = morv::current_form();
    for (Form form : morv::supported_forms()) {
        SCOPED_TRACE(morv::form_name(form));
        morv::use_form(form);
        const Form removal = form == Form::ssse3 ? Form::baseline : form;
        EXPECT_EQ(&morv::strings::removals(), morv::strings::form_removals(removal));
        EXPECT_EQ(&morv::screen::kernels(), morv::screen::form_kernels(form));
    }
    morv::use_form(before);
}

// The form that runs: the one MORV_FORM names where this processor runs it, else the widest
// held that it runs.
TEST(Forms, TheFormRunIsTheOneNamedOrTheWidest) {
    const auto forms = morv::supported_forms();
    const char *named = std::getenv("MORV_FORM");
    const auto runs = [&](const char *name) {
        return std::any_of(forms.begin(), forms.end(), [&](Form form) {
            return std::strcmp(morv::form_name(form), name) == 0;
        });
    };
    if (named != nullptr && runs(named)) {
        EXPECT_STREQ(morv_running_form(), named);
        EXPECT_STREQ(morv::form_name(morv::current_form()), named);
    } else {
        EXPECT_EQ(morv::current_form(), forms.back());
        if (named != nullptr)
            GTEST_SKIP() << "this processor does not run the " << named << " form named";
    }
    EXPECT_NE(std::strstr(morv_built_forms(), morv_running_form()), nullptr);
}

// use_form narrows the form run, and morv_running_form() follows it.
TEST(Forms, UseIsaNarrowsTheFormRun) {
    const Form before = morv::current_form();
    morv::use_form(Form::baseline);
    EXPECT_STREQ(morv_running_form(), "baseline");
    morv::use_form(before);
    EXPECT_STREQ(morv_running_form(), morv::form_name(before));
}

}  // namespace
