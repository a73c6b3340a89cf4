// The program's entry and its end.
#pragma once
#include <string>

// The process entry: creates the singletons, runs the start-up checks,
// reads the start-up settings, creates the engine with its window and
// device, starts the music engine, applies the display mode and runs the
// message loop. It never returns: the program ends by halting.
[[noreturn]] void MainProgram(int argc, char **argv);
// The start-up checks; returns only when every check passed.
void RunStartupChecks();
// Releases what the program loaded and saves the settings; called once, by
// the frame that finds a quit pending.
void ShutdownGame();

// The folder that holds DATAS; empty means the executable's folder (tests
// point it elsewhere).
extern std::string ProgramFolder;
