// The program's entry as the executable calls it.
#pragma once

// Chooses the back ends (ZK_VIDEO=null for a headless run), runs
// MainProgram and returns the process status.
int RunProgram(int argc, char **argv);
