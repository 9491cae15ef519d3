//===- Access.cpp - Whether accesses are defined --------------------------===//
//
// An access is defined where it lies in a live object that its pointer may
// point into, aligned; an inbounds address computation stays in its
// object.
//
//===----------------------------------------------------------------------===//

#include "smt2/SMT2Terms.h"
#include "smt2/Term.h"
#include "smt2/memory/Memory.h"
#include "smt2/memory/MemoryInternal.h"

using namespace llvm;

namespace quelmar {

std::optional<std::string> MemoryModel::accessDefined(Value *Ptr,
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
    if (O.Heap >= 0 && !isFalse(Memory.Freed[O.Heap]))
      Inside = app("and", app("not", Memory.Freed[O.Heap]), Inside);
    In.push_back(Inside);
  }
  std::string Defined = disjunction(In);
  if (unsigned Bits = alignmentBits(Alignment))
    Defined = app("and", app("=", extract(Bits - 1, 0, P), bvLiteral(0, Bits)),
                  Defined);
  return Defined;
}

void MemoryModel::checkAccess(Instruction &I, Value *Ptr, const std::string &P,
                              uint64_t Len, uint64_t Alignment) {
  std::string PP = Ctx.poison(Ptr);
  std::optional<std::string> Defined = accessDefined(Ptr, P, Len, Alignment);
  if (!Defined) {
    // Whether the address is in an object is not known: so is the warn.
    if (Checks.CheckMemory)
      Ctx.warnMemory(Ctx.declareFresh("Bool"), I,
                     "access that may be outside every live object");
    if (!Checks.AccessOutsideGoesOn)
      Ctx.endRunIf(PP, I, "access through a poison pointer");
    return Ctx.mayEndRun(I);
  }
  std::string U = isTrue(*Defined)    ? std::string("false")
                  : isFalse(*Defined) ? std::string("true")
                                      : app("not", *Defined);
  if (Checks.CheckMemory && !isFalse(U))
    Ctx.warnMemory(U, I, "access outside every live object");
  // Going on, the access is made at the pointer's bits, poison or not, and
  // whatever its alignment: what lies in no live object reads as arbitrary
  // bytes and is not written.
  if (Checks.AccessOutsideGoesOn)
    return;
  if (!isFalse(PP))
    U = isFalse(U) ? PP : app("or", PP, U);
  Ctx.endRunIf(U, I, "access outside every live object");
}

std::optional<std::string> MemoryModel::inBounds(GetElementPtrInst &I) {
  // The pointer and the result lie in one object, or one past its end.
  Value *Ptr = I.getPointerOperand();
  std::string P = Ctx.operand(Ptr), R = Names.value(&I);
  std::vector<std::string> In;
  for (int K : targetsOf(Ptr)) {
    if (K < 0 || !Objects[K].Known)
      return std::nullopt;
    const std::string &Size = Objects[K].Size;
    In.push_back(app("and", app("bvule", offsetIn(Ptr, P, K, 0), Size),
                     app("bvule", offsetIn(&I, R, K, 0), Size)));
  }
  return disjunction(In);
}

} // namespace quelmar
