/*
 * Reports success with status 0 at once, reading neither argument.
 */
#include "shell/zufallskiste.h"

int RunProgram(int, char **) { return 0; }
