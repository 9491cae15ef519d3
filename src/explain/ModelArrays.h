//===- ModelArrays.h - Array values under a model ---------------*- C++ -*-===//
//
// The arrays of the model evaluator: a value of an array sort is a chain
// of nodes, stores above a root that is a constant array, a function of
// the model ((_ as-array k!N) or a lambda) or, for a declared array, its
// name above its contents (reads that no store of the run covers are its
// initial contents). Long chains of stores are folded into tables.
//
//===----------------------------------------------------------------------===//

#ifndef QUELMAR_MODELARRAYS_H
#define QUELMAR_MODELARRAYS_H

#include "explain/ModelRead.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace quelmar {

struct ArrayNode {
  enum KindTy { Const, Store, Function, Table, Named } Kind = Const;
  Value Default;                           ///< Const
  std::shared_ptr<const ArrayNode> Parent; ///< Store, Table, Named
  llvm::APInt Index;                       ///< Store
  Value Element;                           ///< Store
  std::string Name;                        ///< Function, Named
  const SExpr *Lambda = nullptr;           ///< Function: a lambda term
  std::map<uint64_t, Value> Entries;       ///< Table
  unsigned Chain = 0; ///< stores above the nearest table or root
};

/// The array whose every element is Default.
Value constantArray(Value Default);

/// The array of the model's function Name of one parameter, (_ as-array
/// Name).
Value functionArray(const std::string &Name);

/// The array (lambda ((x S)) BODY), E that term.
Value lambdaArray(const SExpr &E);

/// The declared array Name whose contents are Contents: a read through it
/// that no store covers is a read of its initial contents.
Value namedArray(const std::string &Name, Value Contents);

/// (store Array Index Element); Array is an array.
Value storeInto(const Value &Array, const llvm::APInt &Index, Value Element);

} // namespace quelmar

#endif
