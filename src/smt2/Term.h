//===- Term.h - An SMT-LIB 2 term and its sort ------------------*- C++ -*-===//
//
// A term of the script as a value: its text as the script writes it, and
// its sort. The constructors fold what the text already tells (a Boolean
// constant, a negation, arms that are the same term) and nothing more, so
// that a term is written as the encoding has always written it.
//
//===----------------------------------------------------------------------===//

#ifndef QUELMAR_SMT2_TERM_H
#define QUELMAR_SMT2_TERM_H

#include "llvm/ADT/ArrayRef.h"
#include "llvm/ADT/StringRef.h"

#include <string>
#include <utility>

namespace quelmar {

/// Whether a term's text is the constant true, or false.
inline bool isTrue(llvm::StringRef Text) { return Text == "true"; }
inline bool isFalse(llvm::StringRef Text) { return Text == "false"; }

/// The text of (not B), as Term::negation writes it.
std::string negationText(const std::string &B);
/// (Op ...) of the texts: the constant Empty for none, the text itself for
/// one, as Term::conjunction and Term::disjunction write them.
std::string junctionText(const char *Op, bool Empty,
                         llvm::ArrayRef<std::string> Texts);

class Term {
public:
  Term() = default;
  Term(std::string Text, std::string Sort)
      : Text(std::move(Text)), Sort(std::move(Sort)) {}
  /// A term of sort Bool.
  static Term boolean(std::string Text) {
    return Term(std::move(Text), "Bool");
  }
  /// The constant true or false. (Not an overload of boolean: a string
  /// literal would take it.)
  static Term constant(bool B) {
    return boolean(std::string(B ? "true" : "false"));
  }

  const std::string &text() const { return Text; }
  const std::string &sort() const { return Sort; }
  bool isTrue() const { return quelmar::isTrue(Text); }
  bool isFalse() const { return quelmar::isFalse(Text); }
  /// The same text: the same term.
  bool operator==(const Term &O) const { return Text == O.Text; }
  bool operator!=(const Term &O) const { return Text != O.Text; }

  /// (not B): the other constant for a constant, B' where B is (not B').
  static Term negation(const Term &B);
  /// (and ...) of the terms: true for none, the term itself for one.
  static Term conjunction(llvm::ArrayRef<Term> Terms);
  /// (or ...) of the terms: false for none, the term itself for one.
  static Term disjunction(llvm::ArrayRef<Term> Terms);
  /// (and A B) without an arm that is true.
  static Term both(const Term &A, const Term &B);
  /// (or A B) without an arm that is false.
  static Term either(const Term &A, const Term &B);
  /// (ite C T E), or T where the arms are the same term. The condition is
  /// not folded.
  static Term ite(const Term &C, const Term &T, const Term &E);

private:
  std::string Text, Sort;
};

} // namespace quelmar

#endif
