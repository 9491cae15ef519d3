//===- ExplainTest.cpp - Models read back as runs of a module -------------===//

#include "explain/Explain.h"
#include "TestModule.h"

#include <gtest/gtest.h>

using namespace quelmar;

namespace {

// The warn needs x == 5 and the input 9, then a second input below 3
// without the stop (at 1) or the other warn (at 2): the values of the run
// are the program's, so each model below is right or wrong by them alone.
const char *IR = R"(
declare i32 @input()
declare void @verif_warn(...)
declare void @verif_stop(...)

define i32 @f(i32 noundef %x) {
entry:
  %five = icmp eq i32 %x, 5
  br i1 %five, label %read, label %out
read:
  %in = call i32 @input()
  %nine = icmp eq i32 %in, 9
  br i1 %nine, label %again, label %out
again:
  %in2 = call i32 @input()
  %one = icmp eq i32 %in2, 1
  br i1 %one, label %stop, label %check
stop:
  call void (...) @verif_stop()
  br label %out
check:
  %small = icmp ult i32 %in2, 3
  br i1 %small, label %warn, label %out
warn:
  call void (...) @verif_warn()
  br label %out
out:
  ret i32 0
}
)";

/// The run under Model, or "error: " and the message.
std::string explain(const std::string &Model, std::string *Harness = nullptr) {
  llvm::LLVMContext Ctx;
  auto M = parse(Ctx, IR);
  std::string Script;
  llvm::raw_string_ostream ScriptOut(Script);
  TranslateOptions Options;
  Options.Format = OutputFormat::SMTLIB2;
  Options.Simplify = false;
  TranslationState State;
  Options.State = &State;
  if (translate(*M, ScriptOut, llvm::errs(), Options).failed())
    return "error: no script";
  ExplainInput In;
  In.M = M.get();
  In.Entry = State.Entry;
  In.Markers = State.Markers;
  In.Script = Script;
  In.Model = Model;
  In.InputName = "f.ll";
  In.ModelName = "m";
  std::string Run, Diag, H;
  llvm::raw_string_ostream RunOut(Run), DiagOut(Diag), HOut(H);
  int Status = explainModel(In, RunOut, Harness ? &HOut : nullptr, DiagOut);
  if (Harness)
    *Harness = H;
  return Status ? "error: " + Diag : Run;
}

TEST(Explain, TheRunOfAModel) {
  std::string Harness;
  std::string Run =
      explain("sat\n((define-fun a@3@x () (_ BitVec 32) #x00000005)"
              " (define-fun v@3@in () (_ BitVec 32) #x00000009)"
              " (define-fun v@3@in2 () (_ BitVec 32) #x00000002)"
              " (define-fun f@3@2 () Bool true)"
              " (define-fun f@3@6 () Bool true))",
              &Harness);
  EXPECT_EQ(Run, "run of 'f' (f.ll, model m)\n"
                 "  arguments: x = 5\n"
                 "  block 'entry'\n"
                 "  block 'read'\n"
                 "    input() = 9 at function 'f', block 'read'\n"
                 "  block 'again'\n"
                 "    input() = 2 at function 'f', block 'again'\n"
                 "  block 'check'\n"
                 "  block 'warn'\n"
                 "  warn warn_0 reached at function 'f', block 'warn' "
                 "(verif_warn)\n");
  // The harness returns 9, then 2, and calls f(5).
  EXPECT_NE(Harness.find("quelmar_values[] = {(int)0x9ULL, (int)0x2ULL};"),
            std::string::npos)
      << Harness;
  EXPECT_NE(Harness.find("  f((int)0x5ULL);"), std::string::npos) << Harness;
  EXPECT_NE(Harness.find("void verif_stop() {"), std::string::npos);
}

// f is the fourth function of the module (its symbols are a@3@..., v@3@...);
// f@3@2 and f@3@6 say that the run goes on after each call of input (an
// outside function may end it).

// Models that are not runs reaching the warn: each is refused with a
// message. (The values decide, whatever solver printed them.)
TEST(Explain, ModelsOfNoRunToTheWarn) {
  const std::pair<const char *, const char *> Cases[] = {
      // x is not 5: no warn.
      {"((define-fun a@3@x () (_ BitVec 32) #x00000004))",
       "the model does not satisfy the script"},
      // The second input is the stop's.
      {"((define-fun a@3@x () (_ BitVec 32) #x00000005) (define-fun v@3@in "
       "() (_ BitVec 32) #x00000009) (define-fun v@3@in2 () (_ BitVec 32) "
       "#x00000001) (define-fun f@3@2 () Bool true) (define-fun f@3@6 () "
       "Bool true))",
       "the model does not satisfy the script"},
      // Poison input: the branch on it ends the run.
      {"((define-fun a@3@x () (_ BitVec 32) #x00000005) (define-fun v@3@in "
       "() (_ BitVec 32) #x00000009) (define-fun p@3@in () Bool true) "
       "(define-fun v@3@in2 () (_ BitVec 32) #x00000002) (define-fun f@3@2 "
       "() Bool true) (define-fun f@3@6 () Bool true))",
       "the model does not satisfy the script"},
      // The environment ends the run in the first call (the flag left out
      // is false).
      {"((define-fun a@3@x () (_ BitVec 32) #x00000005) (define-fun v@3@in "
       "() (_ BitVec 32) #x00000009) (define-fun v@3@in2 () (_ BitVec 32) "
       "#x00000002) (define-fun f@3@6 () Bool true))",
       "the model does not satisfy the script"},
      // Another function's symbols.
      {"((define-fun a@3@x () (_ BitVec 32) #x00000005) (define-fun v@3@in "
       "() (_ BitVec 32) #x00000009) (define-fun v@3@in2 () (_ BitVec 32) "
       "#x00000002) (define-fun v@1@in () (_ BitVec 32) #x00000002) "
       "(define-fun f@3@2 () "
       "Bool true) (define-fun f@3@6 () Bool true))",
       "which the script does not declare"},
  };
  for (const auto &[Model, Message] : Cases) {
    std::string Got = explain(Model);
    EXPECT_EQ(Got.rfind("error: quelmar: --explain m: ", 0), 0u) << Got;
    EXPECT_NE(Got.find(Message), std::string::npos) << Model << "\n" << Got;
  }
}

} // namespace
