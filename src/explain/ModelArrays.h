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
  ModelValue Default;                      ///< Const
  std::shared_ptr<const ArrayNode> Parent; ///< Store, Table, Named
  llvm::APInt Index;                       ///< Store
  ModelValue Element;                      ///< Store
  std::string Name;                        ///< Function, Named
  const SExpr *Lambda = nullptr;           ///< Function: a lambda term
  std::map<uint64_t, ModelValue> Entries;  ///< Table
  unsigned Chain = 0; ///< stores above the nearest table or root
};

/// The array whose every element is Default.
ModelValue constantArray(ModelValue Default);

/// The array of the model's function Name of one parameter, (_ as-array
/// Name).
ModelValue functionArray(const std::string &Name);

/// The array (lambda ((x S)) BODY), E that term.
ModelValue lambdaArray(const SExpr &E);

/// The declared array Name whose contents are Contents: a read through it
/// that no store covers is a read of its initial contents.
ModelValue namedArray(const std::string &Name, ModelValue Contents);

/// (store Array Index Element); Array is an array.
ModelValue storeInto(const ModelValue &Array, const llvm::APInt &Index,
                     ModelValue Element);

} // namespace quelmar

#endif
