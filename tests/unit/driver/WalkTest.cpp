//===- WalkTest.cpp - Both walks on modules the pipeline would reshape ----===//
//
// CFG simplification folds a branch whose two targets are the same block,
// drops switch cases that lead to the default, merges straight-line blocks
// and removes lone terminators. These shapes are translated here as they
// stand, without the pipeline.
//
//===----------------------------------------------------------------------===//

#include "TestModule.h"

using namespace quelmar;

namespace {

/// The definition and section of the block named Name (the first one met),
/// without the empty line that ends them.
std::string block(const std::string &Text, const std::string &Name) {
  std::string::size_type Begin = Text.find("\n(= " + Name + " (or ");
  if (Begin == std::string::npos)
    return "<no block " + Name + ">";
  ++Begin;
  return Text.substr(Begin, Text.find("\n\n", Begin) - Begin);
}

TEST(Walk, ConditionalBranchToOneBlockTwice) {
  std::string Text = translateIR(R"(
define void @f(i1 %c) {
entry:
  call void @g()
  br i1 %c, label %bb, label %bb
bb:
  call void @g()
  ret void
}
declare void @g()
)");
  EXPECT_EQ(block(Text, "entry"), "(= entry (or  (true)))\n"
                                  "(or (not entry)\n"
                                  "(and\n"
                                  "(ite c bb bb)\n"
                                  "))");
  EXPECT_EQ(block(Text, "bb"),
            "(= bb (or  ((and entry c)) ((and entry (not c)))))\n"
            "(or (not bb)\n"
            "(and\n"
            "))");
}

TEST(Walk, ConditionDefinedFurtherDown) {
  std::string Text = translateIR(R"(
define void @f(i32 %a) {
entry:
  br label %def
test:
  br i1 %c, label %yes, label %no
def:
  %c = icmp sgt i32 %a, 0
  br label %test
yes:
  ret void
no:
  ret void
}
)");
  EXPECT_EQ(block(Text, "test"), "(= test (or  (def)))\n"
                                 "(or (not test)\n"
                                 "true)");
  EXPECT_EQ(block(Text, "yes"), "(= yes (or  ((and test undef_Instruction))))\n"
                                "(or (not yes)\n"
                                "true)");
  EXPECT_EQ(block(Text, "no"),
            "(= no (or  ((and test (not undef_Instruction)))))\n"
            "(or (not no)\n"
            "true)");

  // With more than the branch in the block, the constraint names the symbol.
  Text = translateIR(R"(
define void @f(i32 %a) {
entry:
  br label %def
test:
  call void @g()
  br i1 %c, label %yes, label %def
def:
  %c = icmp sgt i32 %a, 0
  br label %test
yes:
  ret void
}
declare void @g()
)");
  EXPECT_EQ(block(Text, "test"), "(= test (or  (def)))\n"
                                 "(or (not test)\n"
                                 "(and\n"
                                 "(ite x_0 yes def)\n"
                                 "))");
  EXPECT_EQ(block(Text, "def"),
            "(= def (or  (entry) ((and test (not undef_Instruction)))))\n"
            "(or (not def)\n"
            "(and\n"
            "(= x_0 (> a 0))\n"
            "(test)))");
}

TEST(Walk, SwitchShapes) {
  // No case at all; two cases to one target; the default equal to a case
  // target; a negative case value.
  std::string Text = translateIR(R"(
define void @f(i32 %a) {
entry:
  %s = add i32 %a, 1
  switch i32 %s, label %one []
one:
  call void @g()
  switch i32 %a, label %two [ i32 -1, label %two
                              i32 5, label %three
                              i32 6, label %three ]
two:
  ret void
three:
  ret void
}
declare void @g()
)");
  EXPECT_EQ(block(Text, "entry"), "(= entry (or  (true)))\n"
                                  "(or (not entry)\n"
                                  "(and\n"
                                  "(= x_0 (+ a 1))\n"
                                  "one\n"
                                  "))");
  EXPECT_EQ(block(Text, "one"), "(= one (or  ((and entry))))\n"
                                "(or (not one)\n"
                                "(and\n"
                                "(ite (= a 4294967295) two (ite (= a 5) three "
                                "(ite (= a 6) three two)))\n"
                                "))");
  EXPECT_EQ(block(Text, "two"),
            "(= two (or  ((and (= a 4294967295) one)) ((and (distinct a "
            "4294967295) (distinct a 5) (distinct a 6) one))))\n"
            "(or (not two)\n"
            "true)");
  EXPECT_EQ(block(Text, "three"),
            "(= three (or  ((and (= a 5) one)) ((and (= a 6) one))))\n"
            "(or (not three)\n"
            "true)");
}

TEST(Walk, LoneTerminators) {
  // A lone branch, switch or unreachable writes "true" and no constraint of
  // its own; its guards are recorded all the same.
  std::string Text = translateIR(R"(
define void @f(i32 %a, i1 %c) {
entry:
  br label %jump
jump:
  br i1 %c, label %multi, label %dead
multi:
  switch i32 %a, label %return [ i32 1, label %dead ]
dead:
  unreachable
return:
  ret void
}
)");
  EXPECT_EQ(block(Text, "jump"), "(= jump (or  (entry)))\n"
                                 "(or (not jump)\n"
                                 "true)");
  EXPECT_EQ(block(Text, "multi"), "(= multi (or  ((and jump c))))\n"
                                  "(or (not multi)\n"
                                  "true)");
  EXPECT_EQ(block(Text, "dead"),
            "(= dead (or  ((and jump (not c))) ((and (= a 1) multi))))\n"
            "(or (not dead)\n"
            "true)");
  EXPECT_EQ(block(Text, "return"),
            "(= return (or  ((and (distinct a 1) multi))))\n"
            "(or (not return)\n"
            "false)");
}

TEST(Walk, PhiShapes) {
  // One incoming pair; a block that occurs twice; the phi itself among its
  // incoming values.
  std::string Text = translateIR(R"(
define i32 @f(i32 %a) {
entry:
  switch i32 %a, label %single [ i32 1, label %twice
                                 i32 2, label %twice ]
single:
  %one = phi i32 [ %a, %entry ]
  br label %loop
twice:
  %two = phi i32 [ 7, %entry ], [ 7, %entry ]
  br label %loop
loop:
  %self = phi i32 [ %one, %single ], [ %two, %twice ], [ %self, %loop ]
  br label %loop
}
)");
  EXPECT_EQ(block(Text, "single"), "(= single (or  ((and (distinct a 1) "
                                   "(distinct a 2) entry))))\n"
                                   "(or (not single)\n"
                                   "(and\n"
                                   "(or entry)\n"
                                   "(= x_0 a)\n"
                                   "(loop)))");
  EXPECT_NE(Text.find("(or entry entry)\n(= x_1 (ite entry 7 7))\n"),
            std::string::npos);
  EXPECT_NE(Text.find("(or single twice loop)\n"
                      "(= x_2 (ite single x_0 (ite twice x_1 x_2)))\n"),
            std::string::npos);
}

TEST(Walk, TranslationsAreIndependent) {
  // Counters start at zero for every translation.
  const char *IR = R"(
define i32 @f(i32 %a) {
entry:
  %s = add i32 %a, 1
  call void (...) @verif_warn()
  ret i32 %s
}
declare void @verif_warn(...)
)";
  std::string First = translateIR(IR, /*Simplify=*/true);
  EXPECT_EQ(translateIR(IR, /*Simplify=*/true), First);
  EXPECT_NE(First.find("(= x_0 (+ a 1))\n(= warn_0 true)\n"),
            std::string::npos);
}

TEST(Walk, FailureIsReturned) {
  int Status = 0;
  translateIR("define void @f() {\nentry:\n  %p = alloca i32\n  ret void\n}\n",
              /*Simplify=*/false, &Status);
  EXPECT_EQ(Status, 1);
  translateIR("define void @f() {\nentry:\n  ret void\n}\n", false, &Status);
  EXPECT_EQ(Status, 0);
}

TEST(Walk, SMT2RejectsExceptionPads) {
  const char *IR = R"(
define void @f() personality ptr null {
entry:
  invoke void @g() to label %ok unwind label %pad
ok:
  ret void
pad:
  %x = landingpad { ptr, i32 } cleanup
  resume { ptr, i32 } %x
}
declare void @g()
)";
  // Pads are reachable only without the pipeline, which lowers invokes and
  // removes the pads they leave unreachable. Nothing is written.
  int Status = 0;
  std::string Text =
      translateIR(IR, /*Simplify=*/false, &Status, OutputFormat::SMTLIB2);
  EXPECT_EQ(Status, 2); // an unsupported construct
  EXPECT_EQ(Text, "");
  Text = translateIR(IR, /*Simplify=*/true, &Status, OutputFormat::SMTLIB2);
  EXPECT_EQ(Status, 0);
  EXPECT_NE(Text.find("(check-sat)\n"), std::string::npos);
}

} // namespace

namespace {

TEST(Walk, MessagesGoToTheGivenStream) {
  struct Case {
    const char *What;
    const char *IR;
    OutputFormat Format;
    const char *Message;
    /// The SMT-LIB 1.2 benchmark fails with 1 whatever the kind.
    int Status;
  } Cases[] = {
      {"no translation",
       "define void @f() {\nentry:\n  %p = alloca i32\n"
       "  ret void\n}\n",
       OutputFormat::SMTLIB1, "Instruction not interpretable yet!", 1},
      {"loop",
       "define void @f() {\nentry:\n  br label %l\nl:\n  br label %l\n}\n",
       OutputFormat::SMTLIB2, "has a loop", 3},
      {"broken module",
       "define i32 @f() {\nentry:\n  %a = add i32 %b, 1\n"
       "  %b = add i32 %a, 1\n  ret i32 %a\n}\n",
       OutputFormat::SMTLIB1, "Broken module found", 1},
      {"unknown collector",
       "define void @f() gc \"nope\" {\nentry:\n"
       "  ret void\n}\n",
       OutputFormat::SMTLIB2, "unsupported GC: nope", 2},
  };
  for (const Case &C : Cases) {
    int Status = 0;
    std::string Diag;
    testing::internal::CaptureStderr();
    translateIR(C.IR, /*Simplify=*/true, &Status, C.Format, &Diag);
    std::string Stderr = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Status, C.Status) << C.What;
    EXPECT_NE(Diag.find(C.Message), std::string::npos)
        << C.What << ": " << Diag;
    EXPECT_EQ(Stderr, "") << C.What;
  }
}

} // namespace
