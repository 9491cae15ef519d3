//===- SMT2Script.h - Where the commands of an encoding go ------*- C++ -*-===//
//
// The encoder of a function hands each command it makes to a sink: a
// comment, a declaration of a constant, a definition of one, or an
// assertion. The script writer's sink writes them as SMT-LIB 2 text; the
// Horn writer's keeps them as records to build its clauses from.
//
// A definition is written in one of two forms of the same meaning. z3 4.8
// re-reads the term behind a defined name at each of its uses, so that
// reading a chain of definitions takes the square of its length; a
// declaration and an assertion of the equality it reads in linear time.
// cvc5 reads both in linear time and solves the defined form a little
// faster.
//
//===----------------------------------------------------------------------===//

#ifndef QUELMAR_SMT2SCRIPT_H
#define QUELMAR_SMT2SCRIPT_H

#include <string>
#include <vector>

namespace llvm {
class raw_ostream;
} // namespace llvm

namespace quelmar {

/// Takes the commands of an encoding, in the order it makes them.
class ScriptSink {
public:
  virtual ~ScriptSink();
  /// A line that says what follows; it means nothing to a solver.
  virtual void comment(const std::string &Text) = 0;
  /// A constant Name of Sort that nothing defines.
  virtual void declare(const std::string &Name, const std::string &Sort) = 0;
  /// A constant Name of Sort that equals Term.
  virtual void define(const std::string &Name, const std::string &Sort,
                      const std::string &Term) = 0;
  /// Term, of sort Bool, holds.
  virtual void assertion(const std::string &Term) = 0;
};

/// How a script writes a constant that a term defines.
enum class ScriptForm {
  /// (define-fun N () S T): the form cvc5 solves fastest.
  Defined,
  /// (declare-fun N () S) and (assert (= N T)): the form z3 reads fastest.
  Declared,
};

/// The line of the script's head that names its form.
const char *scriptFormLine(ScriptForm Form);

/// Writes each command as one line of SMT-LIB 2 to OS, definitions in the
/// form given.
class ScriptText : public ScriptSink {
public:
  explicit ScriptText(llvm::raw_ostream &OS,
                      ScriptForm Form = ScriptForm::Defined)
      : OS(OS), Form(Form) {}
  void comment(const std::string &Text) override;
  void declare(const std::string &Name, const std::string &Sort) override;
  void define(const std::string &Name, const std::string &Sort,
              const std::string &Term) override;
  void assertion(const std::string &Term) override;
  /// The end of the script: (check-sat), then a (get-value ...) of every
  /// constant that was declared, not defined: the inputs of a run, from
  /// which every defined constant follows. A model of these alone is all
  /// that --explain reads.
  void finish();

private:
  llvm::raw_ostream &OS;
  ScriptForm Form;
  /// The constants that declare took, in order.
  std::vector<std::string> Declared;
};

/// A command of an encoding, as data: a declaration has a name and a sort,
/// a definition a term too, an assertion only a term.
struct ScriptLine {
  enum LineKind { Declare, Define, Assert };
  LineKind Kind;
  std::string Name, Sort, Term;
};

/// Keeps the declarations, definitions and assertions in order; comments
/// are left out.
class ScriptLines : public ScriptSink {
public:
  void comment(const std::string &) override {}
  void declare(const std::string &Name, const std::string &Sort) override {
    Lines.push_back({ScriptLine::Declare, Name, Sort, ""});
  }
  void define(const std::string &Name, const std::string &Sort,
              const std::string &Term) override {
    Lines.push_back({ScriptLine::Define, Name, Sort, Term});
  }
  void assertion(const std::string &Term) override {
    Lines.push_back({ScriptLine::Assert, "", "", Term});
  }

  std::vector<ScriptLine> Lines;
};

} // namespace quelmar

#endif
