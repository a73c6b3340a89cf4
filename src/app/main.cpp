// The program's executable: chooses the video back end and runs the
// program's entry.
#include "shell/zufallskiste.h"

int main(int argc, char **argv) { return RunProgram(argc, argv); }
