//===- HornFunction.h - The clauses of one function, in parts ---*- C++ -*-===//
//
// What the units of the Horn writer share: the clauses of one function
// (the entry, or a summarized one), cut at its loops into parts. The cut
// points and the part as a function of its own are in HornCutPoints.cpp;
// the state a predicate carries across a cut, values and memory, in
// HornFrame.cpp; the encoding of one part in HornPart.cpp; the clauses
// and the script in HornClauses.cpp.
//
//===----------------------------------------------------------------------===//

#ifndef QUELMAR_HORNFUNCTION_H
#define QUELMAR_HORNFUNCTION_H

#include "smt2/SMT2Encoder.h"
#include "smt2/SMT2Naming.h"
#include "smt2/SMT2Script.h"

#include "llvm/ADT/BitVector.h"
#include "llvm/ADT/DenseMap.h"
#include "llvm/ADT/DenseSet.h"
#include "llvm/ADT/MapVector.h"
#include "llvm/IR/Function.h"
#include "llvm/Transforms/Utils/ValueMapper.h"

#include <cassert>
#include <optional>
#include <string>
#include <vector>

namespace llvm {
class AllocaInst;
class GlobalVariable;
} // namespace llvm

namespace quelmar {

/// An edge of a part into a cut point, and the block it goes to in the
/// part's function.
struct Exit {
  llvm::BasicBlock *From, *To;
  llvm::BasicBlock *Block = nullptr;
};

using ExitMap =
    llvm::MapVector<std::pair<llvm::BasicBlock *, llvm::BasicBlock *>, Exit>;

/// A predicate of the script, and the comment line that says what it holds.
struct Predicate {
  std::string Name, Comment;
  std::vector<std::string> Sorts;
};

/// What the clauses of every function share.
struct HornScript {
  HornScript(llvm::Module &M, llvm::raw_ostream &Diag,
             const SMT2Options &Options,
             llvm::ArrayRef<llvm::Function *> Summarized)
      : M(M), Diag(Diag), Options(Options), Summarized(Summarized) {}

  struct PartRecord;

  llvm::Module &M;
  llvm::raw_ostream &Diag;
  const SMT2Options &Options;
  /// The functions whose calls are summaries, not inlined: recursive ones.
  llvm::ArrayRef<llvm::Function *> Summarized;
  /// The declaration that stands for a summarized function in the parts of
  /// its callers: its calls' results are what its summary allows.
  llvm::DenseMap<const llvm::Function *, llvm::Function *> StandIn;
  std::vector<Predicate> Predicates;
  std::string Clauses;
  std::vector<Approximation> Approximations;
  ScriptTheories Uses;
  /// The kind of a failure: a refusal, unless the clauses' own making went
  /// wrong.
  FailureKind Failure = FailureKind::Unsupported;
  /// The option whose refusals the messages name.
  const char *Mode = "--horn";
  /// Where set, each part of the entry is kept here instead of written as
  /// clauses (the step of k-induction copies them).
  std::vector<PartRecord> *Parts = nullptr;
};

/// The part of the function from cut point K to the next cut points, and,
/// while it is being encoded, the function of its own that it is made:
/// its arguments are the values live into the cut point, and each edge
/// into a cut point goes to a new block that returns.
struct PartCut {
  unsigned K;
  llvm::BasicBlock *C;
  /// The blocks a run takes from C up to the next cut point, C first.
  std::vector<llvm::BasicBlock *> Blocks;
  llvm::DenseSet<const llvm::BasicBlock *> InPart;
  ExitMap Exits;
  /// The constant globals the part reads, where it keeps no memory.
  std::optional<std::vector<const llvm::GlobalVariable *>> Constants;

  /// The part's function, until it is erased, and the function's own name.
  llvm::Function *R = nullptr;
  std::string Name;
  llvm::ValueToValueMapTy VMap;
  llvm::BasicBlock *Start = nullptr;
  MemoryFrame Frame;
  /// The summarized calls: in the part, of which function, and the block
  /// that follows each.
  std::vector<llvm::CallBase *> Calls;
  std::vector<llvm::Function *> Called;
  std::vector<llvm::BasicBlock *> AfterCall;
  /// The block at each return, and the value it returns.
  std::vector<std::pair<llvm::BasicBlock *, llvm::Value *>> Returns;

  ~PartCut() { assert(!R && "a part's function outlived its encoding"); }
};

/// What the encoding of a part says, as text that outlives its function.
struct PartEncoding {
  ScriptLines Script;
  /// The terms of the values the encoder was asked for, in order.
  std::vector<ValueTerms> Terms;
  ScriptTheories Uses;
  /// The memory handed in and on at each exit, in the predicates' order;
  /// Ordered is false where the part's objects are not the function's.
  std::vector<std::string> MemoryIn;
  std::vector<std::vector<std::string>> MemoryOut;
  bool Ordered = true;
  /// The conditions that the run reaches each exit, each summarized call,
  /// the block after it, and each return.
  std::vector<std::string> ExitReached, CallReached, CallReturned,
      ReturnReached;
  /// The calls' shapes: how many arguments, whether a result.
  std::vector<std::pair<unsigned, bool>> CallShapes;
  /// Whether each return has a value.
  std::vector<bool> ReturnsValue;
  /// The symbols of the constant globals the part reads.
  std::vector<std::string> ConstantNames;
  std::vector<std::string> Stops, Warns;
};

/// The arguments of the predicates in the clauses of a part, each value
/// a term and whether it is poison.
struct PartArguments {
  /// The values live into the part's cut point.
  std::vector<std::string> Inputs;
  /// What each exit hands on to its cut point's predicate.
  std::vector<std::vector<std::string>> Exits;
  /// The arguments of each summarized call, and its summary applied.
  std::vector<std::vector<std::string>> Calls;
  std::vector<std::string> CallSums;
  /// The result at each return, if any.
  std::vector<std::vector<std::string>> Results;
  /// The arguments of a summarized function, as its summary names them.
  std::vector<std::string> Own;
};

/// A part of the entry as its encoding left it: what the step of
/// k-induction copies for each pass.
struct HornScript::PartRecord {
  unsigned K;
  /// Where the part starts, for the script's comments.
  std::string Where;
  /// The cut point of each exit, in the order of the exits.
  std::vector<unsigned> ExitTo;
  PartArguments Arguments;
  PartEncoding Encoding;
};

/// The clauses of one function: the entry, whose runs are the program's,
/// or a summarized function, whose clauses say which arguments lead to
/// which result (its summary, sum@NAME) and which lead to a warn
/// (err@NAME).
class FunctionClauses {
public:
  FunctionClauses(HornScript &S, llvm::Function &F, bool IsEntry)
      : S(S), M(S.M), F(F), IsEntry(IsEntry), Diag(S.Diag) {}

  bool run();
  /// The predicates of a summarized function, declared before any part
  /// uses them.
  void declareSummary();

private:
  // Cut points (HornCutPoints.cpp).
  void findCutPoints();
  void partBlocks(unsigned K, std::vector<llvm::BasicBlock *> &Blocks,
                  llvm::DenseSet<const llvm::BasicBlock *> &InPart,
                  ExitMap &Out);
  /// False, with the reason on Diag, where a value live into the part is
  /// defined again inside it.
  bool checkCycle(const PartCut &P);
  /// Makes P's function; false, with it gone and the reason on Diag, where
  /// the result is not a function.
  bool cutPart(PartCut &P);
  void makePartFunction(PartCut &P);
  void cloneBlocks(PartCut &P);
  void addExits(PartCut &P);
  void remapBlocks(PartCut &P);
  void splitCalls(PartCut &P);
  void endReturns(PartCut &P);
  /// Erases P's function and gives the function its name back.
  void restore(PartCut &P);
  std::string where(const llvm::BasicBlock *B);

  // The state across a cut (HornFrame.cpp).
  void findLiveValues();
  bool checkTypes();
  /// Whether the parts after the first keep state in memory; if so, finds
  /// the objects their predicates carry. False where it refuses.
  bool findMemory();
  /// The constant globals that a part after the first (or any part of a
  /// summarized function) reads, where that is all it does with memory.
  std::optional<std::vector<const llvm::GlobalVariable *>>
  partConstants(unsigned K, llvm::ArrayRef<llvm::BasicBlock *> Blocks,
                const ExitMap &Out);
  /// The objects of the whole function in P's function, and where the
  /// pointers handed in point.
  void frameObjects(PartCut &P);
  /// The memory terms of P's frame in the predicates' order.
  void orderMemory(const PartCut &P, PartEncoding &E);
  /// The memory terms in the order of the predicates' objects, from a
  /// part's objects and its terms in their order.
  bool memoryInOrder(const MemoryFrame &Frame,
                     const std::vector<std::string> &Terms,
                     std::vector<std::string> &Ordered);
  /// False, with the reason on Diag, where a part whose predicates do not
  /// hold the memory needs it.
  bool checkMemoryUse(const PartCut &P, const PartEncoding &E);

  // One part (HornPart.cpp).
  bool encodePart(unsigned K);
  /// The values the encoder is asked for; false, with P's function gone,
  /// where one is not known.
  bool reportedUses(PartCut &P, std::vector<ReportedUse> &Report);
  /// Encodes P's function into E; false, with P's function gone, where it
  /// cannot be planned.
  bool encodeCut(PartCut &P, PartEncoding &E);

  // The clauses (HornClauses.cpp).
  bool checkStops();
  PartArguments partArguments(const PartCut &P, const PartEncoding &E);
  void writeClauses(const PartCut &P, const PartEncoding &E);
  std::string predicate(unsigned K) const {
    if (IsEntry)
      return "inv_" + std::to_string(K);
    return "inv@" + escapeName(F.getName()) + "@" + std::to_string(K);
  }
  static std::string summary(const llvm::Function &G) {
    return "sum@" + escapeName(G.getName());
  }
  static std::string warnFrom(const llvm::Function &G) {
    return "err@" + escapeName(G.getName());
  }

  HornScript &S;
  llvm::Module &M;
  llvm::Function &F;
  bool IsEntry;
  llvm::raw_ostream &Diag;
  SMT2Names Display{M};

  /// The first block, then every block an edge goes back to, in reverse
  /// post-order.
  std::vector<llvm::BasicBlock *> Cuts;
  llvm::DenseMap<const llvm::BasicBlock *, unsigned> CutIndex;
  /// What each cut point's predicate holds: the arguments of a summarized
  /// function, then its phis, then the values live into it, in the
  /// function's order. The first block's are the function's arguments.
  std::vector<std::vector<llvm::Value *>> State;
  /// Values live into each block other than its phis.
  llvm::DenseMap<const llvm::BasicBlock *, llvm::BitVector> LiveIn;
  std::vector<llvm::Value *> Numbered;
  llvm::DenseMap<const llvm::Value *, unsigned> Number;
  /// Whether the predicates carry the memory: the globals and allocas of
  /// the function that are its objects, and their sorts, in order.
  bool Framed = false;
  std::vector<const llvm::GlobalObject *> Globals;
  std::vector<llvm::AllocaInst *> Allocas;
  std::vector<const llvm::Value *> Objects;
  std::vector<std::string> MemorySorts;
};

/// Makes the clauses of the summarized functions of S and then of Entry
/// (where S.Parts is set, the entry's parts go there); false, with the
/// reason on S.Diag and its kind in S.Failure, where one is refused.
bool runFunctions(HornScript &S, llvm::Function &Entry);

/// The approximations of All, taken from it, each listed once: a block
/// that parts share has its approximations in each.
std::vector<Approximation> listedOnce(std::vector<Approximation> &All);

/// The lines after a script's first: its logic, the lines Before, a
/// line that says why the logic is what it is (LogicNote, if any), the
/// approximations (Exact where there are none) and what is not followed,
/// and how memory is read.
void writeHead(llvm::raw_ostream &Out, const HornScript &S, const char *Logic,
               const char *Before, const char *LogicNote,
               const std::vector<Approximation> &Listed, const char *Exact);

} // namespace quelmar

#endif
