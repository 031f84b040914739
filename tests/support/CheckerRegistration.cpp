// Linked into the test programs that run checks: every test starts with the checker classes of the
// library registered, as the programs have them, whatever an earlier test registered or cleared.
#include "datacheck/face/CheckerLibrary.h"

#include <gtest/gtest.h>

namespace {

class RegisterCheckersAtEachTest : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { DvDCD2::RegisterCheckers(); }
};

const bool registered = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new RegisterCheckersAtEachTest);
    return true;
}();

}  // namespace
