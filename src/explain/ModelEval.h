//===- ModelEval.h - A script's terms evaluated under a model ---*- C++ -*-===//
//
// Reads the model a solver printed for an SMT-LIB 2 script (z3's and cvc5's
// answers to (get-model), `z3 -model`, `cvc5 --dump-models`: a leading
// `sat`, a list of define-funs, arrays as store chains, constant arrays or
// z3's `(_ as-array k!N)` with the function k!N defined beside them), then
// walks the script: each declared constant takes the model's value (any
// value the model leaves out is zero: the solver left it open), each
// define-fun is evaluated, and each assert must hold. Terms of QF_ABV and
// of the FloatingPoint theory (QF_ABVFP) are evaluated exactly, bit-vectors
// of any width as llvm::APInt, floating-point operations with IEEE 754
// semantics by llvm::APFloat (ModelEvalFloat.h). A model that
// is not SMT-LIB, that names what the script does not declare, whose sorts
// differ, or under which an assertion is false is an error with a message;
// nothing here aborts on any input.
//
//===----------------------------------------------------------------------===//

#ifndef QUELMAR_MODELEVAL_H
#define QUELMAR_MODELEVAL_H

#include "support/SExpr.h"

#include "llvm/ADT/APInt.h"
#include "llvm/ADT/FloatingPointMode.h"
#include "llvm/ADT/StringMap.h"
#include "llvm/ADT/StringRef.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace quelmar {

/// Bool, (_ BitVec Width), (Array Index Element), (_ FloatingPoint EBits
/// SBits) or RoundingMode.
struct Sort {
  enum KindTy { Bool, BitVec, Array, Float, Rounding } Kind = Bool;
  unsigned Width = 0;
  unsigned EBits = 0, SBits = 0; ///< Float
  std::shared_ptr<const Sort> Index, Element;

  bool operator==(const Sort &O) const;
  bool operator!=(const Sort &O) const { return !(*this == O); }
  std::string str() const;
};

struct ArrayNode;

/// A value: a Boolean, a bit-vector, an array, a floating-point number or a
/// rounding mode.
struct Value {
  Sort::KindTy Kind = Sort::Bool;
  bool B = false;
  /// A bit-vector; a floating-point number's IEEE bits: sign, exponent,
  /// significand without its hidden bit (EBits + SBits bits).
  llvm::APInt V;
  std::shared_ptr<const ArrayNode> A;
  unsigned EBits = 0, SBits = 0;                                 ///< Float
  llvm::RoundingMode RM = llvm::RoundingMode::NearestTiesToEven; ///< Rounding

  static Value boolean(bool B) {
    Value R;
    R.B = B;
    return R;
  }
  static Value bitvec(llvm::APInt V) {
    Value R;
    R.Kind = Sort::BitVec;
    R.V = std::move(V);
    return R;
  }
  static Value floating(llvm::APInt Bits, unsigned EBits, unsigned SBits) {
    Value R;
    R.Kind = Sort::Float;
    R.V = std::move(Bits);
    R.EBits = EBits;
    R.SBits = SBits;
    return R;
  }
  static Value rounding(llvm::RoundingMode RM) {
    Value R;
    R.Kind = Sort::Rounding;
    R.RM = RM;
    return R;
  }
  /// #x... (a multiple of four bits) or #b..., true or false; arrays as
  /// "(array)"; floating-point numbers as z3 prints them, (fp #b0 #x80
  /// #b0...) or (_ NaN 8 24), (_ +oo 8 24), (_ -zero 8 24) and the like;
  /// rounding modes by their long names (roundNearestTiesToEven).
  std::string str() const;
};

/// A read of a declared array at an index that no store of the run has
/// written: a part of the initial contents that the run reads.
struct InitialRead {
  std::string Array;
  llvm::APInt Index;
  Value Element;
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
  const Value *value(llvm::StringRef Symbol) const;

  /// Evaluates the body of the define-fun Symbol again, recording in Reads
  /// the initial contents of declared arrays that it reads.
  bool recordReads(llvm::StringRef Symbol, std::vector<InitialRead> &Reads);

  /// The constants that the script declares, in its order.
  const std::vector<std::string> &declared() const { return Declared; }

private:
  struct Function {
    std::vector<std::pair<std::string, Sort>> Params;
    Sort Result;
    const SExpr *Body = nullptr;
  };

  bool fail(const SExpr &At, const std::string &Message);
  /// The model's definition of Name, read on first use; null when there is
  /// none, or (with Error set) when it cannot be read.
  const Function *modelFunction(llvm::StringRef Name);
  bool parseSort(const SExpr &E, Sort &S);
  bool parseDefinition(const SExpr &E, std::string &Name, Function &F);
  bool eval(const SExpr &E, Value &Out);
  bool evalApp(const SExpr &E, Value &Out);
  bool evalIndexedFloat(const SExpr &E, Value &Out);
  bool literal(const SExpr &E, Value &Out, bool &Found);
  bool apply(const std::string &Name, const Function &F,
             std::vector<Value> &Args, const SExpr &At, Value &Out);
  bool select(const Value &Array, const llvm::APInt &Index, const SExpr &At,
              Value &Out);
  bool defaultValue(const Sort &S, Value &Out);
  bool sortOf(const Value &V, const Sort &Expected) const;

  std::vector<SExpr> ScriptExprs;
  /// The model's definitions by name (constants and functions).
  /// The text of each of the model's definitions, and its first line: a
  /// definition is read into a tree only when the script uses it (z3 also
  /// prints the value of every defined symbol, in far more text than the
  /// script).
  llvm::StringMap<std::pair<llvm::StringRef, unsigned>> ModelDefs;
  /// The values of a (get-value ...) answer: the text of each term.
  llvm::StringMap<std::pair<llvm::StringRef, unsigned>> ModelValues;
  std::vector<std::unique_ptr<std::vector<SExpr>>> ModelTrees;
  std::string ModelText;
  /// Those read so far.
  llvm::StringMap<Function> ModelFunctions;
  std::vector<std::string> ModelOrder;
  /// The script's own functions with parameters.
  llvm::StringMap<Function> ScriptFunctions;
  llvm::StringMap<Value> Constants;
  llvm::StringMap<Sort> ConstantSorts;
  llvm::StringMap<const SExpr *> Definitions;
  std::vector<std::string> Declared;
  /// let and parameter bindings, innermost last.
  std::vector<std::pair<std::string, Value>> Scope;
  std::vector<InitialRead> *Recording = nullptr;
  std::string Error;
  unsigned Depth = 0;
  /// The model's functions being applied, innermost last: a definition
  /// that reaches itself is no model.
  std::vector<const Function *> Applying;
};

} // namespace quelmar

#endif
