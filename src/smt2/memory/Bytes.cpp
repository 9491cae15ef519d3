//===- Bytes.cpp - Addresses and the bytes of memory ----------------------===//
//
// Offsets of addresses in their objects, and the reads and writes of bytes,
// of their poison flags and of their written flags, in every object an
// access may fall into.
//
//===----------------------------------------------------------------------===//

#include "smt2/SMT2Terms.h"
#include "smt2/Term.h"
#include "smt2/memory/Memory.h"
#include "smt2/memory/MemoryInternal.h"
#include "support/Text.h"

#include "llvm/IR/Constants.h"
#include "llvm/IR/DataLayout.h"
#include "llvm/IR/GetElementPtrTypeIterator.h"
#include "llvm/IR/GlobalAlias.h"

using namespace llvm;

namespace quelmar {

std::string MemoryModel::pointerLiteral(uint64_t V) const {
  return bvLiteral(V, PointerWidth);
}

std::string MemoryModel::address(const std::string &P, uint64_t K) const {
  return K ? app("bvadd", P, pointerLiteral(K)) : P;
}

std::string MemoryModel::toPointerWidth(Value *V) {
  return Ctx.integerResize(V, DL.getIntPtrType(V->getContext()));
}

std::optional<std::pair<APInt, std::vector<std::string>>>
MemoryModel::gepOffset(const GEPOperator &GEP) {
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
    unsigned From = Ctx.widthOf(Index->getType());
    std::string X = Ctx.bvOperand(Index);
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

std::string sumOf(std::vector<std::string> Terms, const APInt &C) {
  if (!C.isZero() || Terms.empty())
    Terms.push_back(bvLiteral(C));
  if (Terms.size() == 1)
    return Terms[0];
  std::string Sum = "(bvadd";
  for (const std::string &T : Terms)
    Sum += " " + T;
  return Sum + ")";
}

std::string MemoryModel::offsetIn(Value *Ptr, const std::string &P, unsigned K,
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

std::string MemoryModel::inObject(const std::string &P, unsigned K) {
  return app("bvult", app("bvsub", P, Objects[K].Base), Objects[K].Size);
}

std::string MemoryModel::readByte(int O, const std::string &Index, Facet What,
                                  const MemoryState &S) {
  const std::string &Array =
      What == Facet::Value    ? (O < 0 ? S.Elsewhere : S.Bytes[O])
      : What == Facet::Poison ? (O < 0 ? S.ElsewhereShadow : S.Shadow[O])
                              : (O < 0 ? NoArray : S.Init[O]);
  if (What == Facet::Written && O >= 0 && Objects[O].Zero)
    return "true"; // what is not written is zero
  if (Array.empty()) {
    // No poison was ever stored there; all of it is written; a
    // function has no bytes to read (the access ends the run).
    return What == Facet::Poison    ? std::string("false")
           : What == Facet::Written ? std::string("true")
                                    : Ctx.declareFresh("(_ BitVec 8)");
  }
  // The first flags are false where they are read: no byte holds
  // poison, none is written.
  const std::string &First = What == Facet::Poison
                                 ? NoPoison[O < 0 ? Objects.size() : O]
                             : What == Facet::Written ? NoInit[O]
                                                      : NoArray;
  if (!First.empty()) {
    Ctx.flushDeclarations();
    Out.assertion(concat({"(not (select ", First, " ", Index, "))"}));
  }
  if (What == Facet::Value && O >= 0)
    sayFillRead(O, Index);
  std::string Byte = concat({"(select ", Array, " ", Index, ")"});
  if (What == Facet::Value && O >= 0 && !S.Init[O].empty()) {
    // A byte never written is zero, or undef: a value of this read's
    // own.
    if (const std::string &First = NoInit[O]; !First.empty()) {
      Ctx.flushDeclarations();
      Out.assertion(concat({"(not (select ", First, " ", Index, "))"}));
    }
    Byte = ite(concat({"(select ", S.Init[O], " ", Index, ")"}), Byte,
               Objects[O].Zero ? std::string("#x00")
                               : Ctx.declareFresh("(_ BitVec 8)"));
  }
  return Byte;
}

std::vector<std::string>
MemoryModel::readBytes(Value *Ptr, const std::string &P, uint64_t N, Facet What,
                       const MemoryState *At, uint64_t From) {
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
      std::string Index = O < 0 ? address(P, K) : offsetIn(Ptr, P, O, K);
      if (GoesOn && O >= 0) {
        const MemoryObject &Obj = Objects[O];
        std::string In = app("bvult", Index, Obj.Size);
        if (Obj.Heap >= 0 && !isFalse(S.Freed[Obj.Heap]))
          In = app("and", app("not", S.Freed[Obj.Heap]), In);
        Inside.push_back(In);
      }
      Each.push_back(readByte(O, Index, What, S));
    }
    if (GoesOn) {
      std::string Byte = What == Facet::Value ? Ctx.declareFresh("(_ BitVec 8)")
                         : What == Facet::Poison ? std::string("false")
                                                 : std::string("true");
      size_t Guarded = Inside.size();
      if (Each.size() > Guarded) // memory elsewhere, last
        Byte = What == Facet::Value
                   ? ite(Ctx.declareFresh("Bool"), Each.back(), Byte)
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

bool MemoryModel::mayBeUnwritten(Value *Ptr, const MemoryState &S) {
  return llvm::any_of(targetsOf(Ptr), [&](int O) {
    return O >= 0 && !S.Init[O].empty() && !Objects[O].Zero;
  });
}

std::string MemoryModel::joinBytes(const std::vector<std::string> &Bytes,
                                   unsigned Width) {
  // The highest byte first: the last on a little-endian target.
  bool Reversed = DL.isLittleEndian();
  auto ByteAt = [&](size_t K) -> const std::string & {
    return Bytes[Reversed ? Bytes.size() - 1 - K : K];
  };
  std::string X;
  if (Bytes.size() == 1) {
    X = Bytes[0];
  } else {
    size_t Size = 8;
    for (const std::string &B : Bytes)
      Size += 1 + B.size();
    X.reserve(Size);
    X += "(concat";
    for (size_t K = 0; K < Bytes.size(); ++K)
      X.append(" ").append(ByteAt(K));
    X += ")";
  }
  return Width < 8 * Bytes.size() ? extract(Width - 1, 0, X) : X;
}

std::string MemoryModel::defineArray(const std::string &Sort,
                                     const std::string &Expr) {
  std::string Name = Names.memory();
  Ctx.flushDeclarations();
  Out.define(Name, Sort, Expr);
  return Name;
}

void MemoryModel::writeBytes(Value *Ptr, const std::string &P,
                             const std::vector<std::string> &Bytes,
                             const std::vector<std::string> &Poison,
                             const std::vector<std::string> *Written) {
  bool Poisoned = llvm::any_of(
      Poison, [](const std::string &X) { return !X.empty() && !isFalse(X); });
  const std::string False = "false", True = "true";
  auto Write = [&](std::string &Array, const std::string &Sort, int O,
                   Facet What) {
    // A version per 64 bytes, so that no term nests deeply.
    for (size_t Start = 0; Start < Bytes.size(); Start += 64) {
      // (store (store Array i v) i' v'): the opening of each store first,
      // so that the text grows once per byte rather than being copied.
      size_t End = std::min(Bytes.size(), Start + 64);
      std::string Expr;
      for (size_t K = Start; K < End; ++K)
        Expr += "(store ";
      Expr += Array;
      for (size_t K = Start; K < End; ++K) {
        std::string Index = O < 0 ? address(P, K) : offsetIn(Ptr, P, O, K);
        const std::string &Value =
            What == Facet::Value ? Bytes[K]
            : What == Facet::Poison
                ? (K < Poison.size() && !Poison[K].empty() ? Poison[K] : False)
                : (Written ? (*Written)[K] : True);
        Expr.append(" ").append(Index).append(" ").append(Value).append(")");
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
    if (Flags.empty() && Poisoned)
      Flags = firstPoisonFlags(O < 0 ? Objects.size() : O);
    if (!Flags.empty())
      Write(Flags, ShadowSort, O, Facet::Poison);
    if (O >= 0 && !Memory.Init[O].empty())
      Write(Memory.Init[O], ShadowSort, O, Facet::Written);
  }
}

void MemoryModel::freeBytes(int O) {
  std::string &Array = O < 0 ? Memory.Elsewhere : Memory.Bytes[O];
  if (Array.empty())
    return; // a function
  Ctx.flushDeclarations();
  Array = Names.memory();
  Ctx.declare(Array, ArraySort);
  std::string &Flags = O < 0 ? Memory.ElsewhereShadow : Memory.Shadow[O];
  if (!Flags.empty()) {
    Flags = Names.memory();
    Ctx.declare(Flags, ShadowSort);
  }
  if (O >= 0 && Objects[O].Zero && !Memory.Init[O].empty()) {
    Memory.Init[O] = Names.memory();
    Ctx.declare(Memory.Init[O], ShadowSort);
  }
}

void MemoryModel::havoc(Instruction &I, Value *Ptr) {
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
  Ctx.approximateMemory(I);
}

void MemoryModel::keepFlagsOf(LoadInst &I, Value *Ptr) {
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
}

std::string MemoryModel::poisonOfBytes(LoadInst &I, uint64_t Offset,
                                       uint64_t Len) {
  const MemoryState &At = StateAtLoad.find(&I)->second;
  Value *Ptr = I.getPointerOperand();
  std::string P = Ctx.operand(Ptr);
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
        app("and", app("not", conjunction(Written)), Ctx.declareFresh("Bool")));
  }
  return disjunction(Poison);
}

} // namespace quelmar
