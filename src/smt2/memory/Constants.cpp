//===- Constants.cpp - Constant addresses and initialisers ----------------===//
//
// The terms of constant expressions over the addresses of globals, their
// poison, and the bytes of initialisers.
//
//===----------------------------------------------------------------------===//

#include "smt2/SMT2Terms.h"
#include "smt2/Term.h"
#include "smt2/memory/Memory.h"

#include "llvm/IR/Constants.h"
#include "llvm/IR/DataLayout.h"
#include "llvm/IR/GlobalAlias.h"
#include "llvm/IR/Operator.h"

using namespace llvm;

namespace quelmar {

std::optional<std::string> MemoryModel::constantTerm(const Constant *C) {
  if (auto *GA = dyn_cast<GlobalAlias>(C))
    return constantTerm(GA->getAliasee());
  if (isa<GlobalValue>(C)) {
    auto It = ObjectIndex.find(C);
    if (It == ObjectIndex.end())
      return std::nullopt;
    return Objects[It->second].Base;
  }
  auto *CE = dyn_cast<ConstantExpr>(C);
  if (!CE || !Ctx.sortOf(CE->getType()))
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
    std::string Base =
        Ctx.operand(const_cast<Value *>(GEP->getPointerOperand()));
    return Offset.isZero() ? Base : app("bvadd", Base, bvLiteral(Offset));
  }
  case Instruction::PtrToInt:
  case Instruction::IntToPtr:
  case Instruction::Trunc:
  case Instruction::ZExt:
  case Instruction::AddrSpaceCast:
    return Ctx.integerResize(CE->getOperand(0), T);
  case Instruction::SExt:
    if (CE->getOperand(0)->getType()->isIntegerTy(1))
      return std::nullopt;
    return extend("sign_extend",
                  Ctx.widthOf(T) - Ctx.widthOf(CE->getOperand(0)->getType()),
                  Ctx.operand(CE->getOperand(0)));
  case Instruction::BitCast:
    if (Ctx.sortOf(CE->getOperand(0)->getType()) != Ctx.sortOf(T))
      return std::nullopt;
    return Ctx.operand(CE->getOperand(0));
  default:
    if (const char *Op = intOp(CE->getOpcode()); Op && !T->isIntegerTy(1))
      return app(Op, Ctx.operand(CE->getOperand(0)),
                 Ctx.operand(CE->getOperand(1)));
    return std::nullopt;
  }
}

std::optional<std::string> MemoryModel::constantPoison(const Constant *C) {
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
  if (!GEP->isInBounds() || isTrue(Inner))
    return Inner;
  if (!O.Known || !O.FixedSize)
    return std::nullopt;
  return std::string(Offset.isNegative() || Offset.ugt(*O.FixedSize) ? "true"
                                                                     : "false");
}

void MemoryModel::initialBytes(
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
  if (!Ctx.sortOf(T) || T->isPPC_FP128Ty())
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
  X = extend("zero_extend", 8 * N - Ctx.widthOf(T), *Term);
  for (uint64_t K = 0; K < N; ++K) {
    uint64_t Lo = DL.isLittleEndian() ? 8 * K : 8 * (N - 1 - K);
    Bytes.push_back({Offset + K, extract(Lo + 7, Lo, X)});
  }
}

} // namespace quelmar
