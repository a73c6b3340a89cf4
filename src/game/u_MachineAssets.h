// The current machine's loaded assets: its models, one slot per machine
// part, its eight texture atlases with their alpha flags (the flags are
// fields of TMachine), and the game cursor colours. TMainGame's
// LoadMachineGraphics and LoadMachineSounds (u_MachineAssets.cpp) fill
// them for MachineList[MachineIndex].
//
// Files, relative to the data folder; <name> is the machine list entry
// without its four-character extension:
//   meshes    MESHES\<name>\<mesh>.K7M, shared fallback MESHES\WAND.K7M
//             (slot 1 only);
//   textures  TEXTURES\<name>\ or, with TextureQuality 1 or a device whose
//             MaxTextureWidth is 512 or less, TEXTURES\<name>.LOW\; shared
//             fallbacks directly in TEXTURES\ (RLICHTER.K7G, BACK.K7G,
//             ROOM.K7G, SPHERE.K7G, SPHERE2.K7G);
//   sounds    SOUNDS\<name>\<n>.K7V for n = 0..15 into sound slots 8..23,
//             else SOUNDS\X\0.K7V.
// A .K7G picture has no alpha, a .K7P picture has alpha.
//
//   variable          lever machine                 disc machine
//   ReelStripTexture  SCHEIBEN.K7G                  SCHEIBEN.K7G
//   GlassTexture      GLAS.K7G, else GLAS.K7P (a)   GLAS.K7P (a)
//   LampTexture       LICHTER.K7G, else .K7P (a)    LICHTER.K7G, else .K7P (a)
//   RiskLampTexture   RLICHTER.K7G, else .K7P (a), else TEXTURES\RLICHTER.K7G
//   RoomTexture       ROOM.K7G, else TEXTURES\ROOM.K7G
//                                                   RLichtRn.K7G, else .K7P (a)
//   BackTexture       BACK.K7G, else .K7P (a), else TEXTURES\BACK.K7G
//   SphereTexture     SPHERE.K7G, else TEXTURES\SPHERE.K7G
//   Sphere2Texture    SPHERE2.K7G, else TEXTURES\SPHERE2.K7G (lever only)
// (a): the alpha flag GlassTextureAlpha, LampTextureAlpha,
// RiskLampTextureAlpha, RoomTextureAlpha or BackTextureAlpha is set.
//
// Every file is tested for before it is loaded. A file that should be
// taken but is missing (SCHEIBEN, GLAS.K7P, the disc machine's LICHTER.K7P,
// a shared fallback) leaves its texture empty, and the parts drawn with it
// appear untextured; where a name says "else" without a last fallback
// (the lever machine's LICHTER, RLichtRn, SPHERE, SPHERE2), a missing file
// keeps the texture of the previous machine. A missing mesh keeps the
// slot's previous model (slot 1, the room or wall, is always renewed and is
// empty when neither file exists); drawing or picking an empty slot does
// nothing.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "engine/u_texture.h"
#include "models/u_qvmodel.h"

constexpr int MachineModelSlots = 23;
extern TQVModel *MachineModels[MachineModelSlots];

// The model slots (lever machine / disc machine) and their mesh names.
constexpr int SlotCabinet = 0;                        // AUTOMAT
constexpr int SlotRoom = 1, SlotWall = 1;             // ROOM / WAND
constexpr int SlotCashout = 2;                        // CASHOUT
constexpr int SlotGlass = 3;                          // GLAS
constexpr int SlotEndNudge = 4, SlotRiskInfo = 4;     // ENDNUDGE / RISKINFO
constexpr int SlotKey = 5;                            // TASTER
constexpr int SlotRiskKey = 6;                        // RISIKO
constexpr int SlotDisc = 7;                           // - / SCHEIBE
constexpr int SlotLever = 8, SlotMoneyTray = 8;       // HEBEL / GELDFACH
constexpr int SlotCoinSlot = 9;                       // EINWURF
constexpr int SlotBackWall = 10;                      // RUCKWAND
constexpr int SlotDrum = 11;                          // - / WALZE
constexpr int SlotJackpot = 12, SlotBigDrum = 12;     // JACKPOT / WALZEBIG
constexpr int SlotRiskLamp = 13;                      // ZRISIKO
constexpr int SlotPlayCoin = 14, SlotRunLight = 14;   // PLAYCOIN / ZRISKRN
constexpr int SlotTrayCoin = 15, SlotSeriesLamp = 15; // COIN / ZGOLD
constexpr int SlotReel = 16;                          // SPWALZE
constexpr int SlotDigit = 17;                         // ElDM
constexpr int SlotCentDigit = 18;                     // ELPF
constexpr int SlotCoinInsert = 19;                    // MUNZAEIN
constexpr int SlotNudgeUp = 20, SlotWinPlan9 = 20;    // NUDGEUP / Z9
constexpr int SlotNudgeDown = 21, SlotWinPlan2 = 21;  // NUDGEDN / Z2
constexpr int SlotNudgeLamp = 22, SlotWinPlan100 = 22; // NUDGE / Z100

// A sphere around an object's vertices in object space.
struct TObjectBounds {
  D3DVECTOR Center;
  float Radius;
};
// The bounds of every object of each slot's model, in the model's object
// order, made when the model is loaded (empty for a model placed in a slot
// by other code).
extern std::vector<TObjectBounds> MachineModelBounds[MachineModelSlots];
// The bounds of M's objects.
std::vector<TObjectBounds> ObjectBounds(const TQVModel &M);

// A mesh of a family: its slot and file name (without folder and .K7M).
struct TMachineMesh {
  int Slot;
  const char *Name;
};
// The meshes after slot 1, in the order they are loaded.
constexpr TMachineMesh LeverMeshes[] = {
    {SlotGlass, "GLAS"},          {SlotCabinet, "AUTOMAT"},     {SlotRiskKey, "RISIKO"},
    {SlotRiskLamp, "ZRISIKO"},    {SlotJackpot, "JACKPOT"},     {SlotTrayCoin, "COIN"},
    {SlotCoinSlot, "EINWURF"},    {SlotCoinInsert, "MUNZAEIN"}, {SlotCashout, "CASHOUT"},
    {SlotPlayCoin, "PLAYCOIN"},   {SlotKey, "TASTER"},          {SlotBackWall, "RUCKWAND"},
    {SlotLever, "HEBEL"},         {SlotReel, "SPWALZE"},        {SlotNudgeUp, "NUDGEUP"},
    {SlotNudgeDown, "NUDGEDN"},   {SlotNudgeLamp, "NUDGE"},     {SlotEndNudge, "ENDNUDGE"},
    {SlotDigit, "ElDM"},          {SlotCentDigit, "ELPF"}};
constexpr TMachineMesh DiscMeshes[] = {
    {SlotCabinet, "AUTOMAT"},     {SlotGlass, "GLAS"},          {SlotRiskInfo, "RISKINFO"},
    {SlotMoneyTray, "GELDFACH"},  {SlotRiskKey, "RISIKO"},      {SlotKey, "TASTER"},
    {SlotDisc, "SCHEIBE"},        {SlotBackWall, "RUCKWAND"},   {SlotCashout, "CASHOUT"},
    {SlotCoinSlot, "EINWURF"},    {SlotCoinInsert, "MUNZAEIN"}, {SlotDrum, "WALZE"},
    {SlotBigDrum, "WALZEBIG"},    {SlotWinPlan100, "Z100"},     {SlotWinPlan9, "Z9"},
    {SlotWinPlan2, "Z2"},         {SlotRiskLamp, "ZRISIKO"},    {SlotRunLight, "ZRISKRN"},
    {SlotSeriesLamp, "ZGOLD"},    {SlotReel, "SPWALZE"},        {SlotDigit, "ElDM"},
    {SlotCentDigit, "ELPF"}};
// Slot 1: the machine's own room (lever) or wall (disc), else this file.
constexpr const char *LeverRoomMesh = "ROOM";
constexpr const char *DiscWallMesh = "WAND";
constexpr const char *SharedWallMeshFile = "MESHES\\WAND.K7M";

// The machine's texture atlases (the table above).
extern TQVTexture ReelStripTexture, GlassTexture, LampTexture, RiskLampTexture, RoomTexture, BackTexture,
    SphereTexture, Sphere2Texture;

// The cursor colours of the game screens (ARGB), set with the textures.
extern uint32_t GameCursorColor, GameCursorHoverColor;

// The machine name: MachineList[MachineIndex] without its last four
// characters; empty without such an entry.
std::string MachineAssetName();
// "TEXTURES\" + name, with ".LOW" for TextureQuality 1 or MaxTextureWidth
// <= 512.
std::string MachineTextureFolder();
// "MESHES\" + name + "\" + Mesh + ".K7M".
std::string MachineMeshFile(const std::string &Mesh);
// "SOUNDS\" + name + "\" + n + ".K7V".
std::string MachineSoundFile(int n);
// Releases the models and textures (shutdown).
void FreeMachineAssets();
