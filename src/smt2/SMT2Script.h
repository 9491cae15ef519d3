//===- SMT2Script.h - Where the commands of an encoding go ------*- C++ -*-===//
//
// The encoder of a function hands each command it makes to a sink: a
// comment, a declaration of a constant, a definition of one, or an
// assertion. The script writer's sink writes them as SMT-LIB 2 text; the
// Horn writer's keeps them as records to build its clauses from.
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

/// Writes each command as one line of SMT-LIB 2 to OS.
class ScriptText : public ScriptSink {
public:
  explicit ScriptText(llvm::raw_ostream &OS) : OS(OS) {}
  void comment(const std::string &Text) override;
  void declare(const std::string &Name, const std::string &Sort) override;
  void define(const std::string &Name, const std::string &Sort,
              const std::string &Term) override;
  void assertion(const std::string &Term) override;

private:
  llvm::raw_ostream &OS;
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
