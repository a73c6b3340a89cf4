/*
 * Compares the installed DirectX version with a minimum, turns the adapter's display modes into
 * coded strings, verifies a list of data files and fits anti-aliasing, texture size and camera
 * aspect to the device. Apart from the file check, which reports through its own fields, the
 * results go into shared variables or straight to the camera. The mode enumeration creates its own
 * Direct3D object, while the later probes read the running Engine and settle for defaults or leave
 * values alone without one. ProbeMultiSampleTypes fills the tables that FitAntiAliasing searches,
 * so it must run first.
 */
#include "shell/core/u_CheckSystem.h"
#include <cstdio>
#include <memory>
#include "engine/qv_engine.h"
#include "engine/u_Encrypt.h"
#include "engine/u_camera.h"
#include "engine/u_error.h"
#include "engine/u_helperfunctions.h"
#include "engine/u_resolution.h"
#include "game/u_MachineDefinition.h"
#include "platform/d3d/d3d8.h"
#include "platform/dsound/winmm.h"
#include "platform/video.h"
#include "platform/win/files.h"
#include "platform/win/registry.h"
#include "platform/win/window.h"
#include "shell/core/u_Halt.h"
#include "shell/variables/u_Variables.h"

TCheckSystem *CheckSystem = nullptr;

namespace {
// Releases the Direct3D object on every way out, halts included.
struct TD3DHolder {
  IDirect3D8 *D3D;
  ~TD3DHolder() {
    if (D3D) D3D->Release();
  }
};

// Pads to a fixed width, 768 giving "0768". Larger numbers keep only their last four digits, 12800
// giving "2800", so callers must rule them out beforehand.
std::string FourDigits(uint32_t V) {
  char Buf[8];
  std::snprintf(Buf, sizeof Buf, "%04u", unsigned(V % 10000));
  return Buf;
}
} // namespace

// The fixed widths let readers cut a code by position: depth at 0, width at 2, height at 6. Depth
// 32 at 1024 by 768 gives "3210240768".
std::string MakeDisplayModeCode(uint32_t Depth, uint32_t Width, uint32_t Height) {
  char Buf[4];
  std::snprintf(Buf, sizeof Buf, "%02u", unsigned(Depth % 100));
  return Buf + FourDigits(Width) + FourDigits(Height);
}

void TCheckSystem::CheckDirectXVersion() {
  HKEY Key = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "\\Software\\Microsoft\\DirectX", 0, KEY_READ, &Key) != ERROR_SUCCESS) {
    MessageBoxA(nullptr, "DirectX not found.\r\nPlease Install.\r\n\r\nProgram terminates...   ", "Error",
                MB_OK | MB_ICONERROR);
    PostQuitMessage(0);
    return;
  }
  // A missing value reads as empty.
  std::string Version;
  DWORD Type = 0, Size = 0;
  // The first query passes no buffer and only learns type and size; the limit of 4096 bounds the
  // allocation before the second query reads the text.
  if (RegQueryValueExA(Key, "version", nullptr, &Type, nullptr, &Size) == ERROR_SUCCESS && Type == REG_SZ &&
      Size > 0 && Size <= 4096) {
    std::string Buf(Size, '\0');
    if (RegQueryValueExA(Key, "version", nullptr, &Type, reinterpret_cast<BYTE *>(&Buf[0]), &Size) ==
        ERROR_SUCCESS) {
      // Registry strings may carry their terminating null in the size. Without one, find returns
      // npos and substr keeps the whole buffer.
      size_t End = Buf.find('\0');
      Version = Buf.substr(0, End);
    }
  }
  // Compared character code by character code.
  if (Version.compare("4.08.01.0000") < 0) {
    MessageBoxA(nullptr,
                "You are using an old\r\nversion of DirectX.\r\n\r\nYou need to update to   \r\nDirectX 8.1.\r\n\r\n"
                "Program terminates...",
                "Warning", MB_OK | MB_ICONWARNING);
    PostQuitMessage(0);
  }
  RegCloseKey(Key);
}

bool TCheckSystem::SoundDeviceAvailable() { return waveOutGetNumDevs() > 0; }

void TCheckSystem::EnumerateDisplayModes(int32_t MinWidth, int32_t MinHeight, int32_t MaxWidth, int32_t MaxHeight,
                                         int32_t MinBpp, int32_t MaxBpp, bool Only4to3) {
  int ScreenW = GetSystemMetrics(SM_CXSCREEN), ScreenH = GetSystemMetrics(SM_CYSCREEN), Bpp = 32;
  if (platform::Video()) platform::Video()->DesktopSize(ScreenW, ScreenH, Bpp);
  DesktopBitDepth = uint16_t(Bpp);

  TD3DHolder Holder{Direct3DCreate8(D3D_SDK_VERSION)};
  if (!Holder.D3D) {
    MessageBoxA(nullptr, "Error initiating Direct3D.\rPlease check your DirectX Version !", "", MB_OK);
    Halt(1);
  }
  std::unique_ptr<TGraphicSystem> GS(new TGraphicSystem());
  EnumerateDevices(Holder.D3D, 16, 0, *GS);
  const TD3DDeviceInfo *Dev = nullptr;
  // Dev stays null unless both the adapter and the device index are in range, and the test further
  // down treats that like a device without modes.
  if (GS->AdapterCount > 0 && GS->CurrentAdapter < GS->AdapterCount) {
    const TD3DAdapterInfo &A = GS->Adapters[GS->CurrentAdapter];
    if (A.DeviceCount > 0 && A.CurrentDevice < A.DeviceCount) Dev = &A.Devices[A.CurrentDevice];
  }

  // The previous list is freed here, so pointers or iterators into it do not survive a new
  // enumeration.
  delete DisplayModes;
  DisplayModes = new TStringList();
  if (!Dev || Dev->ModeCount == 0) {
    MessageBoxA(nullptr, "Can`t init HAL-modes.\rProgram terminates!", "", MB_OK);
    Halt(1);
  }

  TStringList FullScreen;
  for (uint32_t i = 0; i < Dev->ModeCount && i < 150; ++i) {
    const TDeviceMode &M = Dev->Modes[i];
    int32_t Depth = (M.Format == D3DFMT_R8G8B8 || M.Format == D3DFMT_A8R8G8B8 || M.Format == D3DFMT_X8R8G8B8) ? 32
                                                                                                            : 16;
    // A size that four digits cannot hold has no code.
    if (M.Width > 9999 || M.Height > 9999) continue;
    std::string Code = MakeDisplayModeCode(uint32_t(Depth), M.Width, M.Height);
    bool Known = false;
    // Stored entries have the mode index appended, so only their first ten characters are
    // compared. If modes 4 and 9 share depth and size, only "32102407684" is kept, the lower index
    // winning.
    for (const std::string &E : FullScreen) Known = Known || E.compare(0, 10, Code) == 0;
    if (Known) continue;
    if (Depth < MinBpp || Depth > MaxBpp) continue;
    if (int64_t(M.Width) < MinWidth || int64_t(M.Width) > MaxWidth) continue;
    if (int64_t(M.Height) < MinHeight || int64_t(M.Height) > MaxHeight) continue;
    // Cross multiplication avoids rounding: 1024 by 768 gives 3072 on both sides and stays, 1280
    // by 1024 gives 4096 against 3840 and is dropped.
    if (Only4to3 && uint64_t(M.Height) * 4 != uint64_t(M.Width) * 3) continue;
    FullScreen.push_back(Code + std::to_string(i));
  }
  Holder.D3D->Release();
  // Clearing the pointer keeps the holder's destructor from releasing the object a second time.
  Holder.D3D = nullptr;

  for (const std::string &E : FullScreen) {
    int64_t W = 0, H = 0;
    ParseIntegerText(E.substr(2, 4), W);
    ParseIntegerText(E.substr(6, 4), H);
    // A window code needs the desktop's depth and both sides strictly smaller than the desktop. It
    // drops the mode index: "32102407684" becomes "9910240768".
    if (E.compare(0, 2, MakeDisplayModeCode(DesktopBitDepth, 0, 0).substr(0, 2)) == 0 && W < ScreenW &&
        H < ScreenH)
      DisplayModes->push_back("99" + E.substr(2, 8));
  }
  DisplayModes->insert(DisplayModes->end(), FullScreen.begin(), FullScreen.end());

  if (DisplayModes->empty()) {
    MessageBoxA(nullptr,
                "Error reading resolutions.\r\nPlease reboot your PC\r\nand try again.\r\n\r\nProgram terminates...",
                "Error", MB_OK | MB_ICONERROR);
    Halt(1);
  }
}

bool TCheckSystem::CheckFileList(const std::string &Name) {
  FileListFault.clear();
  MissingFiles.clear();
  if (!platform::FileExists(Name)) {
    FileListFault = "the list " + Name + " is missing";
    return false;
  }
  TStringList List;
  try {
    TEncrypt E;
    E.LoadStringList(Name, 1, List, ScrambleBaseSeed, true);
  } catch (const EProgramError &) {
    FileListFault = "the list " + Name + " cannot be read";
    return false;
  }
  if (List.empty()) {
    FileListFault = "the list " + Name + " is empty";
    return false;
  }
  int64_t N = 0;
  // An unreadable count is replaced by a large number so that the comparison with the list size
  // turns it down.
  if (ParseIntegerText(List[0], N) != TNumberResult::Ok) N = 999999;
  // The count line itself is one of the lines, so a count of 3 needs 4 lines. The sign is tested
  // before the cast to unsigned.
  if (N < 0 || uint64_t(N) + 1 != List.size()) {
    FileListFault = "the list " + Name + " counts " + PrintableText(List[0]) + " names but holds " +
                    std::to_string(List.size() - 1);
    return false;
  }
  // Names that are absolute or climb out of the data folder count as
  // missing. The first few are kept, so the user learns what to restore.
  size_t Missing = 0;
  for (size_t i = 1; i < List.size(); ++i) {
    // The path test comes first, so a rejected name is never looked up on disk.
    if (platform::IsSafeDataPath(List[i]) && platform::FileExists(List[i])) continue;
    if (MissingFiles.size() < MaxMissingNamed) MissingFiles.push_back(List[i]);
    ++Missing;
  }
  if (Missing == 0) return true;
  FileListFault = "missing: ";
  for (size_t i = 0; i < MissingFiles.size(); ++i)
    FileListFault += (i ? ", " : "") + std::string("\"") + PrintableText(MissingFiles[i]) + "\"";
  // With seven names missing, five are listed and the text ends in "and 2 more".
  if (Missing > MissingFiles.size())
    FileListFault += " and " + std::to_string(Missing - MissingFiles.size()) + " more";
  return false;
}

void TCheckSystem::ProbeMultiSampleTypes() {
  // The tables are cleared before the early returns, so a failed probe leaves no earlier support
  // standing.
  AntiAliasing.FullScreen[0] = AntiAliasing.Windowed[0] = false;
  AntiAliasing.FullScreen[1] = AntiAliasing.Windowed[1] = false;
  for (int t = 2; t <= 16; ++t) AntiAliasing.FullScreen[t] = AntiAliasing.Windowed[t] = false;
  if (!Engine || !Engine->D3D) return;
  const TGraphicSystem &GS = Engine->GraphicSystem;
  if (GS.CurrentAdapter >= GS.AdapterCount) return;
  const TD3DAdapterInfo &A = GS.Adapters[GS.CurrentAdapter];
  if (A.CurrentDevice >= A.DeviceCount) return;
  const TD3DDeviceInfo &Dev = A.Devices[A.CurrentDevice];
  if (Dev.CurrentMode >= Dev.ModeCount) return;
  D3DFORMAT BackFormat = Engine->BackBufferDesc.Format;
  D3DFORMAT DepthFormat = Dev.Modes[Dev.CurrentMode].DepthStencilFormat;
  UINT Adapter = Engine->DeviceCaps.AdapterOrdinal;
  D3DDEVTYPE Type = Engine->DeviceCaps.DeviceType;
  for (int Row = 0; Row < 2; ++Row) {
    bool *Entries = Row == 0 ? AntiAliasing.FullScreen : AntiAliasing.Windowed;
    BOOL Windowed = Row == 0 ? FALSE : TRUE;
    for (int t = 2; t <= 16; ++t) {
      D3DMULTISAMPLE_TYPE Ms = D3DMULTISAMPLE_TYPE(t);
      // A sample count is usable only if the back buffer and the depth buffer both support it in
      // the same mode, full screen or windowed.
      Entries[t] = Succeeded(Engine->D3D->CheckDeviceMultiSampleType(Adapter, Type, BackFormat, Windowed, Ms)) &&
                   Succeeded(Engine->D3D->CheckDeviceMultiSampleType(Adapter, Type, DepthFormat, Windowed, Ms));
      // Entry 1 stands for no particular count: it is set once any count from 2 to 16 works.
      if (Entries[t]) Entries[1] = true;
    }
  }
}

void TCheckSystem::FitAntiAliasing() {
  if (AntiAliasing.Level == 0) return;
  const bool *Row = (Engine && Engine->Fullscreen) ? AntiAliasing.FullScreen : AntiAliasing.Windowed;
  // Level comes in one above the table index and leaves as the index found. Level 5 starts at
  // entry 4; if 4 and 3 are unsupported and 2 is supported, Level becomes 2. Nothing supported
  // gives 0.
  int i = AntiAliasing.Level - 1;
  if (i > 16) i = 16;
  while (i > 0 && !Row[i]) --i;
  AntiAliasing.Level = uint8_t(i);
}

void TCheckSystem::ReadMaxTextureSize() {
  if (!Engine) return;
  MaxTextureWidth = ClampWord(Engine->DeviceCaps.MaxTextureWidth);
}

bool TCheckSystem::AdjustCameraAspect() {
  // Any ratio other than 4:3 counts, narrower ones too: 1280 by 1024 compares 3840 with 5120 and
  // is treated as wide.
  bool Wide = Engine && Engine->Fullscreen && DesktopHeight > 0 && 3 * uint32_t(DesktopWidth) != 4 * uint32_t(DesktopHeight);
  float Aspect;
  // Otherwise the engine's own size sets the aspect, and a height of 0 falls back to 4:3 instead
  // of dividing by it.
  if (Wide)
    Aspect = float(DesktopWidth) / float(DesktopHeight);
  else
    Aspect = (Engine && Engine->Height) ? float(Engine->Width) / float(Engine->Height) : 4.0f / 3.0f;
  if (Camera) Camera->SetProjection(Camera->Fov, Aspect, 30.0f, 1700.0f);
  return Wide;
}
