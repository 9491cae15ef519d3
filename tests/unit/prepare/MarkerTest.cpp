//===- MarkerTest.cpp - Which calls are verification markers --------------===//

#include "TestModule.h"
#include "prepare/Markers.h"

#include "llvm/IR/InstIterator.h"
#include "llvm/IR/Instructions.h"

using namespace llvm;
using namespace quelmar;

namespace {

struct MarkerCase {
  const char *What;
  const char *Declaration; // the callee, or other globals the call needs
  const char *Call;        // the call instruction in @caller(ptr %p)
  CallKind Kind;
};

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

TEST(Markers, Classification) {
  for (const MarkerCase &C : Cases) {
    LLVMContext Ctx;
    std::string IR = std::string(C.Declaration) +
                     "\ndefine void @caller(ptr %p) {\nentry:\n  " + C.Call +
                     "\n  ret void\n}\n";
    auto M = parse(Ctx, IR);
    ASSERT_TRUE(M) << C.What;
    const CallBase *Call = nullptr;
    for (Instruction &I : instructions(*M->getFunction("caller")))
      if (auto *CB = dyn_cast<CallBase>(&I))
        Call = CB;
    ASSERT_TRUE(Call) << C.What;
    EXPECT_EQ(static_cast<int>(classifyCall(*Call)), static_cast<int>(C.Kind))
        << C.What;
  }
}

} // namespace

/// Fails for each attribute of Removed that F, or a call of F, keeps.
static void expectNoneOf(Function &F, ArrayRef<Attribute::AttrKind> Removed) {
  for (Attribute::AttrKind Kind : Removed) {
    std::string Attr = Attribute::getNameFromAttrKind(Kind).str();
    EXPECT_FALSE(F.hasFnAttribute(Kind))
        << F.getName().str() << " keeps " << Attr;
    for (User *U : F.users())
      EXPECT_FALSE(cast<CallBase>(U)->hasFnAttr(Kind))
          << "a call of " << F.getName().str() << " keeps " << Attr;
  }
}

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
  for (const char *Name : {"verif_warn", "verif_stop"})
    expectNoneOf(*M->getFunction(Name), Removed);
  // What does not move a call stays, and other functions keep everything.
  EXPECT_TRUE(M->getFunction("verif_warn")->hasFnAttribute(Attribute::Cold));
  EXPECT_TRUE(M->getFunction("other")->hasFnAttribute(Attribute::WillReturn));
  EXPECT_TRUE(M->getFunction("other")->hasFnAttribute(Attribute::NoUnwind));
}

namespace {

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
  for (Function &F : *M)
    for (Instruction &I : instructions(F))
      if (auto *Call = dyn_cast<CallBase>(&I)) {
        Calls.push_back(Call);
        std::optional<Marker> Mark = Numbering.add(*Call);
        Symbols.push_back(Mark ? Mark->symbol() : "-");
      }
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
  EXPECT_EQ(Numbering.count(CallKind::Warn), 3u);
  EXPECT_FALSE(Numbering.find(Calls[1]));
  EXPECT_EQ(Numbering.find(Calls[6])->symbol(), "warn_2");
}

TEST(Markers, BothWritersNumberAlike) {
  std::string Old = translateIR(TwoFunctions);
  std::string New = translateIR(TwoFunctions, /*Simplify=*/false, nullptr,
                                OutputFormat::SMTLIB2);
  // The default benchmark: each marker holds in its block's section.
  EXPECT_NE(Old.find("(or (not a)\n(and\n(= stop_0 true)\n(= warn_1 true)\n"),
            std::string::npos)
      << Old;
  EXPECT_NE(Old.find("(or (not b)\n(and\n(= fail_0 true)\n"),
            std::string::npos);
  EXPECT_NE(Old.find("(and\n(= stop_1 true)\n(= warn_2 true)\n"),
            std::string::npos);
  // Every warning of the module against every stop.
  EXPECT_NE(Old.find("(or (and (not stop_0) (not stop_1) warn_0)"
                     "(and (not stop_0) (not stop_1) warn_1)"
                     "(and (not stop_0) (not stop_1) warn_2))))\n"),
            std::string::npos);
  // The SMT-LIB 2 script: each marker is its block's predicate (in the
  // declared form of the default --solver z3).
  for (const char *Definition :
       {"(declare-fun warn_0 () Bool)\n(assert (= warn_0 b@4@entry))",
        "(declare-fun stop_0 () Bool)\n(assert (= stop_0 b@4@a))",
        "(declare-fun warn_1 () Bool)\n(assert (= warn_1 b@4@a))",
        "(declare-fun fail_0 () Bool)\n(assert (= fail_0 b@4@b))",
        "(declare-fun stop_1 () Bool)\n(assert (= stop_1 b@5@entry))",
        "(declare-fun warn_2 () Bool)\n(assert (= warn_2 b@5@entry))"})
    EXPECT_NE(New.find(Definition), std::string::npos) << Definition << New;
  // Each function's warnings against its own stops.
  EXPECT_NE(New.find("(assert (or (and (or warn_0 warn_1) (not stop_0)) "
                     "(and warn_2 (not stop_1))))\n(check-sat)\n"),
            std::string::npos);
}

// The calls of functions taken by name (--warn-on check, --stop-on give_up,
// --assume-on assume) and of verif_assume, in the script and in the
// SMT-LIB 1.2 benchmark (classifyCall), which knows neither.
struct NamedCase {
  const char *What;
  const char *Declaration;
  const char *Call; // in @caller(ptr %p)
  CallKind Script;
  CallKind Benchmark;
};

const NamedCase NamedCases[] = {
    {"warn by name", "declare void @check()", "call void @check()",
     CallKind::Warn, CallKind::Void},
    {"stop by name, arguments ignored", "declare void @give_up(i32)",
     "call void @give_up(i32 poison)", CallKind::Stop, CallKind::Void},
    {"assumption by name", "declare void @assume(i8)",
     "call void @assume(i8 1)", CallKind::Assume, CallKind::Void},
    {"with a result", "declare i32 @check(...)", "%r = call i32 @check()",
     CallKind::Warn, CallKind::WithResult},
    {"with a body", "define void @check() {\n  ret void\n}",
     "call void @check()", CallKind::Warn, CallKind::Void},
    {"internal, other convention",
     "define internal fastcc void @check() {\n  ret void\n}",
     "call fastcc void @check()", CallKind::Warn, CallKind::Void},
    {"named, through a pointer", "declare void @check()", "call void %p()",
     CallKind::Void, CallKind::Void},
    {"named, through an alias",
     "declare void @check()\n@a = alias void (), ptr @check", "call void @a()",
     CallKind::Void, CallKind::Void},
    {"other name", "declare void @checks()", "call void @checks()",
     CallKind::Void, CallKind::Void},
    {"verif_assume", "declare void @verif_assume(i32 noundef)",
     "call void @verif_assume(i32 1)", CallKind::Assume, CallKind::Void},
    {"verif_assume of i1", "declare void @verif_assume(i1)",
     "call void @verif_assume(i1 true)", CallKind::Assume, CallKind::Void},
    {"verif_assume of a pointer", "declare void @verif_assume(ptr)",
     "call void @verif_assume(ptr null)", CallKind::Void, CallKind::Void},
    {"verif_assume variadic", "declare void @verif_assume(...)",
     "call void (...) @verif_assume(i32 1)", CallKind::Void, CallKind::Void},
    {"verif_assume of two", "declare void @verif_assume(i32, i32)",
     "call void @verif_assume(i32 1, i32 2)", CallKind::Void, CallKind::Void},
    {"verif_assume with a result", "declare i32 @verif_assume(i32)",
     "%r = call i32 @verif_assume(i32 1)", CallKind::WithResult,
     CallKind::WithResult},
    {"verif_assume with a body",
     "define void @verif_assume(i32 %c) {\n  ret void\n}",
     "call void @verif_assume(i32 1)", CallKind::Void, CallKind::Void},
    {"verif_assume hidden", "declare hidden void @verif_assume(i32)",
     "call void @verif_assume(i32 1)", CallKind::Void, CallKind::Void},
    {"verif_assume zeroext result", "declare zeroext i8 @verif_assume(i32)",
     "%r = call zeroext i8 @verif_assume(i32 1)", CallKind::WithResult,
     CallKind::WithResult},
    {"verif_assume called with another type", "declare void @verif_assume(i32)",
     "call void @verif_assume(i64 1)", CallKind::Void, CallKind::Void},
    {"verif_ markers as before", "declare void @verif_fail(...)",
     "call void (...) @verif_fail()", CallKind::Fail, CallKind::Fail},
};

/// The single call in @caller of the module made of Declaration and Call.
const CallBase *onlyCall(Module &M) {
  const CallBase *Call = nullptr;
  for (Instruction &I : instructions(*M.getFunction("caller")))
    if (auto *CB = dyn_cast<CallBase>(&I))
      Call = CB;
  return Call;
}

std::unique_ptr<Module> callerModule(LLVMContext &Ctx, const char *Declaration,
                                     const char *Call) {
  return parse(Ctx, std::string(Declaration) +
                        "\ndefine void @caller(ptr %p) {\nentry:\n  " + Call +
                        "\n  ret void\n}\n");
}

MarkerNames exampleNames() {
  MarkerNames Names;
  EXPECT_TRUE(Names.add(CallKind::Warn, "check"));
  EXPECT_TRUE(Names.add(CallKind::Stop, "give_up"));
  EXPECT_TRUE(Names.add(CallKind::Assume, "assume"));
  return Names;
}

TEST(Markers, ClassificationByName) {
  MarkerNames Names = exampleNames();
  for (const NamedCase &C : NamedCases) {
    LLVMContext Ctx;
    auto M = callerModule(Ctx, C.Declaration, C.Call);
    ASSERT_TRUE(M) << C.What;
    const CallBase *Call = onlyCall(*M);
    ASSERT_TRUE(Call) << C.What;
    EXPECT_EQ(static_cast<int>(Names.classify(*Call)),
              static_cast<int>(C.Script))
        << C.What;
    EXPECT_EQ(static_cast<int>(MarkerNumbering(Names).classify(*Call)),
              static_cast<int>(C.Script))
        << C.What;
    EXPECT_EQ(static_cast<int>(classifyCall(*Call)),
              static_cast<int>(C.Benchmark))
        << C.What;
    EXPECT_EQ(static_cast<int>(MarkerNumbering().classify(*Call)),
              static_cast<int>(C.Benchmark))
        << C.What;
  }
}

// A name is taken as one kind only, and never as another kind than the
// verif_ marker it names.
TEST(Markers, NamesTakenOnce) {
  MarkerNames Names = exampleNames();
  EXPECT_TRUE(Names.add(CallKind::Warn, "check"));
  EXPECT_FALSE(Names.add(CallKind::Stop, "check"));
  EXPECT_FALSE(Names.add(CallKind::Assume, "give_up"));
  EXPECT_FALSE(Names.add(CallKind::Warn, "assume"));
  EXPECT_TRUE(Names.add(CallKind::Warn, "verif_warn"));
  EXPECT_FALSE(Names.add(CallKind::Stop, "verif_warn"));
  EXPECT_FALSE(Names.add(CallKind::Warn, "verif_fail"));
  EXPECT_FALSE(Names.add(CallKind::Stop, "verif_assume"));
  EXPECT_TRUE(Names.add(CallKind::Assume, "verif_assume"));
  // The refused names kept their kinds.
  LLVMContext Ctx;
  auto M = callerModule(Ctx, "declare void @check()", "call void @check()");
  ASSERT_TRUE(M);
  EXPECT_EQ(Names.classify(*onlyCall(*M)), CallKind::Warn);
}

struct EndCase {
  const char *What;
  const char *Declaration;
  const char *Call;
  bool Ends;
};

const EndCase EndCases[] = {
    {"exit", "declare void @exit(i32)", "call void @exit(i32 0)", true},
    {"_Exit", "declare void @_Exit(i32)", "call void @_Exit(i32 0)", true},
    {"abort", "declare void @abort()", "call void @abort()", true},
    {"noreturn declaration", "declare void @g() noreturn", "call void @g()",
     true},
    {"noreturn call", "declare void @g()", "call void @g() noreturn", true},
    {"noreturn definition", "define void @g() noreturn {\n  unreachable\n}",
     "call void @g()", true},
    {"noreturn through a pointer", "", "call void %p() noreturn", true},
    {"llvm.trap", "declare void @llvm.trap()", "call void @llvm.trap()", true},
    {"ordinary", "declare void @g()", "call void @g()", false},
    {"exit with a body", "define void @exit(i32 %s) {\n  ret void\n}",
     "call void @exit(i32 0)", false},
    {"exit through a pointer", "declare void @exit(i32)", "call void %p(i32 0)",
     false},
    {"_exit", "declare void @_exit(i32)", "call void @_exit(i32 0)", false},
};

TEST(Markers, CallsThatEndTheRun) {
  for (const EndCase &C : EndCases) {
    LLVMContext Ctx;
    auto M = callerModule(Ctx, C.Declaration, C.Call);
    ASSERT_TRUE(M) << C.What;
    const CallBase *Call = onlyCall(*M);
    ASSERT_TRUE(Call) << C.What;
    EXPECT_EQ(endsRun(*Call), C.Ends) << C.What;
  }
}

// The condition of an assumption is its first argument, if it is an
// integer or a pointer.
TEST(Markers, AssumedCondition) {
  MarkerNames Names = exampleNames();
  const char *Calls[][2] = {
      {"declare void @assume(i64, float)",
       "call void @assume(i64 7, float 0.0)"},
      {"declare void @assume(ptr)", "call void @assume(ptr %p)"},
      {"declare void @assume(float)", "call void @assume(float 0.0)"},
      {"declare void @assume()", "call void @assume()"}};
  const bool HasCondition[] = {true, true, false, false};
  for (unsigned K = 0; K < 4; ++K) {
    LLVMContext Ctx;
    auto M = callerModule(Ctx, Calls[K][0], Calls[K][1]);
    ASSERT_TRUE(M) << Calls[K][1];
    const CallBase *Call = onlyCall(*M);
    EXPECT_EQ(Names.classify(*Call), CallKind::Assume);
    Value *C = assumedCondition(*Call);
    EXPECT_EQ(C != nullptr, HasCondition[K]) << Calls[K][1];
    if (C) {
      EXPECT_EQ(C, Call->getArgOperand(0));
    }
  }
}

// Functions taken by name lose their bodies and what would let LLVM delete
// or move their calls, but keep noreturn, which ends the run; the verif_
// markers and other functions are left to keepMarkersInPlace(M) and
// untouched.
TEST(KeepMarkersInPlace, NamedFunctionsKeepNoReturn) {
  const char *IR = R"(
declare void @check() #0
define void @give_up() #0 {
  ret void
}
declare void @verif_assume(i32) #0
declare void @verif_warn(...) #0
declare void @other() #0
define void @f() {
  call void @check() #0
  call void @give_up() #0
  call void @verif_assume(i32 1) #0
  call void (...) @verif_warn() #0
  call void @other() #0
  ret void
}
attributes #0 = { willreturn memory(none) speculatable nosync nounwind nofree nocallback mustprogress noreturn cold }
)";
  LLVMContext Ctx;
  auto M = parse(Ctx, IR);
  ASSERT_TRUE(M);
  keepMarkersInPlace(*M, exampleNames());
  const Attribute::AttrKind Removed[] = {
      Attribute::WillReturn, Attribute::Memory,      Attribute::Speculatable,
      Attribute::NoSync,     Attribute::NoUnwind,    Attribute::NoFree,
      Attribute::NoCallback, Attribute::MustProgress};
  for (const char *Name : {"check", "give_up", "verif_assume"}) {
    Function *F = M->getFunction(Name);
    expectNoneOf(*F, Removed);
    EXPECT_TRUE(F->hasFnAttribute(Attribute::NoReturn)) << Name;
    EXPECT_TRUE(F->hasFnAttribute(Attribute::Cold)) << Name;
  }
  for (const char *Name : {"verif_warn", "other"})
    EXPECT_TRUE(M->getFunction(Name)->hasFnAttribute(Attribute::WillReturn))
        << Name;
  // A marker is what its name says: the body of give_up is gone, so that
  // no pass can delete or inline its calls for what the body does.
  EXPECT_TRUE(M->getFunction("give_up")->isDeclaration());
}

// Warns and stops taken by name are numbered with the verif_ markers, in
// the order added; assumptions are not numbered.
TEST(Markers, NamedMarkersNumberedWithTheOthers) {
  const char *IR = R"(
declare void @verif_warn(...)
declare void @verif_stop(...)
declare void @verif_assume(i32)
declare void @check()
declare void @give_up()
declare void @assume(i1)
define void @f() {
  call void @check()
  call void (...) @verif_warn()
  call void @assume(i1 true)
  call void @verif_assume(i32 1)
  call void @give_up()
  call void (...) @verif_stop()
  call void @check()
  ret void
}
)";
  LLVMContext Ctx;
  auto M = parse(Ctx, IR);
  ASSERT_TRUE(M);
  MarkerNumbering Numbering(exampleNames());
  std::vector<std::string> Symbols;
  for (Instruction &I : instructions(*M->getFunction("f")))
    if (auto *Call = dyn_cast<CallBase>(&I)) {
      std::optional<Marker> Mark = Numbering.add(*Call);
      Symbols.push_back(Mark ? Mark->symbol() : "-");
    }
  const std::vector<std::string> Expected = {"warn_0", "warn_1", "-",     "-",
                                             "stop_0", "stop_1", "warn_2"};
  EXPECT_EQ(Symbols, Expected);
  EXPECT_EQ(Numbering.count(CallKind::Warn), 3u);
  EXPECT_EQ(Numbering.count(CallKind::Stop), 2u);
}

} // namespace
