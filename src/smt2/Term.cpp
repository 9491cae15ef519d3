//===- Term.cpp - An SMT-LIB 2 term and its sort --------------------------===//

#include "smt2/Term.h"
#include "support/Text.h"

#include <cstring>

namespace quelmar {

std::string negationText(const std::string &S) {
  if (isTrue(S) || isFalse(S))
    return isFalse(S) ? "true" : "false";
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
      return S.substr(5, End - 5);
  }
  return concat({"(not ", S, ")"});
}

Term Term::negation(const Term &B) { return boolean(negationText(B.Text)); }

/// (Op ...) of the texts: Empty for none, the text itself for one.
template <typename T, typename TextFn>
static std::string junctionOf(const char *Op, bool Empty,
                              llvm::ArrayRef<T> Terms, TextFn Text) {
  if (Terms.empty())
    return Empty ? "true" : "false";
  if (Terms.size() == 1)
    return Text(Terms[0]);
  llvm::StringRef O(Op);
  size_t Size = 2 + O.size();
  for (const T &X : Terms)
    Size += 1 + Text(X).size();
  std::string S(Size, ' ');
  char *To = S.data();
  *To++ = '(';
  std::memcpy(To, O.data(), O.size());
  To += O.size();
  for (const T &X : Terms) {
    const std::string &Part = Text(X);
    ++To; // the space
    std::memcpy(To, Part.data(), Part.size());
    To += Part.size();
  }
  *To = ')';
  return S;
}

std::string junctionText(const char *Op, bool Empty,
                         llvm::ArrayRef<std::string> Texts) {
  return junctionOf(
      Op, Empty, Texts,
      [](const std::string &S) -> const std::string & { return S; });
}

static std::string junction(const char *Op, bool Empty,
                            llvm::ArrayRef<Term> Terms) {
  return junctionOf(Op, Empty, Terms, [](const Term &X) -> const std::string & {
    return X.text();
  });
}

Term Term::conjunction(llvm::ArrayRef<Term> Terms) {
  if (Terms.size() == 1)
    return Terms[0];
  return boolean(junction("and", true, Terms));
}

Term Term::disjunction(llvm::ArrayRef<Term> Terms) {
  if (Terms.size() == 1)
    return Terms[0];
  return boolean(junction("or", false, Terms));
}

/// (Op A B) without an arm that is the unit of Op.
static Term withoutUnit(const char *Op, bool Unit, const Term &A,
                        const Term &B) {
  if (Unit ? A.isTrue() : A.isFalse())
    return B;
  if (Unit ? B.isTrue() : B.isFalse())
    return A;
  return Term::boolean(concat({"(", Op, " ", A.text(), " ", B.text(), ")"}));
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
  return Term(concat({"(ite ", C.Text, " ", T.Text, " ", E.Text, ")"}), T.Sort);
}

} // namespace quelmar
