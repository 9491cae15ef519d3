//===- Approximations.cpp - Where the script is not exact -----------------===//
//
// The places of a function where its script allows runs the program may
// not have, and the lines of the list that names them: places of one
// block alike are one line.
//
//===----------------------------------------------------------------------===//

#include "smt2/SMT2Function.h"
#include "smt2/SMT2Terms.h"

#include "llvm/IR/DebugInfoMetadata.h"
#include "llvm/IR/Instructions.h"

#include <algorithm>

using namespace llvm;

namespace quelmar {

namespace {

/// Appends the printable text of Name.
void appendPrintable(std::string &Text, StringRef Name) {
  if (llvm::all_of(Name, [](unsigned char C) {
        return C >= 0x20 && C < 0x7f && C != '\\';
      }))
    Text += Name;
  else
    Text += printableText(Name);
}

/// Appends how the list names the kind of I: its opcode, or what a call
/// calls.
void appendPlaceKind(std::string &Text, const Instruction &I) {
  auto *Call = dyn_cast<CallBase>(&I);
  if (!Call) {
    Text += I.getOpcodeName();
    return;
  }
  if (Call->isInlineAsm()) {
    Text += isa<CallBrInst>(I) ? "callbr (inline asm)" : "inline asm";
    return;
  }
  const Function *Callee = directCallee(*Call);
  if (!Callee) {
    Text += "indirect call";
    return;
  }
  Text += Callee->isIntrinsic() ? "intrinsic '" : "call to '";
  appendPrintable(Text, Callee->getName());
  Text += Callee->isDeclaration() ? "'" : "', not followed";
}

} // namespace

void SMT2Function::approximate(Instruction &I, unsigned Why) {
  auto [It, New] = PlaceIndex.try_emplace(&I, Places.size());
  if (New) {
    // Places are made in order, but for a poison condition asked for later.
    Sorted &= &I == Visited;
    Places.push_back({&I, 0, {}});
  }
  Places[It->second].Reasons |= Why;
}

void SMT2Function::approximateOperand(std::string What) {
  approximate(*Current, 0);
  std::vector<std::string> &Ops = Places[PlaceIndex[Current]].Operands;
  if (llvm::find(Ops, What) == Ops.end())
    Ops.push_back(std::move(What));
}

std::string SMT2Function::lineText(const ListLine &L) {
  std::string Text;
  Text.reserve(128);
  appendPlaceKind(Text, *L.First);
  auto AddValues = [&] {
    const char *Separator = "'";
    for (const Instruction *V : L.Values) {
      Text += Separator;
      Separator = ", '";
      if (V->hasName()) {
        Text += '%';
        appendPrintable(Text, V->getName());
      } else {
        Text += Names.displayName(V);
      }
      Text += '\'';
    }
  };
  const char *Separator = "";
  // A free value's poison condition is part of it.
  if (L.Reasons & (FreeValue | FreePoison)) {
    Text += L.Reasons & FreeValue ? ": free value" : ": free poison condition";
    Text += L.Values.size() > 1 ? "s of " : " of ";
    AddValues();
    Separator = ", ";
  } else {
    if (!L.Values.empty()) {
      Text += ' ';
      AddValues();
    }
    Text += ": ";
  }
  auto Add = [&](StringRef Part) {
    Text += Separator;
    Text += Part;
    Separator = ", ";
  };
  for (const std::string &Op : *L.Operands)
    Add(Op);
  if (L.Reasons & FreeChoice)
    Add("free choice of the destination");
  if (L.Reasons & MayEnd)
    Add("the run may end there");
  if (L.Reasons & FreeMemory)
    Add("the memory it may write left free after it");
  return Text;
}

void SMT2Function::handOverApproximations(const FunctionPlan &Plan) {
  if (Places.empty())
    return;
  DenseMap<const BasicBlock *, unsigned> BlockIndex;
  for (BasicBlock *B : Plan.Order)
    BlockIndex[B] = BlockIndex.size();
  if (!Sorted)
    std::stable_sort(Places.begin(), Places.end(),
                     [&](const Place &A, const Place &B) {
                       unsigned BA = BlockIndex.lookup(A.I->getParent());
                       unsigned BB = BlockIndex.lookup(B.I->getParent());
                       if (BA != BB)
                         return BA < BB;
                       return A.I != B.I && A.I->comesBefore(B.I);
                     });
  // Places of one block with the same kind, reasons and source line, and
  // no operand left free, are one line naming each of their values.
  std::string Function =
      F->hasName() ? printableText(F->getName()) : Names.operandText(F);
  const BasicBlock *Last = nullptr;
  std::string BlockName;
  std::vector<ListLine> Lines;
  using LineKey =
      std::tuple<unsigned, const Value *, unsigned, const DIFile *, unsigned>;
  DenseMap<LineKey, size_t> LineOf;
  auto HandOver = [&] {
    for (const ListLine &L : Lines)
      Approximate.push_back({lineText(L), Function, BlockName,
                             sourceLocation(*L.First), L.Count});
    Lines.clear();
    LineOf.clear();
  };
  for (const Place &P : Places) {
    Instruction &I = *P.I;
    if (I.getParent() != Last) {
      HandOver();
      Last = I.getParent();
      BlockName = Names.displayName(Last);
    }
    size_t Index = Lines.size();
    if (P.Operands.empty()) {
      // What the kind says: the opcode, and for a call what it calls.
      const Value *Callee = nullptr;
      if (auto *Call = dyn_cast<CallBase>(&I))
        Callee = Call->isInlineAsm() ? Call->getCalledOperand()
                                     : directCallee(*Call);
      const DILocation *Loc = I.getDebugLoc().get();
      LineKey Key{I.getOpcode(), Callee, P.Reasons,
                  Loc && Loc->getLine() ? Loc->getFile() : nullptr,
                  Loc ? Loc->getLine() : 0};
      Index = LineOf.try_emplace(Key, Lines.size()).first->second;
    }
    if (Index == Lines.size())
      Lines.push_back({&I, P.Reasons, &P.Operands, {}, 0});
    ListLine &L = Lines[Index];
    ++L.Count;
    if (!I.getType()->isVoidTy())
      L.Values.push_back(&I);
  }
  HandOver();
}

void printApproximation(raw_ostream &OS, const Approximation &A) {
  OS << A.What << ", in function '" << A.Function << "', block '" << A.Block
     << "'";
  if (!A.Location.empty() || A.Count > 1) {
    OS << " (" << A.Location;
    if (A.Count > 1)
      OS << (A.Location.empty() ? "" : ", ") << A.Count << " places";
    OS << ")";
  }
}

} // namespace quelmar
