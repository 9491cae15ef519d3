//===- SMT2Encoder.h - The SMT-LIB 2 encoding of one function ---*- C++ -*-===//
//
// The definitions of one planned function: its arguments, blocks, values,
// the condition under which each value is poison (where a use needs it),
// whether the run is still going at each point, and its markers. LLVM's
// semantics with undefined behaviour ending the run: integers are exact,
// what is not modelled is a fresh symbol of its sort.
//
//===----------------------------------------------------------------------===//

#ifndef QUELMAR_SMT2ENCODER_H
#define QUELMAR_SMT2ENCODER_H

#include "SMT2Plan.h"

#include <string>
#include <vector>

namespace llvm {
class DataLayout;
class Function;
class raw_ostream;
} // namespace llvm

namespace quelmar {

class MarkerNumbering;
class SMT2Names;

/// What an SMT-LIB 2 script checks besides the marker calls.
struct SMT2Options {
  /// Every point where a run would execute undefined behaviour is a warn.
  bool CheckUB = false;
  /// Every nsw or nuw operation that wraps is a warn.
  bool CheckOverflow = false;
  /// When set, the only function encoded: the runs of the others do not
  /// count.
  const llvm::Function *Entry = nullptr;
  /// The calls taken as markers or assumptions by name.
  MarkerNames Markers;
};

/// The warns that the checks add (ub_k, ovf_k), numbered across the module.
struct CheckWarns {
  /// The symbols added by the last function encoded.
  std::vector<std::string> Symbols;
  unsigned NumUB = 0, NumOverflow = 0;
};

/// Writes the definitions of Plan's function to Out, its warns of the
/// checks into Warns.Symbols.
void encodeFunction(llvm::raw_ostream &Out, SMT2Names &Names,
                    const llvm::DataLayout &DL, const MarkerNumbering &Markers,
                    const SMT2Options &Options, CheckWarns &Warns,
                    const FunctionPlan &Plan);

} // namespace quelmar

#endif
