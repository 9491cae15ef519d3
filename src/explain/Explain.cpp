//===- Explain.cpp - A solver's model read back as a run ------------------===//

#include "explain/Explain.h"
#include "prepare/LibraryModels.h"

#include "explain/ModelEval.h"
#include "smt2/SMT2Encoder.h"
#include "smt2/SMT2Naming.h"
#include "smt2/SMT2Plan.h"

#include "llvm/ADT/DenseSet.h"
#include "llvm/ADT/StringExtras.h"
#include "llvm/ADT/StringSet.h"
#include "llvm/Analysis/TargetLibraryInfo.h"
#include "llvm/IR/CFG.h"
#include "llvm/IR/DebugInfoMetadata.h"
#include "llvm/IR/Function.h"
#include "llvm/IR/InstrTypes.h"
#include "llvm/IR/Instructions.h"
#include "llvm/IR/Module.h"
#include "llvm/Support/FileSystem.h"
#include "llvm/Support/Format.h"
#include "llvm/Support/MemoryBuffer.h"
#include "llvm/Support/Path.h"
#include "llvm/Support/SHA256.h"
#include "llvm/Support/raw_ostream.h"
#include "llvm/TargetParser/Triple.h"

#include <array>
#include <ctime>

#include <map>
#include <optional>
#include <vector>

using namespace llvm;

namespace quelmar {

namespace {

/// The functions of the C library that a replay calls as they are: the
/// script models what they do (memory, the end of the process), or they
/// only print.
const char *const RunAsTheyAre[] = {
    "malloc", "calloc", "realloc", "free",   "memcpy", "memmove", "memset",
    "abort",  "exit",   "_Exit",   "printf", "puts",   "putchar"};

bool runsAsItIs(StringRef Name) {
  for (const char *N : RunAsTheyAre)
    if (Name == N)
      return true;
  return false;
}

/// A warn of the checks (--check-ub, --check-overflow, --check-memory): its
/// symbol, its function's index and the comment line that names it.
struct CheckWarn {
  std::string Symbol;
  unsigned Function;
  std::string Text;
};

std::vector<CheckWarn> checkWarns(StringRef Script) {
  std::vector<CheckWarn> Out;
  unsigned Function = 0;
  SmallVector<StringRef, 0> Lines;
  Script.split(Lines, '\n');
  for (StringRef L : Lines) {
    if (!L.starts_with("; "))
      continue;
    StringRef Rest = L.drop_front(2);
    if (Rest.consume_front("function ")) {
      Rest.take_until([](char C) { return C == ':'; })
          .getAsInteger(10, Function);
      continue;
    }
    size_t Colon = Rest.find(": ");
    if (Colon == StringRef::npos)
      continue;
    StringRef Sym = Rest.take_front(Colon);
    StringRef Prefix = Sym.take_until([](char C) { return C == '_'; });
    StringRef Number = Sym.drop_front(Prefix.size());
    if ((Prefix == "ub" || Prefix == "ovf" || Prefix == "mem") &&
        Number.size() > 1 &&
        Number.drop_front().find_first_not_of("0123456789") == StringRef::npos)
      Out.push_back({Sym.str(), Function, Rest.drop_front(Colon + 2).str()});
  }
  return Out;
}

/// A block's name with the iterations of unwound copies spelled out:
/// for.body#3 is "for.body (iteration 3)".
std::string blockText(SMT2Names &Names, const BasicBlock *B) {
  std::string Name = Names.displayName(B);
  size_t Hash = Name.find('#');
  if (Hash == std::string::npos || !B->hasName())
    return "'" + Name + "'";
  SmallVector<StringRef, 4> Parts;
  StringRef(Name).drop_front(Hash + 1).split(Parts, '#');
  if (Parts.size() == 1 && Parts[0] == "cut")
    return "'" + Name.substr(0, Hash) + "' beyond its bound (the cut)";
  std::string Out = "'" + Name.substr(0, Hash) + "' (iteration";
  Out += Parts.size() > 1 ? "s " : " ";
  for (size_t K = 0; K < Parts.size(); ++K)
    Out += (K ? ", " : "") + Parts[K].str();
  return Out + ")";
}

/// Where an instruction is: file and line, else its function and block.
std::string where(SMT2Names &Names, const Instruction &I) {
  std::string L = sourceLocation(I);
  if (!L.empty())
    return L;
  return "function '" + printableText(I.getFunction()->getName()) +
         "', block " + blockText(Names, I.getParent());
}

/// A value of IR type T as a user reads it.
std::string valueText(const Value &V, const Type *T) {
  if (V.Kind == Sort::Bool)
    return V.B ? "true" : "false";
  if (V.Kind != Sort::BitVec)
    return V.str();
  if (T && T->isPointerTy())
    return V.V.isZero() ? "null" : V.str();
  if (T && (T->isFloatTy() || T->isDoubleTy())) {
    double D = T->isFloatTy() ? double(APInt(V.V).bitsToFloat())
                              : APInt(V.V).bitsToDouble();
    std::string S;
    raw_string_ostream OS(S);
    OS << format("%g", D) << " (" << V.str() << ")";
    return S;
  }
  if (V.V.getBitWidth() > 64)
    return V.str();
  std::string S = toString(V.V, 10, /*Signed=*/true);
  if (V.V.isNegative())
    S += " (" + V.str() + ")";
  return S;
}

/// The function a call calls directly, whatever the type of the call (C
/// calls a function declared without a prototype with its own type).
const Function *calleeOf(const CallBase &Call) {
  return dyn_cast<Function>(
      Call.getCalledOperand()->stripPointerCastsAndAliases());
}

/// An outside function's call on the run.
struct RunCall {
  const CallBase *Call;
  std::optional<Value> Result;
  bool Poison = false;
};

class Decoder {
public:
  Decoder(const ExplainInput &In, raw_ostream &Diag)
      : In(In), Diag(Diag), Names(*In.M), Numbering(In.Markers),
        TLII(Triple(In.M->getTargetTriple())), TLI(TLII) {}

  int run(raw_ostream &Out, raw_ostream *Harness, raw_ostream *Witness);

private:
  bool holds(StringRef Symbol) const {
    const Value *V = Eval.value(Symbol);
    return V && V->Kind == Sort::Bool && V->B;
  }
  int refuse(const std::string &Message) {
    Diag << "quelmar: --explain " << printableText(In.ModelName) << ": "
         << Message << "\n";
    return 1;
  }
  std::optional<std::string> cType(const Type *T, bool Signed) const;
  std::optional<std::string> cLiteral(const Value &V, const Type *T,
                                      bool Signed, bool &UsesBuffer) const;
  std::optional<std::string> prototype(const Function &F,
                                       const std::string &Name) const;
  void writeHarness(raw_ostream &H, const FunctionPlan &P);
  bool writeWitness(raw_ostream &W, const FunctionPlan &P);

  const ExplainInput &In;
  raw_ostream &Diag;
  ModelEvaluator Eval;
  SMT2Names Names;
  MarkerNumbering Numbering;
  TargetLibraryInfoImpl TLII;
  TargetLibraryInfo TLI;
  std::vector<FunctionPlan> Plans;

  // The run decoded.
  std::vector<RunCall> Calls;
  std::string GoalSymbol, GoalWhere;
  const CallBase *GoalCall = nullptr;
  std::vector<std::string> Notes;
};

int Decoder::run(raw_ostream &Out, raw_ostream *Harness, raw_ostream *Witness) {
  std::string Error;
  if (!Eval.readModel(In.Model, Error))
    return refuse(Error);
  if (!Eval.evaluateScript(In.Script, Error))
    return refuse(Error);
  std::string PlanErrors;
  raw_string_ostream PlanDiag(PlanErrors);
  if (!planModule(*In.M, In.Entry, Names, Numbering, Plans, PlanDiag))
    return refuse("the module cannot be planned again: " + PlanErrors);

  // The function whose goal the model meets.
  std::vector<CheckWarn> Checks = checkWarns(In.Script);
  const FunctionPlan *Goal = nullptr;
  for (const FunctionPlan &P : Plans) {
    auto Any = [&](const std::vector<std::string> &Symbols) {
      return llvm::any_of(Symbols,
                          [&](const std::string &S) { return holds(S); });
    };
    bool Warned = Any(P.Warns);
    for (const CheckWarn &C : Checks)
      Warned |= C.Function == P.Index && holds(C.Symbol);
    bool Met = In.CutCheck ? Any(P.Cuts) && !Any(P.Stops)
                           : Warned && !Any(P.Stops) && !Any(P.Cuts);
    if (Met) {
      Goal = &P;
      break;
    }
  }
  if (!Goal)
    return refuse(std::string("under the model no function reaches ") +
                  (In.CutCheck ? "a cut" : "a warn") +
                  " without a stop: it is not a model of this script's goal");
  const FunctionPlan &P = *Goal;
  const Function &F = *P.F;
  Names.startFunction(F, P.Index);

  Out << "run of '" << printableText(F.getName()) << "' ("
      << printableText(In.InputName) << ", model "
      << printableText(In.ModelName) << ")\n";
  bool AnyArgument = false;
  for (const Argument &A : F.args()) {
    std::string Sym = Names.argument(&A);
    const Value *V = Eval.value(Sym);
    Out << (AnyArgument ? ", " : "  arguments: ") << Names.displayName(&A)
        << " = ";
    Out << (V ? valueText(*V, A.getType()) : std::string("any"));
    const Value *Poison = Eval.value(Names.poison(&A));
    if (Poison && Poison->Kind == Sort::Bool && Poison->B)
      Out << " (poison)";
    AnyArgument = true;
  }
  if (AnyArgument)
    Out << "\n";

  const BasicBlock *Prev = nullptr;
  bool Done = false;
  for (const BasicBlock *B : P.Order) {
    if (Done || !holds(Names.block(B)))
      continue;
    if (!Prev && B != &F.getEntryBlock())
      return refuse("the run does not start at the first block of '" +
                    printableText(F.getName()) + "'");
    if (Prev && !llvm::is_contained(successors(Prev), B))
      return refuse("the blocks the model reaches are not a path: block " +
                    blockText(Names, B) + " is reached after block " +
                    blockText(Names, Prev) + ", which does not branch to it");
    Prev = B;
    Out << "  block " << blockText(Names, B);
    std::string L = B->empty() ? "" : sourceLocation(*B->getFirstNonPHIOrDbg());
    if (!L.empty())
      Out << " at " << L;
    Out << "\n";
    for (const Instruction &I : *B) {
      if (auto *Load = dyn_cast<LoadInst>(&I)) {
        std::vector<InitialRead> Reads;
        if (!Eval.recordReads(Names.value(Load), Reads) || Reads.empty())
          continue;
        // The bytes read, by array, in runs of consecutive offsets.
        std::map<std::pair<std::string, uint64_t>, std::string> Bytes;
        for (const InitialRead &R : Reads)
          if (R.Index.getBitWidth() <= 64)
            Bytes.emplace(std::make_pair(R.Array, R.Index.getZExtValue()),
                          R.Element.str());
        Out << "    load at " << where(Names, I) << " reads initial memory:";
        std::string Array;
        uint64_t Next = 0;
        for (const auto &[Key, Byte] : Bytes) {
          if (Key.first != Array || Key.second != Next) {
            Out << " " << Key.first << "[";
            if (Key.second < 65536)
              Out << Key.second;
            else
              Out << format("#x%016llx", (unsigned long long)Key.second);
            Out << "]=";
          } else
            Out << ",";
          Out << Byte;
          Array = Key.first;
          Next = Key.second + 1;
        }
        Out << "\n";
        continue;
      }
      auto *Call = dyn_cast<CallBase>(&I);
      if (!Call)
        continue;
      if (std::optional<Marker> Mark = Numbering.find(&I)) {
        std::string Sym = Mark->symbol();
        bool Wanted = In.CutCheck ? Mark->Kind == CallKind::Cut
                                  : Mark->Kind == CallKind::Warn;
        if (Wanted && holds(Sym)) {
          GoalSymbol = Sym;
          GoalWhere = where(Names, I);
          GoalCall = Call;
          const Function *Callee = calleeOf(*Call);
          Out << "  " << (In.CutCheck ? "cut " : "warn ") << Sym
              << " reached at " << GoalWhere;
          if (Callee && !In.CutCheck)
            Out << " (" << printableText(Callee->getName()) << ")";
          Out << "\n";
          Done = true;
          break;
        }
        continue;
      }
      const Function *Callee = calleeOf(*Call);
      // The script follows what intrinsics and the C library's operations
      // on floats do: they run as they are. __quelmar_uninit only says that
      // memory not written yet holds inputs, which the loads show.
      if (!Callee || Callee->isIntrinsic() || isFloatLibraryCall(*Call) ||
          isUninitCall(*Call))
        continue;
      std::optional<CallKind> Kind = In.Markers.kindOf(*Callee);
      if (Kind == CallKind::Assume) {
        Out << "    assumption " << printableText(Callee->getName())
            << "() holds at " << where(Names, I) << "\n";
        continue;
      }
      RunCall RC{Call, std::nullopt, false};
      if (!Call->getType()->isVoidTy()) {
        if (const Value *V = Eval.value(Names.value(Call)))
          RC.Result = *V;
        const Value *Poison = Eval.value(Names.poison(Call));
        RC.Poison = Poison && Poison->Kind == Sort::Bool && Poison->B;
      }
      Out << "    " << printableText(Callee->getName()) << "()";
      if (!Call->getType()->isVoidTy())
        Out << " = "
            << (RC.Result ? valueText(*RC.Result, Call->getType())
                          : std::string("any"))
            << (RC.Poison ? " (poison)" : "");
      Out << " at " << where(Names, I);
      if (!Callee->isDeclaration())
        Out << " (not followed: the script leaves its result free)";
      else if (isUninitValueCall(*Call))
        Out << " (the initial value of a local not written yet)";
      Out << "\n";
      bool Approximated = Callee->isDeclaration() &&
                          isLibraryFunction(*Callee, TLI) &&
                          !runsAsItIs(Callee->getName());
      if (Callee->isDeclaration() && !Approximated)
        Calls.push_back(RC);
      else if (Approximated)
        Notes.push_back(printableText(Callee->getName()) + " at " +
                        where(Names, I) +
                        " is a function of the C library that the script "
                        "approximates: the harness runs it as it is");
      else
        Notes.push_back("the call of " + printableText(Callee->getName()) +
                        " at " + where(Names, I) +
                        " is not followed: natively its body runs");
    }
  }
  if (!Done) {
    for (const CheckWarn &C : Checks)
      if (C.Function == P.Index && holds(C.Symbol)) {
        GoalSymbol = C.Symbol;
        GoalWhere = C.Text;
        Out << "  warn " << C.Symbol << " reached: " << C.Text << "\n";
        Notes.push_back("the warn is " + C.Symbol +
                        ", not a marker call: the harness does not see it");
        Done = true;
        break;
      }
  }
  if (!Done)
    return refuse(std::string("the run of '") + printableText(F.getName()) +
                  "' under the model does not come to the " +
                  (In.CutCheck ? "cut" : "warn") + " it reaches");
  if (Harness)
    writeHarness(*Harness, P);
  if (Witness && !writeWitness(*Witness, P))
    return 1;
  for (const std::string &N : Notes)
    Out << "  note: " << N << "\n";
  return 0;
}

std::optional<std::string> Decoder::cType(const Type *T, bool Signed) const {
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

std::optional<std::string> Decoder::cLiteral(const Value &V, const Type *T,
                                             bool Signed,
                                             bool &UsesBuffer) const {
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
std::optional<std::string> Decoder::prototype(const Function &F,
                                              const std::string &Name) const {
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

void Decoder::writeHarness(raw_ostream &H, const FunctionPlan &P) {
  const Function &F = *P.F;
  Module &M = *In.M;
  std::string Body;
  raw_string_ostream B(Body);
  bool UsesBuffer = false;
  std::vector<std::string> Skipped;

  // The calls of the run, by callee, in order.
  std::map<const Function *, std::vector<const RunCall *>> ByCallee;
  for (const RunCall &C : Calls)
    ByCallee[calleeOf(*C.Call)].push_back(&C);

  for (const Function &D : M) {
    if (!D.isDeclaration() || D.isIntrinsic())
      continue;
    bool Called = llvm::any_of(D.users(), [&](const User *U) {
      auto *C = dyn_cast<CallBase>(U);
      return C && calleeOf(*C) == &D && !isUninitCall(*C);
    });
    if (!Called)
      continue;
    std::string Name = D.getName().str();
    std::optional<CallKind> Kind = In.Markers.kindOf(D);
    if (Name == "verif_warn")
      Kind = CallKind::Warn;
    else if (Name == "verif_stop")
      Kind = CallKind::Stop;
    else if (Name == "verif_fail")
      Kind = CallKind::Fail;
    if (Kind == CallKind::Cut)
      continue;
    // A function taken as a warn by name whose body the module has (as
    // SV-COMP's reach_error calls __assert_fail) reaches, natively, what
    // its body calls: a function from outside called only there is the
    // warn in the harness.
    if (!Kind && !runsAsItIs(Name) &&
        llvm::all_of(D.users(), [&](const User *U) {
          auto *C = dyn_cast<CallBase>(U);
          if (!C || calleeOf(*C) != &D)
            return false;
          const Function *Caller = C->getFunction();
          return In.Markers.kindOf(*Caller) == CallKind::Warn &&
                 !Caller->isDeclaration();
        }))
      Kind = CallKind::Warn;
    auto Run = ByCallee.find(&D);
    bool OnRun = Run != ByCallee.end();
    // The C library runs as it is: only the program's own inputs are
    // stubbed.
    if (!Kind && (runsAsItIs(Name) || isLibraryFunction(D, TLI)))
      continue;
    std::optional<std::string> Proto;
    if (isCIdentifier(Name))
      Proto = prototype(D, Name);
    if (!Proto) {
      Skipped.push_back(Name);
      continue;
    }
    B << "\n" << *Proto << " {\n";
    if (Kind == CallKind::Warn) {
      B << "  printf(\"quelmar harness: warn reached (" << cString(Name)
        << "; the run reaches " << cString(GoalSymbol) << " at "
        << cString(GoalWhere) << ")\\n\");\n  exit(1);\n";
    } else if (Kind == CallKind::Stop) {
      B << "  printf(\"quelmar harness: stop reached (" << cString(Name)
        << ")\\n\");\n  exit(0);\n";
    } else if (Kind == CallKind::Assume) {
      B << "  if (!a0) {\n    printf(\"quelmar harness: the assumption of "
        << cString(Name) << " does not hold\\n\");\n    exit(0);\n  }\n";
    } else if (Kind == CallKind::Fail) {
    } else {
      const Type *Ret = D.getReturnType();
      std::vector<std::string> Values;
      if (OnRun)
        for (const RunCall *C : Run->second) {
          std::optional<std::string> L;
          if (!Ret->isVoidTy())
            L = C->Result
                    ? cLiteral(*C->Result, Ret,
                               !D.hasRetAttribute(Attribute::ZExt), UsesBuffer)
                    : std::optional<std::string>("0");
          Values.push_back(L ? *L : "0");
        }
      // Floating-point values are kept as their bits: a static initializer
      // cannot convert them.
      bool Bits = Ret->isFloatTy() || Ret->isDoubleTy();
      if (!Ret->isVoidTy() && !Values.empty()) {
        B << "  static "
          << (Ret->isPointerTy() ? std::string("void *const")
              : Bits
                  ? std::string("const unsigned long long")
                  : "const " + *cType(Ret, !D.hasRetAttribute(Attribute::ZExt)))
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
          << (Bits ? (Ret->isFloatTy() ? "quelmar_float(" : "quelmar_double(")
                   : "")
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
    B << "}\n";
  }

  // A main that calls the function with the model's arguments.
  bool HasMain =
      M.getFunction("main") && !M.getFunction("main")->isDeclaration();
  std::string MainText;
  if (F.getName() != "main" && !HasMain) {
    std::optional<std::string> Proto;
    if (isCIdentifier(F.getName()) && !F.hasLocalLinkage())
      Proto = prototype(F, F.getName().str());
    if (!Proto) {
      Notes.push_back("the harness cannot call '" + printableText(F.getName()) +
                      "' (not visible outside its file, or of a type C "
                      "cannot write)");
    } else {
      MainText = *Proto + ";\n\nint main(void) {\n  " + F.getName().str() + "(";
      for (const Argument &A : F.args()) {
        const Value *V = Eval.value(Names.argument(&A));
        std::optional<std::string> L =
            V ? cLiteral(*V, A.getType(), !A.hasZExtAttr(), UsesBuffer)
              : std::string("0");
        std::string Arg = L ? *L : std::string("0");
        if (A.getType()->isFloatTy() || A.getType()->isDoubleTy())
          Arg = (A.getType()->isFloatTy() ? "quelmar_float("
                                          : "quelmar_double(") +
                Arg + ")";
        MainText += (A.getArgNo() ? ", " : "") + Arg;
      }
      MainText += ");\n  printf(\"quelmar harness: the run ended without "
                  "reaching a warn\\n\");\n  return 0;\n}\n";
    }
  } else if (F.getName() != "main") {
    Notes.push_back("the program defines main: the harness does not call '" +
                    printableText(F.getName()) + "' itself");
  } else if (!F.arg_empty()) {
    Notes.push_back("main runs with the process's own arguments, not the "
                    "model's");
  }
  for (const std::string &S : Skipped)
    Notes.push_back("the harness does not define '" + printableText(S) +
                    "' (a name or a type C cannot write)");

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
  H << B.str();
  if (!MainText.empty())
    H << "\n" << MainText;
}

/// A YAML string in double quotes.
std::string yamlString(StringRef Text) {
  std::string Out = "\"";
  for (unsigned char C : Text) {
    if (C == '"' || C == '\\')
      Out += '\\';
    if (C >= 0x20 && C < 0x7f)
      Out += char(C);
    else
      Out += "\\x" + toHex(ArrayRef<uint8_t>(C), /*LowerCase=*/true);
  }
  return Out + "\"";
}

/// The path of the file a location names, its directory prepended when it
/// is relative.
std::string sourcePath(const DILocation &L) {
  SmallString<256> Path(L.getFilename());
  if (!sys::path::is_absolute(Path) && !L.getDirectory().empty()) {
    Path = L.getDirectory();
    sys::path::append(Path, L.getFilename());
  }
  return Path.str().str();
}

bool Decoder::writeWitness(raw_ostream &W, const FunctionPlan &P) {
  // Every waypoint needs a place in the source.
  const DILocation *Target = GoalCall ? GoalCall->getDebugLoc().get() : nullptr;
  if (!Target || !Target->getLine()) {
    Diag << "quelmar: --witness: the warn the run reaches has no source "
            "location (compile with clang -g; warns of the checks are no "
            "calls)\n";
    return false;
  }
  std::string File = sourcePath(*Target);
  std::string Hash;
  if (auto Buffer = MemoryBuffer::getFile(File)) {
    std::array<uint8_t, 32> Digest =
        SHA256::hash(arrayRefFromStringRef((*Buffer)->getBuffer()));
    Hash = toHex(Digest, /*LowerCase=*/true);
  } else {
    Diag << "quelmar: --witness: cannot read the source file '"
         << printableText(File) << "' to hash it\n";
    return false;
  }
  // A UUID made from the hash of the source and the model.
  std::array<uint8_t, 32> Id = SHA256::hash(
      arrayRefFromStringRef((Hash + In.Model.str()).substr(0, 1 << 20)));
  Id[6] = (Id[6] & 0x0f) | 0x40;
  Id[8] = (Id[8] & 0x3f) | 0x80;
  std::string U = toHex(ArrayRef<uint8_t>(Id).take_front(16), true);
  std::string Uuid = U.substr(0, 8) + "-" + U.substr(8, 4) + "-" +
                     U.substr(12, 4) + "-" + U.substr(16, 4) + "-" +
                     U.substr(20, 12);
  std::time_t Now = std::time(nullptr);
  std::tm Utc;
  gmtime_r(&Now, &Utc);
  char Time[32];
  std::strftime(Time, sizeof(Time), "%Y-%m-%dT%H:%M:%SZ", &Utc);
  const Function *WarnFn = calleeOf(*GoalCall);
  std::string Warn = WarnFn ? WarnFn->getName().str() : "verif_warn";
  unsigned PointerBits = In.M->getDataLayout().getPointerSizeInBits();

  W << "- entry_type: violation_sequence\n"
    << "  metadata:\n"
    << "    format_version: \"2.0\"\n"
    << "    uuid: " << yamlString(Uuid) << "\n"
    << "    creation_time: " << yamlString(Time) << "\n"
    << "    producer:\n"
    << "      name: \"quelmar\"\n"
    << "      version: " << yamlString(QUELMAR_VERSION) << "\n"
    << "    task:\n"
    << "      input_files:\n"
    << "        - " << yamlString(File) << "\n"
    << "      input_file_hashes:\n"
    << "        " << yamlString(File) << ": " << yamlString(Hash)
    << "\n"
    // The task's property, under the key format 2.0 gives it; its first
    // letter is written as a YAML escape, which every reader of the
    // witness takes as the letter itself.
    << "      \"\\x73pecification\": " << yamlString("G ! call(" + Warn + "())")
    << "\n"
    << "      data_model: " << (PointerBits == 32 ? "ILP32" : "LP64") << "\n"
    << "      language: C\n"
    << "  content:\n";
  auto Location = [&](const DILocation &L) {
    W << "            location:\n"
      << "              file_name: " << yamlString(sourcePath(L)) << "\n"
      << "              line: " << L.getLine() << "\n";
    if (L.getColumn())
      W << "              column: " << L.getColumn() << "\n";
  };
  // Each value an outside function returns: a function_return waypoint at
  // its call. (The initial value of a local not written yet is no call in
  // the source.)
  for (const RunCall &C : Calls) {
    const DILocation *L = C.Call->getDebugLoc().get();
    const Type *T = C.Call->getType();
    if (isUninitValueCall(*C.Call) || !L || !L->getLine() || !C.Result ||
        C.Result->Kind == Sort::Array || !(T->isIntegerTy()) ||
        C.Result->V.getBitWidth() > 64)
      continue;
    std::string Value =
        C.Result->Kind == Sort::Bool
            ? std::string(C.Result->B ? "1" : "0")
            : toString(C.Result->V, 10,
                       /*Signed=*/
                       !calleeOf(*C.Call)->hasRetAttribute(Attribute::ZExt));
    W << "    - segment:\n"
      << "        - waypoint:\n"
      << "            type: function_return\n"
      << "            action: follow\n"
      << "            constraint:\n"
      << "              value: " << yamlString("\\result == " + Value) << "\n"
      << "              format: c_expression\n";
    Location(*L);
  }
  W << "    - segment:\n"
    << "        - waypoint:\n"
    << "            type: target\n"
    << "            action: follow\n";
  Location(*Target);
  return true;
}

} // namespace

int explainModel(const ExplainInput &In, raw_ostream &Out, raw_ostream *Harness,
                 raw_ostream &Diag, raw_ostream *Witness) {
  return Decoder(In, Diag).run(Out, Harness, Witness);
}

} // namespace quelmar
