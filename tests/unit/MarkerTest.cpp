//===- MarkerTest.cpp - Which calls are verification markers --------------===//

#include "Markers.h"
#include "TestModule.h"

#include "llvm/IR/InstIterator.h"
#include "llvm/IR/Instructions.h"

using namespace llvm;
using namespace quelmar;

namespace {

// One row of the table below: module text with a single call in @caller, and the kind that
// classifyCall must give for that call.
struct MarkerCase {
  // Streamed into the assertions, so that a failure inside the loop names its row.
  const char *What;
  const char *Declaration; // the callee, or other globals the call needs
  const char *Call;        // the call instruction in @caller(ptr %p)
  CallKind Kind;
};

// The rows start from an accepted marker, a direct call of an external void function whose
// parameter list is just "...", and mostly change one property. Attributes, dso_local,
// unnamed_addr, section, alignment and gc leave it a marker. A fixed or empty parameter list, a
// body, weak linkage, hidden or protected visibility, dllimport or another calling convention
// makes it an ordinary Void call. A call through a pointer or an alias is ordinary too, even with
// the marker declared beside it. An i32 result gives WithResult whatever the callee is named.
const MarkerCase Cases[] = {
    {"stop", "declare void @verif_stop(...)", "call void (...) @verif_stop()",
     CallKind::Stop},
    {"warn", "declare void @verif_warn(...)", "call void (...) @verif_warn()",
     CallKind::Warn},
    {"fail", "declare void @verif_fail(...)", "call void (...) @verif_fail()",
     CallKind::Fail},
    {"arguments are ignored", "declare void @verif_warn(...)",
     "call void (i32, ...) @verif_warn(i32 1)", CallKind::Warn},
    {"function attributes", "declare void @verif_warn(...) nounwind",
     "call void (...) @verif_warn()", CallKind::Warn},
    {"dso_local", "declare dso_local void @verif_warn(...)",
     "call void (...) @verif_warn()", CallKind::Warn},
    {"unnamed_addr and section",
     "declare void @verif_warn(...) unnamed_addr section \"s\" align 4",
     "call void (...) @verif_warn()", CallKind::Warn},
    {"gc on the declaration", "declare void @verif_warn(...) gc \"x\"",
     "call void (...) @verif_warn()", CallKind::Warn},
    {"empty parameter list", "declare void @verif_stop()",
     "call void @verif_stop()", CallKind::Void},
    {"fixed parameter", "declare void @verif_stop(i32, ...)",
     "call void (i32, ...) @verif_stop(i32 0)", CallKind::Void},
    {"defined with a body", "define void @verif_stop(...) {\n  ret void\n}",
     "call void (...) @verif_stop()", CallKind::Void},
    {"extern_weak", "declare extern_weak void @verif_stop(...)",
     "call void (...) @verif_stop()", CallKind::Void},
    {"hidden", "declare hidden void @verif_stop(...)",
     "call void (...) @verif_stop()", CallKind::Void},
    {"protected", "declare protected void @verif_stop(...)",
     "call void (...) @verif_stop()", CallKind::Void},
    {"dllimport", "declare dllimport void @verif_stop(...)",
     "call void (...) @verif_stop()", CallKind::Void},
    {"other calling convention", "declare cc 10 void @verif_stop(...)",
     "call cc 10 void (...) @verif_stop()", CallKind::Void},
    {"non-void result", "declare i32 @verif_stop(...)",
     "%r = call i32 (...) @verif_stop()", CallKind::WithResult},
    {"other name", "declare void @verif_stops(...)",
     "call void (...) @verif_stops()", CallKind::Void},
    {"through a pointer", "declare void @verif_stop(...)",
     "call void (...) %p()", CallKind::Void},
    {"through an alias",
     "declare void @verif_stop(...)\n@a = alias void (...), ptr @verif_stop",
     "call void (...) @a()", CallKind::Void},
    {"pointer call with a result", "declare void @verif_stop(...)",
     "%r = call i32 %p()", CallKind::WithResult},
};

// Builds a fresh context and module for each row, because the rows declare the same names with
// conflicting types and linkage.
TEST(Markers, Classification) {
  for (const MarkerCase &C : Cases) {
    LLVMContext Ctx;
    // Declaration is pasted in as whole lines, so a row may bring two globals, as the alias row
    // does. @caller takes %p so that the pointer rows have something to call; the other rows leave
    // it unused.
    std::string IR = std::string(C.Declaration) +
                     "\ndefine void @caller(ptr %p) {\nentry:\n  " + C.Call +
                     "\n  ret void\n}\n";
    auto M = parse(Ctx, IR);
    // A row that does not parse stops the whole test here, before M is dereferenced.
    ASSERT_TRUE(M) << C.What;
    const CallBase *Call = nullptr;
    // Keeps the last call found, which is the row's call, since @caller holds no other. Looking in
    // @caller alone keeps a callee defined by the row out of the search.
    for (Instruction &I : instructions(*M->getFunction("caller")))
      if (auto *CB = dyn_cast<CallBase>(&I))
        Call = CB;
    ASSERT_TRUE(Call) << C.What;
    // The casts let a failure print both kinds as plain integers.
    EXPECT_EQ(static_cast<int>(classifyCall(*Call)), static_cast<int>(C.Kind))
        << C.What;
  }
}

} // namespace

// Every attribute that would let LLVM's passes delete, move or end at a
// marker call is gone from marker declarations and their calls, and only
// from those.
TEST(KeepMarkersInPlace, RemovesMovableAttributes) {
  const char *IR = R"(
declare void @verif_warn(...) #0
declare void @verif_stop(...) noreturn
declare void @other() #0
define void @f() {
  call void (...) @verif_warn() #0
  call void @other() #0
  call void (...) @verif_stop() noreturn
  ret void
}
attributes #0 = { willreturn memory(none) speculatable nosync nounwind nofree nocallback mustprogress cold }
)";
  LLVMContext Ctx;
  auto M = parse(Ctx, IR);
  ASSERT_TRUE(M);
  keepMarkersInPlace(*M);
  const Attribute::AttrKind Removed[] = {
      Attribute::WillReturn, Attribute::Memory,       Attribute::Speculatable,
      Attribute::NoSync,     Attribute::NoUnwind,     Attribute::NoFree,
      Attribute::NoCallback, Attribute::MustProgress, Attribute::NoReturn};
  for (const char *Name : {"verif_warn", "verif_stop"}) {
    Function *F = M->getFunction(Name);
    for (Attribute::AttrKind Kind : Removed) {
      EXPECT_FALSE(F->hasFnAttribute(Kind))
          << Name << " keeps " << Attribute::getNameFromAttrKind(Kind).str();
      for (User *U : F->users())
        EXPECT_FALSE(cast<CallBase>(U)->hasFnAttr(Kind))
            << "a call of " << Name << " keeps "
            << Attribute::getNameFromAttrKind(Kind).str();
    }
  }
  // What does not move a call stays, and other functions keep everything.
  EXPECT_TRUE(M->getFunction("verif_warn")->hasFnAttribute(Attribute::Cold));
  EXPECT_TRUE(M->getFunction("other")->hasFnAttribute(Attribute::WillReturn));
  EXPECT_TRUE(M->getFunction("other")->hasFnAttribute(Attribute::NoUnwind));
}

namespace {

// Shared by the numbering test and the writers test, whose expected strings depend on its layout.
// The four declarations come first, so @f is function 4 and @g is function 5 counting from zero,
// which gives names such as b@4@a and b@5@entry. Adding or moving a function or a marker call
// changes those strings and the expected numbers.
const char *const TwoFunctions = R"(
declare void @verif_stop(...)
declare void @verif_warn(...)
declare void @verif_fail(...)
declare void @other()
define void @f(i1 %c) {
entry:
  call void (...) @verif_warn()
  call void @other()
  br i1 %c, label %a, label %b
a:
  call void (...) @verif_stop()
  call void (...) @verif_warn()
  ret void
b:
  call void (...) @verif_fail()
  ret void
}
define void @g() {
entry:
  call void (...) @verif_stop()
  call void (...) @verif_warn()
  ret void
}
)";

TEST(Markers, NumberedKindByKindInTheOrderAdded) {
  LLVMContext Ctx;
  auto M = parse(Ctx, TwoFunctions);
  ASSERT_TRUE(M);
  MarkerNumbering Numbering;
  std::vector<std::string> Symbols;
  std::vector<const CallBase *> Calls;
  // Visits functions in module order and blocks in the order written: entry, a, b, then @g.
  // Declarations have no instructions and contribute nothing.
  for (Function &F : *M)
    for (Instruction &I : instructions(F))
      if (auto *Call = dyn_cast<CallBase>(&I)) {
        // Calls and Symbols grow together, so one index names the same call in both: 1 is the call
        // of @other, 3 the warning in block a, and 6 the warning in @g.
        Calls.push_back(Call);
        // add gives no marker for an ordinary call, recorded as "-" so that the positions stay
        // aligned.
        std::optional<Marker> Mark = Numbering.add(*Call);
        Symbols.push_back(Mark ? Mark->symbol() : "-");
      }
  // Each kind has its own counter, starting at 0 and running on across functions. The stop in @g
  // is therefore stop_1 after the stop_0 of @f, and its warning is warn_2 after two warnings in
  // @f.
  const std::vector<std::string> Expected = {
      "warn_0", "-", "stop_0", "warn_1", "fail_0", "stop_1", "warn_2"};
  EXPECT_EQ(Symbols, Expected);
  EXPECT_EQ(Numbering.count(CallKind::Stop), 2u);
  EXPECT_EQ(Numbering.count(CallKind::Warn), 3u);
  EXPECT_EQ(Numbering.count(CallKind::Fail), 1u);

  // Adding a call again keeps its number; other calls have none.
  std::optional<Marker> Again = Numbering.add(*Calls[3]);
  ASSERT_TRUE(Again);
  EXPECT_EQ(Again->Kind, CallKind::Warn);
  EXPECT_EQ(Again->Number, 1u);
  // Still three: adding the known call again must not use up a number, or the next new warning
  // would skip one.
  EXPECT_EQ(Numbering.count(CallKind::Warn), 3u);
  // find looks a call up without numbering it. The call of @other went through add above and must
  // still have no entry.
  EXPECT_FALSE(Numbering.find(Calls[1]));
  EXPECT_EQ(Numbering.find(Calls[6])->symbol(), "warn_2");
}

// Both writers must give the same call the same symbol, although they combine the symbols
// differently. The expected texts are searched for as exact substrings, line breaks and operand
// order included, so a change of layout in either writer fails here too.
TEST(Markers, BothWritersNumberAlike) {
  std::string Old = translateIR(TwoFunctions);
  // In this script, markers in one block are equal by definition. stop_0 and warn_1 are both
  // b@4@a, so warn_1 cannot hold without stop_0, and in @g warn_2 cannot hold without stop_1. That
  // leaves warn_0 in the entry of @f, on the path through block b, as the warning that can satisfy
  // the final assertion.
  std::string New = translateIR(TwoFunctions, /*Simplify=*/false, nullptr,
                                OutputFormat::SMTLIB2);
  // The default benchmark: each marker holds in its block's section.
  EXPECT_NE(Old.find("(or (not a)\n(and\n(= stop_0 true)\n(= warn_1 true)\n"),
            std::string::npos)
      << Old;
  EXPECT_NE(Old.find("(or (not b)\n(and\n(= fail_0 true)\n"),
            std::string::npos);
  // The searched text begins at the conjunction, so it does not check what guards the entry block
  // of @g.
  EXPECT_NE(Old.find("(and\n(= stop_1 true)\n(= warn_2 true)\n"),
            std::string::npos);
  // Every warning of the module against every stop.
  EXPECT_NE(Old.find("(or (and (not stop_0) (not stop_1) warn_0)"
                     "(and (not stop_0) (not stop_1) warn_1)"
                     "(and (not stop_0) (not stop_1) warn_2))))\n"),
            std::string::npos);
  // The SMT-LIB 2 script: each marker is its block's predicate.
  for (const char *Definition : {"(define-fun warn_0 () Bool b@4@entry)",
                                 "(define-fun stop_0 () Bool b@4@a)",
                                 "(define-fun warn_1 () Bool b@4@a)",
                                 "(define-fun fail_0 () Bool b@4@b)",
                                 "(define-fun stop_1 () Bool b@5@entry)",
                                 "(define-fun warn_2 () Bool b@5@entry)"})
    EXPECT_NE(New.find(Definition), std::string::npos) << Definition << New;
  // Each function's warnings against its own stops.
  EXPECT_NE(New.find("(assert (or (and (or warn_0 warn_1) (not stop_0)) "
                     "(and warn_2 (not stop_1))))\n(check-sat)\n"),
            std::string::npos);
}

} // namespace
