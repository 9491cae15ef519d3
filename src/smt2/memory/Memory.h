//===- Memory.h - The memory of one function in SMT-LIB 2 -------*- C++ -*-===//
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

#ifndef QUELMAR_SMT2_MEMORY_MEMORY_H
#define QUELMAR_SMT2_MEMORY_MEMORY_H

#include "smt2/SMT2Encoder.h"
#include "smt2/SMT2Naming.h"
#include "smt2/SMT2Script.h"

#include "llvm/ADT/APInt.h"
#include "llvm/ADT/DenseMap.h"
#include "llvm/ADT/DenseSet.h"
#include "llvm/Analysis/TargetLibraryInfo.h"
#include "llvm/IR/Instructions.h"
#include "llvm/IR/Operator.h"

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace quelmar {

/// What a library function does to memory: allocates, frees, copies, sets,
/// or writes nothing the program can read.
enum class LibKind { Malloc, Calloc, Realloc, Free, Copy, Move, Set, Quiet };

/// What the memory of a function asks of the encoder of its values and of
/// its run.
class MemoryContext {
public:
  virtual ~MemoryContext() = default;

  // Terms.
  /// The text of an operand of a sorted type.
  virtual std::string operand(llvm::Value *V) = 0;
  /// An integer or pointer operand as a bit-vector.
  virtual std::string bvOperand(llvm::Value *V) = 0;
  virtual std::string poison(llvm::Value *V) = 0;
  virtual std::string integerResize(llvm::Value *V, llvm::Type *To) = 0;
  /// The sort of values of type T, if it is a scalar's.
  virtual std::optional<std::string> sortOf(llvm::Type *T) const = 0;
  virtual unsigned widthOf(llvm::Type *T) const = 0;

  // Symbols and definitions.
  virtual void declare(const std::string &Name, const std::string &Sort) = 0;
  virtual std::string declareFresh(const std::string &Sort) = 0;
  virtual void flushDeclarations() = 0;
  /// A Bool symbol for Expr.
  virtual std::string name(const std::string &Expr) = 0;
  virtual void define(llvm::Instruction &I, const std::string &Expr) = 0;

  // The run.
  virtual std::string alive() = 0;
  virtual void endRunIf(const std::string &U, llvm::Instruction &I,
                        const char *What) = 0;
  virtual void mayEndRun(llvm::Instruction &I) = 0;
  /// A warn of the memory checks: the run reaches I with Cond.
  virtual void warnMemory(const std::string &Cond, llvm::Instruction &I,
                          const char *What) = 0;
  virtual void callArgumentsDefined(llvm::CallBase &I) = 0;
  /// Whether the block is one of those the function's run may reach.
  virtual bool reached(const llvm::BasicBlock *B) const = 0;

  // Approximations.
  /// The memory that I may write is left free.
  virtual void approximateMemory(llvm::Instruction &I) = 0;
  /// An operand of the instruction being encoded is left free.
  virtual void approximateOperand(std::string What) = 0;
  /// The terms that follow are encoded for I (null: for no instruction).
  virtual void encodeAt(llvm::Instruction *I) = 0;
};

/// The memory at a point of the run: the bytes of each object and their
/// flags, the same for memory elsewhere (all written), and whether each
/// heap block has been freed.
struct MemoryState {
  /// Per object: its bytes, which hold poison (empty while none does),
  /// which have been written (empty: all of them, from the start).
  std::vector<std::string> Bytes, Shadow, Init;
  std::string Elsewhere, ElsewhereShadow;
  std::vector<std::string> Freed;
};

/// The guard of each edge of the function, by its blocks.
using EdgeGuardMap = llvm::DenseMap<
    std::pair<const llvm::BasicBlock *, const llvm::BasicBlock *>, std::string>;

/// The memory of one function: its objects, where its pointers point, its
/// state at each point of the run, and the operations on it.
class MemoryModel {
public:
  MemoryModel(MemoryContext &Ctx, ScriptSink &Out, SMT2Names &Names,
              const llvm::DataLayout &DL, const MarkerNumbering &Markers,
              const SMT2Options &Checks, MemoryFrame *Frame)
      : Ctx(Ctx), Out(Out), Names(Names), DL(DL), Markers(Markers),
        Checks(Checks), Frame(Frame) {}

  /// What is read of a byte: its value, whether it holds poison, whether
  /// it has been written.
  enum class Facet { Value, Poison, Written };

  // The state along the run (State.cpp).
  /// Makes the objects of Plan's function and its memory at the start.
  void start(const FunctionPlan &Plan);
  /// The memory at the entry of Block, from its edges.
  void joinAt(const llvm::BasicBlock *Block, const EdgeGuardMap &EdgeGuards);
  /// The current state is that at the end of B.
  void endBlock(const llvm::BasicBlock *B);
  /// With a frame: the states handed over.
  void handOver();
  /// The script reads or writes memory.
  bool usesArrays() const { return UsesArrays; }

  // Library calls (Library.cpp).
  /// The library's functions, as the module's target has them; null before
  /// the start.
  const llvm::TargetLibraryInfo *libraryInfo() const { return TLI.get(); }
  std::optional<LibKind> libraryKind(const llvm::CallBase &I) const;
  /// Whether a call may write memory that the program can read, in ways
  /// not modelled.
  bool writesVisibleMemory(const llvm::CallBase &I) const;

  // Objects (Objects.cpp).
  /// Whether V is a heap allocation call that makes an object.
  bool isHeapBlock(const llvm::Value *V) const { return HeapIndex.count(V); }
  /// Places the object of an alloca, of its size; false when it makes
  /// none.
  bool placeAlloca(llvm::AllocaInst &I);

  // Addresses and bytes (Bytes.cpp).
  unsigned pointerWidth() const { return PointerWidth; }
  std::string pointerLiteral(uint64_t V) const;
  /// The constant and the other terms of the offset an address
  /// computation adds, or none where it has no encoding.
  std::optional<std::pair<llvm::APInt, std::vector<std::string>>>
  gepOffset(const llvm::GEPOperator &GEP);
  /// The bytes at Ptr + From + K for K < N, as terms of 8 bits (or
  /// Bool), read from the state (At, or the current one).
  std::vector<std::string> readBytes(llvm::Value *Ptr, const std::string &P,
                                     uint64_t N, Facet What = Facet::Value,
                                     const MemoryState *At = nullptr,
                                     uint64_t From = 0);
  /// The term of Width bits made of the bytes, in the data layout's order.
  std::string joinBytes(const std::vector<std::string> &Bytes, unsigned Width);
  /// Writes the bytes (with their poison, empty: none) at Ptr + K; they
  /// are written bytes where Written does not say otherwise.
  void writeBytes(llvm::Value *Ptr, const std::string &P,
                  const std::vector<std::string> &Bytes,
                  const std::vector<std::string> &Poison,
                  const std::vector<std::string> *Written = nullptr);
  /// Keeps the flags that the load I through Ptr reads, for its poison.
  void keepFlagsOf(llvm::LoadInst &I, llvm::Value *Ptr);
  /// Whether the memory a load reads is modelled.
  bool modelsLoad(const llvm::LoadInst *I) const {
    return StateAtLoad.count(I);
  }
  /// Whether Len bytes at Offset of what I loads hold poison.
  std::string poisonOfBytes(llvm::LoadInst &I, uint64_t Offset, uint64_t Len);
  /// The memory that I may write, in ways not modelled, is left free after
  /// it: all but the objects whose address code outside cannot know.
  void havoc(llvm::Instruction &I, llvm::Value *Ptr = nullptr);

  // Accesses (Access.cpp).
  /// The run ends at I where the access is not defined (or may end, where
  /// that cannot be told).
  void checkAccess(llvm::Instruction &I, llvm::Value *Ptr, const std::string &P,
                   uint64_t Len, uint64_t Alignment);
  /// Where an inbounds address computation stays in the object its
  /// pointer points into, or one past its end; none where that cannot be
  /// told.
  std::optional<std::string> inBounds(llvm::GetElementPtrInst &I);

  // Constants (Constants.cpp).
  /// The exact text of a constant expression, if it has one.
  std::optional<std::string> constantTerm(const llvm::Constant *C);
  /// The poison of a constant address in or out of its global's bounds.
  std::optional<std::string> constantPoison(const llvm::Constant *C);

  // Calls (Calls.cpp).
  /// Calls that touch memory: allocation, free, memory intrinsics and
  /// library functions. Returns true when I is done.
  bool call(llvm::CallBase &I);
  // Memory tracking (Leaks.cpp).
  /// The warns of valid-memcleanup and, where the entry returns
  /// (EntryReturns), of valid-memtrack, as the run ends at I.
  void checkLeaks(llvm::Instruction &I, bool EntryReturns);

private:
  struct MemoryObject {
    const llvm::Value *V;
    std::string Base;
    /// Its size as a term of the pointer width, and as a number when fixed.
    std::string Size;
    std::optional<uint64_t> FixedSize;
    /// The index of its freed flag, for heap blocks; -1 otherwise.
    int Heap = -1;
    /// Whether its size is known, so that accesses to it can be checked.
    bool Known = true;
    /// Whether code outside the module may write it: a global seen from
    /// outside, or an object whose address escapes.
    bool Visible = true;
    /// Whether its address may be known where the script cannot follow it
    /// (outside the module, through memory or an integer): only then may a
    /// pointer of unknown origin point into it.
    bool Escapes = true;
    /// Whether a byte never written reads as zero (a zero initialiser,
    /// calloc) rather than as undef.
    bool Zero = false;
    /// Whether its base is declared: made where its instruction is.
    bool Placed = false;
  };
  /// Where an access may fall: objects, and -1 for memory elsewhere.
  using Targets = std::vector<int>;
  using ObjectSet = std::optional<std::vector<unsigned>>;

  // The state along the run (State.cpp).
  /// The first arrays of every object, and of memory elsewhere.
  void declareFirstArrays(bool Whole);
  /// Whether the bytes of GV are its initialiser's at the start.
  bool startsInitialised(const llvm::GlobalVariable *GV, bool Whole) const;
  /// The initial bytes of the globals.
  void
  assertInitialBytes(const std::vector<const llvm::GlobalObject *> &Globals,
                     bool Whole);
  /// The array that object K, of Size bytes holding Bytes (the others
  /// free), starts with: the stores of its bytes over its first array,
  /// which holds its most common byte where read; none where the
  /// equalities of each byte are as small.
  std::optional<std::string>
  initialArray(unsigned K,
               const std::vector<std::pair<uint64_t, std::string>> &Bytes,
               uint64_t Size);
  /// A read of object K at Index: where its first array is of fill
  /// bytes, that the fill array holds its byte there.
  void sayFillRead(unsigned K, const std::string &Index);
  /// With a frame: a given state to start from.
  void startGivenMemory();
  /// Declares the first flags of an object (none holds poison, none is
  /// written): free but where read, or false everywhere with a frame.
  void declareFirstFlags(const std::string &Name);
  /// The first poison flags of object K (of memory elsewhere, for the
  /// last), declared if need be.
  const std::string &firstPoisonFlags(size_t K);

  // Objects (Objects.cpp).
  /// The globals the function uses, and those their initialisers name (in
  /// module order); the instructions that make objects, in the order the
  /// blocks are written. Returns whether the function reads or writes
  /// memory.
  bool findObjects(const FunctionPlan &Plan, bool Whole,
                   std::vector<const llvm::GlobalObject *> &Globals,
                   std::vector<llvm::Instruction *> &Made);
  /// Makes their objects, in that order.
  void addObjects(const std::vector<const llvm::GlobalObject *> &Globals,
                  const std::vector<llvm::Instruction *> &Made);
  /// Declares the base of object K, with its placement; when Reached is
  /// not empty, the placement holds where the run reaches it.
  void placeObject(unsigned K, const std::string &Reached);
  /// The call of __quelmar_uninit that covers the whole object V right
  /// where it is made, before anything can write it; null if none does.
  const llvm::CallBase *uninitAtStart(const llvm::Value *V) const;

  // Points-to (PointsTo.cpp).
  /// The objects a pointer may point into, or none when that is not known.
  const std::vector<unsigned> *objectsOf(const llvm::Value *Ptr);
  /// Finds what pointers each object may hold, and so where the pointers
  /// loaded from memory may point (a whole program only).
  void analysePointers(const FunctionPlan &Plan);
  /// The objects that a pointer of unknown origin may point into.
  std::vector<unsigned> escapingObjects() const;
  /// The objects Ptr may point into: those of unknown origin may.
  std::vector<unsigned> mayPointInto(const llvm::Value *Ptr);
  /// What the pointers held in the objects Ptr may point into may point
  /// into (none: anything).
  ObjectSet heldAt(const std::vector<ObjectSet> &Holds, const llvm::Value *Ptr);
  /// Len bytes read at Ptr may be read outside every live object.
  void readOutside(ObjectSet &Read, const llvm::Value *Ptr, uint64_t Len);
  /// What each object holds before any store: any address an input may
  /// hold, in bytes that are inputs; what an initialiser names.
  std::vector<ObjectSet> firstHolds();
  /// One pass of the analysis over the function's stores, copies and
  /// loads; returns whether anything changed.
  bool followStores(const FunctionPlan &Plan, std::vector<ObjectSet> &Holds);
  /// Where an access through Ptr may fall.
  Targets targetsOf(llvm::Value *Ptr);

  // Addresses and bytes (Bytes.cpp).
  std::string address(const std::string &P, uint64_t K) const;
  std::string toPointerWidth(llvm::Value *V);
  /// The offset of P (the text of Ptr) in object K, plus Add.
  std::string offsetIn(llvm::Value *Ptr, const std::string &P, unsigned K,
                       uint64_t Add);
  /// Whether the address P lies in object K.
  std::string inObject(const std::string &P, unsigned K);
  /// What of the byte at Index of object O (memory elsewhere, for -1; an
  /// address there) is read from S.
  std::string readByte(int O, const std::string &Index, Facet What,
                       const MemoryState &S);
  /// Whether Ptr may point at bytes never written, in S.
  bool mayBeUnwritten(llvm::Value *Ptr, const MemoryState &S);
  /// A new version of an array of the sort, defined as Expr.
  std::string defineArray(const std::string &Sort, const std::string &Expr);
  /// Leaves the bytes of object O (memory elsewhere, for -1) free, and
  /// their poison flags where they are kept; so are the written flags of
  /// a zero-filled object, whose bytes would read as zero where they are
  /// not set.
  void freeBytes(int O);

  // Accesses (Access.cpp).
  /// The condition that Len bytes at P lie in a live object that Ptr may
  /// point into and that P is aligned to Alignment; none where it cannot
  /// be told.
  std::optional<std::string> accessDefined(llvm::Value *Ptr,
                                           const std::string &P, uint64_t Len,
                                           uint64_t Alignment);

  // Constants (Constants.cpp).
  /// The bytes of an initialiser at Offset.
  void initialBytes(const llvm::Constant *C, uint64_t Offset,
                    std::vector<std::pair<uint64_t, std::string>> &Bytes);

  // Calls (Calls.cpp).
  bool heapCall(llvm::CallBase &I, LibKind Kind);
  /// The size of the block an allocation call makes: as a number when
  /// fixed, else as a term, with when the allocation fails.
  void blockSize(llvm::CallBase &I, LibKind Kind, std::string &Size,
                 std::optional<uint64_t> &Fixed, std::string &Fails);
  /// realloc: the new block at I (at Base) starts with the old one's bytes, as
  /// many as both have.
  void copyOldBlock(llvm::CallBase &I, llvm::Value *Old,
                    std::optional<uint64_t> Fixed, const std::string &Base);
  /// memcpy, memmove and memset of a constant length.
  bool memoryRange(llvm::CallBase &I, LibKind Kind);
  /// The words of a pointer's width that the bytes of object Holder hold
  /// in the current state, at every offset; none where its bytes are too
  /// many or not fixed in number.
  std::optional<std::vector<std::string>> heldWords(unsigned Holder);
  /// Whether one of the words is an address in heap block Block (from its
  /// base to its end); true without words.
  std::string pointsInto(const std::optional<std::vector<std::string>> &Words,
                         unsigned Block);
  /// Frees the heap block at Ptr: undefined unless it is live or Ptr null.
  void freeBlock(llvm::CallBase &I, llvm::Value *Ptr);
  /// __quelmar_uninit(P, N): the N bytes at P become inputs of the run.
  void uninitCall(llvm::CallBase &I);
  /// The Len bytes at Ptr become inputs of the run, at I.
  void makeInputs(llvm::Instruction &I, llvm::Value *Ptr, llvm::Value *Len);

  MemoryContext &Ctx;
  ScriptSink &Out;
  SMT2Names &Names;
  const llvm::DataLayout &DL;
  const MarkerNumbering &Markers;
  const SMT2Options &Checks;
  MemoryFrame *Frame;
  llvm::Function *F = nullptr;

  std::vector<MemoryObject> Objects;
  llvm::DenseMap<const llvm::Value *, unsigned> ObjectIndex;
  llvm::DenseMap<const llvm::Value *, ObjectSet> PointsTo;
  /// Where each pointer loaded may point (none: anywhere).
  llvm::DenseMap<const llvm::Value *, ObjectSet> LoadPointsTo;
  /// Heap allocation calls of the function, with the index of their flag.
  llvm::DenseMap<const llvm::Value *, unsigned> HeapIndex;
  MemoryState Memory;
  /// Where the run has made each heap block, by its object's index.
  llvm::DenseMap<unsigned, std::string> BlockMade;
  /// The state at the start, given (with a frame).
  MemoryState StartState;
  llvm::DenseMap<const llvm::BasicBlock *, MemoryState> MemoryAtEnd;
  /// The state at each load, for its poison.
  llvm::DenseMap<const llvm::Value *, MemoryState> StateAtLoad;
  /// The first poison flags of each object (and of memory elsewhere, last),
  /// declared when first needed: free but for the bytes read from them,
  /// which hold none.
  std::vector<std::string> NoPoison;
  /// The first written flags of each object that starts unwritten.
  std::vector<std::string> NoInit;
  /// The first array of a global that holds its most common byte where
  /// read, that byte, and the offsets that the initialiser leaves free.
  struct InitialFill {
    std::string Array, Fill;
    std::vector<uint64_t> Free;
    /// The indices where it has been said to hold the fill.
    std::set<std::string> Read;
  };
  static constexpr size_t MaxFreeInitialBytes = 16;
  static constexpr uint64_t MinFilledSize = 64;
  llvm::DenseMap<unsigned, InitialFill> Fills;
  /// The calls of __quelmar_uninit that change nothing: their object's
  /// bytes are inputs from its start.
  llvm::DenseSet<const llvm::CallBase *> UninitAtStart;
  const std::string NoArray;
  /// Every object the function can reach is known: an address outside all
  /// of them is outside memory.
  bool ClosedWorld = false;
  /// The address of a function escapes: code outside may call back and
  /// write any object.
  bool CallsBack = false;
  /// The script reads or writes memory.
  bool UsesArrays = false;
  unsigned PointerWidth = 64;
  std::string ArraySort, ShadowSort;
  std::unique_ptr<llvm::TargetLibraryInfoImpl> TLII;
  std::unique_ptr<llvm::TargetLibraryInfo> TLI;
};

} // namespace quelmar

#endif
