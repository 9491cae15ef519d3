//===- Term.cpp - An SMT-LIB 2 term and its sort --------------------------===//

#include "smt2/Term.h"

namespace quelmar {

Term Term::negation(const Term &B) {
  const std::string &S = B.Text;
  if (B.isTrue() || B.isFalse())
    return constant(B.isFalse());
  if (S.compare(0, 5, "(not ") == 0 && S.back() == ')') {
    // S is (not X) when X is the one term between.
    size_t End = 5;
    if (S[5] == '(') {
      for (int Depth = 0; End < S.size(); ++End) {
        Depth += S[End] == '(' ? 1 : S[End] == ')' ? -1 : 0;
        if (Depth == 0)
          break;
      }
      ++End;
    } else {
      End = S.find_first_of(" )", 5);
    }
    if (End == S.size() - 1)
      return boolean(S.substr(5, End - 5));
  }
  return boolean("(not " + S + ")");
}

/// (Op ...) of the terms: Empty for none, the term itself for one.
static Term junction(const char *Op, bool Empty, llvm::ArrayRef<Term> Terms) {
  if (Terms.empty())
    return Term::constant(Empty);
  if (Terms.size() == 1)
    return Terms[0];
  std::string S = std::string("(") + Op;
  for (const Term &T : Terms)
    S += " " + T.text();
  return Term::boolean(S + ")");
}

Term Term::conjunction(llvm::ArrayRef<Term> Terms) {
  return junction("and", true, Terms);
}

Term Term::disjunction(llvm::ArrayRef<Term> Terms) {
  return junction("or", false, Terms);
}

/// (Op A B) without an arm that is the unit of Op.
static Term withoutUnit(const char *Op, bool Unit, const Term &A,
                        const Term &B) {
  if (A == Term::constant(Unit))
    return B;
  if (B == Term::constant(Unit))
    return A;
  return Term::boolean(std::string("(") + Op + " " + A.text() + " " + B.text() +
                       ")");
}

Term Term::both(const Term &A, const Term &B) {
  return withoutUnit("and", true, A, B);
}

Term Term::either(const Term &A, const Term &B) {
  return withoutUnit("or", false, A, B);
}

Term Term::ite(const Term &C, const Term &T, const Term &E) {
  if (T == E)
    return T;
  return Term("(ite " + C.Text + " " + T.Text + " " + E.Text + ")", T.Sort);
}

} // namespace quelmar
