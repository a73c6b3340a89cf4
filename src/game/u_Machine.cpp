/*
 * Holds the storage of the game's shared state with its start values and draws the random bounce
 * of a stopping reel. DrawReelBounce reads the limits in a TReelMotion record and writes the
 * running swing fields of the same record. Setting SwingsLeft to 0 is how it marks a reel that
 * must not swing.
 */
#include "game/u_Machine.h"
#include <algorithm>
#include "engine/u_helperfunctions.h"
#include "engine/u_random.h"

TMachine Machine;
TReelMotion ReelMotion[5];
TNudgeSetup NudgeSetup;
TMachineLight MachineLight = {{2.3f, -45.9f, 6.0f}, {0.5f, 0.5f, 0.5f, 0.0f}, {1.0f, 1.0f, 1.0f, 0.0f}};
uint8_t MachineMipLevels[2];

float CameraYaw = 0, CameraPitch = 0, CameraRoll = 0;
float CameraDistance = 300.0f;
float CameraYawMin = -33.0f, CameraYawMax = 33.0f;
float CameraPitchMax = 17.0f, CameraPitchMin = -17.0f;
float CameraDistanceMax = 300.0f, CameraDistanceMin = 150.0f;
// Matches the start pose above: 300.0 x 1000 for the distance, then three angles of 0.
int32_t SavedCamera[4] = {300000, 0, 0, 0};

TLikelihood Likelihood;
uint32_t SimGames = 0;
int32_t SimBalance = 0;
uint8_t CompetitionOn = 0, CompetitionRunning = 0;
uint8_t CompetitionIntro = 0;
uint16_t CompetitionGame = 0, CompetitionPoints = 0, CompetitionHiscore = 0;
int32_t CompetitionCredit = 0;
uint8_t NewCompetitionHiscore = 0;
int32_t Hiscore = 0;
uint8_t NewHiscore = 0;
uint8_t MouseLatch = 0, ReturnLatch = 0, CoinKeysDown = 0;
TMoneyLedger MoneyLedger;
TMoneyFault PlantedMoneyFault = TMoneyFault::None;

namespace {
// Min + Random(Max - Min), drawing once even when the range is empty.
int64_t DrawBetween(int64_t Min, int64_t Max) {
  int64_t Range = Max - Min;
  if (Range <= 0 || Range > int64_t(UINT32_MAX)) Range = 0;
  return Min + int64_t(Random(uint32_t(Range)));
}
} // namespace

void DrawReelBounce(TReelMotion &R) {
  R.SwingsLeft = ClampByte(DrawBetween(R.SwingsMin, R.SwingsMax));
  R.SwingAmplitude = float(DrawBetween(R.AmplitudeMin, R.AmplitudeMax));
  if (R.SwingAmplitude == 0) R.SwingsLeft = 0;
  R.SwingSpeed = float(DrawBetween(R.SpeedMin, R.SpeedMax));
  R.SwingDamping = float(double(DrawBetween(R.DampingMin, R.DampingMax)) / 100.0);
  if (!(R.SwingDamping > 0)) R.SwingsLeft = 0;
  // A setting other than 0 keeps the SwingDirection already in the record and takes no random
  // number, so the draws per bounce vary with the record.
  if (R.SwingDirectionSetting == 0) R.SwingDirection = Random(50) < 25 ? -1 : 1;
  R.SwingPhase = float(R.StartPhase) * 90.0f;
  R.SwingSine = R.StartPhase < 0 ? -1.0f : 1.0f;
}
