// The machine definition file: "Machines\" + the machine list entry, a
// scrambled list of about 800 lines read by position. LoadMachineDefinition
// reads the file of `MachineIndex` into `Machine`, `ReelMotion`,
// `NudgeSetup`, `MachineLight`, `MachineMipLevels` and the camera's
// distance range, and gives the display name.
//
// The file is parsed into a copy of those records, which replaces them only
// when the whole file was read: a broken file changes nothing and raises
// EMachineDefinitionError, whose text names the file, the line (counted
// from 1, as an editor shows it) and the reason.
//
// Numbers are read the same way in every locale: integers are decimal
// digits with an optional sign; decimal numbers take "." as the separator
// and an optional exponent; blanks around a value are allowed; "nan",
// "inf" and hexadecimal forms are not numbers.
#pragma once
#include <cstdint>
#include <string>
#include "engine/u_error.h"
#include "engine/u_typedefs.h"
#include "game/u_Machine.h"

class EMachineDefinitionError : public EProgramError {
public:
  // Line: the 0-based line of the file, -1 when the whole file failed.
  EMachineDefinitionError(const std::string &Msg, int32_t Line) : EProgramError(Msg), Line(Line) {}
  int32_t Line;
};

// Everything a definition writes.
struct TMachineDefinition {
  TMachine Machine;
  TReelMotion ReelMotion[5];
  TNudgeSetup NudgeSetup;
  TMachineLight MachineLight;
  uint8_t MachineMipLevels[2];
  float CameraDistanceMin, CameraDistanceMax, CameraDistance;
};

// The records as they stand now, and their replacement.
TMachineDefinition CurrentMachineDefinition();
void ApplyMachineDefinition(const TMachineDefinition &Def);

// Reads Lines into Def, which holds the values before the load (fields a
// definition does not write keep them). FileName is used in messages.
// Returns the display name in upper case; throws EMachineDefinitionError.
std::string ParseMachineDefinition(const TStringList &Lines, const std::string &FileName, TMachineDefinition &Def);

// "Machines\" + MachineList[MachineIndex]; empty when there is no such
// entry.
std::string MachineDefinitionFileName();
// Loads the definition of MachineList[MachineIndex]; Name receives the
// display name. A missing or broken file throws EMachineDefinitionError and
// leaves every record as it was.
void LoadMachineDefinition(std::string &Name);
// The same without an exception: false with the message in Error.
bool TryLoadMachineDefinition(std::string &Name, std::string &Error);

// Number conversions shared with the machine files.
enum class TNumberResult { Ok, NotANumber, OutOfRange };
// A decimal integer; values beyond 64 bits give OutOfRange.
TNumberResult ParseIntegerText(const std::string &S, int64_t &Value);
// A decimal number ("." separator, optional exponent); values beyond the
// range of a Single give OutOfRange.
TNumberResult ParseNumberText(const std::string &S, double &Value);
