// Helpers of the start-up modules: the small list files of the data folder
// (LANGS.TXT, SPLASH.TXT, CURSOR.TXT, the settings, ...) read as scrambled
// text lists, and the end of the program with a message.
#pragma once
#include "engine/u_typedefs.h"
#include <cstddef>
#include <cstdint>
#include <string>

namespace startup {
// Line Index as a decimal whole number when it lies in Min..Max, else
// Default (also for a missing line).
int64_t ListNumber(const TStringList &List, size_t Index, int64_t Default, int64_t Min, int64_t Max);
// Lines of a list file as the loading counts them (one less when the last
// line is empty), divided by Blocks (languages); at most 255.
uint8_t CountLines(const TStringList &List, uint8_t Blocks = 1);
// Loading step 98: the chosen font (FontIndex), else font 0 when the chosen
// one is another; ends the program when no font loads. Standard error names
// the file at fault.
void LoadMenuFont();
// Ends the program with a message box (and its line on standard error)
// and a non-zero status.
[[noreturn]] void EndWithMessage(const std::string &Text);
} // namespace startup
