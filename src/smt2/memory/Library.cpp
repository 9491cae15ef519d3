//===- Library.cpp - What calls do to memory ------------------------------===//
//
// The library functions whose effect on memory is modelled, the calls that
// make bytes inputs of the run, and whether any other call may write memory
// that the program can read.
//
//===----------------------------------------------------------------------===//

#include "prepare/Markers.h"
#include "smt2/SMT2Function.h"
#include "smt2/memory/Memory.h"
#include "smt2/memory/MemoryInternal.h"

#include "llvm/Analysis/ValueTracking.h"
#include "llvm/IR/Constants.h"
#include "llvm/IR/IntrinsicInst.h"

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

} // namespace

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

std::optional<LibKind> MemoryModel::libraryKind(const CallBase &I) const {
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

std::optional<uint64_t> rangeLength(const CallBase &I) {
  auto *Len = dyn_cast<ConstantInt>(I.getArgOperand(2));
  if (!Len || Len->getValue().ugt(1 << 20))
    return std::nullopt;
  return Len->getZExtValue();
}

bool MemoryModel::writesVisibleMemory(const CallBase &I) const {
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

} // namespace quelmar
