//===- Harness.cpp - A C file that replays a run --------------------------===//
//
// --harness: a C file that replays the run when linked with the program:
// each outside function the program calls returns the model's values in
// order, the markers print and exit (a warn with status 1, a stop with 0),
// and a main calls the function with the model's arguments when it is not
// main.
//
//===----------------------------------------------------------------------===//

#include "explain/Run.h"

#include "prepare/LibraryModels.h"
#include "smt2/SMT2Encoder.h"
#include "support/Text.h"

#include "llvm/ADT/StringExtras.h"
#include "llvm/Analysis/TargetLibraryInfo.h"
#include "llvm/IR/Function.h"
#include "llvm/IR/InstrTypes.h"
#include "llvm/IR/Module.h"
#include "llvm/Support/raw_ostream.h"

#include <map>
#include <optional>
#include <vector>

using namespace llvm;

namespace quelmar {

namespace {

/// The C type of an IR type, or nothing when C cannot write it here.
std::optional<std::string> cType(const Type *T, bool Signed) {
  if (T->isVoidTy())
    return std::string("void");
  if (T->isPointerTy())
    return std::string("void *");
  if (T->isFloatTy())
    return std::string("float");
  if (T->isDoubleTy())
    return std::string("double");
  if (!T->isIntegerTy())
    return std::nullopt;
  switch (T->getIntegerBitWidth()) {
  case 1:
    return std::string("_Bool");
  case 8:
    return std::string(Signed ? "signed char" : "unsigned char");
  case 16:
    return std::string(Signed ? "short" : "unsigned short");
  case 32:
    return std::string(Signed ? "int" : "unsigned");
  case 64:
    return std::string(Signed ? "long long" : "unsigned long long");
  default:
    return std::nullopt;
  }
}

/// The model's value V of IR type T as a C literal; a pointer other than
/// null points to the harness's buffer (UsesBuffer), a float is its bits.
std::optional<std::string> cLiteral(const Value &V, const Type *T, bool Signed,
                                    bool &UsesBuffer) {
  if (V.Kind == Sort::Bool)
    return std::string(V.B ? "1" : "0");
  if (V.Kind != Sort::BitVec || V.V.getBitWidth() > 64)
    return std::nullopt;
  std::string Hex =
      "0x" + StringRef(toString(V.V, 16, /*Signed=*/false)).lower() + "ULL";
  if (T->isPointerTy()) {
    if (V.V.isZero())
      return std::string("(void *)0");
    UsesBuffer = true;
    return std::string("(void *)quelmar_buffer");
  }
  if (T->isFloatTy() || T->isDoubleTy())
    return Hex;
  std::optional<std::string> C = cType(T, Signed);
  if (!C)
    return std::nullopt;
  return "(" + *C + ")" + Hex;
}

/// The C declaration of F's type with the name Name, parameters a0, a1...
std::optional<std::string> prototype(const Function &F,
                                     const std::string &Name) {
  bool Signed = !F.hasRetAttribute(Attribute::ZExt);
  std::optional<std::string> Ret = cType(F.getReturnType(), Signed);
  if (!Ret)
    return std::nullopt;
  std::string Text = *Ret + " " + Name + "(";
  FunctionType *FT = F.getFunctionType();
  for (unsigned K = 0; K < FT->getNumParams(); ++K) {
    std::optional<std::string> P = cType(FT->getParamType(K), true);
    if (!P)
      return std::nullopt;
    Text += (K ? ", " : "") + *P + " a" + std::to_string(K) +
            " __attribute__((unused))";
  }
  if (FT->isVarArg())
    Text += FT->getNumParams() ? ", ..." : "";
  else if (!FT->getNumParams())
    Text += "void";
  return Text + ")";
}

bool isCIdentifier(StringRef Name) {
  if (Name.empty() || isDigit(Name[0]))
    return false;
  return llvm::all_of(Name, [](char C) { return isAlnum(C) || C == '_'; });
}

/// Text inside a C string that printf prints as it is.
std::string cString(StringRef Text) {
  std::string Out;
  for (unsigned char C : Text) {
    if (C == '"' || C == '\\' || C == '%')
      Out += C == '%' ? "%%" : std::string("\\") + char(C);
    else if (C >= 0x20 && C < 0x7f)
      Out += char(C);
    else
      Out += "?";
  }
  return Out;
}

/// What the harness defines an outside function as: a marker, a function
/// that returns the run's values, or nothing (the C library runs as it
/// is, and cuts are no calls of the program).
enum class Stub { None, Warn, Stop, Assume, Fail, Replay };

class HarnessWriter {
public:
  HarnessWriter(const ExplainInput &In, const DecodedRun &Run,
                const TargetLibraryInfo &TLI)
      : In(In), Run(Run), TLI(TLI) {}

  std::vector<std::string> write(raw_ostream &H);

private:
  Stub stubOf(const Function &D) const;
  void writeStub(raw_ostream &B, const Function &D, const std::string &Name,
                 Stub Kind);
  void writeReplay(raw_ostream &B, const Function &D, const std::string &Name);
  std::string mainText();
  void writePrelude(raw_ostream &H) const;

  const ExplainInput &In;
  const DecodedRun &Run;
  const TargetLibraryInfo &TLI;
  /// The calls of the run, by callee, in order.
  std::map<const Function *, std::vector<const RunCall *>> ByCallee;
  bool UsesBuffer = false;
  std::vector<std::string> Notes;
};

/// How the harness defines the outside function D.
Stub HarnessWriter::stubOf(const Function &D) const {
  StringRef Name = D.getName();
  std::optional<CallKind> Kind = In.Markers.kindOf(D);
  if (Name == "verif_warn")
    Kind = CallKind::Warn;
  else if (Name == "verif_stop")
    Kind = CallKind::Stop;
  else if (Name == "verif_fail")
    Kind = CallKind::Fail;
  if (Kind == CallKind::Cut)
    return Stub::None;
  // A function taken as a warn by name whose body the module has (as
  // SV-COMP's reach_error calls __assert_fail) reaches, natively, what
  // its body calls: a function from outside called only there is the
  // warn in the harness.
  if (!Kind && !runsAsItIs(Name) && llvm::all_of(D.users(), [&](const User *U) {
        auto *C = dyn_cast<CallBase>(U);
        if (!C || calleeOf(*C) != &D)
          return false;
        const Function *Caller = C->getFunction();
        return In.Markers.kindOf(*Caller) == CallKind::Warn &&
               !Caller->isDeclaration();
      }))
    Kind = CallKind::Warn;
  // The C library runs as it is: only the program's own inputs are
  // stubbed.
  if (!Kind && (runsAsItIs(Name) || isLibraryFunction(D, TLI)))
    return Stub::None;
  if (!Kind)
    return Stub::Replay;
  switch (*Kind) {
  case CallKind::Warn:
    return Stub::Warn;
  case CallKind::Stop:
    return Stub::Stop;
  case CallKind::Assume:
    return Stub::Assume;
  case CallKind::Fail:
    return Stub::Fail;
  default:
    return Stub::Replay;
  }
}

/// The body of the outside function D, defined as Name.
void HarnessWriter::writeStub(raw_ostream &B, const Function &D,
                              const std::string &Name, Stub Kind) {
  if (Kind == Stub::Warn) {
    B << "  printf(\"quelmar harness: warn reached (" << cString(Name)
      << "; the run reaches " << cString(Run.GoalSymbol) << " at "
      << cString(Run.GoalWhere) << ")\\n\");\n  exit(1);\n";
  } else if (Kind == Stub::Stop) {
    B << "  printf(\"quelmar harness: stop reached (" << cString(Name)
      << ")\\n\");\n  exit(0);\n";
  } else if (Kind == Stub::Assume) {
    B << "  if (!a0) {\n    printf(\"quelmar harness: the assumption of "
      << cString(Name) << " does not hold\\n\");\n    exit(0);\n  }\n";
  } else if (Kind == Stub::Replay) {
    writeReplay(B, D, Name);
  }
}

/// The body of a function from outside: it returns the values of the
/// run's calls in order.
void HarnessWriter::writeReplay(raw_ostream &B, const Function &D,
                                const std::string &Name) {
  const Type *Ret = D.getReturnType();
  bool Signed = !D.hasRetAttribute(Attribute::ZExt);
  std::vector<std::string> Values;
  auto Run = ByCallee.find(&D);
  if (Run != ByCallee.end())
    for (const RunCall *C : Run->second) {
      std::optional<std::string> L;
      if (!Ret->isVoidTy())
        L = C->Result ? cLiteral(*C->Result, Ret, Signed, UsesBuffer)
                      : std::optional<std::string>("0");
      Values.push_back(L ? *L : "0");
    }
  // Floating-point values are kept as their bits: a static initializer
  // cannot convert them.
  bool Bits = Ret->isFloatTy() || Ret->isDoubleTy();
  if (!Ret->isVoidTy() && !Values.empty()) {
    B << "  static "
      << (Ret->isPointerTy() ? std::string("void *const")
          : Bits             ? std::string("const unsigned long long")
                             : "const " + *cType(Ret, Signed))
      << " quelmar_values[] = {";
    for (size_t K = 0; K < Values.size(); ++K)
      B << (K ? ", " : "") << Values[K];
    B << "};\n";
  }
  // A function the run does not call gets no values: any call of it is
  // one more than the run's.
  if (!Values.empty())
    B << "  static unsigned quelmar_next;\n  if (quelmar_next < "
      << Values.size() << ")\n";
  if (!Values.empty() && !Ret->isVoidTy())
    B << "    return "
      << (Bits ? (Ret->isFloatTy() ? "quelmar_float(" : "quelmar_double(") : "")
      << "quelmar_values[quelmar_next++]" << (Bits ? ")" : "") << ";\n";
  else if (!Values.empty())
    B << "    {\n      ++quelmar_next;\n      return"
      << (Ret->isVoidTy() ? "" : " 0") << ";\n    }\n";
  B << "  printf(\"quelmar harness: " << cString(Name)
    << (Values.empty() ? " called, which the run does not call"
                       : " called more often than in the run")
    << "\\n\");\n";
  if (D.doesNotReturn())
    B << "  exit(2);\n";
  else
    B << "  return" << (Ret->isVoidTy() ? "" : " 0") << ";\n";
}

/// A main that calls the function with the model's arguments, when the
/// program has none; else nothing, and a note.
std::string HarnessWriter::mainText() {
  const Function &F = *Run.F;
  const Module &M = *In.M;
  bool HasMain =
      M.getFunction("main") && !M.getFunction("main")->isDeclaration();
  if (F.getName() == "main") {
    if (!F.arg_empty())
      Notes.push_back("main runs with the process's own arguments, not the "
                      "model's");
    return "";
  }
  if (HasMain) {
    Notes.push_back("the program defines main: the harness does not call '" +
                    printableText(F.getName()) + "' itself");
    return "";
  }
  std::optional<std::string> Proto;
  if (isCIdentifier(F.getName()) && !F.hasLocalLinkage())
    Proto = prototype(F, F.getName().str());
  if (!Proto) {
    Notes.push_back("the harness cannot call '" + printableText(F.getName()) +
                    "' (not visible outside its file, or of a type C "
                    "cannot write)");
    return "";
  }
  std::string Text =
      *Proto + ";\n\nint main(void) {\n  " + F.getName().str() + "(";
  for (const Argument &A : F.args()) {
    const Value *V = Run.Arguments[A.getArgNo()];
    std::optional<std::string> L =
        V ? cLiteral(*V, A.getType(), !A.hasZExtAttr(), UsesBuffer)
          : std::string("0");
    std::string Arg = L ? *L : std::string("0");
    if (A.getType()->isFloatTy() || A.getType()->isDoubleTy())
      Arg = (A.getType()->isFloatTy() ? "quelmar_float(" : "quelmar_double(") +
            Arg + ")";
    Text += (A.getArgNo() ? ", " : "") + Arg;
  }
  return Text + ");\n  printf(\"quelmar harness: the run ended without "
                "reaching a warn\\n\");\n  return 0;\n}\n";
}

/// The comment, declarations and helpers the harness starts with.
void HarnessWriter::writePrelude(raw_ostream &H) const {
  H << "/* The run of a model of quelmar's script for " << cString(In.InputName)
    << " (model " << cString(In.ModelName)
    << "), replayed: compile and link it with the program. Each function "
       "of the program from outside returns the model's values in order; "
       "a warn prints and exits with status 1, a stop exits with 0. */\n";
  H << "int printf(const char *, ...);\nvoid exit(int);\n";
  if (UsesBuffer)
    H << "static unsigned char quelmar_buffer[4096] "
         "__attribute__((aligned(16)));\n";
  H << "__attribute__((unused)) static float quelmar_float(unsigned long long "
       "b) {\n  unsigned u = "
       "(unsigned)b;\n  float f;\n  __builtin_memcpy(&f, &u, sizeof f);\n  "
       "return f;\n}\n";
  H << "__attribute__((unused)) static double quelmar_double(unsigned long "
       "long b) {\n  double d;\n  "
       "__builtin_memcpy(&d, &b, sizeof d);\n  return d;\n}\n";
}

std::vector<std::string> HarnessWriter::write(raw_ostream &H) {
  for (const RunCall &C : Run.Calls)
    ByCallee[calleeOf(*C.Call)].push_back(&C);
  std::string Body;
  raw_string_ostream B(Body);
  std::vector<std::string> Skipped;
  for (const Function &D : *In.M) {
    if (!D.isDeclaration() || D.isIntrinsic())
      continue;
    bool Called = llvm::any_of(D.users(), [&](const User *U) {
      auto *C = dyn_cast<CallBase>(U);
      return C && calleeOf(*C) == &D && !isUninitCall(*C);
    });
    if (!Called)
      continue;
    Stub Kind = stubOf(D);
    if (Kind == Stub::None)
      continue;
    std::string Name = D.getName().str();
    std::optional<std::string> Proto;
    if (isCIdentifier(Name))
      Proto = prototype(D, Name);
    if (!Proto) {
      Skipped.push_back(Name);
      continue;
    }
    B << "\n" << *Proto << " {\n";
    writeStub(B, D, Name, Kind);
    B << "}\n";
  }
  std::string Main = mainText();
  for (const std::string &S : Skipped)
    Notes.push_back("the harness does not define '" + printableText(S) +
                    "' (a name or a type C cannot write)");
  writePrelude(H);
  H << B.str();
  if (!Main.empty())
    H << "\n" << Main;
  return Notes;
}

} // namespace

std::vector<std::string> writeHarness(raw_ostream &H, const ExplainInput &In,
                                      const DecodedRun &Run,
                                      const TargetLibraryInfo &TLI) {
  return HarnessWriter(In, Run, TLI).write(H);
}

} // namespace quelmar
