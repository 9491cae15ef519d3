//===- HornPart.cpp - The encoding of one part of a function --------------===//
//
// The encoder writes a part's function as it writes any loop-free
// function, into records: its declarations, definitions and assertions.
// Those become the body of the part's clauses, every symbol a variable of
// the clause. The encoder also gives the terms of what the values live
// into the next cut point hold at the end of each exit, of the arguments
// and results of the summarized calls, and of the results at each return.
//
//===----------------------------------------------------------------------===//

#include "horn/HornFunction.h"
#include "prepare/Markers.h"
#include "smt2/SMT2Plan.h"

#include "llvm/IR/Function.h"
#include "llvm/IR/Instructions.h"
#include "llvm/IR/Module.h"
#include "llvm/Support/raw_ostream.h"

using namespace llvm;

namespace quelmar {

bool FunctionClauses::encodePart(unsigned K) {
  PartCut P;
  P.K = K;
  P.C = Cuts[K];
  partBlocks(K, P.Blocks, P.InPart, P.Exits);
  if (!checkCycle(P))
    return false;
  // A part after the first keeps no memory, but may read constants.
  if ((K > 0 || !IsEntry) && !Framed)
    P.Constants = partConstants(K, P.Blocks, P.Exits);
  P.Frame.Given = K > 0;
  PartEncoding E;
  if (!cutPart(P) || !encodeCut(P, E))
    return false;
  restore(P);
  if (!checkMemoryUse(P, E))
    return false;
  S.Uses |= E.Uses;
  if (!S.Parts) {
    writeClauses(P, E);
    return true;
  }
  HornScript::PartRecord R{K, where(P.C), {}, partArguments(P, E), {}};
  for (auto &[Edge, X] : P.Exits)
    R.ExitTo.push_back(CutIndex[X.To]);
  R.Encoding = std::move(E);
  S.Parts->push_back(std::move(R));
  return true;
}

// What the encoder is asked for: the inputs, what each exit hands on to its
// cut point, the arguments and result of each summarized call, and the
// result at each return.
bool FunctionClauses::reportedUses(PartCut &P,
                                   std::vector<ReportedUse> &Report) {
  for (Argument &A : P.R->args())
    Report.push_back({&A, &P.Start->front()});
  for (auto &[Edge, E] : P.Exits) {
    unsigned To = CutIndex[E.To];
    for (Value *V : State[To]) {
      auto *Phi = dyn_cast<PHINode>(V);
      Value *Here = Phi && Phi->getParent() == E.To
                        ? Phi->getIncomingValueForBlock(E.From)
                        : V;
      if (isa<Instruction>(Here) || isa<Argument>(Here))
        Here = P.VMap.lookup(Here);
      if (!Here) {
        restore(P);
        S.Failure = FailureKind::Internal;
        Diag << "quelmar: " << S.Mode << ": internal error: a value live into "
             << where(E.To) << " is not known on the edge from "
             << where(E.From) << "\n";
        return false;
      }
      Report.push_back({Here, E.Block->getTerminator()});
    }
  }
  for (CallBase *Call : P.Calls) {
    for (Value *Arg : Call->args())
      Report.push_back({Arg, Call});
    if (!Call->getType()->isVoidTy())
      Report.push_back({Call, Call});
  }
  for (auto &[Done, V] : P.Returns)
    if (V)
      Report.push_back({V, Done->getTerminator()});
  return true;
}

bool FunctionClauses::encodeCut(PartCut &P, PartEncoding &E) {
  std::vector<ReportedUse> Report;
  if (!reportedUses(P, Report))
    return false;
  SMT2Names Names(M);
  MarkerNumbering Markers(S.Options.Markers);
  std::vector<FunctionPlan> Plans;
  SMT2Options PartOptions = S.Options;
  PartOptions.Entry = P.R;
  PartOptions.Strict = false;
  if (planModule(M, P.R, Names, Markers, Plans, Diag).failed()) {
    restore(P);
    return false;
  }
  CheckWarns Added;
  EncodingContext Encoding{
      E.Script,    Names, M.getDataLayout(), Markers,
      PartOptions, Added, S.Approximations,  Framed ? &P.Frame : nullptr,
  };
  E.Uses = encodeFunction(Encoding, Plans.front(), Report, &E.Terms);
  orderMemory(P, E);
  // The names of the blocks, for after the part is gone.
  for (auto &[Edge, X] : P.Exits)
    E.ExitReached.push_back(Names.block(X.Block));
  for (size_t J = 0; J < P.Calls.size(); ++J) {
    CallBase *Call = P.Calls[J];
    E.CallReached.push_back(Names.block(Call->getParent()));
    E.CallReturned.push_back(Names.block(P.AfterCall[J]));
    E.CallShapes.push_back({Call->arg_size(), !Call->getType()->isVoidTy()});
  }
  for (auto &[Done, V] : P.Returns) {
    E.ReturnReached.push_back(Names.block(Done));
    E.ReturnsValue.push_back(V != nullptr);
  }
  if (P.Constants)
    for (const GlobalVariable *G : *P.Constants)
      E.ConstantNames.push_back(Names.global(G));
  E.Stops = Plans.front().Stops;
  E.Warns = Plans.front().Warns;
  E.Warns.insert(E.Warns.end(), Added.Symbols.begin(), Added.Symbols.end());
  return true;
}

} // namespace quelmar
