//===- SMT2Memory.cpp - Memory, objects and addresses in SMT-LIB 2 -------===//
//
// Every alloca, global variable, function whose address is used and heap
// block is an object with a symbolic base: not null, aligned as declared,
// ending within the address space, and apart from every other object while
// both are live, so every placement an allocator may choose is a model.
// Each object's bytes are an array from offsets to bytes, a new version per
// store (a define-fun), and a block starts with the version of the edge
// taken, as a phi does. A valid access lies in one object, so an access
// through a pointer that may point into several reads the one it is in and
// writes them all: the others at offsets outside them, never read.
//
// An access outside every live object, or misaligned, is undefined
// behaviour and ends the run. Where the pointer may point into memory that
// the script does not know (an argument's, or one an external function
// made), the run may end there instead, and the access falls into one more
// array, of memory elsewhere, indexed by address.
//
// A second array of each shape says which bytes hold poison; it is written
// only once poison may be stored, and starts free but for the bytes read
// from it, which hold none. A third says which bytes of the stack and of
// malloc's blocks have been written: a byte never written reads as undef,
// a value of each load's own.
//
//===----------------------------------------------------------------------===//

#include "prepare/Markers.h"
#include "smt2/SMT2Function.h"
#include "smt2/SMT2Terms.h"

#include "llvm/ADT/SmallPtrSet.h"
#include "llvm/Analysis/CaptureTracking.h"
#include "llvm/Analysis/ValueTracking.h"
#include "llvm/IR/Constants.h"
#include "llvm/IR/DataLayout.h"
#include "llvm/IR/GetElementPtrTypeIterator.h"
#include "llvm/IR/IntrinsicInst.h"
#include "llvm/IR/Module.h"
#include "llvm/IR/Operator.h"
#include "llvm/TargetParser/Triple.h"

using namespace llvm;

namespace quelmar {

namespace {

struct LibRow {
  LibFunc Func;
  LibKind Kind;
};

/// The library functions whose effect on memory is modelled. Quiet ones
/// write nothing the program can read (printf only without %n).
const LibRow LibRows[] = {
    {LibFunc_malloc, LibKind::Malloc},   {LibFunc_calloc, LibKind::Calloc},
    {LibFunc_realloc, LibKind::Realloc}, {LibFunc_free, LibKind::Free},
    {LibFunc_memcpy, LibKind::Copy},     {LibFunc_memmove, LibKind::Move},
    {LibFunc_memset, LibKind::Set},      {LibFunc_puts, LibKind::Quiet},
    {LibFunc_putchar, LibKind::Quiet},   {LibFunc_printf, LibKind::Quiet},
};

/// Whether a printf format may write through an argument (%n).
bool formatWrites(const Value *Format) {
  StringRef Text;
  if (!getConstantStringInfo(Format, Text))
    return true;
  for (size_t K = 0; K < Text.size(); ++K) {
    if (Text[K] != '%')
      continue;
    ++K;
    while (K < Text.size() &&
           StringRef("-+ #0123456789.*hlLqjzt'").contains(Text[K]))
      ++K;
    if (K < Text.size() && Text[K] == 'n')
      return true;
  }
  return false;
}

/// Whether the address V may become known outside the module: stored,
/// passed to a call that keeps it, returned, turned into an integer.
/// Constant expressions over it are followed, as its instructions are.
bool addressEscapes(const Value *V) {
  SmallVector<const Value *, 8> Work = {V};
  SmallPtrSet<const Value *, 16> Seen = {V};
  while (!Work.empty()) {
    const Value *X = Work.pop_back_val();
    for (const Use &U : X->uses()) {
      const User *Who = U.getUser();
      // Comparing addresses tells code outside nothing.
      if (isa<ICmpInst>(Who))
        continue;
      if (isa<ConstantExpr>(Who) || isa<GlobalAlias>(Who)) {
        if (Seen.insert(Who).second)
          Work.push_back(Who);
        continue;
      }
      if (isa<Constant>(Who))
        return true; // in another global's initialiser
      if (auto *Call = dyn_cast<CallBase>(Who);
          Call && isUninitCall(*Call) && Call->isArgOperand(&U))
        continue; // it only writes the bytes
      switch (DetermineUseCaptureKind(
          U, [](Value *, const DataLayout &) { return false; })) {
      case UseCaptureKind::NO_CAPTURE:
        break;
      case UseCaptureKind::MAY_CAPTURE:
        return true;
      case UseCaptureKind::PASSTHROUGH:
        if (Seen.insert(Who).second)
          Work.push_back(Who);
        break;
      }
    }
  }
  return false;
}

/// The globals that the values visited name, and those their initialisers
/// name (of constants only, unless All).
class GlobalWalk {
public:
  explicit GlobalWalk(bool All) : All(All) {}
  void visit(const Value *V) {
    if (auto *C = dyn_cast<Constant>(V))
      if (!isa<ConstantData>(C) && Seen.insert(C).second)
        Work.push_back(C);
  }
  /// The variables, then the functions, in module order, so that a script
  /// does not depend on the order of uses.
  std::vector<const GlobalObject *> globals(const Module &M) {
    while (!Work.empty()) {
      const Constant *C = Work.pop_back_val();
      if (auto *G = dyn_cast<GlobalValue>(C)) {
        Used.insert(G);
        if (auto *GV = dyn_cast<GlobalVariable>(G))
          if (GV->hasInitializer() && (All || GV->isConstant()))
            visit(GV->getInitializer());
        if (auto *GA = dyn_cast<GlobalAlias>(G))
          visit(GA->getAliasee());
        continue;
      }
      for (const Use &Op : C->operands())
        visit(Op.get());
    }
    std::vector<const GlobalObject *> Globals;
    for (const GlobalVariable &G : M.globals())
      if (Used.count(&G))
        Globals.push_back(&G);
    for (const Function &G : M)
      if (Used.count(&G))
        Globals.push_back(&G);
    return Globals;
  }

private:
  bool All;
  SmallVector<const Constant *, 16> Work;
  SmallPtrSet<const Constant *, 32> Seen;
  SmallPtrSet<const GlobalValue *, 32> Used;
};

/// Whether Len bytes at Ptr lie inside a stack slot or a global variable
/// that is always live while the function runs, at an offset that is a
/// number.
bool staysInside(const Value *Ptr, uint64_t Len, const DataLayout &DL) {
  APInt Offset(DL.getIndexTypeSizeInBits(Ptr->getType()), 0);
  const Value *Base = Ptr->stripAndAccumulateConstantOffsets(
      DL, Offset, /*AllowNonInbounds=*/true);
  std::optional<TypeSize> Size;
  if (auto *A = dyn_cast<AllocaInst>(Base))
    Size = A->getAllocationSize(DL);
  else if (auto *G = dyn_cast<GlobalVariable>(Base);
           G && G->hasDefinitiveInitializer())
    Size = DL.getTypeAllocSize(G->getValueType());
  return Size && !Size->isScalable() && !Offset.isNegative() &&
         Offset.getActiveBits() <= 62 &&
         Offset.getZExtValue() + Len <= Size->getFixedValue();
}

/// The smallest power of two at least A, as a number of low address bits
/// that are zero.
unsigned alignmentBits(uint64_t A) { return A > 1 ? Log2_64(A) : 0; }

} // namespace

std::string SMT2Function::pointerLiteral(uint64_t V) const {
  return bvLiteral(V, PointerWidth);
}

std::string SMT2Function::address(const std::string &P, uint64_t K) const {
  return K ? app("bvadd", P, pointerLiteral(K)) : P;
}

std::string SMT2Function::toPointerWidth(Value *V) {
  return integerResize(V, DL.getIntPtrType(V->getContext()));
}

//===----------------------------------------------------------------------===//
// Objects
//===----------------------------------------------------------------------===//

/// What the library function that I calls does to memory, if it is one
/// whose effect is modelled.
static std::optional<LibKind> libraryKindOf(const CallBase &I,
                                            const TargetLibraryInfo &TLI) {
  const Function *Callee = directCallee(I);
  LibFunc Func;
  if (!Callee || !TLI.getLibFunc(*Callee, Func))
    return std::nullopt;
  for (const LibRow &Row : LibRows)
    if (Row.Func == Func)
      return Row.Kind;
  return std::nullopt;
}

std::optional<LibKind> SMT2Function::libraryKind(const CallBase &I) const {
  if (!TLI)
    return std::nullopt;
  return libraryKindOf(I, *TLI);
}

bool worksOnHeap(const CallBase &Call, const TargetLibraryInfo &TLI) {
  std::optional<LibKind> Kind = libraryKindOf(Call, TLI);
  return Kind && (*Kind == LibKind::Malloc || *Kind == LibKind::Calloc ||
                  *Kind == LibKind::Realloc || *Kind == LibKind::Free);
}

bool isUninitCall(const CallBase &Call) {
  auto *Callee = dyn_cast<Function>(Call.getCalledOperand());
  if (!Callee || !Callee->isDeclaration() ||
      Callee->getName() != UninitBytesName ||
      Call.getFunctionType() != Callee->getFunctionType())
    return false;
  FunctionType *FT = Callee->getFunctionType();
  return FT->getReturnType()->isVoidTy() && !FT->isVarArg() &&
         FT->getNumParams() == 2 && FT->getParamType(0)->isPointerTy() &&
         FT->getParamType(1)->isIntegerTy();
}

bool isUninitValueCall(const CallBase &Call) {
  auto *Callee = dyn_cast<Function>(Call.getCalledOperand());
  return Callee && Callee->isDeclaration() && Call.arg_empty() &&
         Callee->getName().starts_with(UninitValuePrefix) &&
         !Call.getType()->isVoidTy();
}

/// Whether N, the length of a __quelmar_uninit call, is Size, the size of
/// an allocation (a number, or a value the call made at its width).
static bool sameLength(const Value *N, const Value *Size) {
  auto *CN = dyn_cast<ConstantInt>(N);
  auto *CS = dyn_cast<ConstantInt>(Size);
  if (CN && CS)
    return CN->getValue().getActiveBits() <= 64 &&
           CS->getValue().getActiveBits() <= 64 &&
           CN->getZExtValue() == CS->getZExtValue();
  auto *Z = dyn_cast<ZExtInst>(N);
  return N == Size || (Z && Z->getOperand(0) == Size);
}

const CallBase *SMT2Function::uninitAtStart(const Value *V) const {
  // Made by an alloca of a fixed size, by malloc or realloc, and followed at
  // once (but for other stack slots, their own such calls and debug records) by
  // the call of its whole size.
  auto *Made = dyn_cast<Instruction>(V);
  if (!Made)
    return nullptr;
  const Value *Size = nullptr;
  std::optional<TypeSize> Fixed;
  if (auto *A = dyn_cast<AllocaInst>(Made)) {
    Fixed = A->getAllocationSize(DL);
    if (!Fixed || Fixed->isScalable())
      return nullptr;
  } else if (auto *Call = dyn_cast<CallBase>(Made);
             Call && libraryKind(*Call) == LibKind::Malloc) {
    Size = Call->getArgOperand(0);
  } else if (Call && libraryKind(*Call) == LibKind::Realloc) {
    Size = Call->getArgOperand(1);
  } else {
    return nullptr;
  }
  for (const Instruction *I = Made->getNextNode(); I; I = I->getNextNode()) {
    auto *Call = dyn_cast<CallBase>(I);
    bool Uninit = Call && isUninitCall(*Call);
    if (Uninit && Call->getArgOperand(0) == Made) {
      const Value *N = Call->getArgOperand(1);
      auto *CN = dyn_cast<ConstantInt>(N);
      bool Whole = Fixed ? CN && CN->getValue().getActiveBits() <= 64 &&
                               CN->getZExtValue() == Fixed->getFixedValue()
                         : sameLength(N, Size);
      return Whole ? Call : nullptr;
    }
    // Other stack slots, and what is written into them (clang's -O0 keeps
    // the arguments so), leave this object as it was made.
    auto *Store = dyn_cast<StoreInst>(I);
    const Value *Into = Uninit  ? Call->getArgOperand(0)
                        : Store ? Store->getPointerOperand()
                                : nullptr;
    bool Slot =
        isa<AllocaInst>(I) || (Into && isa<AllocaInst>(Into) && Into != Made);
    if (!Slot && !isa<DbgInfoIntrinsic>(I))
      return nullptr;
  }
  return nullptr;
}

/// The length of memcpy, memmove and memset that is written byte by byte.
static std::optional<uint64_t> rangeLength(const CallBase &I) {
  auto *Len = dyn_cast<ConstantInt>(I.getArgOperand(2));
  if (!Len || Len->getValue().ugt(1 << 20))
    return std::nullopt;
  return Len->getZExtValue();
}

bool SMT2Function::writesVisibleMemory(const CallBase &I) const {
  // What a call that ends the run writes is never read.
  if (isAssumeLikeIntrinsic(&I) || endsRun(I))
    return false;
  if (isa<MemIntrinsic>(I) || isUninitCall(I))
    return false; // modelled, whatever its length
  if (const Function *Callee = directCallee(I))
    if (Callee->getName().starts_with("__VERIFIER_nondet"))
      return false;
  if (std::optional<LibKind> Kind = libraryKind(I)) {
    if (*Kind == LibKind::Quiet)
      return directCallee(I)->getName() == "printf" &&
             formatWrites(I.getArgOperand(0));
    return false; // modelled
  }
  MemoryEffects ME =
      I.getMemoryEffects().getWithoutLoc(IRMemLocation::InaccessibleMem);
  if (ME.onlyReadsMemory())
    return false;
  if (!ME.onlyAccessesArgPointees())
    return true;
  for (unsigned K = 0, E = I.arg_size(); K < E; ++K)
    if (I.getArgOperand(K)->getType()->isPtrOrPtrVectorTy() &&
        !I.onlyReadsMemory(K))
      return true;
  return false;
}

void SMT2Function::placeObject(unsigned K, const std::string &Reached) {
  MemoryObject &O = Objects[K];
  uint64_t Alignment = 1;
  if (auto *G = dyn_cast<GlobalObject>(O.V))
    Alignment = G->getPointerAlignment(DL).value();
  else if (auto *A = dyn_cast<AllocaInst>(O.V))
    Alignment = A->getAlign().value();
  else if (auto *Call = dyn_cast<CallBase>(O.V))
    Alignment = std::max<uint64_t>(Call->getRetAlign().valueOrOne().value(),
                                   PointerWidth >= 64 ? 16 : 8);
  flushDeclarations();
  declare(O.Base, "(_ BitVec " + std::to_string(PointerWidth) + ")");
  std::vector<std::string> Holds;
  Holds.push_back(app("distinct", O.Base, pointerLiteral(0)));
  if (unsigned Bits = alignmentBits(Alignment))
    Holds.push_back(app("=", extract(Bits - 1, 0, O.Base), bvLiteral(0, Bits)));
  // The object ends below the top of the address space, so that its end
  // is an address.
  APInt Top = APInt::getMaxValue(PointerWidth);
  if (O.FixedSize) {
    if (APInt(128, *O.FixedSize).uge(Top.zext(128)))
      Holds.push_back("false");
    else
      Holds.push_back(app("bvult", O.Base,
                          bvLiteral(Top - APInt(PointerWidth, *O.FixedSize))));
  } else {
    Holds.push_back(app("bvult", O.Base, app("bvsub", bvLiteral(Top), O.Size)));
  }
  bool Empty = O.FixedSize && *O.FixedSize == 0;
  std::string End = Empty ? O.Base : app("bvadd", O.Base, O.Size);
  for (unsigned J = 0; J < Objects.size(); ++J) {
    const MemoryObject &Other = Objects[J];
    if (J == K || !Other.Placed || Empty ||
        (Other.FixedSize && *Other.FixedSize == 0))
      continue; // objects of no size may share an address
    std::string OtherEnd = app("bvadd", Other.Base, Other.Size);
    std::string Apart = app("or", app("bvule", End, Other.Base),
                            app("bvule", OtherEnd, O.Base));
    // A heap block freed before this object is made may have its place.
    if (Other.Heap >= 0 && Memory.Freed[Other.Heap] != "false")
      Apart = app("or", Memory.Freed[Other.Heap], Apart);
    Holds.push_back(Apart);
  }
  std::string All = conjunction(Holds);
  if (!Reached.empty() && Reached != "true")
    All = app("=>", Reached, All);
  Out.assertion(All);
  O.Placed = true;
}

/// Whether an integer value may hold the bits of a pointer: a copy of
/// memory, or made from a pointer's bits.
static bool mayCarryPointer(const Value *V) {
  SmallVector<const Value *, 8> Work = {V};
  SmallPtrSet<const Value *, 16> Seen = {V};
  while (!Work.empty()) {
    const Value *X = Work.pop_back_val();
    if (isa<LoadInst>(X) || isa<PtrToIntOperator>(X) ||
        isa<ExtractValueInst>(X) || isa<ExtractElementInst>(X) ||
        isa<AtomicRMWInst>(X))
      return true;
    auto *I = dyn_cast<Instruction>(X);
    if (!I || isa<CallBase>(I))
      continue;
    for (const Value *Op : I->operands())
      if (!isa<ConstantData>(Op) && Seen.insert(Op).second)
        Work.push_back(Op);
    if (Seen.size() > 64)
      return true;
  }
  return false;
}

void SMT2Function::analysePointers(const FunctionPlan &Plan) {
  // What pointers each object may hold, from what the program stores in
  // it (none: any). A load of a pointer yields one of those, or a value no
  // store made (uninitialised memory): undefined to access through.
  using Set = std::optional<std::vector<unsigned>>;
  std::vector<Set> Holds(Objects.size(), std::vector<unsigned>());
  bool Changed = true;
  auto Add = [&](unsigned K, const Set &From) {
    Set &To = Holds[K];
    if (!To)
      return;
    if (!From) {
      To.reset();
      Changed = true;
      return;
    }
    for (unsigned O : *From)
      if (!llvm::is_contained(*To, O)) {
        To->push_back(O);
        Changed = true;
      }
  };
  auto AllObjects = [&] {
    std::vector<unsigned> All;
    for (unsigned K = 0; K < Objects.size(); ++K)
      if (Objects[K].Escapes && !isa<Function>(Objects[K].V))
        All.push_back(K);
    return All;
  };
  auto Where = [&](const Value *Ptr) {
    const std::vector<unsigned> *Objs = objectsOf(Ptr);
    return Objs ? *Objs : AllObjects();
  };
  auto Held = [&](const Value *Ptr) -> Set {
    Set All = std::vector<unsigned>();
    for (unsigned K : Where(Ptr)) {
      if (!Holds[K])
        return std::nullopt;
      for (unsigned O : *Holds[K])
        if (!llvm::is_contained(*All, O))
          All->push_back(O);
    }
    return All;
  };
  auto PointsTo = [&](const Value *V) -> Set {
    if (const std::vector<unsigned> *Objs = objectsOf(V))
      return *Objs;
    return std::nullopt;
  };
  // Where a read outside every live object goes on, it may read any bits:
  // an address an input may hold, into an object whose address escapes.
  auto ReadOutside = [&](Set &Read, const Value *Ptr, uint64_t Len) {
    if (!Read || !Checks.AccessOutsideGoesOn || staysInside(Ptr, Len, DL))
      return;
    for (unsigned O : AllObjects())
      if (!llvm::is_contained(*Read, O))
        Read->push_back(O);
  };
  // Bytes that are inputs of the run may hold any address that an input
  // may.
  for (unsigned K = 0; K < Objects.size(); ++K)
    if ((isa<AllocaInst>(Objects[K].V) || HeapIndex.count(Objects[K].V)) &&
        !Objects[K].Zero && Memory.Init[K].empty())
      Holds[K] = AllObjects();
  // Globals hold what their initialisers name.
  for (unsigned K = 0; K < Objects.size(); ++K) {
    auto *GV = dyn_cast<GlobalVariable>(Objects[K].V);
    if (!GV || !GV->hasInitializer()) {
      if (GV)
        Holds[K].reset();
      continue;
    }
    SmallVector<const Constant *, 8> Work = {GV->getInitializer()};
    while (!Work.empty()) {
      const Constant *C = Work.pop_back_val();
      if (isa<GlobalValue>(C)) {
        auto It = ObjectIndex.find(C);
        Add(K, It == ObjectIndex.end()
                   ? Set()
                   : Set(std::vector<unsigned>{It->second}));
        continue;
      }
      for (const Use &Op : C->operands())
        Work.push_back(cast<Constant>(Op.get()));
    }
  }
  for (unsigned Round = 0; Changed && Round <= Objects.size() + 1; ++Round) {
    Changed = false;
    this->PointsTo.clear();
    for (BasicBlock *B : Plan.Order)
      for (Instruction &I : *B) {
        if (auto *L = dyn_cast<LoadInst>(&I)) {
          if (!L->getType()->isPointerTy())
            continue;
          Set Now = Held(L->getPointerOperand());
          ReadOutside(Now, L->getPointerOperand(),
                      DL.getTypeStoreSize(L->getType()));
          Set &Was = LoadPointsTo[L];
          if (Now != Was) {
            Was = Now;
            Changed = true;
            this->PointsTo.clear();
          }
        } else if (auto *S = dyn_cast<StoreInst>(&I)) {
          Value *V = S->getValueOperand();
          Set What = V->getType()->isPointerTy() ? PointsTo(V)
                     : sortOf(V->getType()) && !mayCarryPointer(V)
                         ? Set(std::vector<unsigned>())
                         : Set();
          for (unsigned K : Where(S->getPointerOperand()))
            Add(K, What);
        } else if (auto *Call = dyn_cast<CallBase>(&I)) {
          if (isUninitCall(*Call))
            for (unsigned K : Where(Call->getArgOperand(0)))
              Add(K, AllObjects());
          std::optional<LibKind> Kind = libraryKind(*Call);
          bool Copy =
              isa<MemTransferInst>(Call) ||
              (Kind && (*Kind == LibKind::Copy || *Kind == LibKind::Move));
          if (Copy || (Kind && *Kind == LibKind::Realloc)) {
            Value *From = Call->getArgOperand(Copy ? 1 : 0);
            Set What = Held(From);
            std::optional<uint64_t> Len;
            if (Copy)
              Len = rangeLength(*Call);
            ReadOutside(What, From, Len.value_or(~uint64_t(0) >> 2));
            for (unsigned K : Copy ? Where(Call->getArgOperand(0))
                                   : std::vector<unsigned>{ObjectIndex[Call]})
              Add(K, What);
          }
        }
      }
  }
  if (Changed) // not settled: nothing is known
    LoadPointsTo.clear();
  this->PointsTo.clear();
}

SMT2Function::Targets SMT2Function::targetsOf(Value *Ptr) {
  Targets T;
  if (const std::vector<unsigned> *Objs = objectsOf(Ptr)) {
    for (unsigned K : *Objs)
      if (Objects[K].Placed)
        T.push_back(K);
    return T;
  }
  // A pointer of unknown origin points into an object whose address
  // escapes, or elsewhere.
  for (unsigned K = 0; K < Objects.size(); ++K)
    if (Objects[K].Placed && Objects[K].Escapes && !isa<Function>(Objects[K].V))
      T.push_back(K);
  if (!ClosedWorld)
    T.push_back(-1);
  return T;
}

std::optional<std::pair<APInt, std::vector<std::string>>>
SMT2Function::gepOffset(const GEPOperator &GEP) {
  APInt Offset(PointerWidth, 0);
  std::vector<std::string> Terms;
  for (gep_type_iterator GTI = gep_type_begin(GEP), E = gep_type_end(GEP);
       GTI != E; ++GTI) {
    Value *Index = GTI.getOperand();
    if (StructType *ST = GTI.getStructTypeOrNull()) {
      Offset += DL.getStructLayout(ST)->getElementOffset(
          cast<ConstantInt>(Index)->getZExtValue());
      continue;
    }
    TypeSize Step = GTI.getSequentialElementStride(DL);
    if (Step.isScalable() || !Index->getType()->isIntegerTy())
      return std::nullopt;
    if (auto *CI = dyn_cast<ConstantInt>(Index)) {
      Offset += CI->getValue().sextOrTrunc(PointerWidth) *
                APInt(PointerWidth, Step.getFixedValue());
      continue;
    }
    unsigned From = widthOf(Index->getType());
    std::string X = bvOperand(Index);
    if (From < PointerWidth)
      X = extend("sign_extend", PointerWidth - From, X);
    else if (From > PointerWidth)
      X = extract(PointerWidth - 1, 0, X);
    if (Step.getFixedValue() != 1)
      X = app("bvmul", X, pointerLiteral(Step.getFixedValue()));
    Terms.push_back(X);
  }
  return std::make_pair(Offset, Terms);
}

/// The sum of the terms and the constant, as one term.
static std::string sumOf(std::vector<std::string> Terms, const APInt &C) {
  if (!C.isZero() || Terms.empty())
    Terms.push_back(bvLiteral(C));
  if (Terms.size() == 1)
    return Terms[0];
  std::string Sum = "(bvadd";
  for (const std::string &T : Terms)
    Sum += " " + T;
  return Sum + ")";
}

std::string SMT2Function::offsetIn(Value *Ptr, const std::string &P, unsigned K,
                                   uint64_t Add) {
  // Followed back to the object through address computations, the offset
  // is the sum of their offsets: a number where they are constant.
  APInt Offset(PointerWidth, Add);
  std::vector<std::string> Terms;
  const Value *V = Ptr;
  for (unsigned Steps = 0; Steps < 64; ++Steps) {
    // (A heap block that may not be made has a base of its own: the
    // call's value is null where the allocation fails.)
    if (V == Objects[K].V &&
        !(isa<CallBase>(V) && Objects[K].Base != Names.value(V)))
      return sumOf(Terms, Offset);
    if (auto *GEP = dyn_cast<GEPOperator>(V)) {
      if (!GEP->getType()->isPointerTy() ||
          DL.getIndexTypeSizeInBits(GEP->getType()) != PointerWidth)
        break;
      auto Part = gepOffset(*GEP);
      if (!Part)
        break;
      Offset += Part->first;
      Terms.insert(Terms.end(), Part->second.begin(), Part->second.end());
      V = GEP->getPointerOperand();
      continue;
    }
    if (auto *Op = dyn_cast<Operator>(V);
        Op && (Op->getOpcode() == Instruction::BitCast ||
               Op->getOpcode() == Instruction::AddrSpaceCast)) {
      V = Op->getOperand(0);
      continue;
    }
    if (auto *GA = dyn_cast<GlobalAlias>(V)) {
      V = GA->getAliasee();
      continue;
    }
    break;
  }
  std::string Off = app("bvsub", P, Objects[K].Base);
  return Add ? app("bvadd", Off, pointerLiteral(Add)) : Off;
}

std::string SMT2Function::inObject(const std::string &P, unsigned K) {
  return app("bvult", app("bvsub", P, Objects[K].Base), Objects[K].Size);
}

std::vector<std::string>
SMT2Function::readBytes(Value *Ptr, const std::string &P, uint64_t N,
                        Facet What, const MemoryState *At, uint64_t From) {
  const MemoryState &S = At ? *At : Memory;
  Targets T = targetsOf(Ptr);
  // Where an access outside every live object goes on, each byte is the
  // object's it lies in, or arbitrary: in no live object, it is a value of
  // this read's own (not poison, as if written); in memory elsewhere, that
  // memory's or such a value (the script cannot tell where that memory
  // ends).
  bool GoesOn = Checks.AccessOutsideGoesOn;
  std::vector<std::string> Bytes;
  for (uint64_t K = From; K < From + N; ++K) {
    std::vector<std::string> Each, Inside;
    for (int O : T) {
      if (GoesOn && O >= 0 && isa<Function>(Objects[O].V))
        continue; // code holds no bytes the program reads
      const std::string &Array =
          What == Facet::Value    ? (O < 0 ? S.Elsewhere : S.Bytes[O])
          : What == Facet::Poison ? (O < 0 ? S.ElsewhereShadow : S.Shadow[O])
                                  : (O < 0 ? NoArray : S.Init[O]);
      std::string Index = O < 0 ? address(P, K) : offsetIn(Ptr, P, O, K);
      if (GoesOn && O >= 0) {
        const MemoryObject &Obj = Objects[O];
        std::string In = app("bvult", Index, Obj.Size);
        if (Obj.Heap >= 0 && S.Freed[Obj.Heap] != "false")
          In = app("and", app("not", S.Freed[Obj.Heap]), In);
        Inside.push_back(In);
      }
      if (What == Facet::Written && O >= 0 && Objects[O].Zero) {
        Each.push_back("true"); // what is not written is zero
        continue;
      }
      if (Array.empty()) {
        // No poison was ever stored there; all of it is written; a
        // function has no bytes to read (the access ends the run).
        Each.push_back(What == Facet::Poison    ? std::string("false")
                       : What == Facet::Written ? std::string("true")
                                                : declareFresh("(_ BitVec 8)"));
        continue;
      }
      // The first flags are false where they are read: no byte holds
      // poison, none is written.
      const std::string &First = What == Facet::Poison
                                     ? NoPoison[O < 0 ? Objects.size() : O]
                                 : What == Facet::Written ? NoInit[O]
                                                          : NoArray;
      if (!First.empty()) {
        flushDeclarations();
        Out.assertion("(not (select " + First + " " + Index + "))");
      }
      std::string Byte = "(select " + Array + " " + Index + ")";
      if (What == Facet::Value && O >= 0 && !S.Init[O].empty()) {
        // A byte never written is zero, or undef: a value of this read's
        // own.
        if (const std::string &First = NoInit[O]; !First.empty()) {
          flushDeclarations();
          Out.assertion("(not (select " + First + " " + Index + "))");
        }
        Byte = ite("(select " + S.Init[O] + " " + Index + ")", Byte,
                   Objects[O].Zero ? std::string("#x00")
                                   : declareFresh("(_ BitVec 8)"));
      }
      Each.push_back(Byte);
    }
    if (GoesOn) {
      std::string Byte = What == Facet::Value    ? declareFresh("(_ BitVec 8)")
                         : What == Facet::Poison ? std::string("false")
                                                 : std::string("true");
      size_t Guarded = Inside.size();
      if (Each.size() > Guarded) // memory elsewhere, last
        Byte = What == Facet::Value
                   ? ite(declareFresh("Bool"), Each.back(), Byte)
                   : Each.back();
      for (size_t J = Guarded; J-- > 0;)
        Byte = Each[J] == Byte ? Byte : ite(Inside[J], Each[J], Byte);
      Bytes.push_back(Byte);
      continue;
    }
    if (Each.empty()) {
      // Nothing to read: the run has ended (the access is undefined).
      Bytes.push_back(
          What == Facet::Value
              ? bvLiteral(0, 8)
              : std::string(What == Facet::Poison ? "false" : "true"));
      continue;
    }
    // The object the address is in; memory elsewhere, when in none.
    std::string Byte = Each.back();
    for (size_t J = Each.size() - 1; J-- > 0;)
      Byte = Each[J] == Byte ? Byte : ite(inObject(P, T[J]), Each[J], Byte);
    Bytes.push_back(Byte);
  }
  return Bytes;
}

bool SMT2Function::mayBeUnwritten(Value *Ptr, const MemoryState &S) {
  return llvm::any_of(targetsOf(Ptr), [&](int O) {
    return O >= 0 && !S.Init[O].empty() && !Objects[O].Zero;
  });
}

std::string SMT2Function::joinBytes(const std::vector<std::string> &Bytes,
                                    unsigned Width) {
  std::vector<std::string> Order = Bytes;
  if (DL.isLittleEndian())
    std::reverse(Order.begin(), Order.end());
  std::string X = Order[0];
  if (Order.size() > 1) {
    X = "(concat";
    for (const std::string &B : Order)
      X += " " + B;
    X += ")";
  }
  return Width < 8 * Bytes.size() ? extract(Width - 1, 0, X) : X;
}

std::string SMT2Function::defineArray(const std::string &Sort,
                                      const std::string &Expr) {
  std::string Name = Names.memory();
  flushDeclarations();
  Out.define(Name, Sort, Expr);
  return Name;
}

void SMT2Function::writeBytes(Value *Ptr, const std::string &P,
                              const std::vector<std::string> &Bytes,
                              const std::vector<std::string> &Poison,
                              const std::vector<std::string> *Written) {
  bool Poisoned = llvm::any_of(
      Poison, [](const std::string &X) { return !X.empty() && X != "false"; });
  auto Write = [&](std::string &Array, const std::string &Sort, int O,
                   Facet What) {
    // A version per 64 bytes, so that no term nests deeply.
    for (size_t Start = 0; Start < Bytes.size(); Start += 64) {
      std::string Expr = Array;
      for (size_t K = Start; K < std::min(Bytes.size(), Start + 64); ++K) {
        std::string Index = O < 0 ? address(P, K) : offsetIn(Ptr, P, O, K);
        std::string Value =
            What == Facet::Value ? Bytes[K]
            : What == Facet::Poison
                ? (K < Poison.size() && !Poison[K].empty() ? Poison[K]
                                                           : "false")
                : (Written ? (*Written)[K] : "true");
        Expr = "(store " + Expr + " " + Index + " " + Value + ")";
      }
      Array = defineArray(Sort, Expr);
    }
  };
  for (int O : targetsOf(Ptr)) {
    std::string &Array = O < 0 ? Memory.Elsewhere : Memory.Bytes[O];
    if (Array.empty())
      continue; // a function: the access ends the run
    Write(Array, ArraySort, O, Facet::Value);
    std::string &Flags = O < 0 ? Memory.ElsewhereShadow : Memory.Shadow[O];
    if (Flags.empty() && Poisoned) {
      std::string &First = NoPoison[O < 0 ? Objects.size() : O];
      if (First.empty()) {
        First = Names.memory();
        declareFirstFlags(First);
      }
      Flags = First;
    }
    if (!Flags.empty())
      Write(Flags, ShadowSort, O, Facet::Poison);
    if (O >= 0 && !Memory.Init[O].empty())
      Write(Memory.Init[O], ShadowSort, O, Facet::Written);
  }
}

void SMT2Function::freeBytes(int O) {
  std::string &Array = O < 0 ? Memory.Elsewhere : Memory.Bytes[O];
  if (Array.empty())
    return; // a function
  flushDeclarations();
  Array = Names.memory();
  declare(Array, ArraySort);
  std::string &Flags = O < 0 ? Memory.ElsewhereShadow : Memory.Shadow[O];
  if (!Flags.empty()) {
    Flags = Names.memory();
    declare(Flags, ShadowSort);
  }
  if (O >= 0 && Objects[O].Zero && !Memory.Init[O].empty()) {
    Memory.Init[O] = Names.memory();
    declare(Memory.Init[O], ShadowSort);
  }
}

void SMT2Function::havocMemory(Instruction &I, Value *Ptr) {
  if (!UsesArrays)
    return;
  // New bytes in every object that code outside may reach, and elsewhere;
  // the others keep theirs, but for those Ptr (an atomic operation's
  // address) may point into. Poison flags that were written are free too.
  std::vector<int> Free;
  if (Ptr)
    Free = targetsOf(Ptr);
  for (unsigned K = 0; K < Objects.size(); ++K)
    if (Objects[K].Visible && !isa<Function>(Objects[K].V) &&
        !llvm::is_contained(Free, int(K)))
      Free.push_back(K);
  if (!llvm::is_contained(Free, -1))
    Free.push_back(-1);
  for (int O : Free)
    freeBytes(O);
  approximate(I, FreeMemory);
}

const std::vector<unsigned> *SMT2Function::objectsOf(const Value *Ptr) {
  auto It = PointsTo.find(Ptr);
  if (It != PointsTo.end())
    return It->second ? &*It->second : nullptr;
  // A cycle (possible only in blocks never reached) is not known.
  PointsTo[Ptr] = std::nullopt;
  std::optional<std::vector<unsigned>> Result;
  auto Join = [&](const Value *From) {
    const std::vector<unsigned> *Set = objectsOf(From);
    if (!Set || !Result)
      return false;
    for (unsigned O : *Set)
      if (llvm::find(*Result, O) == Result->end())
        Result->push_back(O);
    return Result->size() <= 64;
  };
  auto Known = ObjectIndex.find(Ptr);
  auto Into = Frame ? Frame->PointsInto.find(Ptr)
                    : DenseMap<const Value *, MemoryFrame::Into>::iterator();
  if (Known != ObjectIndex.end()) {
    Result = std::vector<unsigned>{Known->second};
  } else if (Frame && Into != Frame->PointsInto.end()) {
    // Where the whole function's value points (its objects made escaping
    // where an address of unknown origin may be among them).
    if (!Into->second.Unknown) {
      Result = std::vector<unsigned>();
      for (const Value *O : Into->second.Objects)
        if (auto It = ObjectIndex.find(O); It != ObjectIndex.end())
          Result->push_back(It->second);
    }
  } else if (isa<ConstantPointerNull>(Ptr) || isa<UndefValue>(Ptr)) {
    // Null, undef and poison point into no object: an access through them
    // is undefined.
    Result = std::vector<unsigned>();
  } else if (auto *GEP = dyn_cast<GEPOperator>(Ptr)) {
    Result = std::vector<unsigned>();
    if (!Join(GEP->getPointerOperand()))
      Result.reset();
  } else if (auto *Op = dyn_cast<Operator>(Ptr);
             Op && (Op->getOpcode() == Instruction::BitCast ||
                    Op->getOpcode() == Instruction::AddrSpaceCast)) {
    Result = std::vector<unsigned>();
    if (!Join(Op->getOperand(0)))
      Result.reset();
  } else if (auto *GA = dyn_cast<GlobalAlias>(Ptr)) {
    Result = std::vector<unsigned>();
    if (!Join(GA->getAliasee()))
      Result.reset();
  } else if (auto *L = dyn_cast<LoadInst>(Ptr)) {
    // What the memory it reads may hold, as the analysis found.
    auto Held = LoadPointsTo.find(L);
    if (Held != LoadPointsTo.end() && Held->second)
      Result = *Held->second;
  } else if (auto *Phi = dyn_cast<PHINode>(Ptr)) {
    Result = std::vector<unsigned>();
    for (unsigned K = 0, E = Phi->getNumIncomingValues(); K < E && Result; ++K)
      if (Reachable.count(Phi->getIncomingBlock(K)) &&
          !Join(Phi->getIncomingValue(K)))
        Result.reset();
  } else if (auto *Sel = dyn_cast<SelectInst>(Ptr)) {
    Result = std::vector<unsigned>();
    if (!Join(Sel->getTrueValue()) || !Join(Sel->getFalseValue()))
      Result.reset();
  }
  PointsTo[Ptr] = Result;
  auto &Stored = PointsTo[Ptr];
  return Stored ? &*Stored : nullptr;
}

std::optional<std::string> SMT2Function::accessDefined(Value *Ptr,
                                                       const std::string &P,
                                                       uint64_t Len,
                                                       uint64_t Alignment) {
  std::vector<std::string> In;
  for (int K : targetsOf(Ptr)) {
    if (K < 0 || !Objects[K].Known)
      return std::nullopt;
    const MemoryObject &O = Objects[K];
    if (isa<Function>(O.V))
      continue; // code is not memory the program may read or write
    // The offset, read unsigned, leaves room for Len bytes: the address is
    // not below the base either.
    std::string Offset = offsetIn(Ptr, P, K, 0);
    std::string Inside;
    if (O.FixedSize) {
      if (Len > *O.FixedSize)
        continue;
      Inside = app("bvule", Offset, pointerLiteral(*O.FixedSize - Len));
    } else {
      std::string L = pointerLiteral(Len);
      Inside = app("and", app("bvule", L, O.Size),
                   app("bvule", Offset, app("bvsub", O.Size, L)));
    }
    if (O.Heap >= 0 && Memory.Freed[O.Heap] != "false")
      Inside = app("and", app("not", Memory.Freed[O.Heap]), Inside);
    In.push_back(Inside);
  }
  std::string Defined = disjunction(In);
  if (unsigned Bits = alignmentBits(Alignment))
    Defined = app("and", app("=", extract(Bits - 1, 0, P), bvLiteral(0, Bits)),
                  Defined);
  return Defined;
}

void SMT2Function::checkAccess(Instruction &I, Value *Ptr, const std::string &P,
                               uint64_t Len, uint64_t Alignment) {
  std::string PP = poison(Ptr);
  std::optional<std::string> Defined = accessDefined(Ptr, P, Len, Alignment);
  if (!Defined) {
    // Whether the address is in an object is not known: so is the warn.
    if (Checks.CheckMemory)
      checkWarn("mem_", Warns.NumMemory++, declareFresh("Bool"), I,
                "access that may be outside every live object");
    if (!Checks.AccessOutsideGoesOn)
      endRunIf(PP, I, "access through a poison pointer");
    return mayEndRun(I);
  }
  std::string U = *Defined == "true"    ? std::string("false")
                  : *Defined == "false" ? std::string("true")
                                        : app("not", *Defined);
  if (Checks.CheckMemory && U != "false")
    checkWarn("mem_", Warns.NumMemory++, U, I,
              "access outside every live object");
  // Going on, the access is made at the pointer's bits, poison or not, and
  // whatever its alignment: what lies in no live object reads as arbitrary
  // bytes and is not written.
  if (Checks.AccessOutsideGoesOn)
    return;
  if (PP != "false")
    U = U == "false" ? PP : app("or", PP, U);
  endRunIf(U, I, "access outside every live object");
}

//===----------------------------------------------------------------------===//
// Memory of a function
//===----------------------------------------------------------------------===//

std::vector<const GlobalObject *> globalObjectsUsed(const Function &F) {
  GlobalWalk Walk(/*All=*/true);
  for (const BasicBlock &B : F)
    for (const Instruction &I : B) {
      auto *Call = dyn_cast<CallBase>(&I);
      for (const Use &U : I.operands())
        if (!Call || !Call->isCallee(&U))
          Walk.visit(U.get());
    }
  return Walk.globals(*F.getParent());
}

void SMT2Function::startMemory(const FunctionPlan &Plan) {
  const Module &M = *F->getParent();
  PointerWidth = DL.getPointerSizeInBits(0);
  std::string Address = "(_ BitVec " + std::to_string(PointerWidth) + ")";
  ArraySort = "(Array " + Address + " (_ BitVec 8))";
  ShadowSort = "(Array " + Address + " Bool)";
  TLII = std::make_unique<TargetLibraryInfoImpl>(Triple(M.getTargetTriple()));
  TLI = std::make_unique<TargetLibraryInfo>(*TLII);
  bool Whole = Checks.Entry == F;
  // A part of a function sees only some of its code: what it cannot see
  // may make addresses that the objects it knows do not hold.
  ClosedWorld = Whole && !Frame;
  for (Argument &A : F->args())
    if (A.getType()->isPtrOrPtrVectorTy() && !A.use_empty())
      ClosedWorld = false;

  // The globals the function uses, and those their initialisers name; the
  // objects its instructions make.
  GlobalWalk Walk(Whole);
  std::vector<Instruction *> Made;
  auto Visit = [&](const Value *V) { Walk.visit(V); };
  bool HasMemory = Frame != nullptr;
  if (Frame)
    for (const GlobalObject *G : Frame->Globals)
      Visit(G);
  for (BasicBlock *B : Plan.Order)
    for (Instruction &I : *B) {
      auto *Call = dyn_cast<CallBase>(&I);
      for (Use &U : I.operands())
        if (!Call || !Call->isCallee(&U))
          Visit(U.get());
      if (isa<LoadInst>(I) || isa<StoreInst>(I) || isa<AllocaInst>(I) ||
          isa<AtomicRMWInst>(I) || isa<AtomicCmpXchgInst>(I) ||
          isa<VAArgInst>(I))
        HasMemory = true;
      if (isa<AtomicRMWInst>(I) || isa<AtomicCmpXchgInst>(I) ||
          isa<VAArgInst>(I))
        ClosedWorld = false;
      if (auto *A = dyn_cast<AllocaInst>(&I);
          A && A->getAddressSpace() == 0 && A->getAllocatedType()->isSized() &&
          !DL.getTypeAllocSize(A->getAllocatedType()).isScalable())
        Made.push_back(&I);
      if (!Call || Markers.find(Call) ||
          Markers.classify(*Call) == CallKind::Assume)
        continue;
      std::optional<LibKind> Kind = libraryKind(*Call);
      if (Kind && (*Kind == LibKind::Malloc || *Kind == LibKind::Calloc ||
                   *Kind == LibKind::Realloc)) {
        HeapIndex.try_emplace(Call, HeapIndex.size());
        Made.push_back(&I);
      }
      if (Kind || isa<MemIntrinsic>(Call) || isUninitCall(*Call))
        HasMemory = true;
      if (writesVisibleMemory(*Call) ||
          (!Kind && Call->getType()->isPtrOrPtrVectorTy()))
        ClosedWorld = false;
    }
  std::vector<const GlobalObject *> Globals = Walk.globals(M);
  for (const GlobalObject *G : Globals)
    if (isa<Function>(G) && addressEscapes(G))
      CallsBack = true;

  // Globals in module order, so that the script does not depend on the
  // order of uses; then the objects of the instructions, in the order the
  // blocks are written.
  auto Add = [&](const Value *V, std::string Base, uint64_t Size, bool Known) {
    const Value *Origin = Frame ? Frame->Origin.lookup(V) : nullptr;
    bool Escapes = CallsBack || addressEscapes(Origin ? Origin : V);
    if (auto *G = dyn_cast<GlobalValue>(V))
      Escapes |= !G->hasLocalLinkage();
    auto *GV = dyn_cast<GlobalVariable>(V);
    bool Visible = Escapes && !(GV && GV->isConstant());
    ObjectIndex[V] = Objects.size();
    Objects.push_back({V, std::move(Base), pointerLiteral(Size), Size, -1,
                       Known, Visible, Escapes, false, false});
  };
  for (const GlobalObject *G : Globals) {
    uint64_t Size = 1;
    bool Known = true;
    if (auto *GV = dyn_cast<GlobalVariable>(G)) {
      Type *T = GV->getValueType();
      Known = T->isSized() && !DL.getTypeAllocSize(T).isScalable();
      Size = Known ? DL.getTypeAllocSize(T).getFixedValue() : 0;
      // A declaration's size is its definition's, when it has one.
      Known &= (!GV->isDeclaration() || Size > 0) && GV->getAddressSpace() == 0;
    }
    Add(G, Names.global(G), Size, Known);
  }
  for (Instruction *I : Made) {
    Add(I, Names.value(I), 0, true);
    if (HeapIndex.count(I))
      Objects.back().Heap = HeapIndex[I];
  }

  Memory.Freed.assign(HeapIndex.size(), "false");
  Memory.Shadow.assign(Objects.size(), "");
  Memory.Init.assign(Objects.size(), "");
  NoInit.assign(Objects.size(), "");
  NoPoison.assign(Objects.size() + 1, "");
  Memory.Bytes.assign(Objects.size(), "");
  if (HasMemory) {
    UsesArrays = true;
    for (unsigned K = 0; K < Objects.size(); ++K)
      if (!isa<Function>(Objects[K].V)) {
        Memory.Bytes[K] = Names.memory();
        declare(Memory.Bytes[K], ArraySort);
      }
    if (!ClosedWorld) {
      Memory.Elsewhere = Names.memory();
      declare(Memory.Elsewhere, ArraySort);
    }
    // Which bytes of the stack and of malloc's blocks have been written:
    // the others are undef.
    // A zero initialiser, and calloc, make bytes that read as zero until
    // written: no byte of them needs saying.
    for (unsigned K = 0; K < Objects.size(); ++K) {
      MemoryObject &O = Objects[K];
      auto *Call = dyn_cast<CallBase>(O.V);
      auto *GV = dyn_cast<GlobalVariable>(O.V);
      O.Zero =
          (Call && libraryKind(*Call) == LibKind::Calloc) ||
          (GV && GV->hasDefinitiveInitializer() && GV->getAddressSpace() == 0 &&
           (Whole || GV->isConstant()) && GV->getInitializer()->isNullValue());
      if (!isa<AllocaInst>(O.V) && !Call && !O.Zero)
        continue;
      // Bytes that are inputs where never written need no flags: under
      // --uninit nondet, and where __quelmar_uninit covers the object as
      // it is made.
      if (!O.Zero) {
        // (After realloc the call still makes the bytes copied inputs.)
        const CallBase *Covers = uninitAtStart(O.V);
        if (Covers && !(Call && libraryKind(*Call) == LibKind::Realloc))
          UninitAtStart.insert(Covers);
        if (Covers || Checks.UninitNondet)
          continue;
      }
      Memory.Init[K] = Names.memory();
      if (Frame && Frame->Given && carriesBytes(O.V)) {
        declare(Memory.Init[K], ShadowSort);
      } else {
        NoInit[K] = Memory.Init[K];
        declareFirstFlags(NoInit[K]);
      }
    }
  }
  if (Frame)
    startGivenMemory();
  for (unsigned K = 0; K < Globals.size(); ++K)
    placeObject(K, "");
  if (!HasMemory)
    return;
  if (ClosedWorld)
    analysePointers(Plan);
  // Initial contents: of every global for the whole program, of constants
  // otherwise (a function checked alone may be called in any state).
  Current = Visited = &F->getEntryBlock().front();
  for (unsigned K = 0; K < Globals.size(); ++K) {
    auto *GV = dyn_cast<GlobalVariable>(Globals[K]);
    if (!GV || !GV->hasDefinitiveInitializer() || GV->getAddressSpace() != 0 ||
        !(Whole || GV->isConstant()) || Objects[K].Zero ||
        (Frame && Frame->Given && !GV->isConstant()))
      continue;
    std::vector<std::pair<uint64_t, std::string>> Bytes;
    initialBytes(GV->getInitializer(), 0, Bytes);
    if (Bytes.empty())
      continue;
    flushDeclarations();
    std::string All = "(and";
    for (const auto &[Offset, Byte] : Bytes)
      All += " (= (select " + Memory.Bytes[K] + " " + pointerLiteral(Offset) +
             ") " + Byte + ")";
    Out.assertion(All + ")");
  }
  Current = Visited = nullptr;
}

bool carriesBytes(const Value *V) {
  auto *GV = dyn_cast<GlobalVariable>(V);
  return !isa<Function>(V) && !(GV && GV->isConstant());
}

void SMT2Function::declareFirstFlags(const std::string &Name) {
  flushDeclarations();
  if (Frame)
    Out.define(Name, ShadowSort, "((as const " + ShadowSort + ") false)");
  else
    declare(Name, ShadowSort);
}

void SMT2Function::startGivenMemory() {
  // A pointer that may hold an address of unknown origin, or one of these
  // objects: they are among what such an address may point into.
  for (auto &[Ptr, Into] : Frame->PointsInto)
    if (Into.Unknown)
      for (const Value *V : Into.Objects)
        if (auto It = ObjectIndex.find(V); It != ObjectIndex.end()) {
          MemoryObject &O = Objects[It->second];
          O.Escapes = true;
          O.Visible |= carriesBytes(V);
        }
  if (!Frame->Given)
    return;
  // Any state: the bytes of each object, which hold poison, which have
  // been written (made above), and the same elsewhere.
  for (unsigned K = 0; K < Objects.size(); ++K)
    if (carriesBytes(Objects[K].V)) {
      Memory.Shadow[K] = Names.memory();
      declare(Memory.Shadow[K], ShadowSort);
    }
  if (Memory.Elsewhere.empty()) {
    Memory.Elsewhere = Names.memory();
    declare(Memory.Elsewhere, ArraySort);
  }
  Memory.ElsewhereShadow = Names.memory();
  declare(Memory.ElsewhereShadow, ShadowSort);
  StartState = Memory;
}

void SMT2Function::handOverMemory() {
  // The state as terms: no flags of poison are none, no written flags
  // are all; memory elsewhere that the part does not have is any.
  std::string NoneHolds = "((as const " + ShadowSort + ") false)";
  std::string AllWritten = "((as const " + ShadowSort + ") true)";
  auto Terms = [&](const MemoryState &S) {
    std::vector<std::string> T;
    for (unsigned K = 0; K < Objects.size(); ++K) {
      T.push_back(Objects[K].Base);
      if (!carriesBytes(Objects[K].V))
        continue;
      T.push_back(S.Bytes[K]);
      T.push_back(S.Shadow[K].empty() ? NoneHolds : S.Shadow[K]);
      T.push_back(S.Init[K].empty() ? AllWritten : S.Init[K]);
    }
    T.push_back(S.Elsewhere.empty() ? declareFresh(ArraySort) : S.Elsewhere);
    T.push_back(S.ElsewhereShadow.empty() ? NoneHolds : S.ElsewhereShadow);
    return T;
  };
  Frame->Objects.clear();
  for (const MemoryObject &O : Objects)
    Frame->Objects.push_back(O.V);
  Frame->Start.clear();
  if (Frame->Given)
    Frame->Start = Terms(StartState);
  Frame->AtEnd.clear();
  for (const BasicBlock *B : Frame->At)
    Frame->AtEnd.push_back(Terms(MemoryAtEnd[B]));
  flushDeclarations();
}

void SMT2Function::joinMemory() {
  if (!UsesArrays || Block == &F->getEntryBlock())
    return;
  std::vector<std::pair<std::string, const MemoryState *>> From;
  SmallPtrSet<const BasicBlock *, 8> Done;
  for (const BasicBlock *Pred : predecessors(Block)) {
    auto Guard = EdgeGuards.find({Pred, Block});
    if (Guard == EdgeGuards.end() || !Done.insert(Pred).second)
      continue;
    From.push_back({Guard->second, &MemoryAtEnd[Pred]});
  }
  if (From.empty())
    return;
  // Each part of the state is the edge taken's, as a phi chooses; a part
  // that is empty on an edge (poison flags never written) is Empty there.
  auto Join = [&](auto Part, const std::string &Sort,
                  const std::string &Empty) -> std::string {
    auto Of = [&](size_t J) {
      const std::string &X = Part(*From[J].second);
      return X.empty() ? Empty : X;
    };
    bool Same = true;
    for (size_t J = 0; J + 1 < From.size(); ++J)
      Same &= Of(J) == Of(From.size() - 1);
    if (Same)
      return Part(*From.back().second);
    std::string Expr;
    for (size_t J = 0; J + 1 < From.size(); ++J)
      Expr += "(ite " + From[J].first + " " + Of(J) + " ";
    Expr += Of(From.size() - 1);
    Expr.append(From.size() - 1, ')');
    if (Sort == "Bool")
      return name(Expr);
    return defineArray(Sort, Expr);
  };
  // The first poison flags of object K, declared if need be.
  auto First = [&](size_t K) -> const std::string & {
    std::string &Name = NoPoison[K];
    if (Name.empty()) {
      Name = Names.memory();
      declareFirstFlags(Name);
    }
    return Name;
  };
  MemoryState Joined;
  for (size_t K = 0; K < Objects.size(); ++K) {
    Joined.Bytes.push_back(Join(
        [K](const MemoryState &S) -> const std::string & { return S.Bytes[K]; },
        ArraySort, ""));
    bool Any = llvm::any_of(
        From, [K](auto &E) { return !E.second->Shadow[K].empty(); });
    Joined.Shadow.push_back(
        Any ? Join([K](const MemoryState &S)
                       -> const std::string & { return S.Shadow[K]; },
                   ShadowSort, First(K))
            : std::string());
  }
  for (size_t K = 0; K < Objects.size(); ++K)
    Joined.Init.push_back(Join(
        [K](const MemoryState &S) -> const std::string & { return S.Init[K]; },
        ShadowSort, ""));
  Joined.Elsewhere = Join(
      [](const MemoryState &S) -> const std::string & { return S.Elsewhere; },
      ArraySort, "");
  bool Any = llvm::any_of(
      From, [](auto &E) { return !E.second->ElsewhereShadow.empty(); });
  Joined.ElsewhereShadow =
      Any ? Join(
                [](const MemoryState &S) -> const std::string & {
                  return S.ElsewhereShadow;
                },
                ShadowSort, First(Objects.size()))
          : std::string();
  for (size_t K = 0; K < Memory.Freed.size(); ++K)
    Joined.Freed.push_back(Join(
        [K](const MemoryState &S) -> const std::string & { return S.Freed[K]; },
        "Bool", ""));
  Memory = std::move(Joined);
}

//===----------------------------------------------------------------------===//
// Constants
//===----------------------------------------------------------------------===//

std::optional<std::string> SMT2Function::constantTerm(const Constant *C) {
  if (auto *GA = dyn_cast<GlobalAlias>(C))
    return constantTerm(GA->getAliasee());
  if (isa<GlobalValue>(C)) {
    auto It = ObjectIndex.find(C);
    if (It == ObjectIndex.end())
      return std::nullopt;
    return Objects[It->second].Base;
  }
  auto *CE = dyn_cast<ConstantExpr>(C);
  if (!CE || !sortOf(CE->getType()))
    return std::nullopt;
  Type *T = CE->getType();
  switch (CE->getOpcode()) {
  case Instruction::GetElementPtr: {
    auto *GEP = cast<GEPOperator>(CE);
    if (!T->isPointerTy() || DL.getIndexTypeSizeInBits(T) != PointerWidth)
      return std::nullopt;
    APInt Offset(PointerWidth, 0);
    if (!GEP->accumulateConstantOffset(DL, Offset))
      return std::nullopt;
    std::string Base = operand(const_cast<Value *>(GEP->getPointerOperand()));
    return Offset.isZero() ? Base : app("bvadd", Base, bvLiteral(Offset));
  }
  case Instruction::PtrToInt:
  case Instruction::IntToPtr:
  case Instruction::Trunc:
  case Instruction::ZExt:
  case Instruction::AddrSpaceCast:
    return integerResize(CE->getOperand(0), T);
  case Instruction::SExt:
    if (isBool(CE->getOperand(0)->getType()))
      return std::nullopt;
    return extend("sign_extend",
                  widthOf(T) - widthOf(CE->getOperand(0)->getType()),
                  operand(CE->getOperand(0)));
  case Instruction::BitCast:
    if (sortOf(CE->getOperand(0)->getType()) != sortOf(T))
      return std::nullopt;
    return operand(CE->getOperand(0));
  default:
    if (const char *Op = intOp(CE->getOpcode()); Op && !isBool(T))
      return app(Op, operand(CE->getOperand(0)), operand(CE->getOperand(1)));
    return std::nullopt;
  }
}

std::optional<std::string> SMT2Function::constantPoison(const Constant *C) {
  auto *GEP = dyn_cast<GEPOperator>(C);
  if (!GEP || !GEP->getType()->isPointerTy() ||
      DL.getIndexTypeSizeInBits(GEP->getType()) != PointerWidth)
    return std::nullopt;
  // An address computed from a global, or from another such computation:
  // poison where that is, or where it is inbounds and outside the global.
  std::string Inner = "false";
  if (auto *From = dyn_cast<GEPOperator>(GEP->getPointerOperand())) {
    std::optional<std::string> P = constantPoison(cast<Constant>(From));
    if (!P)
      return std::nullopt;
    Inner = *P;
  } else if (!isa<GlobalObject>(GEP->getPointerOperand())) {
    return std::nullopt;
  }
  APInt Offset(PointerWidth, 0);
  auto *Base = dyn_cast<GlobalObject>(GEP->stripAndAccumulateConstantOffsets(
      DL, Offset, /*AllowNonInbounds=*/true));
  if (!Base || !ObjectIndex.count(Base))
    return std::nullopt;
  const MemoryObject &O = Objects[ObjectIndex[Base]];
  if (!GEP->isInBounds() || Inner == "true")
    return Inner;
  if (!O.Known || !O.FixedSize)
    return std::nullopt;
  return std::string(Offset.isNegative() || Offset.ugt(*O.FixedSize) ? "true"
                                                                     : "false");
}

void SMT2Function::initialBytes(
    const Constant *C, uint64_t Offset,
    std::vector<std::pair<uint64_t, std::string>> &Bytes) {
  Type *T = C->getType();
  if (isa<UndefValue>(C))
    return; // free bytes
  if (C->isNullValue()) {
    uint64_t N = DL.getTypeStoreSize(T).getKnownMinValue();
    for (uint64_t K = 0; K < N; ++K)
      Bytes.push_back({Offset + K, "#x00"});
    return;
  }
  if (auto *CDS = dyn_cast<ConstantDataSequential>(C)) {
    uint64_t Step = DL.getTypeAllocSize(CDS->getElementType());
    if (CDS->isString() || Step == 1) {
      StringRef Raw = CDS->getRawDataValues();
      for (size_t K = 0; K < Raw.size(); ++K)
        Bytes.push_back({Offset + K, bvLiteral((uint8_t)Raw[K], 8)});
      return;
    }
    for (unsigned K = 0, E = CDS->getNumElements(); K < E; ++K)
      initialBytes(CDS->getElementAsConstant(K), Offset + K * Step, Bytes);
    return;
  }
  if (auto *ST = dyn_cast<StructType>(T)) {
    const StructLayout *SL = DL.getStructLayout(ST);
    for (unsigned K = 0, E = ST->getNumElements(); K < E; ++K)
      initialBytes(C->getAggregateElement(K), Offset + SL->getElementOffset(K),
                   Bytes);
    return;
  }
  if (auto *AT = dyn_cast<ArrayType>(T)) {
    uint64_t Step = DL.getTypeAllocSize(AT->getElementType());
    for (unsigned K = 0, E = AT->getNumElements(); K < E; ++K)
      initialBytes(C->getAggregateElement(K), Offset + K * Step, Bytes);
    return;
  }
  if (!sortOf(T) || T->isPPC_FP128Ty())
    return; // vectors: free bytes
  std::string X;
  if (isa<ConstantInt>(C) || isa<ConstantFP>(C)) {
    APInt V = isa<ConstantInt>(C)
                  ? cast<ConstantInt>(C)->getValue()
                  : cast<ConstantFP>(C)->getValueAPF().bitcastToAPInt();
    uint64_t N = DL.getTypeStoreSize(T);
    V = V.zext(8 * N);
    for (uint64_t K = 0; K < N; ++K) {
      uint64_t Lo = DL.isLittleEndian() ? 8 * K : 8 * (N - 1 - K);
      Bytes.push_back({Offset + K, bvLiteral(V.extractBits(8, Lo))});
    }
    return;
  }
  std::optional<std::string> Term = constantTerm(C);
  if (!Term)
    return; // free bytes
  uint64_t N = DL.getTypeStoreSize(T);
  X = extend("zero_extend", 8 * N - widthOf(T), *Term);
  for (uint64_t K = 0; K < N; ++K) {
    uint64_t Lo = DL.isLittleEndian() ? 8 * K : 8 * (N - 1 - K);
    Bytes.push_back({Offset + K, extract(Lo + 7, Lo, X)});
  }
}

//===----------------------------------------------------------------------===//
// Instructions
//===----------------------------------------------------------------------===//

void SMT2Function::visitLoadInst(LoadInst &I) {
  Type *T = I.getType();
  const Layout *L = sortOf(T) ? nullptr : layoutOf(T);
  if ((!sortOf(T) && (!L || llvm::any_of(L->Leaves,
                                         [](const Leaf &Part) {
                                           return Part.Offset == ~uint64_t(0);
                                         }))) ||
      I.getPointerAddressSpace() != 0 || !UsesArrays)
    return visitInstruction(I);
  uint64_t N = DL.getTypeStoreSize(T);
  Value *Ptr = I.getPointerOperand();
  std::string P = operand(Ptr);
  checkAccess(I, Ptr, P, N, I.getAlign().value());
  // The poison flags and written flags it reads, for its poison if a use
  // asks for it.
  MemoryState &Flags = StateAtLoad[&I];
  Flags.Freed = Memory.Freed;
  for (int O : targetsOf(Ptr))
    if (!(O < 0 ? Memory.ElsewhereShadow : Memory.Shadow[O]).empty()) {
      Flags.Shadow = Memory.Shadow;
      Flags.ElsewhereShadow = Memory.ElsewhereShadow;
      break;
    }
  if (mayBeUnwritten(Ptr, Memory))
    Flags.Init = Memory.Init;
  if (L && loadComposite(I, Ptr, P))
    return;
  std::string X = joinBytes(readBytes(Ptr, P, N), widthOf(T));
  define(I, isBool(T) ? bvToBool(X) : X);
}

std::string SMT2Function::poisonOfLoad(LoadInst &I) {
  if (!StateAtLoad.count(&I))
    return freePoison(&I); // not modelled
  return poisonOfBytes(I, 0, DL.getTypeStoreSize(I.getType()));
}

std::string SMT2Function::poisonOfBytes(LoadInst &I, uint64_t Offset,
                                        uint64_t Len) {
  const MemoryState &At = StateAtLoad.find(&I)->second;
  Value *Ptr = I.getPointerOperand();
  std::string P = operand(Ptr);
  auto Read = [&](Facet What) {
    return readBytes(Ptr, P, Len, What, &At, Offset);
  };
  std::vector<std::string> Poison;
  if (!At.Shadow.empty())
    Poison = Read(Facet::Poison);
  if (!At.Init.empty()) {
    // undef may be poison too: where a byte was never written, whether the
    // value is poison is free.
    std::vector<std::string> Written = Read(Facet::Written);
    Poison.push_back(
        app("and", app("not", conjunction(Written)), declareFresh("Bool")));
  }
  return disjunction(Poison);
}

void SMT2Function::visitStoreInst(StoreInst &I) {
  Value *V = I.getValueOperand();
  Type *T = V->getType();
  if (I.getPointerAddressSpace() != 0 || !UsesArrays || !T->isSized() ||
      DL.getTypeStoreSize(T).isScalable())
    return visitInstruction(I);
  uint64_t N = DL.getTypeStoreSize(T);
  Value *Ptr = I.getPointerOperand();
  std::string P = operand(Ptr);
  checkAccess(I, Ptr, P, N, I.getAlign().value());
  std::string X, Poison = "false";
  std::vector<std::string> Bytes, Poisons, Written;
  if (storedParts(V, N, Bytes, Poisons, Written))
    return writeBytes(Ptr, P, Bytes, Poisons, &Written);
  if (sortOf(T)) {
    X = extend("zero_extend", 8 * N - widthOf(T), bvOperand(V));
    Poison = poison(V);
  } else {
    // A vector or aggregate: its bytes are left free.
    approximateOperand("free bytes of the stored value");
    X = declareFresh("(_ BitVec " + std::to_string(8 * N) + ")");
  }
  for (uint64_t K = 0; K < N; ++K) {
    uint64_t Lo = DL.isLittleEndian() ? 8 * K : 8 * (N - 1 - K);
    Bytes.push_back(extract(Lo + 7, Lo, X));
  }
  writeBytes(Ptr, P, Bytes, std::vector<std::string>(N, Poison));
}

void SMT2Function::visitAllocaInst(AllocaInst &I) {
  auto It = ObjectIndex.find(&I);
  if (It == ObjectIndex.end())
    return visitInstruction(I);
  MemoryObject &O = Objects[It->second];
  uint64_t Step = DL.getTypeAllocSize(I.getAllocatedType());
  std::string Reached;
  if (auto *Count = dyn_cast<ConstantInt>(I.getArraySize());
      Count && Count->getValue().getActiveBits() <= 32) {
    O.FixedSize = Step * Count->getZExtValue();
    O.Size = pointerLiteral(*O.FixedSize);
  } else {
    O.FixedSize.reset();
    O.Size =
        app("bvmul", toPointerWidth(I.getArraySize()), pointerLiteral(Step));
    Reached = alive();
  }
  placeObject(It->second, Reached);
}

void SMT2Function::visitGetElementPtrInst(GetElementPtrInst &I) {
  std::optional<std::pair<APInt, std::vector<std::string>>> Offset;
  if (I.getType()->isPointerTy() &&
      DL.getIndexTypeSizeInBits(I.getType()) == PointerWidth)
    Offset = gepOffset(cast<GEPOperator>(I));
  if (!Offset)
    return visitInstruction(I);
  std::vector<std::string> Terms = {operand(I.getPointerOperand())};
  Terms.insert(Terms.end(), Offset->second.begin(), Offset->second.end());
  define(I, sumOf(Terms, Offset->first));
}

std::string SMT2Function::poisonOfGEP(GetElementPtrInst &I) {
  std::vector<Value *> Ops(I.op_begin(), I.op_end());
  if (!I.isInBounds())
    return I.getNoWrapFlags() == GEPNoWrapFlags::none() ? propagate(Ops)
                                                        : freePoison(&I);
  if (I.getNoWrapFlags().hasNoUnsignedWrap())
    return freePoison(&I);
  // In bounds: the pointer and the result lie in one object, or one past
  // its end.
  Value *Ptr = I.getPointerOperand();
  std::string P = operand(Ptr), R = Names.value(&I);
  std::vector<std::string> In;
  for (int K : targetsOf(Ptr)) {
    if (K < 0 || !Objects[K].Known)
      return freePoison(&I);
    const std::string &Size = Objects[K].Size;
    In.push_back(app("and", app("bvule", offsetIn(Ptr, P, K, 0), Size),
                     app("bvule", offsetIn(&I, R, K, 0), Size)));
  }
  std::string Inside = disjunction(In);
  return propagate(Ops, {Inside == "true"    ? std::string("false")
                         : Inside == "false" ? std::string("true")
                                             : app("not", Inside)});
}

void SMT2Function::visitAtomicRMWInst(AtomicRMWInst &I) {
  visitInstruction(I);
  havocMemory(I, I.getPointerOperand());
}

void SMT2Function::visitAtomicCmpXchgInst(AtomicCmpXchgInst &I) {
  visitInstruction(I);
  havocMemory(I, I.getPointerOperand());
}

void SMT2Function::visitVAArgInst(VAArgInst &I) {
  visitInstruction(I);
  havocMemory(I);
}

//===----------------------------------------------------------------------===//
// Calls
//===----------------------------------------------------------------------===//

bool SMT2Function::memoryCall(CallBase &I) {
  if (!UsesArrays)
    return false;
  if (isUninitCall(I)) {
    uninitCall(I);
    return true;
  }
  // Each time a local's lifetime starts (its block entered again), its
  // bytes are indeterminate again: under --uninit nondet, new inputs.
  if (auto *II = dyn_cast<IntrinsicInst>(&I);
      II && Checks.UninitNondet &&
      II->getIntrinsicID() == Intrinsic::lifetime_start) {
    makeInputs(I, I.getArgOperand(1), I.getArgOperand(0));
    return true;
  }
  if (auto *MI = dyn_cast<MemIntrinsic>(&I))
    return memoryRange(I, isa<MemSetInst>(MI)    ? LibKind::Set
                          : isa<MemMoveInst>(MI) ? LibKind::Move
                                                 : LibKind::Copy);
  std::optional<LibKind> Kind = libraryKind(I);
  if (!Kind || *Kind == LibKind::Quiet)
    return false;
  if (*Kind == LibKind::Copy || *Kind == LibKind::Move || *Kind == LibKind::Set)
    return memoryRange(I, *Kind);
  return heapCall(I, *Kind);
}

bool SMT2Function::memoryRange(CallBase &I, LibKind Kind) {
  std::optional<uint64_t> Length = rangeLength(I);
  callArgumentsDefined(I);
  Value *Dst = I.getArgOperand(0);
  std::string D = operand(Dst);
  if (!I.getType()->isVoidTy())
    define(I, D); // the library functions return the destination
  if (!Length) {
    // Of a length not known: what the destination may point into is left
    // free, and whether the ranges are valid is not known.
    for (int O : targetsOf(Dst))
      freeBytes(O);
    approximate(I, FreeMemory);
    mayEndRun(I);
    return true;
  }
  uint64_t N = *Length;
  if (N == 0)
    return true;
  std::string L = pointerLiteral(N);
  uint64_t DstAlign = I.getParamAlign(0).valueOrOne().value();
  std::vector<std::string> Bytes, Poison;
  if (Kind == LibKind::Set) {
    checkAccess(I, Dst, D, N, DstAlign);
    Value *V = I.getArgOperand(1);
    Bytes.assign(N, integerResize(V, Type::getInt8Ty(I.getContext())));
    Poison.assign(N, poison(V));
  } else {
    Value *Src = I.getArgOperand(1);
    std::string S = operand(Src);
    checkAccess(I, Src, S, N, I.getParamAlign(1).valueOrOne().value());
    checkAccess(I, Dst, D, N, DstAlign);
    // The ranges of memcpy are equal or apart.
    std::string Overlap = "(and (distinct " + D + " " + S + ") " +
                          app("bvult", D, app("bvadd", S, L)) + " " +
                          app("bvult", S, app("bvadd", D, L)) + ")";
    if (Kind == LibKind::Copy) {
      if (Checks.CheckMemory)
        checkWarn("mem_", Warns.NumMemory++, Overlap, I,
                  "copy between overlapping ranges");
      if (!Checks.AccessOutsideGoesOn)
        endRunIf(Overlap, I, "copy between overlapping ranges");
    }
    // All is read before anything is written, as memmove does.
    Bytes = readBytes(Src, S, N);
    Poison = readBytes(Src, S, N, Facet::Poison);
    if (Kind == LibKind::Copy && Checks.AccessOutsideGoesOn) {
      // Going on after a copy between overlapping ranges, the destination
      // holds arbitrary bytes: the library may copy in any order.
      std::string Apart = name(app("not", Overlap));
      for (uint64_t K = 0; K < N; ++K) {
        Bytes[K] = ite(Apart, Bytes[K], declareFresh("(_ BitVec 8)"));
        if (Poison[K] != "false")
          Poison[K] = app("and", Apart, Poison[K]);
      }
    }
    // Bytes never written stay so where they are copied.
    if (mayBeUnwritten(Src, Memory)) {
      std::vector<std::string> Written = readBytes(Src, S, N, Facet::Written);
      writeBytes(Dst, D, Bytes, Poison, &Written);
      return true;
    }
  }
  writeBytes(Dst, D, Bytes, Poison);
  return true;
}

bool SMT2Function::heapCall(CallBase &I, LibKind Kind) {
  if (Kind == LibKind::Free) {
    callArgumentsDefined(I);
    freeBlock(I, I.getArgOperand(0));
    return true;
  }
  auto It = ObjectIndex.find(&I);
  if (It == ObjectIndex.end())
    return false;
  callArgumentsDefined(I);
  unsigned K = It->second;
  auto FixedOf = [&](Value *V) -> std::optional<uint64_t> {
    if (auto *CI = dyn_cast<ConstantInt>(V))
      if (CI->getValue().getActiveBits() <= 62)
        return CI->getZExtValue();
    return std::nullopt;
  };
  std::string Size, Fails = "false";
  std::optional<uint64_t> Fixed;
  Value *Old = nullptr;
  if (Kind == LibKind::Calloc) {
    std::string A = toPointerWidth(I.getArgOperand(0));
    std::string B = toPointerWidth(I.getArgOperand(1));
    std::optional<uint64_t> FA = FixedOf(I.getArgOperand(0)),
                            FB = FixedOf(I.getArgOperand(1));
    if (FA && FB && (!*FA || *FB <= (UINT64_MAX >> 2) / *FA)) {
      Fixed = *FA * *FB;
    } else {
      // calloc fails when the size does not fit.
      Size = app("bvmul", A, B);
      Fails = wraps("bvmul", false, A, B, PointerWidth);
    }
  } else {
    Value *N = I.getArgOperand(Kind == LibKind::Realloc ? 1 : 0);
    Size = toPointerWidth(N);
    Fixed = FixedOf(N);
    if (Kind == LibKind::Realloc)
      Old = I.getArgOperand(0);
  }
  if (Checks.MallocMayFail) {
    std::string May = declareFresh("Bool");
    Fails = Fails == "false" ? May : app("or", May, Fails);
  }
  MemoryObject &O = Objects[K];
  if (Fixed)
    Size = pointerLiteral(*Fixed);
  if (Kind == LibKind::Realloc && Fixed.value_or(0) == 0) {
    // Of a size of 0, C lets the library return null (glibc does, freeing
    // the old block) or a block: a free choice.
    std::string Null = declareFresh("Bool");
    if (!Fixed)
      Null = app("and", app("=", Size, pointerLiteral(0)), Null);
    Fails = Fails == "false" ? Null : app("or", Null, Fails);
  }
  O.Size = Size;
  O.FixedSize = Fixed;
  // The block's base is the result, but where the allocation fails.
  if (Fails != "false")
    O.Base = Names.fresh();
  std::string Now = alive();
  placeObject(K, Fails == "false" ? Now : app("and", Now, app("not", Fails)));
  if (Fails != "false")
    define(I, ite(Fails, pointerLiteral(0), O.Base));
  const uint64_t Limit = 1 << 20;
  if (!Old)
    return true;
  // The new block starts with the old one's bytes, as many as both have;
  // then the old block is freed.
  std::optional<uint64_t> OldSize;
  bool Copied = false;
  if (const std::vector<unsigned> *From = objectsOf(Old)) {
    Copied = true;
    for (unsigned J : *From) {
      Copied &= Objects[J].FixedSize.has_value();
      OldSize = std::max(OldSize.value_or(0), Objects[J].FixedSize.value_or(0));
    }
  }
  if (Copied && Fixed) {
    uint64_t N = std::min({OldSize.value_or(0), *Fixed, Limit});
    if (N) {
      std::string From = operand(Old);
      std::vector<std::string> Written =
          readBytes(Old, From, N, Facet::Written);
      writeBytes(&I, O.Base, readBytes(Old, From, N),
                 readBytes(Old, From, N, Facet::Poison), &Written);
    }
  } else {
    approximate(I, FreeMemory); // the old bytes, of a size not known
  }
  freeBlock(I, Old);
  return true;
}

void SMT2Function::uninitCall(CallBase &I) {
  // Right where its object is made, the object's bytes are inputs from its
  // start already.
  if (UninitAtStart.count(&I))
    return;
  makeInputs(I, I.getArgOperand(0), I.getArgOperand(1));
}

void SMT2Function::makeInputs(Instruction &I, Value *Ptr, Value *Len) {
  std::string P = operand(Ptr);
  // The whole of an object without written flags (realloc's block with the
  // call right after it; under --uninit nondet, any): new bytes, none of
  // them poison. (A length of all ones is the whole object too.)
  auto It = ObjectIndex.find(Ptr);
  auto *N = dyn_cast<ConstantInt>(Len);
  bool Whole = false;
  if (It != ObjectIndex.end() && !isa<Function>(Ptr) &&
      Memory.Init[It->second].empty() && Objects[It->second].Base == P) {
    const MemoryObject &O = Objects[It->second];
    if (N)
      Whole = N->isMinusOne() ||
              (O.FixedSize && N->getValue().getActiveBits() <= 64 &&
               N->getZExtValue() == *O.FixedSize);
    else if (auto *Call = dyn_cast<CallBase>(O.V))
      Whole = O.Size == toPointerWidth(Len) ||
              sameLength(Len, Call->getArgOperand(Call->arg_size() - 1));
  }
  if (Whole) {
    unsigned K = It->second;
    flushDeclarations();
    Memory.Bytes[K] = Names.memory();
    declare(Memory.Bytes[K], ArraySort);
    if (!Memory.Shadow[K].empty()) {
      std::string &First = NoPoison[K];
      if (First.empty()) {
        First = Names.memory();
        declareFirstFlags(First);
      }
      Memory.Shadow[K] = First;
    }
    return;
  }
  if (!N || N->getValue().ugt(4096)) {
    // Of a length not known, or long: what P may point into is left free.
    for (int O : targetsOf(Ptr))
      freeBytes(O);
    return approximate(I, FreeMemory);
  }
  std::vector<std::string> Bytes;
  for (uint64_t K = 0, E = N->getZExtValue(); K < E; ++K)
    Bytes.push_back(declareFresh("(_ BitVec 8)"));
  writeBytes(Ptr, P, Bytes, {});
}

void SMT2Function::freeBlock(CallBase &I, Value *Ptr) {
  if (isa<ConstantPointerNull>(Ptr))
    return;
  std::string P = operand(Ptr);
  std::string PP = poison(Ptr);
  // Freeing what is not a live heap block (nor null) is undefined.
  Targets T = targetsOf(Ptr);
  if (llvm::is_contained(T, -1)) {
    if (Checks.CheckMemory)
      checkWarn("mem_", Warns.NumMemory++, declareFresh("Bool"), I,
                "free that may be of what is not a live heap block");
    if (!Checks.AccessOutsideGoesOn)
      endRunIf(PP, I, "free of a poison pointer");
    mayEndRun(I);
  } else {
    std::vector<std::string> Fine = {app("=", P, pointerLiteral(0))};
    for (int K : T) {
      const MemoryObject &O = Objects[K];
      if (O.Heap < 0)
        continue;
      std::string Is = app("=", P, O.Base);
      if (Memory.Freed[O.Heap] != "false")
        Is = app("and", app("not", Memory.Freed[O.Heap]), Is);
      Fine.push_back(Is);
    }
    std::string U = app("not", disjunction(Fine));
    if (Checks.CheckMemory)
      checkWarn("mem_", Warns.NumMemory++, U, I,
                "free of what is not a live heap block");
    if (PP != "false")
      U = app("or", PP, U);
    // Going on, such a free frees nothing: no live block starts there.
    if (!Checks.AccessOutsideGoesOn)
      endRunIf(U, I, "free of what is not a live heap block");
  }
  for (const MemoryObject &O : Objects) {
    if (O.Heap < 0 || !O.Placed)
      continue;
    std::string &Freed = Memory.Freed[O.Heap];
    std::string Is = app("=", P, O.Base);
    Freed = name(Freed == "false" ? Is : app("or", Freed, Is));
  }
}

} // namespace quelmar
