//===- State.cpp - The memory along the run -------------------------------===//
//
// The state of memory at the start of a function (its first arrays and the
// initial bytes of its globals), at the entry of each block (joined from
// its edges, as a phi) and as a frame hands it over.
//
//===----------------------------------------------------------------------===//

#include "smt2/SMT2Terms.h"
#include "smt2/memory/Memory.h"

#include "llvm/ADT/STLExtras.h"
#include "llvm/ADT/SmallPtrSet.h"
#include "llvm/ADT/StringRef.h"
#include "llvm/IR/CFG.h"
#include "llvm/IR/Constants.h"
#include "llvm/IR/Module.h"
#include "llvm/TargetParser/Triple.h"

#include <algorithm>

using namespace llvm;

namespace quelmar {

void MemoryModel::start(const FunctionPlan &Plan) {
  F = Plan.F;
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

  std::vector<const GlobalObject *> Globals;
  std::vector<Instruction *> Made;
  bool HasMemory = findObjects(Plan, Whole, Globals, Made);
  addObjects(Globals, Made);

  Memory.Freed.assign(HeapIndex.size(), "false");
  Memory.Shadow.assign(Objects.size(), "");
  Memory.Init.assign(Objects.size(), "");
  NoInit.assign(Objects.size(), "");
  NoPoison.assign(Objects.size() + 1, "");
  Memory.Bytes.assign(Objects.size(), "");
  if (HasMemory)
    declareFirstArrays(Whole);
  if (Frame)
    startGivenMemory();
  for (unsigned K = 0; K < Globals.size(); ++K)
    placeObject(K, "");
  if (!HasMemory)
    return;
  if (ClosedWorld)
    analysePointers(Plan);
  assertInitialBytes(Globals, Whole);
}

void MemoryModel::declareFirstArrays(bool Whole) {
  UsesArrays = true;
  for (unsigned K = 0; K < Objects.size(); ++K)
    if (!isa<Function>(Objects[K].V)) {
      Memory.Bytes[K] = Names.memory();
      Ctx.declare(Memory.Bytes[K], ArraySort);
    }
  if (!ClosedWorld) {
    Memory.Elsewhere = Names.memory();
    Ctx.declare(Memory.Elsewhere, ArraySort);
  }
  // Which bytes of the stack and of malloc's blocks have been written:
  // the others are undef.
  // A zero initialiser, and calloc, make bytes that read as zero until
  // written: no byte of them needs saying.
  for (unsigned K = 0; K < Objects.size(); ++K) {
    MemoryObject &O = Objects[K];
    auto *Call = dyn_cast<CallBase>(O.V);
    auto *GV = dyn_cast<GlobalVariable>(O.V);
    // (A global whose first array is said from its initialiser needs no
    // flags: that array holds its zeros.)
    O.Zero =
        (Call && libraryKind(*Call) == LibKind::Calloc) ||
        (GV && (Frame || !startsInitialised(GV, Whole)) &&
         GV->hasDefinitiveInitializer() && GV->getAddressSpace() == 0 &&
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
      Ctx.declare(Memory.Init[K], ShadowSort);
    } else {
      NoInit[K] = Memory.Init[K];
      declareFirstFlags(NoInit[K]);
    }
  }
}

bool MemoryModel::startsInitialised(const GlobalVariable *GV,
                                    bool Whole) const {
  return GV->hasDefinitiveInitializer() && GV->getAddressSpace() == 0 &&
         (Whole || GV->isConstant()) &&
         !(Frame && Frame->Given && !GV->isConstant());
}

void MemoryModel::assertInitialBytes(
    const std::vector<const GlobalObject *> &Globals, bool Whole) {
  // Initial contents: of every global for the whole program, of constants
  // otherwise (a function checked alone may be called in any state).
  Ctx.encodeAt(&F->getEntryBlock().front());
  for (unsigned K = 0; K < Globals.size(); ++K) {
    auto *GV = dyn_cast<GlobalVariable>(Globals[K]);
    if (!GV || !startsInitialised(GV, Whole) || Objects[K].Zero)
      continue;
    std::vector<std::pair<uint64_t, std::string>> Bytes;
    initialBytes(GV->getInitializer(), 0, Bytes);
    if (Bytes.empty())
      continue;
    Ctx.flushDeclarations();
    std::optional<std::string> Array =
        Objects[K].FixedSize && !Frame
            ? initialArray(K, Bytes, *Objects[K].FixedSize)
            : std::nullopt;
    if (Array) {
      Memory.Bytes[K] = *Array;
      continue;
    }
    std::string All = "(and";
    for (const auto &[Offset, Byte] : Bytes)
      All += " (= (select " + Memory.Bytes[K] + " " + pointerLiteral(Offset) +
             ") " + Byte + ")";
    Out.assertion(All + ")");
  }
  Ctx.encodeAt(nullptr);
}

namespace {

/// The value of a byte written as a literal (#xHH or (_ bvN 8)), if it is
/// one.
std::optional<unsigned> literalByte(StringRef Byte) {
  unsigned V;
  if (Byte.consume_front("#x"))
    return Byte.getAsInteger(16, V) ? std::nullopt : std::optional(V);
  if (Byte.consume_front("(_ bv") && Byte.consume_back(" 8)"))
    return Byte.getAsInteger(10, V) ? std::nullopt : std::optional(V);
  return std::nullopt;
}

} // namespace

std::optional<std::string> MemoryModel::initialArray(
    unsigned K, const std::vector<std::pair<uint64_t, std::string>> &Bytes,
    uint64_t Size) {
  // The declared first array holds the most common byte, said where a
  // run reads it (readByte), but for the bytes that the initialiser
  // leaves free (undef, padding), which stay free; the global starts with
  // a version of it that stores each byte that differs. So the script
  // grows with the bytes that differ and the reads, not with the object.
  std::vector<const std::string *> At(Size, nullptr);
  std::vector<int> Value(Size, -1);
  uint64_t Count[256] = {};
  for (const auto &[Offset, Byte] : Bytes)
    if (Offset < Size) {
      At[Offset] = &Byte;
      if (std::optional<unsigned> V = literalByte(Byte); V && *V < 256)
        ++Count[Value[Offset] = *V];
    }
  unsigned Fill = std::max_element(Count, Count + 256) - Count;
  // Few enough free bytes to name at each read, fewer stores than the
  // equalities of each byte, and an object large enough that these are
  // more than the assertions of its reads.
  InitialFill Said;
  for (uint64_t Offset = 0; Offset < Size; ++Offset)
    if (!At[Offset] && Said.Free.size() <= MaxFreeInitialBytes)
      Said.Free.push_back(Offset);
  if (Size < MinFilledSize || Said.Free.size() > MaxFreeInitialBytes ||
      2 * Count[Fill] <= Size)
    return std::nullopt;
  Said.Array = Memory.Bytes[K];
  Said.Fill = bvLiteral(Fill, 8);
  std::string Expr = Said.Array;
  unsigned Stores = 0;
  for (uint64_t Offset = 0; Offset < Size; ++Offset) {
    if (!At[Offset] || Value[Offset] == int(Fill))
      continue;
    // A version per 64 stores, so that no term nests deeply.
    if (Stores++ % 64 == 63)
      Expr = defineArray(ArraySort, Expr);
    Expr = "(store " + Expr + " " + pointerLiteral(Offset) + " " + *At[Offset] +
           ")";
  }
  Fills[K] = std::move(Said);
  return Stores ? defineArray(ArraySort, Expr) : Expr;
}

void MemoryModel::sayFillRead(unsigned K, const std::string &Index) {
  auto It = Fills.find(K);
  if (It == Fills.end() || !It->second.Read.insert(Index).second)
    return;
  const InitialFill &Said = It->second;
  std::string Is =
      "(= (select " + Said.Array + " " + Index + ") " + Said.Fill + ")";
  if (!Said.Free.empty()) {
    std::string Free = "(or";
    for (uint64_t Offset : Said.Free)
      Free += " (= " + Index + " " + pointerLiteral(Offset) + ")";
    Is = "(or " + Free + ") " + Is + ")";
  }
  Ctx.flushDeclarations();
  Out.assertion(Is);
}

void MemoryModel::declareFirstFlags(const std::string &Name) {
  Ctx.flushDeclarations();
  if (Frame)
    Out.define(Name, ShadowSort, "((as const " + ShadowSort + ") false)");
  else
    Ctx.declare(Name, ShadowSort);
}

const std::string &MemoryModel::firstPoisonFlags(size_t K) {
  std::string &Name = NoPoison[K];
  if (Name.empty()) {
    Name = Names.memory();
    declareFirstFlags(Name);
  }
  return Name;
}

void MemoryModel::startGivenMemory() {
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
      Ctx.declare(Memory.Shadow[K], ShadowSort);
    }
  if (Memory.Elsewhere.empty()) {
    Memory.Elsewhere = Names.memory();
    Ctx.declare(Memory.Elsewhere, ArraySort);
  }
  Memory.ElsewhereShadow = Names.memory();
  Ctx.declare(Memory.ElsewhereShadow, ShadowSort);
  StartState = Memory;
}

void MemoryModel::handOver() {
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
    T.push_back(S.Elsewhere.empty() ? Ctx.declareFresh(ArraySort)
                                    : S.Elsewhere);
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
  Ctx.flushDeclarations();
}

void MemoryModel::endBlock(const BasicBlock *B) {
  if (UsesArrays)
    MemoryAtEnd[B] = Memory;
}

void MemoryModel::joinAt(const BasicBlock *Block,
                         const EdgeGuardMap &EdgeGuards) {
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
    auto Of = [&](size_t J) -> const std::string & {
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
      Expr.append("(ite ")
          .append(From[J].first)
          .append(" ")
          .append(Of(J))
          .append(" ");
    Expr += Of(From.size() - 1);
    Expr.append(From.size() - 1, ')');
    if (Sort == "Bool")
      return Ctx.name(Expr);
    return defineArray(Sort, Expr);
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
                   ShadowSort, firstPoisonFlags(K))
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
                ShadowSort, firstPoisonFlags(Objects.size()))
          : std::string();
  for (size_t K = 0; K < Memory.Freed.size(); ++K)
    Joined.Freed.push_back(Join(
        [K](const MemoryState &S) -> const std::string & { return S.Freed[K]; },
        "Bool", ""));
  Memory = std::move(Joined);
}

} // namespace quelmar
