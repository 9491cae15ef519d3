//===- Explain.cpp - A solver's model read back as a run ------------------===//
//
// The run decoder: from the model's values to the run they stand for, the
// function whose goal they meet, its blocks in order, what each of them
// reads and calls, and the warn or cut reached.
//
//===----------------------------------------------------------------------===//

#include "explain/Explain.h"

#include "explain/ModelEval.h"
#include "explain/Run.h"
#include "prepare/LibraryModels.h"
#include "prepare/Properties.h"
#include "smt2/SMT2Encoder.h"
#include "smt2/SMT2Naming.h"
#include "smt2/SMT2Plan.h"

#include "llvm/ADT/StringExtras.h"
#include "llvm/Analysis/TargetLibraryInfo.h"
#include "llvm/IR/CFG.h"
#include "llvm/IR/Function.h"
#include "llvm/IR/InstIterator.h"
#include "llvm/IR/InstrTypes.h"
#include "llvm/IR/Instructions.h"
#include "llvm/IR/Module.h"
#include "llvm/Support/Format.h"
#include "llvm/Support/raw_ostream.h"
#include "llvm/TargetParser/Triple.h"

#include <map>
#include <optional>
#include <vector>

using namespace llvm;

namespace quelmar {

const Function *calleeOf(const CallBase &Call) {
  return dyn_cast<Function>(
      Call.getCalledOperand()->stripPointerCastsAndAliases());
}

/// The functions of the C library that a replay calls as they are.
static const char *const RunAsTheyAre[] = {
    "malloc", "calloc", "realloc", "free",   "memcpy", "memmove", "memset",
    "abort",  "exit",   "_Exit",   "printf", "puts",   "putchar"};

bool runsAsItIs(StringRef Name) {
  for (const char *N : RunAsTheyAre)
    if (Name == N)
      return true;
  return false;
}

namespace {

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
std::string valueText(const ModelValue &V, const Type *T) {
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

/// The initial memory a load reads, by array, in runs of consecutive
/// offsets: " a[4]=#x01,#x02 b[0]=#x00".
void writeInitialReads(raw_ostream &Out,
                       const std::vector<InitialRead> &Reads) {
  std::map<std::pair<std::string, uint64_t>, std::string> Bytes;
  for (const InitialRead &R : Reads)
    if (R.Index.getBitWidth() <= 64)
      Bytes.emplace(std::make_pair(R.Array, R.Index.getZExtValue()),
                    R.Element.str());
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
}

class Decoder {
public:
  Decoder(const ExplainInput &In, raw_ostream &Diag)
      : In(In), Diag(Diag), Names(*In.M), Numbering(In.Markers),
        TLII(Triple(In.M->getTargetTriple())), TLI(TLII) {}

  int run(raw_ostream &Out, raw_ostream *Harness, raw_ostream *Witness);

private:
  bool holds(StringRef Symbol) const {
    const ModelValue *V = Eval.value(Symbol);
    return V && V->Kind == Sort::Bool && V->B;
  }
  int refuse(const std::string &Message) {
    Diag << "quelmar: --explain " << printableText(In.ModelName) << ": "
         << Message << "\n";
    return 1;
  }
  const FunctionPlan *goal() const;
  void writeArguments(raw_ostream &Out);
  bool walk(raw_ostream &Out, const FunctionPlan &P);
  bool reachedInBlock(raw_ostream &Out, const BasicBlock &B);
  void explainLoad(raw_ostream &Out, const LoadInst &Load);
  bool explainMarker(raw_ostream &Out, const CallBase &Call,
                     const Marker &Mark);
  void explainCall(raw_ostream &Out, const CallBase &Call,
                   const Function &Callee);
  bool checkWarnReached(raw_ostream &Out, const FunctionPlan &P);
  /// With --property: the property that the warn reached violates.
  void violates(raw_ostream &Out, Property P) {
    if (!In.Properties)
      return;
    Run.Violated = P;
    Out << "  violates " << propertyName(P) << " (" << propertyFormula(P)
        << ")\n";
  }

  const ExplainInput &In;
  raw_ostream &Diag;
  ModelEvaluator Eval;
  SMT2Names Names;
  MarkerNumbering Numbering;
  TargetLibraryInfoImpl TLII;
  TargetLibraryInfo TLI;
  std::vector<FunctionPlan> Plans;
  std::vector<CheckWarn> Checks;
  DecodedRun Run;
};

int Decoder::run(raw_ostream &Out, raw_ostream *Harness, raw_ostream *Witness) {
  std::string Error;
  if (!Eval.readModel(In.Model, Error))
    return refuse(Error);
  if (!Eval.evaluateScript(In.Script, Error))
    return refuse(Error);
  std::string PlanErrors;
  raw_string_ostream PlanDiag(PlanErrors);
  if (planModule(*In.M, In.Entry, Names, Numbering, Plans, PlanDiag).failed())
    return refuse("the module cannot be planned again: " + PlanErrors);
  Checks = checkWarns(In.Script);
  const FunctionPlan *Goal = goal();
  if (!Goal)
    return refuse(std::string("under the model no function reaches ") +
                  (In.CutCheck ? "a cut" : "a warn") +
                  " without a stop: it is not a model of this script's goal");
  const FunctionPlan &P = *Goal;
  Run.F = P.F;
  Names.startFunction(*P.F, P.Index);
  Out << "run of '" << printableText(P.F->getName()) << "' ("
      << printableText(In.InputName) << ", model "
      << printableText(In.ModelName) << ")\n";
  writeArguments(Out);
  if (!walk(Out, P))
    return 1;
  if (Harness) {
    std::vector<std::string> Notes = writeHarness(*Harness, In, Run, TLI);
    Run.Notes.insert(Run.Notes.end(), Notes.begin(), Notes.end());
  }
  if (Witness && !writeWitness(*Witness, In, Run, Diag))
    return 1;
  for (const std::string &N : Run.Notes)
    Out << "  note: " << N << "\n";
  return 0;
}

/// The function whose goal the model meets: a warn (or, for
/// --unwind-check, a cut) without a stop.
const FunctionPlan *Decoder::goal() const {
  auto Any = [&](const std::vector<std::string> &Symbols) {
    return llvm::any_of(Symbols,
                        [&](const std::string &S) { return holds(S); });
  };
  for (const FunctionPlan &P : Plans) {
    bool Warned = Any(P.Warns);
    for (const CheckWarn &C : Checks)
      Warned |= C.Function == P.Index && holds(C.Symbol);
    bool Met = In.CutCheck ? Any(P.Cuts) && !Any(P.Stops)
                           : Warned && !Any(P.Stops) && !Any(P.Cuts);
    if (Met)
      return &P;
  }
  return nullptr;
}

void Decoder::writeArguments(raw_ostream &Out) {
  bool AnyArgument = false;
  for (const Argument &A : Run.F->args()) {
    const ModelValue *V = Eval.value(Names.argument(&A));
    Run.Arguments.push_back(V);
    Out << (AnyArgument ? ", " : "  arguments: ") << Names.displayName(&A)
        << " = ";
    Out << (V ? valueText(*V, A.getType()) : std::string("any"));
    const ModelValue *Poison = Eval.value(Names.poison(&A));
    if (Poison && Poison->Kind == Sort::Bool && Poison->B)
      Out << " (poison)";
    AnyArgument = true;
  }
  if (AnyArgument)
    Out << "\n";
}

/// The blocks the model takes, in order, to the goal; false (refused) when
/// they are not a path from the entry, or do not come to the goal.
bool Decoder::walk(raw_ostream &Out, const FunctionPlan &P) {
  const Function &F = *P.F;
  const BasicBlock *Prev = nullptr;
  for (const BasicBlock *B : P.Order) {
    if (!holds(Names.block(B)))
      continue;
    if (!Prev && B != &F.getEntryBlock()) {
      refuse("the run does not start at the first block of '" +
             printableText(F.getName()) + "'");
      return false;
    }
    if (Prev && !llvm::is_contained(successors(Prev), B)) {
      refuse("the blocks the model reaches are not a path: block " +
             blockText(Names, B) + " is reached after block " +
             blockText(Names, Prev) + ", which does not branch to it");
      return false;
    }
    Prev = B;
    if (reachedInBlock(Out, *B))
      return true;
  }
  if (checkWarnReached(Out, P))
    return true;
  refuse(std::string("the run of '") + printableText(F.getName()) +
         "' under the model does not come to the " +
         (In.CutCheck ? "cut" : "warn") + " it reaches");
  return false;
}

/// Writes block B of the run and what it does; whether the goal is
/// reached in it.
bool Decoder::reachedInBlock(raw_ostream &Out, const BasicBlock &B) {
  Out << "  block " << blockText(Names, &B);
  std::string L = B.empty() ? "" : sourceLocation(*B.getFirstNonPHIOrDbg());
  if (!L.empty())
    Out << " at " << L;
  Out << "\n";
  for (const Instruction &I : B) {
    if (auto *Load = dyn_cast<LoadInst>(&I)) {
      explainLoad(Out, *Load);
      continue;
    }
    auto *Call = dyn_cast<CallBase>(&I);
    if (!Call)
      continue;
    if (std::optional<Marker> Mark = Numbering.find(&I)) {
      if (explainMarker(Out, *Call, *Mark))
        return true;
      continue;
    }
    const Function *Callee = calleeOf(*Call);
    // The script follows what intrinsics and the C library's operations
    // on floats do: they run as they are. __quelmar_uninit only says that
    // memory not written yet holds inputs, which the loads show.
    if (!Callee || Callee->isIntrinsic() || isFloatLibraryCall(*Call) ||
        isUninitCall(*Call))
      continue;
    explainCall(Out, *Call, *Callee);
  }
  return false;
}

void Decoder::explainLoad(raw_ostream &Out, const LoadInst &Load) {
  std::vector<InitialRead> Reads;
  if (!Eval.recordReads(Names.value(&Load), Reads) || Reads.empty())
    return;
  Out << "    load at " << where(Names, Load) << " reads initial memory:";
  writeInitialReads(Out, Reads);
  Out << "\n";
}

/// A marker call on the run: whether it is the goal reached.
bool Decoder::explainMarker(raw_ostream &Out, const CallBase &Call,
                            const Marker &Mark) {
  std::string Sym = Mark.symbol();
  bool Wanted =
      In.CutCheck ? Mark.Kind == CallKind::Cut : Mark.Kind == CallKind::Warn;
  if (!Wanted || !holds(Sym))
    return false;
  Run.GoalSymbol = Sym;
  Run.GoalWhere = where(Names, Call);
  Run.GoalCall = &Call;
  Run.GoalAt = &Call;
  const Function *Callee = calleeOf(Call);
  bool Trap = Callee && Callee->getName() == OverflowTrapName;
  Out << "  " << (In.CutCheck ? "cut " : "warn ") << Sym << " reached at "
      << Run.GoalWhere;
  if (Callee && !In.CutCheck)
    Out << " (" << printableText(Callee->getName())
        << (Trap ? std::string(": ") + overflowTrapText(Call) : "") << ")";
  Out << "\n";
  if (!In.CutCheck)
    violates(Out, Trap ? Property::NoOverflow : Property::UnreachCall);
  return true;
}

/// A call of a function that is no marker: an assumption, or a function
/// whose result the script leaves free (from outside the module, or not
/// followed).
void Decoder::explainCall(raw_ostream &Out, const CallBase &Call,
                          const Function &Callee) {
  std::optional<CallKind> Kind = In.Markers.kindOf(Callee);
  if (Kind == CallKind::Assume) {
    Out << "    assumption " << printableText(Callee.getName())
        << "() holds at " << where(Names, Call) << "\n";
    return;
  }
  RunCall RC{&Call, std::nullopt, false};
  if (!Call.getType()->isVoidTy()) {
    if (const ModelValue *V = Eval.value(Names.value(&Call)))
      RC.Result = *V;
    const ModelValue *Poison = Eval.value(Names.poison(&Call));
    RC.Poison = Poison && Poison->Kind == Sort::Bool && Poison->B;
  }
  Out << "    " << printableText(Callee.getName()) << "()";
  if (!Call.getType()->isVoidTy())
    Out << " = "
        << (RC.Result ? valueText(*RC.Result, Call.getType())
                      : std::string("any"))
        << (RC.Poison ? " (poison)" : "");
  Out << " at " << where(Names, Call);
  if (!Callee.isDeclaration())
    Out << " (not followed: the script leaves its result free)";
  else if (isUninitValueCall(Call))
    Out << " (the initial value of a local not written yet)";
  Out << "\n";
  bool Approximated = Callee.isDeclaration() &&
                      isLibraryFunction(Callee, TLI) &&
                      !runsAsItIs(Callee.getName());
  if (Callee.isDeclaration() && !Approximated)
    Run.Calls.push_back(RC);
  else if (Approximated)
    Run.Notes.push_back(printableText(Callee.getName()) + " at " +
                        where(Names, Call) +
                        " is a function of the C library that the script "
                        "approximates: the harness runs it as it is");
  else
    Run.Notes.push_back("the call of " + printableText(Callee.getName()) +
                        " at " + where(Names, Call) +
                        " is not followed: natively its body runs");
}

/// A warn of the checks that the run reaches (no call of the module).
bool Decoder::checkWarnReached(raw_ostream &Out, const FunctionPlan &P) {
  for (const CheckWarn &C : Checks)
    if (C.Function == P.Index && holds(C.Symbol)) {
      Run.GoalSymbol = C.Symbol;
      Run.GoalWhere = C.Text;
      Out << "  warn " << C.Symbol << " reached: " << C.Text << "\n";
      // The instruction it checks is the one the text ends with.
      StringRef Text(C.Text);
      size_t At = Text.find("': ");
      for (const Instruction &I : instructions(*P.F)) {
        if (At == StringRef::npos)
          break;
        std::string Printed;
        raw_string_ostream OS(Printed);
        I.print(OS);
        if (printableText(StringRef(Printed).ltrim()) ==
            Text.drop_front(At + 3)) {
          Run.GoalAt = &I;
          break;
        }
      }
      if (std::optional<Property> Violated =
              propertyOfMemoryWarn(Text.take_front(Text.find(" in '"))))
        violates(Out, *Violated);
      Run.Notes.push_back("the warn is " + C.Symbol +
                          ", not a marker call: the harness does not see it");
      return true;
    }
  return false;
}

} // namespace

int explainModel(const ExplainInput &In, raw_ostream &Out, raw_ostream *Harness,
                 raw_ostream &Diag, raw_ostream *Witness) {
  return Decoder(In, Diag).run(Out, Harness, Witness);
}

} // namespace quelmar
