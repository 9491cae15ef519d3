//===- SMT2Aggregates.cpp - Vectors and aggregates in SMT-LIB 2 ----------===//
//
// A vector, structure or array value is one bit-vector: its scalar parts
// (leaves) side by side. A structure's or array's first part holds the
// lowest bits; a vector's lanes lie as a bit cast to an integer of its
// width would find them (lane 0 lowest on a little-endian target), so that
// such a cast keeps the term. Poison is a part's own: each leaf has its
// condition, built when a use asks for it, and a whole value is poison
// where one of its parts is.
//
// Most vector code never gets here: vector operations are split into one
// operation per lane before the translation. What remains is made of
// insertelement, extractelement and shufflevector, bit casts, loads and
// stores, phis and selects, and the first-class aggregates of returns and
// of atomic and overflow intrinsics.
//
//===----------------------------------------------------------------------===//

#include "smt2/SMT2Function.h"
#include "smt2/SMT2Terms.h"

#include "llvm/Analysis/ValueTracking.h"
#include "llvm/IR/Constants.h"
#include "llvm/IR/DataLayout.h"
#include "llvm/IR/DerivedTypes.h"
#include "llvm/IR/Instructions.h"

using namespace llvm;

namespace quelmar {

namespace {

/// The widest vector or aggregate value encoded as one term, and the most
/// parts: a chain of insertions rebuilds the term at each.
constexpr unsigned MaxCompositeBits = 1u << 12;
constexpr size_t MaxLeaves = 256;

} // namespace

const SMT2Function::Layout *SMT2Function::layoutOf(Type *T) {
  if (!T->isVectorTy() && !T->isStructTy() && !T->isArrayTy())
    return nullptr;
  auto [It, New] = Layouts.try_emplace(T);
  if (!New)
    return It->second.get();
  // The parts in order, each at its offset in memory and its bit place;
  // returns the width of Part, 0 where it cannot be encoded.
  std::vector<Leaf> Leaves;
  auto Walk = [&](auto &Self, Type *Part, uint64_t Offset,
                  uint64_t Lo) -> uint64_t {
    if (hasSort(Part) && !Part->isPPC_FP128Ty()) {
      Leaves.push_back({Part, unsigned(Lo), widthOf(Part), Offset});
      return widthOf(Part);
    }
    if (auto *ST = dyn_cast<StructType>(Part)) {
      const StructLayout *SL = DL.getStructLayout(ST);
      uint64_t Width = 0;
      for (unsigned K = 0, E = ST->getNumElements(); K < E; ++K) {
        uint64_t W = Self(Self, ST->getElementType(K),
                          Offset + SL->getElementOffset(K), Lo + Width);
        if (W == 0)
          return 0;
        Width += W;
      }
      return Width;
    }
    if (auto *AT = dyn_cast<ArrayType>(Part)) {
      uint64_t Step = DL.getTypeAllocSize(AT->getElementType()), Width = 0;
      for (uint64_t K = 0, E = AT->getNumElements(); K < E; ++K) {
        if (Leaves.size() > MaxLeaves)
          return 0;
        uint64_t W =
            Self(Self, AT->getElementType(), Offset + K * Step, Lo + Width);
        if (W == 0 || Lo + Width + W > MaxCompositeBits)
          return 0;
        Width += W;
      }
      return Width;
    }
    auto *VT = dyn_cast<FixedVectorType>(Part);
    Type *E = VT ? VT->getElementType() : nullptr;
    if (!E || !hasSort(E) || E->isPPC_FP128Ty())
      return 0;
    // Lanes of a size in bytes lie one after the other in memory; others
    // (i1) are packed, and have no offset of their own. On a big-endian
    // target lane 0 holds the highest bits.
    uint64_t N = VT->getNumElements(), W = widthOf(E);
    if (Lo + N * W > MaxCompositeBits)
      return 0;
    bool Bytes = DL.typeSizeEqualsStoreSize(E);
    for (uint64_t K = 0; K < N; ++K)
      Leaves.push_back(
          {E, unsigned(Lo + (DL.isLittleEndian() ? K : N - 1 - K) * W),
           unsigned(W),
           Bytes ? Offset + K * DL.getTypeStoreSize(E) : ~uint64_t(0)});
    return N * W;
  };
  uint64_t Width = Walk(Walk, T, 0, 0);
  if (Width == 0 || Width > MaxCompositeBits || Leaves.size() > MaxLeaves)
    return nullptr;
  auto L = std::make_unique<Layout>();
  L->Leaves = std::move(Leaves);
  L->Width = unsigned(Width);
  L->Sort = "(_ BitVec " + std::to_string(Width) + ")";
  It->second = std::move(L);
  return It->second.get();
}

std::optional<std::string> SMT2Function::termSort(Type *T) {
  if (auto It = TermSorts.find(T); It != TermSorts.end())
    return It->second;
  std::optional<std::string> S = sortOf(T);
  if (!S)
    if (const Layout *L = layoutOf(T))
      S = L->Sort;
  TermSorts[T] = S;
  return S;
}

std::string SMT2Function::leafTerm(const std::string &Whole, const Leaf &P) {
  return extract(P.Lo + P.Width - 1, P.Lo, Whole);
}

std::string SMT2Function::fromLeaves(const Layout &L,
                                     const std::vector<std::string> &Parts) {
  // Parts in the value's order; the term puts the highest bits first.
  std::vector<std::pair<unsigned, const std::string *>> ByPlace;
  for (size_t K = 0; K < Parts.size(); ++K)
    ByPlace.push_back({L.Leaves[K].Lo, &Parts[K]});
  llvm::sort(ByPlace);
  if (ByPlace.size() == 1)
    return *ByPlace[0].second;
  std::string X = "(concat";
  for (auto It = ByPlace.rbegin(); It != ByPlace.rend(); ++It)
    X += " " + *It->second;
  return X + ")";
}

std::vector<std::string> SMT2Function::leafTerms(Value *V) {
  const Layout &L = *layoutOf(V->getType());
  std::vector<std::string> Parts;
  if (auto *C = dyn_cast<Constant>(V))
    if (std::optional<std::vector<const Constant *>> Each = constantLeaves(C)) {
      for (const Constant *E : *Each)
        Parts.push_back(bvOperand(const_cast<Constant *>(E)));
      return Parts;
    }
  std::string Whole = compositeOperand(V);
  for (const Leaf &P : L.Leaves)
    Parts.push_back(leafTerm(Whole, P));
  return Parts;
}

std::optional<std::vector<const Constant *>>
SMT2Function::constantLeaves(const Constant *C) {
  std::vector<const Constant *> Out;
  bool Known = true;
  auto Walk = [&](auto &Self, const Constant *Part) -> void {
    if (!Part) {
      Known = false; // a constant expression of vector type
      return;
    }
    if (hasSort(Part->getType())) {
      Out.push_back(Part);
      return;
    }
    Type *T = Part->getType();
    unsigned N = T->isStructTy()  ? T->getStructNumElements()
                 : T->isArrayTy() ? T->getArrayNumElements()
                                  : cast<FixedVectorType>(T)->getNumElements();
    for (unsigned K = 0; K < N && Known; ++K)
      Self(Self, Part->getAggregateElement(K));
  };
  Walk(Walk, C);
  if (!Known)
    return std::nullopt;
  return Out;
}

std::string SMT2Function::compositeOperand(Value *V) {
  if (auto *Call = dyn_cast<CallBase>(V); Call && overflowRow(*Call)) {
    // The value and the overflow flag, side by side.
    std::vector<std::string> Parts;
    for (unsigned Part = 0; Part < 2; ++Part) {
      std::string X = *overflowPart(*Call, Part);
      Parts.push_back(
          isBool(V->getType()->getStructElementType(Part)) ? boolToBV(X) : X);
    }
    return fromLeaves(*layoutOf(V->getType()), Parts);
  }
  if (isa<Instruction>(V))
    return Names.value(V);
  if (isa<Argument>(V))
    return Names.argument(V);
  const Layout &L = *layoutOf(V->getType());
  auto *C = cast<Constant>(V);
  if (C->isNullValue())
    return bvLiteral(0, L.Width);
  if (isa<UndefValue>(C) || !constantLeaves(C)) {
    if (!isa<UndefValue>(C))
      approximateOperand("free value of '" + Names.operandText(V) + "'");
    return declareFresh(L.Sort);
  }
  return fromLeaves(L, leafTerms(V));
}

const std::vector<std::string> &SMT2Function::leafPoison(Value *V) {
  auto It = LeafPoisons.find(V);
  if (It != LeafPoisons.end())
    return It->second;
  std::vector<std::string> P;
  const Layout &L = *layoutOf(V->getType());
  if (auto *C = dyn_cast<Constant>(V)) {
    if (isa<PoisonValue>(C))
      P.assign(L.Leaves.size(), "true");
    else if (std::optional<std::vector<const Constant *>> Each =
                 constantLeaves(C);
             Each && !isa<UndefValue>(C))
      for (const Constant *E : *Each)
        P.push_back(poison(const_cast<Constant *>(E)));
    else
      for (size_t K = 0; K < L.Leaves.size(); ++K)
        P.push_back(declareFresh("Bool"));
  } else if (auto *I = dyn_cast<Instruction>(V)) {
    Instruction *User = Current;
    Current = I;
    P = leafPoisonOf(*I);
    Current = User;
  } else {
    P = freeLeafPoison(V);
  }
  for (std::string &X : P)
    if (X.find(' ') != std::string::npos)
      X = name(X);
  return LeafPoisons[V] = std::move(P);
}

std::vector<std::string> SMT2Function::freeLeafPoison(Value *V) {
  size_t N = layoutOf(V->getType())->Leaves.size();
  auto *Call = dyn_cast<llvm::CallBase>(V);
  if (isGuaranteedNotToBeUndefOrPoison(V) || (Call && isUninitValueCall(*Call)))
    return std::vector<std::string>(N, "false");
  auto *I = dyn_cast<Instruction>(V);
  if (I && !isInput(*I))
    approximate(*I, FreePoison);
  std::vector<std::string> P;
  for (size_t K = 0; K < N; ++K)
    P.push_back(declareFresh("Bool"));
  return P;
}

std::vector<std::string> SMT2Function::partsPoison(Value *V) {
  if (layoutOf(V->getType()))
    return leafPoison(V);
  return {poison(V)};
}

std::vector<std::string> SMT2Function::partsTerms(Value *V) {
  if (layoutOf(V->getType()))
    return leafTerms(V);
  return {bvOperand(V)};
}

std::optional<std::pair<size_t, size_t>>
SMT2Function::indexRange(Type *T, ArrayRef<unsigned> Indices) {
  // The leaves of the part that the indices name: the first and how many.
  size_t First = 0;
  for (unsigned Index : Indices) {
    auto Count = [&](Type *Part) -> size_t {
      if (hasSort(Part))
        return 1;
      const Layout *L = layoutOf(Part);
      return L ? L->Leaves.size() : 0;
    };
    if (auto *ST = dyn_cast<StructType>(T)) {
      for (unsigned K = 0; K < Index; ++K)
        First += Count(ST->getElementType(K));
      T = ST->getElementType(Index);
    } else if (auto *AT = dyn_cast<ArrayType>(T)) {
      First += Index * Count(AT->getElementType());
      T = AT->getElementType();
    } else {
      return std::nullopt;
    }
  }
  size_t N = hasSort(T) ? 1 : layoutOf(T) ? layoutOf(T)->Leaves.size() : 0;
  if (N == 0)
    return std::nullopt;
  return std::make_pair(First, N);
}

std::vector<std::string> SMT2Function::leafPoisonOf(Instruction &I) {
  const Layout &L = *layoutOf(I.getType());
  size_t N = L.Leaves.size();
  auto It = CompositeParts.find(&I);
  if (It != CompositeParts.end()) {
    // Made of the parts of other values.
    std::vector<std::string> P;
    for (const auto &[Source, K] : It->second) {
      if (!Source)
        P.push_back("true");
      else if (layoutOf(Source->getType()))
        P.push_back(leafPoison(Source)[K]);
      else
        P.push_back(poison(Source));
    }
    return P;
  }
  const Rule &R = ruleOf(I);
  if (R.NeverPoison && (this->*R.NeverPoison)(I))
    return std::vector<std::string>(N, "false");
  return R.Leaves ? (this->*R.Leaves)(I) : freeLeafPoison(&I);
}

void SMT2Function::defineComposite(Instruction &I,
                                   std::vector<CompositePart> Parts,
                                   const std::vector<std::string> &Terms) {
  define(I, fromLeaves(*layoutOf(I.getType()), Terms));
  CompositeParts[&I] = std::move(Parts);
}

void SMT2Function::visitInsertElementInst(InsertElementInst &I) {
  auto *Index = dyn_cast<ConstantInt>(I.getOperand(2));
  const Layout *L = layoutOf(I.getType());
  if (!L || !Index)
    return visitInstruction(I);
  Value *Vec = I.getOperand(0), *Elt = I.getOperand(1);
  size_t N = L->Leaves.size();
  if (Index->getValue().uge(N))
    return defineComposite(I, std::vector<CompositePart>(N, {nullptr, 0}),
                           partsTerms(UndefValue::get(I.getType())));
  size_t At = Index->getZExtValue();
  std::vector<std::string> Terms = leafTerms(Vec);
  Terms[At] = bvOperand(Elt);
  std::vector<CompositePart> Parts;
  for (size_t K = 0; K < N; ++K)
    Parts.push_back(K == At ? CompositePart{Elt, 0} : CompositePart{Vec, K});
  defineComposite(I, std::move(Parts), Terms);
}

void SMT2Function::visitShuffleVectorInst(ShuffleVectorInst &I) {
  const Layout *L = layoutOf(I.getType());
  const Layout *From = layoutOf(I.getOperand(0)->getType());
  if (!L || !From)
    return visitInstruction(I);
  size_t Half = From->Leaves.size();
  std::vector<std::string> A = leafTerms(I.getOperand(0));
  std::vector<std::string> B = leafTerms(I.getOperand(1));
  std::vector<std::string> Terms;
  std::vector<CompositePart> Parts;
  for (int M : I.getShuffleMask()) {
    if (M < 0) {
      // A poison lane.
      Terms.push_back(declareFresh(
          "(_ BitVec " + std::to_string(L->Leaves[Terms.size()].Width) + ")"));
      Parts.push_back({nullptr, 0});
      continue;
    }
    size_t K = M;
    Value *Source = I.getOperand(K < Half ? 0 : 1);
    K = K < Half ? K : K - Half;
    Terms.push_back(Source == I.getOperand(0) && M < (int)Half ? A[K] : B[K]);
    Parts.push_back({Source, K});
  }
  defineComposite(I, std::move(Parts), Terms);
}

void SMT2Function::visitExtractElementInst(ExtractElementInst &I) {
  auto *Index = dyn_cast<ConstantInt>(I.getIndexOperand());
  Value *Vec = I.getVectorOperand();
  const Layout *L = layoutOf(Vec->getType());
  if (!L || !Index || !hasSort(I.getType()))
    return visitInstruction(I);
  if (Index->getValue().uge(L->Leaves.size())) {
    // Out of range: poison.
    Poison[&I] = "true";
    leaveArbitrary(I);
    return;
  }
  size_t K = Index->getZExtValue();
  ScalarParts[&I] = {Vec, K};
  std::string X = leafTerms(Vec)[K];
  define(I, isBool(I.getType()) ? bvToBool(X) : X);
}

void SMT2Function::visitInsertValueInst(InsertValueInst &I) {
  const Layout *L = layoutOf(I.getType());
  std::optional<std::pair<size_t, size_t>> Range =
      L ? indexRange(I.getType(), I.getIndices()) : std::nullopt;
  if (!Range)
    return visitInstruction(I);
  Value *Agg = I.getAggregateOperand(), *Part = I.getInsertedValueOperand();
  std::vector<std::string> Terms = leafTerms(Agg);
  std::vector<std::string> New = partsTerms(Part);
  std::vector<CompositePart> Parts;
  for (size_t K = 0; K < L->Leaves.size(); ++K) {
    bool In = K >= Range->first && K < Range->first + Range->second;
    if (In)
      Terms[K] = New[K - Range->first];
    Parts.push_back(In ? CompositePart{Part, K - Range->first}
                       : CompositePart{Agg, K});
  }
  defineComposite(I, std::move(Parts), Terms);
}

bool SMT2Function::extractPart(ExtractValueInst &I) {
  Value *Agg = I.getAggregateOperand();
  std::optional<std::pair<size_t, size_t>> Range =
      layoutOf(Agg->getType()) ? indexRange(Agg->getType(), I.getIndices())
                               : std::nullopt;
  if (!Range)
    return false;
  std::vector<std::string> Terms = leafTerms(Agg);
  if (hasSort(I.getType())) {
    ScalarParts[&I] = {Agg, Range->first};
    std::string X = Terms[Range->first];
    define(I, isBool(I.getType()) ? bvToBool(X) : X);
    return true;
  }
  std::vector<CompositePart> Parts;
  std::vector<std::string> Sub;
  for (size_t K = 0; K < Range->second; ++K) {
    Parts.push_back({Agg, Range->first + K});
    Sub.push_back(Terms[Range->first + K]);
  }
  defineComposite(I, std::move(Parts), Sub);
  return true;
}

std::optional<std::string> SMT2Function::scalarPartPoison(Instruction &I) {
  auto It = ScalarParts.find(&I);
  if (It == ScalarParts.end())
    return std::nullopt;
  return leafPoison(It->second.first)[It->second.second];
}

void SMT2Function::visitExtractValueInst(ExtractValueInst &I) {
  auto *Call = dyn_cast<CallBase>(I.getAggregateOperand());
  if (Call && I.getNumIndices() == 1 && hasSort(I.getType()))
    if (std::optional<std::string> E = overflowPart(*Call, I.getIndices()[0]))
      return define(I, *E);
  if (!extractPart(I))
    visitInstruction(I);
}

void SMT2Function::extractValueOperands(Instruction &I,
                                        SmallVectorImpl<Value *> &Ops) {
  if (ScalarParts.count(&I))
    return;
  auto &EV = cast<ExtractValueInst>(I);
  auto *Call = dyn_cast<CallBase>(EV.getAggregateOperand());
  if (Call && EV.getNumIndices() == 1 && overflowRow(*Call))
    Ops.append(Call->arg_begin(), Call->arg_end());
  else
    Ops.append(I.op_begin(), I.op_end());
}

std::string SMT2Function::extractValuePoison(Instruction &I) {
  if (std::optional<std::string> P = scalarPartPoison(I))
    return *P;
  // A part of a *.with.overflow call: poison where an argument is.
  auto &EV = cast<ExtractValueInst>(I);
  auto *Call = dyn_cast<CallBase>(EV.getAggregateOperand());
  if (Call && EV.getNumIndices() == 1 &&
      overflowPart(*Call, EV.getIndices()[0])) {
    std::vector<Value *> Args(Call->arg_begin(), Call->arg_end());
    return propagate(Args);
  }
  return operationPoison(I);
}

void SMT2Function::extractElementOperands(Instruction &I,
                                          SmallVectorImpl<Value *> &Ops) {
  if (!ScalarParts.count(&I))
    Ops.append(I.op_begin(), I.op_end());
}

std::string SMT2Function::extractElementPoison(Instruction &I) {
  if (std::optional<std::string> P = scalarPartPoison(I))
    return *P;
  return operationPoison(I);
}

bool SMT2Function::loadComposite(LoadInst &I, Value *Ptr,
                                 const std::string &P) {
  const Layout *L = layoutOf(I.getType());
  if (!L || llvm::any_of(L->Leaves, [](const Leaf &Part) {
        return Part.Offset == ~uint64_t(0);
      }))
    return false;
  std::vector<std::string> Bytes =
      readBytes(Ptr, P, DL.getTypeStoreSize(I.getType()));
  std::vector<std::string> Terms;
  for (const Leaf &Part : L->Leaves) {
    uint64_t N = DL.getTypeStoreSize(Part.T);
    std::vector<std::string> Own(Bytes.begin() + Part.Offset,
                                 Bytes.begin() + Part.Offset + N);
    Terms.push_back(joinBytes(Own, Part.Width));
  }
  define(I, fromLeaves(*L, Terms));
  return true;
}

std::vector<std::string> SMT2Function::loadLeafPoison(Instruction &I) {
  auto *Load = cast<LoadInst>(&I);
  const Layout &L = *layoutOf(I.getType());
  if (!Mem.modelsLoad(Load))
    return freeLeafPoison(&I);
  std::vector<std::string> P;
  for (const Leaf &Part : L.Leaves)
    P.push_back(poisonOfBytes(*Load, Part.Offset, DL.getTypeStoreSize(Part.T)));
  return P;
}

bool SMT2Function::storedParts(Value *V, uint64_t N,
                               std::vector<std::string> &Bytes,
                               std::vector<std::string> &Poison,
                               std::vector<std::string> &Written) {
  const Layout *L = layoutOf(V->getType());
  if (!L || llvm::any_of(L->Leaves, [](const Leaf &Part) {
        return Part.Offset == ~uint64_t(0);
      }))
    return false;
  // Padding between the parts is undef once stored: not written.
  Bytes.assign(N, "");
  Poison.assign(N, "false");
  Written.assign(N, "false");
  std::vector<std::string> Terms = leafTerms(V);
  const std::vector<std::string> &P = leafPoison(V);
  for (size_t J = 0; J < L->Leaves.size(); ++J) {
    const Leaf &Part = L->Leaves[J];
    uint64_t Size = DL.getTypeStoreSize(Part.T);
    std::string X = extend("zero_extend", 8 * Size - Part.Width, Terms[J]);
    for (uint64_t K = 0; K < Size; ++K) {
      uint64_t Lo = DL.isLittleEndian() ? 8 * K : 8 * (Size - 1 - K);
      Bytes[Part.Offset + K] = extract(Lo + 7, Lo, X);
      Poison[Part.Offset + K] = P[J];
      Written[Part.Offset + K] = "true";
    }
  }
  for (std::string &B : Bytes)
    if (B.empty())
      B = declareFresh("(_ BitVec 8)");
  return true;
}

} // namespace quelmar
