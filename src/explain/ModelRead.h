//===- ModelRead.h - A solver's model read into values ----------*- C++ -*-===//
//
// The sorts and values of the model evaluator, the syntax that the model
// and the script share (numerals, sorts, literals, define-funs), and the
// reader of a model's text: z3's and cvc5's answers to (get-model) and
// (get-value ...), `z3 -model`, `cvc5 --dump-models`: a leading `sat`, a
// list of define-funs or of (NAME TERM) pairs. The reader only finds each
// definition in the text; it reads one into a tree when the script uses
// it (z3 also prints the value of every defined symbol, in far more text
// than the script).
//
//===----------------------------------------------------------------------===//

#ifndef QUELMAR_MODELREAD_H
#define QUELMAR_MODELREAD_H

#include "support/SExpr.h"

#include "llvm/ADT/APInt.h"
#include "llvm/ADT/FloatingPointMode.h"
#include "llvm/ADT/StringMap.h"
#include "llvm/ADT/StringRef.h"

#include <memory>
#include <string>
#include <utility>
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
struct ModelValue {
  Sort::KindTy Kind = Sort::Bool;
  bool B = false;
  /// A bit-vector; a floating-point number's IEEE bits: sign, exponent,
  /// significand without its hidden bit (EBits + SBits bits).
  llvm::APInt V;
  std::shared_ptr<const ArrayNode> A;
  unsigned EBits = 0, SBits = 0;                                 ///< Float
  llvm::RoundingMode RM = llvm::RoundingMode::NearestTiesToEven; ///< Rounding

  static ModelValue boolean(bool B) {
    ModelValue R;
    R.B = B;
    return R;
  }
  static ModelValue bitvec(llvm::APInt V) {
    ModelValue R;
    R.Kind = Sort::BitVec;
    R.V = std::move(V);
    return R;
  }
  static ModelValue floating(llvm::APInt Bits, unsigned EBits, unsigned SBits) {
    ModelValue R;
    R.Kind = Sort::Float;
    R.V = std::move(Bits);
    R.EBits = EBits;
    R.SBits = SBits;
    return R;
  }
  static ModelValue rounding(llvm::RoundingMode RM) {
    ModelValue R;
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

/// The widest bit-vector evaluated: wider sorts come only from a broken
/// text, and would ask for unbounded memory.
constexpr unsigned MaxEvalWidth = 1 << 16;

/// Sets Error to "line N: Message" (N the line of At) unless it holds a
/// message already: the first fault is the one reported. Returns false.
bool failAt(const SExpr &At, const std::string &Message, std::string &Error);

/// A decimal numeral of at most Limit.
bool parseNumber(const SExpr &E, unsigned &N, unsigned Limit);

/// A sort; false with a message in Error when E is none the evaluator
/// knows.
bool parseSort(const SExpr &E, Sort &S, std::string &Error);

/// A function of the script or of the model.
struct Definition {
  std::vector<std::pair<std::string, Sort>> Params;
  Sort Result;
  const SExpr *Body = nullptr;
};

/// (define-fun NAME ((P S)...) S BODY); false with a message in Error
/// when E has another shape.
bool parseDefinition(const SExpr &E, std::string &Name, Definition &F,
                     std::string &Error);

/// An atom that is a literal: true, false, #x..., #b..., a rounding mode.
/// Found is false when E is none of them; false with a message in Error
/// when E is a malformed one.
bool parseLiteral(const SExpr &E, ModelValue &Out, bool &Found,
                  std::string &Error);

/// Whether E is a numeral of a bit-vector sort, (_ bvN W).
bool isBitVecNumeral(const SExpr &E);

/// Reads (_ bvN W); false with a message in Error when it is malformed or
/// N does not fit W bits.
bool parseBitVecNumeral(const SExpr &E, ModelValue &Out, std::string &Error);

/// The text of a model, each value it gives found by name.
class ModelReader {
public:
  /// Reads the model text. False with a message when it is not a model.
  bool read(llvm::StringRef Text, std::string &Error);

  /// Whether the model has a define-fun of Name.
  bool defines(llvm::StringRef Name) const { return Defs.count(Name); }
  /// Whether a (get-value ...) answer gives Name a value.
  bool hasValue(llvm::StringRef Name) const { return Values.count(Name); }

  /// The model's definition of Name, read on first use; null when there
  /// is none, or (with Error set) when it cannot be read.
  const Definition *definition(llvm::StringRef Name, std::string &Error);

  /// The term a (get-value ...) answer gives Name, read into Term; false
  /// with a message in Error when it is not one term.
  bool valueTerm(llvm::StringRef Name, const SExpr *&Term, std::string &Error);

  /// The names the model gives values, in its order.
  const std::vector<std::string> &names() const { return Order; }

private:
  bool readItem(size_t Start, size_t End, unsigned At, std::string &Error);
  bool readList(size_t First, size_t End, unsigned Line, std::string &Error);
  bool record(std::string &Name, bool Value, std::string &Error);
  /// Reads the one expression of a definition's or value's text.
  bool readTree(const std::pair<llvm::StringRef, unsigned> &Text,
                const SExpr *&Tree, std::string &ReadError);

  std::string Text;
  /// The text of each of the model's definitions, and its first line.
  llvm::StringMap<std::pair<llvm::StringRef, unsigned>> Defs;
  /// The values of a (get-value ...) answer: the text of each term.
  llvm::StringMap<std::pair<llvm::StringRef, unsigned>> Values;
  std::vector<std::unique_ptr<std::vector<SExpr>>> Trees;
  /// The definitions read so far.
  llvm::StringMap<Definition> Functions;
  std::vector<std::string> Order;
};

} // namespace quelmar

#endif
