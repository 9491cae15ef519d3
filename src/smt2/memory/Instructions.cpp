//===- Instructions.cpp - The instructions of memory ----------------------===//
//
// Loads, stores, allocas, address computations, atomics and va_arg: the
// encoder's visitors, which ask the memory object for what they read and
// write.
//
//===----------------------------------------------------------------------===//

#include "smt2/SMT2Function.h"
#include "smt2/SMT2Terms.h"
#include "smt2/Term.h"
#include "smt2/memory/MemoryInternal.h"

#include "llvm/IR/Operator.h"

using namespace llvm;

namespace quelmar {

void SMT2Function::visitLoadInst(LoadInst &I) {
  Type *T = I.getType();
  const Layout *L = hasSort(T) ? nullptr : layoutOf(T);
  if ((!hasSort(T) && (!L || llvm::any_of(L->Leaves,
                                          [](const Leaf &Part) {
                                            return Part.Offset == ~uint64_t(0);
                                          }))) ||
      I.getPointerAddressSpace() != 0 || !Mem.usesArrays())
    return visitInstruction(I);
  uint64_t N = DL.getTypeStoreSize(T);
  Value *Ptr = I.getPointerOperand();
  std::string P = operand(Ptr);
  Mem.checkAccess(I, Ptr, P, N, I.getAlign().value());
  // The poison flags and written flags it reads, for its poison if a use
  // asks for it.
  Mem.keepFlagsOf(I, Ptr);
  if (L && loadComposite(I, Ptr, P))
    return;
  std::string X = Mem.joinBytes(Mem.readBytes(Ptr, P, N), widthOf(T));
  define(I, isBool(T) ? bvToBool(X) : X);
}

std::string SMT2Function::poisonOfLoad(LoadInst &I) {
  if (!Mem.modelsLoad(&I))
    return freePoison(&I); // not modelled
  return Mem.poisonOfBytes(I, 0, DL.getTypeStoreSize(I.getType()));
}

void SMT2Function::visitStoreInst(StoreInst &I) {
  Value *V = I.getValueOperand();
  Type *T = V->getType();
  if (I.getPointerAddressSpace() != 0 || !Mem.usesArrays() || !T->isSized() ||
      DL.getTypeStoreSize(T).isScalable())
    return visitInstruction(I);
  uint64_t N = DL.getTypeStoreSize(T);
  Value *Ptr = I.getPointerOperand();
  std::string P = operand(Ptr);
  Mem.checkAccess(I, Ptr, P, N, I.getAlign().value());
  std::string X, Poison = "false";
  std::vector<std::string> Bytes, Poisons, Written;
  if (storedParts(V, N, Bytes, Poisons, Written))
    return Mem.writeBytes(Ptr, P, Bytes, Poisons, &Written);
  if (hasSort(T)) {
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
  Mem.writeBytes(Ptr, P, Bytes, std::vector<std::string>(N, Poison));
}

void SMT2Function::visitAllocaInst(AllocaInst &I) {
  if (!Mem.placeAlloca(I))
    visitInstruction(I);
}

void SMT2Function::visitGetElementPtrInst(GetElementPtrInst &I) {
  std::optional<std::pair<APInt, std::vector<std::string>>> Offset;
  if (I.getType()->isPointerTy() &&
      DL.getIndexTypeSizeInBits(I.getType()) == Mem.pointerWidth())
    Offset = Mem.gepOffset(cast<GEPOperator>(I));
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
  // In bounds: within the object, or one past its end.
  std::optional<std::string> In = Mem.inBounds(I);
  if (!In)
    return freePoison(&I);
  const std::string &Inside = *In;
  return propagate(Ops, {isTrue(Inside)    ? std::string("false")
                         : isFalse(Inside) ? std::string("true")
                                           : app("not", Inside)});
}

void SMT2Function::visitAtomicRMWInst(AtomicRMWInst &I) {
  visitInstruction(I);
  Mem.havoc(I, I.getPointerOperand());
}

void SMT2Function::visitAtomicCmpXchgInst(AtomicCmpXchgInst &I) {
  visitInstruction(I);
  Mem.havoc(I, I.getPointerOperand());
}

void SMT2Function::visitVAArgInst(VAArgInst &I) {
  visitInstruction(I);
  Mem.havoc(I);
}

} // namespace quelmar
