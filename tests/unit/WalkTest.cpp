//===- WalkTest.cpp - Both walks on modules the pipeline would reshape ----===//

#include "TestModule.h"

using namespace quelmar;

namespace {

TEST(Walk, Placeholder) { SUCCEED(); }

} // namespace
