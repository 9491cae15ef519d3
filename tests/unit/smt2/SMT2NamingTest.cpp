//===- SMT2NamingTest.cpp - The escape of names in SMT-LIB 2 symbols ------===//

#include "smt2/SMT2Naming.h"

#include <gtest/gtest.h>

#include <random>

using namespace quelmar;

namespace {

std::string unescape(const std::string &S) {
  std::string Out;
  for (size_t K = 0; K < S.size(); ++K) {
    if (S[K] != '$') {
      Out += S[K] == '@' ? '#' : S[K];
      continue;
    }
    Out += static_cast<char>(std::stoi(S.substr(K + 1, 2), nullptr, 16));
    K += 2;
  }
  return Out;
}

TEST(SMT2Naming, EscapeTable) {
  const std::pair<const char *, const char *> Cases[] = {
      {"if.then", "if.then"},
      {"a b", "a$20b"},
      {"$", "$24"},
      {"a$20b", "a$2420b"},
      {"|x|", "$7Cx$7C"},
      {"@", "$40"},
      {"%3", "$253"},
      {"caf\xC3\xA9", "caf$C3$A9"},
      // The iterations of a copy made by unwinding, innermost loop first.
      {"for.body#3", "for.body@3"},
      {"in#1#12", "in@1@12"},
  };
  for (const auto &[Name, Escaped] : Cases)
    EXPECT_EQ(escapeName(Name), Escaped) << Name;
}

TEST(SMT2Naming, EscapeIsReversibleAndSafe) {
  std::mt19937 Random(7);
  for (int Round = 0; Round < 2000; ++Round) {
    std::string Name(Random() % 12, '\0');
    for (char &C : Name)
      C = static_cast<char>(Random() % 256);
    std::string Escaped = escapeName(Name);
    EXPECT_EQ(unescape(Escaped), Name);
    // Never the mark of slot numbers, so named and unnamed values cannot
    // collide ('@' after the kind and the function index is the name's);
    // always a simple SMT-LIB symbol's characters.
    for (char C : Escaped)
      EXPECT_TRUE(isalnum(static_cast<unsigned char>(C)) || C == '_' ||
                  C == '.' || C == '$' || C == '@')
          << Escaped;
  }
}

TEST(SMT2Naming, PrintableText) {
  EXPECT_EQ(printableText("a\nb\\c\x7f\xff d"), "a\\x0Ab\\x5Cc\\x7F\\xFF d");
}

} // namespace
