#pragma once
// The operator routines. Each pops b (the right operand), then a (the left
// one), from TInterpreter::Stack and pushes one result. Comparisons and logic
// yield exactly 1 or 0; no routine throws.
namespace uOperators {

void OpAdd();
void OpSub();
void OpMul();
void OpDiv();
void OpPower();
void OpEqual();
void OpNotEqual();
void OpLess();
void OpLessEqual();
void OpGreater();
void OpGreaterEqual();
void OpMod();
void OpAnd();
void OpOr();
void OpXor();
void OpBitAnd();
void OpBitOr();
void OpBitXor();

} // namespace uOperators
