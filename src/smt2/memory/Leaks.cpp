//===- Leaks.cpp - Heap blocks not freed where the run ends ---------------===//
//
// SV-COMP's memory tracking, where a run of the entry ends: a heap block is
// lost when it is not freed and no pointer to it is left (valid-memtrack,
// asked where the entry returns: its locals are gone, and what is left is
// the globals and the blocks they lead to), and not cleaned up when it is
// not freed at all (valid-memcleanup, asked wherever the run ends: the
// return, exit, abort or any other call that does not return).
//
// A block is reachable when a global holds a pointer into it (any address
// from its base to its end, at any offset of the global, whatever the
// type the bytes were stored as), or a reachable block that is not freed
// does; the reachability of N blocks is N rounds of that. Memory whose
// size is not fixed, or too large to be read byte by byte, may hold a
// pointer to any block: a block is then never lost through it, and the
// script's head says that it does not follow such a run.
//
//===----------------------------------------------------------------------===//

#include "prepare/Properties.h"
#include "smt2/SMT2Terms.h"
#include "smt2/Term.h"
#include "smt2/memory/Memory.h"
#include "smt2/memory/MemoryInternal.h"

#include "llvm/IR/GlobalVariable.h"

using namespace llvm;

namespace quelmar {

std::optional<std::vector<std::string>>
MemoryModel::heldWords(unsigned Holder) {
  const MemoryObject &H = Objects[Holder];
  if (!H.FixedSize || *H.FixedSize > MaxTrackedBytes)
    return std::nullopt;
  unsigned Word = PointerWidth / 8;
  std::vector<std::string> Bytes, Words;
  for (uint64_t K = 0; K < *H.FixedSize; ++K)
    Bytes.push_back(readByte(Holder, pointerLiteral(K), Facet::Value, Memory));
  for (uint64_t K = 0; K + Word <= Bytes.size(); ++K)
    Words.push_back(joinBytes(
        std::vector<std::string>(Bytes.begin() + K, Bytes.begin() + K + Word),
        PointerWidth));
  return Words;
}

std::string
MemoryModel::pointsInto(const std::optional<std::vector<std::string>> &Words,
                        unsigned Block) {
  if (!Words)
    return "true";
  const MemoryObject &B = Objects[Block];
  std::string End = app("bvadd", B.Base, B.Size);
  std::vector<std::string> Any;
  for (const std::string &V : *Words)
    Any.push_back(app("and", app("bvule", B.Base, V), app("bvule", V, End)));
  return Ctx.name(disjunction(Any));
}

void MemoryModel::checkLeaks(Instruction &I, bool EntryReturns) {
  bool Track = Checks.Properties & propertyBit(Property::ValidMemtrack);
  bool Clean = Checks.Properties & propertyBit(Property::ValidMemcleanup);
  if (!Track && !Clean)
    return;
  // The blocks the run may have made by now, and whether each is not
  // freed.
  std::vector<unsigned> Blocks;
  std::vector<std::string> Unfreed;
  for (unsigned K = 0; K < Objects.size(); ++K) {
    const MemoryObject &O = Objects[K];
    auto Made = BlockMade.find(K);
    if (O.Heap < 0 || !O.Placed || Made == BlockMade.end())
      continue;
    Blocks.push_back(K);
    const std::string &Freed = Memory.Freed[O.Heap];
    Unfreed.push_back(
        Ctx.name(isFalse(Freed) ? Made->second
                                : app("and", Made->second, app("not", Freed))));
  }
  if (Clean)
    Ctx.warnMemory(disjunction(Unfreed), I, UnfreedBlockText);
  if (!Track || !EntryReturns)
    return;
  // Reachable from the globals the function uses (the only ones it can
  // have written a pointer into), then through the blocks not freed.
  std::vector<std::optional<std::vector<std::string>>> Globals;
  for (unsigned G = 0; G < Objects.size(); ++G)
    if (auto *GV = dyn_cast<GlobalVariable>(Objects[G].V);
        GV && !GV->isConstant() && Objects[G].Placed)
      Globals.push_back(heldWords(G));
  std::vector<std::string> Reached;
  for (unsigned B : Blocks) {
    std::vector<std::string> From;
    for (const auto &Words : Globals)
      From.push_back(pointsInto(Words, B));
    Reached.push_back(Ctx.name(disjunction(From)));
  }
  std::vector<std::vector<std::string>> Holds(Blocks.size());
  for (size_t J = 0; J < Blocks.size(); ++J) {
    std::optional<std::vector<std::string>> Words = heldWords(Blocks[J]);
    for (size_t B = 0; B < Blocks.size(); ++B)
      Holds[J].push_back(J == B ? std::string("false")
                                : pointsInto(Words, Blocks[B]));
  }
  for (size_t Round = 1; Round < Blocks.size(); ++Round) {
    std::vector<std::string> Next;
    for (size_t B = 0; B < Blocks.size(); ++B) {
      std::vector<std::string> Any = {Reached[B]};
      for (size_t J = 0; J < Blocks.size(); ++J)
        if (J != B && !isFalse(Holds[J][B]))
          Any.push_back(conjunction({Reached[J], Unfreed[J], Holds[J][B]}));
      Next.push_back(Ctx.name(disjunction(Any)));
    }
    Reached = std::move(Next);
  }
  std::vector<std::string> Lost;
  for (size_t B = 0; B < Blocks.size(); ++B)
    Lost.push_back(app("and", Unfreed[B], app("not", Reached[B])));
  Ctx.warnMemory(disjunction(Lost), I, LostBlockText);
}

} // namespace quelmar
