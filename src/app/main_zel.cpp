/*
 * Hands control to program_main, which never returns, so no exit status follows.
 */
#include "app/program.h"

int main() { zel::program_main(); }
