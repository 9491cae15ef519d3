//===- Calls.cpp - Calls that touch memory --------------------------------===//
//
// Heap blocks made, resized and freed; ranges copied and set; bytes that
// become inputs of the run.
//
//===----------------------------------------------------------------------===//

#include "smt2/SMT2Terms.h"
#include "smt2/Term.h"
#include "smt2/memory/Memory.h"
#include "smt2/memory/MemoryInternal.h"

#include "llvm/IR/Constants.h"
#include "llvm/IR/IntrinsicInst.h"

using namespace llvm;

namespace quelmar {

bool MemoryModel::call(CallBase &I) {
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

bool MemoryModel::memoryRange(CallBase &I, LibKind Kind) {
  std::optional<uint64_t> Length = rangeLength(I);
  Ctx.callArgumentsDefined(I);
  Value *Dst = I.getArgOperand(0);
  std::string D = Ctx.operand(Dst);
  if (!I.getType()->isVoidTy())
    Ctx.define(I, D); // the library functions return the destination
  if (!Length) {
    // Of a length not known: what the destination may point into is left
    // free, and whether the ranges are valid is not known.
    for (int O : targetsOf(Dst))
      freeBytes(O);
    Ctx.approximateMemory(I);
    Ctx.mayEndRun(I);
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
    Bytes.assign(N, Ctx.integerResize(V, Type::getInt8Ty(I.getContext())));
    Poison.assign(N, Ctx.poison(V));
  } else {
    Value *Src = I.getArgOperand(1);
    std::string S = Ctx.operand(Src);
    checkAccess(I, Src, S, N, I.getParamAlign(1).valueOrOne().value());
    checkAccess(I, Dst, D, N, DstAlign);
    // The ranges of memcpy are equal or apart.
    std::string Overlap = "(and (distinct " + D + " " + S + ") " +
                          app("bvult", D, app("bvadd", S, L)) + " " +
                          app("bvult", S, app("bvadd", D, L)) + ")";
    if (Kind == LibKind::Copy) {
      if (Checks.CheckMemory)
        Ctx.warnMemory(Overlap, I, "copy between overlapping ranges");
      if (!Checks.AccessOutsideGoesOn)
        Ctx.endRunIf(Overlap, I, "copy between overlapping ranges");
    }
    // All is read before anything is written, as memmove does.
    Bytes = readBytes(Src, S, N);
    Poison = readBytes(Src, S, N, Facet::Poison);
    if (Kind == LibKind::Copy && Checks.AccessOutsideGoesOn) {
      // Going on after a copy between overlapping ranges, the destination
      // holds arbitrary bytes: the library may copy in any order.
      std::string Apart = Ctx.name(app("not", Overlap));
      for (uint64_t K = 0; K < N; ++K) {
        Bytes[K] = ite(Apart, Bytes[K], Ctx.declareFresh("(_ BitVec 8)"));
        if (!isFalse(Poison[K]))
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

bool MemoryModel::heapCall(CallBase &I, LibKind Kind) {
  if (Kind == LibKind::Free) {
    Ctx.callArgumentsDefined(I);
    freeBlock(I, I.getArgOperand(0));
    return true;
  }
  auto It = ObjectIndex.find(&I);
  if (It == ObjectIndex.end())
    return false;
  Ctx.callArgumentsDefined(I);
  unsigned K = It->second;
  std::string Size, Fails = "false";
  std::optional<uint64_t> Fixed;
  blockSize(I, Kind, Size, Fixed, Fails);
  MemoryObject &O = Objects[K];
  O.Size = Size;
  O.FixedSize = Fixed;
  // The block's base is the result, but where the allocation fails.
  if (!isFalse(Fails))
    O.Base = Names.fresh();
  std::string Now = Ctx.alive();
  std::string &Made = BlockMade[K];
  Made = isFalse(Fails) ? Now : app("and", Now, app("not", Fails));
  placeObject(K, Made);
  if (!isFalse(Fails))
    Ctx.define(I, ite(Fails, pointerLiteral(0), O.Base));
  if (Kind != LibKind::Realloc)
    return true;
  // The new block starts with the old one's bytes, as many as both have;
  // then the old block is freed.
  Value *Old = I.getArgOperand(0);
  copyOldBlock(I, Old, Fixed, O.Base);
  freeBlock(I, Old);
  return true;
}

void MemoryModel::blockSize(CallBase &I, LibKind Kind, std::string &Size,
                            std::optional<uint64_t> &Fixed,
                            std::string &Fails) {
  auto FixedOf = [&](Value *V) -> std::optional<uint64_t> {
    if (auto *CI = dyn_cast<ConstantInt>(V))
      if (CI->getValue().getActiveBits() <= 62)
        return CI->getZExtValue();
    return std::nullopt;
  };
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
  }
  if (Checks.MallocMayFail) {
    std::string May = Ctx.declareFresh("Bool");
    Fails = isFalse(Fails) ? May : app("or", May, Fails);
  }
  if (Fixed)
    Size = pointerLiteral(*Fixed);
  if (Kind == LibKind::Realloc && Fixed.value_or(0) == 0) {
    // Of a size of 0, C lets the library return null (glibc does, freeing
    // the old block) or a block: a free choice.
    std::string Null = Ctx.declareFresh("Bool");
    if (!Fixed)
      Null = app("and", app("=", Size, pointerLiteral(0)), Null);
    Fails = isFalse(Fails) ? Null : app("or", Null, Fails);
  }
}

void MemoryModel::copyOldBlock(CallBase &I, Value *Old,
                               std::optional<uint64_t> Fixed,
                               const std::string &Base) {
  const uint64_t Limit = 1 << 20;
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
      std::string From = Ctx.operand(Old);
      std::vector<std::string> Written =
          readBytes(Old, From, N, Facet::Written);
      writeBytes(&I, Base, readBytes(Old, From, N),
                 readBytes(Old, From, N, Facet::Poison), &Written);
    }
  } else {
    Ctx.approximateMemory(I); // the old bytes, of a size not known
  }
}

void MemoryModel::uninitCall(CallBase &I) {
  // Right where its object is made, the object's bytes are inputs from its
  // start already.
  if (UninitAtStart.count(&I))
    return;
  makeInputs(I, I.getArgOperand(0), I.getArgOperand(1));
}

void MemoryModel::makeInputs(Instruction &I, Value *Ptr, Value *Len) {
  std::string P = Ctx.operand(Ptr);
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
    Ctx.flushDeclarations();
    Memory.Bytes[K] = Names.memory();
    Ctx.declare(Memory.Bytes[K], ArraySort);
    if (!Memory.Shadow[K].empty())
      Memory.Shadow[K] = firstPoisonFlags(K);
    return;
  }
  if (!N || N->getValue().ugt(4096)) {
    // Of a length not known, or long: what P may point into is left free.
    for (int O : targetsOf(Ptr))
      freeBytes(O);
    return Ctx.approximateMemory(I);
  }
  std::vector<std::string> Bytes;
  for (uint64_t K = 0, E = N->getZExtValue(); K < E; ++K)
    Bytes.push_back(Ctx.declareFresh("(_ BitVec 8)"));
  writeBytes(Ptr, P, Bytes, {});
}

void MemoryModel::freeBlock(CallBase &I, Value *Ptr) {
  if (isa<ConstantPointerNull>(Ptr))
    return;
  std::string P = Ctx.operand(Ptr);
  std::string PP = Ctx.poison(Ptr);
  // Freeing what is not a live heap block (nor null) is undefined.
  Targets T = targetsOf(Ptr);
  if (llvm::is_contained(T, -1)) {
    if (Checks.CheckMemory)
      Ctx.warnMemory(Ctx.declareFresh("Bool"), I,
                     "free that may be of what is not a live heap block");
    if (!Checks.AccessOutsideGoesOn)
      Ctx.endRunIf(PP, I, "free of a poison pointer");
    Ctx.mayEndRun(I);
  } else {
    std::vector<std::string> Fine = {app("=", P, pointerLiteral(0))};
    for (int K : T) {
      const MemoryObject &O = Objects[K];
      if (O.Heap < 0)
        continue;
      std::string Is = app("=", P, O.Base);
      if (!isFalse(Memory.Freed[O.Heap]))
        Is = app("and", app("not", Memory.Freed[O.Heap]), Is);
      Fine.push_back(Is);
    }
    std::string U = app("not", disjunction(Fine));
    if (Checks.CheckMemory)
      Ctx.warnMemory(U, I, "free of what is not a live heap block");
    if (!isFalse(PP))
      U = app("or", PP, U);
    // Going on, such a free frees nothing: no live block starts there.
    if (!Checks.AccessOutsideGoesOn)
      Ctx.endRunIf(U, I, "free of what is not a live heap block");
  }
  for (const MemoryObject &O : Objects) {
    if (O.Heap < 0 || !O.Placed)
      continue;
    std::string &Freed = Memory.Freed[O.Heap];
    std::string Is = app("=", P, O.Base);
    Freed = Ctx.name(isFalse(Freed) ? Is : app("or", Freed, Is));
  }
}

} // namespace quelmar
