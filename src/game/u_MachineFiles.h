// Names and helpers of the per-machine files (the operations themselves are
// TMainGame::MachineStateFile, HiscoreFile and LoadPresetFile).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// "MACHINES\" + the machine list entry without its extension + Extension.
std::string MachineFileName(const std::string &Extension);
// Today's date as dd.mm.yy.
std::string TodayDateText();
// "$", the whole units, ".", two digits of cents, of the amount without
// its sign.
std::string MoneyText(int32_t Cents);
// A preset file larger than this is not read.
constexpr size_t MaxPresetFileSize = size_t(1) << 20;
