//===- HornClauses.cpp - The runs of a program as Horn clauses ------------===//
//
// The script: the predicates of the cut points and of the summaries, and
// the clauses of each part of each function. The variables of a part's
// clauses are the symbols its encoding declares or defines; their body is
// the predicate of the part's cut point, the encoding's definitions and
// assertions, and the summaries of its calls. One clause per edge into a
// cut point, whose head is that cut point's predicate of what the edge
// hands on; one for its warns and one for each summarized call that may
// reach a warn; and, in a recursive function, one per return, the head of
// its summary.
//
//===----------------------------------------------------------------------===//

#include "horn/HornClauses.h"
#include "horn/HornFunction.h"
#include "prepare/Markers.h"
#include "smt2/SMT2Backend.h"
#include "smt2/SMT2Terms.h"

#include "llvm/IR/CFG.h"
#include "llvm/IR/Function.h"
#include "llvm/IR/InstIterator.h"
#include "llvm/IR/Instructions.h"
#include "llvm/IR/Module.h"
#include "llvm/Support/raw_ostream.h"

#include <memory>
#include <vector>

using namespace llvm;

namespace quelmar {

namespace {

/// The predicate of Name applied to Args.
std::string holds(const std::string &Name,
                  const std::vector<std::string> &Args) {
  if (Args.empty())
    return Name;
  std::string Text = "(" + Name;
  for (const std::string &A : Args)
    Text += " " + A;
  return Text + ")";
}

} // namespace

// A stop that a run reaches after a warn takes the run back out of the
// goal; the clauses could follow that only by carrying, for runs that may
// never end, whether a warn was reached. Such programs are refused.
bool FunctionClauses::checkStops() {
  MarkerNumbering Kinds(S.Options.Markers);
  DenseSet<const BasicBlock *> StopAfter; // a stop at or after its start
  std::vector<const Instruction *> Warns;
  bool AnyStop = false;
  for (BasicBlock &B : F)
    for (Instruction &I : B)
      if (auto *Call = dyn_cast<CallBase>(&I)) {
        CallKind Kind = Kinds.classify(*Call);
        if (Kind == CallKind::Warn)
          Warns.push_back(&I);
        if (Kind == CallKind::Stop) {
          StopAfter.insert(&B);
          AnyStop = true;
        }
      }
  if (!AnyStop)
    return true;
  auto Refuse = [&](const std::string &What) {
    Diag << "quelmar: " << S.Mode << ": " << What
         << "; the Horn clauses cannot take a stop after a warn (the bounded "
            "check can)\n";
    return false;
  };
  if (!S.Summarized.empty())
    return Refuse("function '" + printableText(F.getName()) +
                  "' has a stop, and a warn may come before it in a call");
  // Blocks from which a stop can be reached.
  std::vector<const BasicBlock *> Work(StopAfter.begin(), StopAfter.end());
  while (!Work.empty()) {
    const BasicBlock *B = Work.back();
    Work.pop_back();
    for (const BasicBlock *P : predecessors(B))
      if (StopAfter.insert(P).second)
        Work.push_back(P);
  }
  if (S.Options.CheckUB || S.Options.CheckOverflow || S.Options.CheckMemory)
    if (StopAfter.count(&F.getEntryBlock()))
      return Refuse("function '" + printableText(F.getName()) +
                    "' has a stop and the checks add warns anywhere");
  for (const Instruction *W : Warns) {
    const BasicBlock *B = W->getParent();
    bool Stops = false;
    for (const Instruction *I = W->getNextNode(); I && !Stops;
         I = I->getNextNode())
      if (auto *Call = dyn_cast<CallBase>(I))
        Stops = Kinds.classify(*Call) == CallKind::Stop;
    for (const BasicBlock *Succ : successors(B))
      Stops |= StopAfter.count(Succ) != 0;
    if (Stops)
      return Refuse("a run can reach a stop after the warn in " + where(B));
  }
  return true;
}

void FunctionClauses::declareSummary() {
  const DataLayout &DL = M.getDataLayout();
  std::vector<std::string> Args;
  for (Argument &A : F.args()) {
    Args.push_back(scalarSort(A.getType(), DL).value_or("Bool"));
    Args.push_back("Bool");
  }
  std::vector<std::string> Sum = {"Bool"};
  Sum.insert(Sum.end(), Args.begin(), Args.end());
  if (!F.getReturnType()->isVoidTy()) {
    Sum.push_back(scalarSort(F.getReturnType(), DL).value_or("Bool"));
    Sum.push_back("Bool");
  }
  std::string Name = printableText(F.getName());
  S.Predicates.push_back(
      {summary(F),
       "a call of '" + Name +
           "' with these arguments (and whether each is poison) returns "
           "this result; its first argument false: a call that did not "
           "return",
       Sum});
  S.Predicates.push_back(
      {warnFrom(F),
       "a call of '" + Name + "' with these arguments reaches a warn", Args});
  // A call that did not return constrains nothing.
  std::string Variables, Free;
  for (size_t I = 1; I < Sum.size(); ++I) {
    std::string V = "x" + std::to_string(I);
    Variables += (I > 1 ? " (" : "(") + V + " " + Sum[I] + ")";
    Free += " " + V;
  }
  S.Clauses += "; a call of '" + Name + "' that did not return\n";
  S.Clauses += Variables.empty()
                   ? "(assert " + holds(summary(F), {"false"}) + ")\n"
                   : "(assert (forall (" + Variables + ") (" + summary(F) +
                         " false" + Free + ")))\n";
  // Its stand-in in the parts: a call whose result is an input, tied to
  // the summary, that may not return, and that reads and writes no memory
  // (the function's parts may not) unless a call it makes to a function
  // outside may write some.
  Function *D =
      Function::Create(F.getFunctionType(), GlobalValue::ExternalLinkage,
                       "quelmar.summary." + F.getName(), &M);
  AttributeList Attrs = F.getAttributes();
  SmallVector<AttributeSet, 8> ParamAttrs;
  for (unsigned I = 0; I < F.arg_size(); ++I)
    ParamAttrs.push_back(Attrs.getParamAttrs(I));
  D->setAttributes(AttributeList::get(M.getContext(), AttributeSet(),
                                      Attrs.getRetAttrs(), ParamAttrs));
  MarkerNumbering Kinds(S.Options.Markers);
  bool Writes = llvm::any_of(instructions(F), [&](Instruction &I) {
    auto *Call = dyn_cast<CallBase>(&I);
    if (!Call || !Call->mayWriteToMemory() || Call->doesNotReturn())
      return false;
    auto *G = dyn_cast_or_null<Function>(Call->getCalledOperand());
    if (G && llvm::is_contained(S.Summarized, G))
      return false;
    CallKind Kind = Kinds.classify(*Call);
    return Kind != CallKind::Warn && Kind != CallKind::Stop &&
           Kind != CallKind::Fail && Kind != CallKind::Assume;
  });
  if (!Writes)
    D->setDoesNotAccessMemory();
  D->setDoesNotThrow();
  S.StandIn[&F] = D;
}

PartArguments FunctionClauses::partArguments(const PartCut &P,
                                             const PartEncoding &E) {
  PartArguments A;
  auto Pair = [&](size_t &Next, size_t Count) {
    std::vector<std::string> Args;
    for (size_t I = 0; I < Count; ++I, ++Next) {
      Args.push_back(E.Terms[Next].Term);
      Args.push_back(E.Terms[Next].Poison);
    }
    return Args;
  };
  size_t Next = 0;
  A.Inputs = Pair(Next, State[P.K].size());
  for (auto &[Edge, X] : P.Exits) {
    A.Exits.push_back(Pair(Next, State[CutIndex[X.To]].size()));
    A.Exits.back().insert(A.Exits.back().end(),
                          E.MemoryOut[A.Exits.size() - 1].begin(),
                          E.MemoryOut[A.Exits.size() - 1].end());
  }
  // Each summarized call: returned or not, its arguments, its result.
  for (size_t J = 0; J < P.Calls.size(); ++J) {
    A.Calls.push_back(Pair(Next, E.CallShapes[J].first));
    std::vector<std::string> Sum = {E.CallReturned[J]};
    Sum.insert(Sum.end(), A.Calls.back().begin(), A.Calls.back().end());
    if (E.CallShapes[J].second) {
      std::vector<std::string> Result = Pair(Next, 1);
      Sum.insert(Sum.end(), Result.begin(), Result.end());
    }
    A.CallSums.push_back(holds(summary(*P.Called[J]), Sum));
  }
  for (bool HasValue : E.ReturnsValue)
    A.Results.push_back(HasValue ? Pair(Next, 1) : std::vector<std::string>());
  // The arguments of a summarized function, as its summary names them
  // (its predicates hold them first; the entry's need not hold them).
  if (!IsEntry)
    A.Own.assign(A.Inputs.begin(), A.Inputs.begin() + 2 * F.arg_size());
  return A;
}

// The symbols of the encoding are the variables of every clause of the
// part; its definitions and assertions, and the predicate of its cut
// point, their body.
void FunctionClauses::writeClauses(const PartCut &P, const PartEncoding &E) {
  std::string Variables;
  std::vector<std::string> Body;
  for (const ScriptLine &L : E.Script.Lines)
    if (L.Kind != ScriptLine::Assert)
      Variables +=
          (Variables.empty() ? "(" : " (") + L.Name + " " + L.Sort + ")";
  PartArguments A = partArguments(P, E);
  if (P.K > 0) {
    std::vector<std::string> Args = A.Inputs;
    Args.insert(Args.end(), E.MemoryIn.begin(), E.MemoryIn.end());
    Body.push_back(holds(predicate(P.K), Args));
  }
  for (const ScriptLine &L : E.Script.Lines)
    if (L.Kind == ScriptLine::Define)
      Body.push_back("(= " + L.Name + " " + L.Term + ")");
    else if (L.Kind == ScriptLine::Assert)
      Body.push_back(L.Term);
  // Every clause of the part: its body, the summaries of its calls, the
  // guard.
  auto Clause = [&](const std::string &Guard, const std::string &Head) {
    std::vector<std::string> All = Body;
    All.insert(All.end(), A.CallSums.begin(), A.CallSums.end());
    All.push_back(Guard);
    if (!E.Stops.empty())
      All.push_back(negation(disjunction(E.Stops)));
    std::string Implication = "(=> " + conjunction(All) + "\n    " + Head + ")";
    S.Clauses += Variables.empty() ? "(assert " + Implication + ")\n"
                                   : "(assert (forall (" + Variables + ")\n  " +
                                         Implication + "))\n";
  };
  S.Clauses += "; from " + std::string(P.K ? "the loop at " : "the start, ") +
               where(P.C) + "\n";
  unsigned J = 0;
  for (auto &[Edge, X] : P.Exits) {
    Clause(E.ExitReached[J], holds(predicate(CutIndex[X.To]), A.Exits[J]));
    ++J;
  }
  std::string Warned = IsEntry ? "false" : holds(warnFrom(F), A.Own);
  if (!E.Warns.empty())
    Clause(disjunction(E.Warns), Warned);
  for (size_t J = 0; J < P.Calls.size(); ++J)
    Clause(conjunction(
               {E.CallReached[J], holds(warnFrom(*P.Called[J]), A.Calls[J])}),
           Warned);
  for (size_t J = 0; J < E.ReturnReached.size(); ++J) {
    std::vector<std::string> Args = {"true"};
    Args.insert(Args.end(), A.Own.begin(), A.Own.end());
    Args.insert(Args.end(), A.Results[J].begin(), A.Results[J].end());
    Clause(E.ReturnReached[J], holds(summary(F), Args));
  }
}

bool FunctionClauses::run() {
  unsigned Index = 0;
  for (Function &G : M) {
    if (&G == &F)
      break;
    ++Index;
  }
  Display.startFunction(F, Index);
  findCutPoints();
  assert(!Cuts.empty() && Cuts.front() == &F.getEntryBlock() &&
         "part 0, the one without a predicate, starts at the entry");
  findLiveValues();
  if (!checkStops() || !checkTypes() || !findMemory())
    return false;
  const DataLayout &DL = M.getDataLayout();
  for (unsigned K = 1; K < Cuts.size(); ++K) {
    std::vector<std::string> Sorts;
    for (Value *V : State[K]) {
      Sorts.push_back(*scalarSort(V->getType(), DL));
      Sorts.push_back("Bool");
    }
    Sorts.insert(Sorts.end(), MemorySorts.begin(), MemorySorts.end());
    S.Predicates.push_back(
        {predicate(K),
         where(Cuts[K]) + (IsEntry ? "" : ", with the function's arguments") +
             ", its values and whether each is poison" +
             (Framed ? ", and the memory" : ""),
         Sorts});
  }
  for (unsigned K = 0; K < Cuts.size(); ++K)
    if (!encodePart(K))
      return false;
  return true;
}

bool runFunctions(HornScript &S, Function &Entry) {
  // The stand-ins of the summarized functions go once the clauses are
  // written, whatever happens.
  auto Cleanup = [&] {
    for (auto &[F, D] : S.StandIn)
      D->eraseFromParent();
  };
  std::vector<std::unique_ptr<FunctionClauses>> Functions;
  for (Function *F : S.Summarized)
    Functions.push_back(std::make_unique<FunctionClauses>(S, *F, false));
  for (auto &FC : Functions)
    FC->declareSummary();
  Functions.push_back(std::make_unique<FunctionClauses>(S, Entry, true));
  for (auto &FC : Functions)
    if (!FC->run()) {
      Cleanup();
      return false;
    }
  Cleanup();
  return true;
}

std::vector<Approximation> listedOnce(std::vector<Approximation> &All) {
  // A block that parts share lists its approximations once.
  std::vector<Approximation> Listed;
  for (Approximation &A : All)
    if (llvm::none_of(Listed, [&](const Approximation &L) {
          return L.What == A.What && L.Function == A.Function &&
                 L.Block == A.Block && L.Location == A.Location;
        }))
      Listed.push_back(std::move(A));
  return Listed;
}

void writeHead(raw_ostream &Out, const HornScript &S, const char *Logic,
               const char *Before, const char *LogicNote,
               const std::vector<Approximation> &Listed, const char *Exact) {
  Out << "(set-logic " << Logic << ")\n" << Before;
  if (LogicNote)
    Out << "; logic: " << LogicNote << "\n";
  writeApproximations(Out, Listed, Exact, S.Options.NotFollowed);
  writeMemoryReading(Out, S.Options, S.Uses.Arrays);
}

Outcome writeHornClauses(Module &M, raw_ostream &Out, raw_ostream &Diag,
                         const std::string &InputName,
                         const SMT2Options &Options,
                         ArrayRef<Function *> Summarized) {
  if (!Options.Entry) {
    Diag << "quelmar: --horn needs --entry\n";
    return FailureKind::BadInput;
  }
  Function &Entry = *const_cast<Function *>(Options.Entry);
  if (llvm::is_contained(Summarized, &Entry)) {
    Diag << "quelmar: --horn: the entry '" << printableText(Entry.getName())
         << "' calls itself again, which its clauses do not follow\n";
    return FailureKind::Unsupported;
  }
  HornScript S{M, Diag, Options, Summarized};
  if (!runFunctions(S, Entry))
    return S.Failure;
  std::vector<Approximation> Listed = listedOnce(S.Approximations);
  if (Options.Strict && refuseInexact(Listed, Options.NotFollowed, Diag))
    return FailureKind::Unsupported;

  Out << "; quelmar " QUELMAR_VERSION " --smt2 --horn benchmark of "
      << printableText(InputName) << "\n";
  // z3's logic HORN has no floating point; under ALL it takes the clauses
  // all the same.
  writeHead(Out, S, S.Uses.Floats ? "ALL" : "HORN",
            "(set-option :fp.engine spacer)\n; horn: sat means that no run "
            "of any length reaches a warn without a stop (the program is "
            "safe); unsat means that a run does\n",
            S.Uses.Floats ? "Horn clauses over floating point too (written "
                            "ALL: z3 4.8's HORN has no floating point)"
                          : nullptr,
            Listed, "the clauses are exact");
  for (const Predicate &P : S.Predicates) {
    Out << "; " << P.Name << ": " << P.Comment << "\n";
    Out << "(declare-fun " << P.Name << " (";
    for (size_t I = 0; I < P.Sorts.size(); ++I)
      Out << (I ? " " : "") << P.Sorts[I];
    Out << ") Bool)\n";
  }
  Out << S.Clauses << "(check-sat)\n";
  return Outcome::success();
}

} // namespace quelmar
