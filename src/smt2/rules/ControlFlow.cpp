//===- ControlFlow.cpp - Phis and terminators -----------------------------===//
//
// A terminator adds the edges it may take, each guarded by the run
// still going and its condition; branching on poison is undefined. A
// phi is the value of the edge taken, and so is its poison, leaf by
// leaf for a composite value.
//
//===----------------------------------------------------------------------===//

#include "smt2/SMT2Function.h"
#include "smt2/SMT2Terms.h"
#include "support/Text.h"

#include "llvm/ADT/DenseMap.h"
#include "llvm/ADT/SmallPtrSet.h"
#include "llvm/ADT/SmallVector.h"
#include "llvm/IR/Instructions.h"

using namespace llvm;

namespace quelmar {

void SMT2Function::addEdges(
    const std::vector<std::pair<BasicBlock *, std::string>> &Edges) {
  // The conditions of each target, targets in the order of their first
  // edge. A terminator has few targets but for a large switch: the index
  // of each target is kept in a map only once there are many.
  SmallVector<std::pair<BasicBlock *, SmallVector<std::string, 1>>, 2>
      Conditions;
  DenseMap<BasicBlock *, unsigned> Index;
  const unsigned FewTargets = 8;
  for (const auto &[Target, Cond] : Edges) {
    unsigned K = 0;
    if (Conditions.size() <= FewTargets) {
      while (K < Conditions.size() && Conditions[K].first != Target)
        ++K;
    } else {
      if (Index.empty())
        for (unsigned J = 0; J < Conditions.size(); ++J)
          Index[Conditions[J].first] = J;
      K = Index.try_emplace(Target, Conditions.size()).first->second;
    }
    if (K == Conditions.size())
      Conditions.push_back({Target, {}});
    Conditions[K].second.push_back(Cond);
  }
  std::string Now = alive();
  flushDeclarations();
  for (const auto &[Target, Conds] : Conditions) {
    std::string Cond = junctionText("or", false, Conds);
    std::string Guard = Now;
    if (!isTrue(Cond)) {
      Guard = Names.fresh();
      Out.define(Guard, "Bool", concat({"(and ", Now, " ", Cond, ")"}));
    }
    Incoming[Target].push_back(Guard);
    EdgeGuards[{Block, Target}] = std::move(Guard);
  }
}

void SMT2Function::addSelectedEdges(const std::vector<BasicBlock *> &Targets) {
  if (SmallPtrSet<BasicBlock *, 4>(Targets.begin(), Targets.end()).size() > 1)
    approximate(*Current, FreeChoice);
  std::vector<std::pair<BasicBlock *, std::string>> Edges;
  if (Targets.size() == 1) {
    Edges.push_back({Targets[0], "true"});
  } else if (!Targets.empty()) {
    std::string Selector = declareFresh("(_ BitVec 32)");
    std::vector<std::string> Chosen;
    for (size_t K = 0; K + 1 < Targets.size(); ++K) {
      Chosen.push_back(concat({"(= ", Selector, " ", bvLiteral(K, 32), ")"}));
      Edges.push_back({Targets[K], Chosen.back()});
    }
    Edges.push_back({Targets.back(), app("not", disjunction(Chosen))});
  }
  addEdges(Edges);
}

void SMT2Function::visitBranchInst(BranchInst &I) {
  if (!I.isConditional())
    return addEdges({{I.getSuccessor(0), "true"}});
  endRunIf(poison(I.getCondition()), I, "branch on poison");
  std::string C = operand(I.getCondition());
  addEdges({{I.getSuccessor(0), C}, {I.getSuccessor(1), app("not", C)}});
}

void SMT2Function::visitSwitchInst(SwitchInst &I) {
  endRunIf(poison(I.getCondition()), I, "switch on poison");
  std::string C = operand(I.getCondition());
  std::vector<std::pair<BasicBlock *, std::string>> Edges;
  std::vector<std::string> Matches;
  for (auto &Case : I.cases()) {
    Matches.push_back(
        concat({"(= ", C, " ", operand(Case.getCaseValue()), ")"}));
    Edges.push_back({Case.getCaseSuccessor(), Matches.back()});
  }
  Edges.push_back({I.getDefaultDest(), Matches.empty()
                                           ? std::string("true")
                                           : app("not", disjunction(Matches))});
  addEdges(Edges);
}

void SMT2Function::visitIndirectBrInst(IndirectBrInst &I) {
  endRunIf(poison(I.getAddress()), I, "indirect branch on poison");
  std::vector<BasicBlock *> Targets;
  for (unsigned K = 0, E = I.getNumDestinations(); K < E; ++K)
    Targets.push_back(I.getDestination(K));
  addSelectedEdges(Targets);
}

void SMT2Function::visitUnreachableInst(UnreachableInst &I) {
  endRunIf("true", I, "unreachable reached");
}

void SMT2Function::visitPHINode(PHINode &I) {
  if (!termSort(I.getType()))
    return;
  bool Composite = layoutOf(I.getType());
  // The value of the incoming edge whose guard holds; the last reachable
  // one otherwise (the block is then not reached, or that edge is taken).
  std::vector<std::pair<std::string, std::string>> Choices;
  for (unsigned K = 0, E = I.getNumIncomingValues(); K < E; ++K) {
    BasicBlock *From = I.getIncomingBlock(K);
    if (!Reachable.count(From))
      continue;
    Value *V = I.getIncomingValue(K);
    Choices.push_back({EdgeGuards.lookup({From, Block}),
                       Composite ? compositeOperand(V) : operand(V)});
  }
  if (Choices.empty())
    return leaveFree(I);
  // Written outwards in, so that the text grows linearly with the pairs.
  std::string Expr;
  for (size_t K = 0; K + 1 < Choices.size(); ++K)
    Expr.append("(ite ")
        .append(Choices[K].first)
        .append(" ")
        .append(Choices[K].second)
        .append(" ");
  Expr += Choices.back().second;
  Expr.append(Choices.size() - 1, ')');
  define(I, Expr);
}

void SMT2Function::phiOperands(Instruction &I, SmallVectorImpl<Value *> &Ops) {
  auto &Phi = cast<PHINode>(I);
  for (unsigned K = 0, E = Phi.getNumIncomingValues(); K < E; ++K)
    if (Reachable.count(Phi.getIncomingBlock(K)))
      Ops.push_back(Phi.getIncomingValue(K));
}

std::string SMT2Function::phiPoison(Instruction &I) {
  auto *Phi = cast<PHINode>(&I);
  // The poison of the incoming edge, chosen as the value is.
  std::vector<std::pair<std::string, std::string>> Choices;
  bool Any = false;
  for (unsigned K = 0, E = Phi->getNumIncomingValues(); K < E; ++K) {
    BasicBlock *From = Phi->getIncomingBlock(K);
    if (!Reachable.count(From))
      continue;
    Choices.push_back({EdgeGuards.lookup({From, Phi->getParent()}),
                       poison(Phi->getIncomingValue(K))});
    Any |= !isFalse(Choices.back().second);
  }
  if (!Any || !hasSort(I.getType()))
    return Any || Choices.empty() ? freePoison(&I) : "false";
  std::string Expr;
  for (size_t K = 0; K + 1 < Choices.size(); ++K)
    Expr.append("(ite ")
        .append(Choices[K].first)
        .append(" ")
        .append(Choices[K].second)
        .append(" ");
  Expr += Choices.back().second;
  Expr.append(Choices.size() - 1, ')');
  return Expr;
}

std::vector<std::string> SMT2Function::phiLeafPoison(Instruction &I) {
  auto *Phi = cast<PHINode>(&I);
  size_t N = layoutOf(I.getType())->Leaves.size();
  std::vector<std::pair<std::string, std::vector<std::string>>> Choices;
  for (unsigned K = 0, E = Phi->getNumIncomingValues(); K < E; ++K) {
    BasicBlock *From = Phi->getIncomingBlock(K);
    if (Reachable.count(From))
      Choices.push_back({EdgeGuards.lookup({From, Phi->getParent()}),
                         leafPoison(Phi->getIncomingValue(K))});
  }
  if (Choices.empty())
    return freeLeafPoison(&I);
  std::vector<std::string> P;
  for (size_t J = 0; J < N; ++J) {
    std::string X = Choices.back().second[J];
    for (size_t K = Choices.size() - 1; K-- > 0;)
      X = Choices[K].second[J] == X
              ? X
              : ite(Choices[K].first, Choices[K].second[J], X);
    P.push_back(X);
  }
  return P;
}

} // namespace quelmar
