// The main of every test program: each test starts from the library's load state, restored
// before it whatever ran before it in the same process, so that a program passes run whole,
// one case at a time, shuffled or repeated.
#include <gtest/gtest.h>

#include "testing/load_state.h"

namespace {

class RestoreLoadState : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo &) override { morv::load_state::restore_load_state(); }
};

}  // namespace

int main(int argc, char **argv) {
    testing::InitGoogleTest(&argc, argv);
    // Before each test's fixture is set up.
    testing::UnitTest::GetInstance()->listeners().Append(new RestoreLoadState);
    return RUN_ALL_TESTS();
}
