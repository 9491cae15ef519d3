//===- SMT2Plan.cpp - What the SMT-LIB 2 script encodes -------------------===//

#include "smt2/SMT2Plan.h"
#include "smt2/SMT2Naming.h"

#include "llvm/ADT/DenseMap.h"
#include "llvm/ADT/DenseSet.h"
#include "llvm/IR/Function.h"
#include "llvm/IR/Instructions.h"
#include "llvm/IR/Module.h"
#include "llvm/Support/raw_ostream.h"

#include <algorithm>

using namespace llvm;

namespace quelmar {

namespace {

/// Orders the blocks reachable from F's first block in reverse post-order.
/// Returns false, with the edge in Back, when a depth-first walk taking
/// successors in order meets an edge back to a block on its path.
bool orderBlocks(Function &F, std::vector<BasicBlock *> &Order,
                 std::pair<BasicBlock *, BasicBlock *> &Back) {
  enum State : unsigned char { Open = 1, Done = 2 };
  DenseMap<BasicBlock *, State> Seen;
  std::vector<std::pair<BasicBlock *, unsigned>> Stack;
  BasicBlock *Entry = &F.getEntryBlock();
  Seen[Entry] = Open;
  Stack.push_back({Entry, 0});
  while (!Stack.empty()) {
    auto &[B, Next] = Stack.back();
    Instruction *T = B->getTerminator();
    if (T && Next < T->getNumSuccessors()) {
      BasicBlock *S = T->getSuccessor(Next++);
      auto [It, New] = Seen.try_emplace(S, Open);
      if (New) {
        Stack.push_back({S, 0});
      } else if (It->second == Open) {
        Back = {B, S};
        return false;
      }
      continue;
    }
    Seen[B] = Done;
    Order.push_back(B);
    Stack.pop_back();
  }
  std::reverse(Order.begin(), Order.end());
  return true;
}

bool isExceptionPad(const Instruction &I) {
  return I.isEHPad() || isa<CatchReturnInst>(I) || isa<CleanupReturnInst>(I);
}

/// " (file:line)" of I, or nothing without debug information.
std::string at(const Instruction &I) {
  std::string Location = sourceLocation(I);
  return Location.empty() ? Location : " (" + Location + ")";
}

} // namespace

bool planModule(Module &M, const Function *Only, SMT2Names &Names,
                MarkerNumbering &Markers, std::vector<FunctionPlan> &Plans,
                raw_ostream &Diag) {
  unsigned Index = 0;
  for (Function &F : M) {
    unsigned FIndex = Index++;
    if (F.empty() || (Only && &F != Only))
      continue;
    FunctionPlan Plan{&F, FIndex, {}, {}, {}, {}};
    std::pair<BasicBlock *, BasicBlock *> Back;
    if (!orderBlocks(F, Plan.Order, Back)) {
      Names.startFunction(F, FIndex); // slot numbers for the message
      Diag << "quelmar: function '" << printableText(F.getName())
           << "' has a loop: the edge from block '"
           << Names.displayName(Back.first) << "' back to block '"
           << Names.displayName(Back.second) << "' closes a cycle";
      Diag << at(*Back.first->getTerminator())
           << "\n"
              "quelmar: --smt2 needs a bound for every loop: --unwind N "
              "unwinds each loop N times, --unwind-loop FUNCTION:BLOCK=N "
              "one loop\n";
      return false;
    }
    DenseSet<const BasicBlock *> Reached(Plan.Order.begin(), Plan.Order.end());
    for (BasicBlock &B : F) {
      if (!Reached.count(&B))
        continue;
      for (Instruction &I : B) {
        if (isExceptionPad(I)) {
          Diag << "quelmar: no SMT-LIB 2 encoding for this instruction in "
                  "function '"
               << printableText(F.getName()) << "'" << at(I) << ":\n"
               << I << "\n";
          return false;
        }
        auto *Call = dyn_cast<CallBase>(&I);
        if (!Call)
          continue;
        if (Markers.classify(*Call) == CallKind::Assume &&
            !assumedCondition(*Call)) {
          Diag << "quelmar: this call in function '"
               << printableText(F.getName()) << "'" << at(I)
               << " is an assumption, but its first argument is not an "
                  "integer or a pointer:\n"
               << I << "\n";
          return false;
        }
        std::optional<Marker> Mark = Markers.add(*Call);
        if (!Mark)
          continue;
        std::string Symbol = Mark->symbol();
        if (Mark->Kind == CallKind::Stop)
          Plan.Stops.push_back(Symbol);
        else if (Mark->Kind == CallKind::Warn)
          Plan.Warns.push_back(Symbol);
        else if (Mark->Kind == CallKind::Cut)
          Plan.Cuts.push_back(Symbol);
      }
    }
    Plans.push_back(std::move(Plan));
  }

  return true;
}

} // namespace quelmar
