//===- Markers.h - The marker calls of a module -----------------*- C++ -*-===//
//
// Which calls are markers (verif_stop, verif_warn, verif_fail), and their
// numbering, which both writers share: each kind is numbered from 0 in the
// order a writer adds its calls, and marker k of a kind is the symbol
// stop_k, warn_k or fail_k in either output.
//
//===----------------------------------------------------------------------===//

#ifndef QUELMAR_MARKERS_H
#define QUELMAR_MARKERS_H

#include "llvm/ADT/DenseMap.h"

#include <optional>
#include <string>

namespace llvm {
class CallBase;
class Instruction;
class Module;
class raw_ostream;
} // namespace llvm

namespace quelmar {

/// What a call is for the encoding.
enum class CallKind { Stop, Warn, Fail, WithResult, Void };

/// Classifies a call. A marker is a direct call of a body-less, plainly
/// external, default-visibility, C-convention declaration named verif_stop,
/// verif_warn or verif_fail, returning void with no return attributes and
/// taking only variadic parameters. Function attributes and the call's own
/// arguments do not matter. Constant time.
CallKind classifyCall(const llvm::CallBase &Call);

/// Removes from the marker declarations of M, and from their calls, the
/// attributes that would let LLVM's passes delete, move, merge or end at a
/// marker call. Run before any pass.
void keepMarkersInPlace(llvm::Module &M);

/// A numbered marker call.
struct Marker {
  CallKind Kind; ///< Stop, Warn or Fail
  unsigned Number;

  /// stop_<Number>, warn_<Number> or fail_<Number>.
  std::string symbol() const;
};

/// Writes M's symbol.
llvm::raw_ostream &operator<<(llvm::raw_ostream &OS, const Marker &M);

/// The markers of one translation, numbered kind by kind in the order they
/// are added. Each writer adds the calls it translates in the module's order
/// (functions, blocks, instructions): the SMT-LIB 1.2 writer every call of
/// every function body, the SMT-LIB 2 writer the calls in blocks reachable
/// from their function's first block.
class MarkerNumbering {
public:
  /// Numbers Call if it is a marker, with the next number of its kind, and
  /// returns it; a call added again keeps its number. Nothing for other
  /// calls.
  std::optional<Marker> add(const llvm::CallBase &Call);

  /// The marker that I was numbered as, if any.
  std::optional<Marker> find(const llvm::Instruction *I) const;

  /// How many markers of kind K (Stop, Warn or Fail) have been numbered.
  unsigned count(CallKind K) const;

private:
  llvm::DenseMap<const llvm::Instruction *, Marker> Numbered;
  unsigned Counts[3] = {};
};

} // namespace quelmar

#endif
