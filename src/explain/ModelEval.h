//===- ModelEval.h - A script's terms evaluated under a model ---*- C++ -*-===//
//
// Reads the model a solver printed for an SMT-LIB 2 script (ModelRead.h:
// arrays as store chains, constant arrays or z3's `(_ as-array k!N)` with
// the function k!N defined beside them), then walks the script: each
// declared constant takes the model's value (any value the model leaves
// out is zero: the solver left it open), each define-fun is evaluated, and
// each assert must hold. A declared constant that the next assertion
// equates with a term (the declared form of a definition) takes the term's
// value where the model leaves it out. Terms of QF_ABV and of the FloatingPoint
// theory (QF_ABVFP) are evaluated exactly, bit-vectors of any width as
// llvm::APInt (the operators in ModelOperators.h, arrays in
// ModelArrays.h), floating-point operations with IEEE 754 semantics by
// llvm::APFloat (ModelEvalFloat.h). A model that is not SMT-LIB, that
// names what the script does not declare, whose sorts differ, or under
// which an assertion is false is an error with a message; nothing here
// aborts on any input.
//
//===----------------------------------------------------------------------===//

#ifndef QUELMAR_MODELEVAL_H
#define QUELMAR_MODELEVAL_H

#include "explain/ModelRead.h"

#include "llvm/ADT/APInt.h"
#include "llvm/ADT/StringMap.h"
#include "llvm/ADT/StringRef.h"

#include <string>
#include <utility>
#include <vector>

namespace quelmar {

/// A read of a declared array at an index that no store of the run has
/// written: a part of the initial contents that the run reads.
struct InitialRead {
  std::string Array;
  llvm::APInt Index;
  ModelValue Element;
};

class ModelEvaluator {
public:
  /// Reads the model text. False with a message when it is not a model.
  bool readModel(llvm::StringRef Text, std::string &Error);

  /// Evaluates the script under the model read. False with a message when
  /// the script cannot be read or evaluated, when the model names a
  /// constant that the script does not declare or gives one another sort,
  /// or when an assertion does not hold.
  bool evaluateScript(llvm::StringRef Text, std::string &Error);

  /// The value of a constant of the script (declared or defined), or null.
  const ModelValue *value(llvm::StringRef Symbol) const;

  /// Evaluates the body of the define-fun Symbol again, recording in Reads
  /// the initial contents of declared arrays that it reads.
  bool recordReads(llvm::StringRef Symbol, std::vector<InitialRead> &Reads);

  /// The constants that the script declares, in its order.
  const std::vector<std::string> &declared() const { return Declared; }

private:
  bool fail(const SExpr &At, const std::string &Message);
  /// The model's definition of Name, read on first use; null when there is
  /// none, or (with Error set) when it cannot be read.
  const Definition *modelFunction(llvm::StringRef Name);

  // The script's commands (ModelEval.cpp). Each returns false to stop:
  // with a message in Direct, which is the whole answer, or in Error.
  bool declare(const SExpr &C, const SExpr *Next, std::string &Direct);
  bool modelValue(const std::string &Name, const Sort &S, ModelValue &V,
                  std::string &Direct);
  bool define(const SExpr &C);
  bool check(const SExpr &C, unsigned Assertion, std::string &Direct);
  bool allModelNamesUsed(std::string &Direct) const;

  // Terms (ModelEval.cpp).
  bool eval(const SExpr &E, ModelValue &Out);
  bool evalApp(const SExpr &E, ModelValue &Out);
  bool evalLet(const SExpr &E, ModelValue &Out);
  bool evalIndexed(const SExpr &E, ModelValue &Out);
  bool evalIndexedBitVec(const SExpr &E, ModelValue &Out);
  bool evalIndexedFloat(const SExpr &E, ModelValue &Out);
  bool evalModelConstant(const SExpr &E, ModelValue &Out);
  bool evalCall(const SExpr &E, ModelValue &Out);
  bool symbol(const SExpr &E, ModelValue &Out);
  bool apply(const std::string &Name, const Definition &F,
             std::vector<ModelValue> &Args, const SExpr &At, ModelValue &Out);
  bool defaultValue(const Sort &S, ModelValue &Out);
  bool sortOf(const ModelValue &V, const Sort &Expected) const;

  // Arrays (ModelArrays.cpp).
  bool evalConstArray(const SExpr &E, ModelValue &Out);
  bool evalLambda(const SExpr &E, ModelValue &Out);
  bool evalAsArray(const SExpr &E, ModelValue &Out);
  bool evalSelect(const SExpr &E, std::vector<ModelValue> &Args,
                  ModelValue &Out);
  bool evalStore(const SExpr &E, std::vector<ModelValue> &Args,
                 ModelValue &Out);
  bool select(const ModelValue &Array, const llvm::APInt &Index,
              const SExpr &At, ModelValue &Out);
  bool selectFunction(const ArrayNode &N, const llvm::APInt &Index,
                      const SExpr &At, ModelValue &Out);

  ModelReader Model;
  std::vector<SExpr> ScriptExprs;
  /// The script's own functions with parameters.
  llvm::StringMap<Definition> ScriptFunctions;
  llvm::StringMap<ModelValue> Constants;
  llvm::StringMap<Sort> ConstantSorts;
  llvm::StringMap<const SExpr *> Definitions;
  std::vector<std::string> Declared;
  /// The model's names that the script declares or defines.
  llvm::StringMap<bool> Used;
  /// let and parameter bindings, innermost last.
  std::vector<std::pair<std::string, ModelValue>> Scope;
  std::vector<InitialRead> *Recording = nullptr;
  /// The assertion that defines the constant declared before it, when
  /// that constant took its term's value: it holds as it stands.
  const SExpr *Settled = nullptr;
  std::string Error;
  unsigned Depth = 0;
  /// The model's functions being applied, innermost last: a definition
  /// that reaches itself is no model.
  std::vector<const Definition *> Applying;
};

} // namespace quelmar

#endif
