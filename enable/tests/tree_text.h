#pragma once

#include <string>

#include "enable/syntax/module.h"

namespace enable::testing {

// Syntax trees as compact S-expressions, so that a test states a whole tree in one line:
// "(+ a (* b 2))", "(For i 1 10 _ [(invoke Print i)])". Literals show their type: 1 Integer,
// 1& Long, 1.5! Single, 1.5# Double, 1.5@ Currency, #36526# Date.
std::string ExpressionText(const Expression& expression);
std::string StatementText(const Statement& statement);
std::string BlockText(const Block& block);
std::string TypeText(const TypeName& type);
std::string VariableText(const VariableDeclaration& variable);

}  // namespace enable::testing
