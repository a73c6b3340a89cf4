// The program's menus and game as the stepped loading leaves them, from the
// generated data folder and without a sound device: lists, visual defaults,
// cursor, the game's defaults, the settings and font 0. Install puts them
// into the program's globals with the data folder as the working folder;
// Restore (or the destructor) releases what they loaded and puts back the
// globals and the folder. The engine must exist for both.
#pragma once
#include <unistd.h>
#include <exception>
#include <string>
#include <tuple>
#include "frontend/kit/u_Cursor.h"
#include "frontend/kit/u_Menu.h"
#include "frontend/u_MenuText.h"
#include "machine_scene.h"
#include "shell/core/u_CheckSystem.h"

namespace menuscene {

class TMenuGlobals {
public:
  TMenuGlobals() = default;
  TMenuGlobals(const TMenuGlobals &) = delete;
  TMenuGlobals &operator=(const TMenuGlobals &) = delete;
  ~TMenuGlobals() { Restore(); }

  // False with Error set when the data folder or a loading step fails.
  bool Install(std::string &Error) {
    char Buf[4096];
    OldDir = getcwd(Buf, sizeof Buf) ? Buf : ".";
    if (chdir(machinescene::DataFolder().c_str()) != 0) {
      Error = "no data folder at " + machinescene::DataFolder();
      return false;
    }
    Installed = true;
    Saved = {Encryptor, Menu, MenuText, MainGame, Effects, Cursor, CheckSystem, MachineList, DisplayModes};
    Encryptor = &Enc;
    ScrambleBaseSeed = ProgramScrambleSeed;
    Menu = &M, MenuText = &Pages, MainGame = &Game, Effects = &Fx, Cursor = &Pointer, CheckSystem = &Checks;
    SoundDevicePresent = false;
    SoundOn = false;
    try {
      M.LoadLists();
      M.SetVisualDefaults();
      M.LoadCursor();
      Game.InitDefaults();
      M.LoadSettings();
    } catch (const std::exception &X) {
      Error = X.what();
      return false;
    }
    SoundOn = false;
    MaxTextureWidth = 2048;
    return true;
  }
  void Restore() {
    if (!Installed) return;
    Installed = false;
    machinescene::ReleaseMenuScene();
    std::tie(Encryptor, Menu, MenuText, MainGame, Effects, Cursor, CheckSystem, MachineList, DisplayModes) =
        Saved;
    if (chdir(OldDir.c_str()) != 0) {
    }
  }

protected:
  TEncrypt Enc;
  TMenu M;
  TMenuText Pages;
  TMainGame Game;
  TEffects Fx;
  TCursor Pointer;
  TCheckSystem Checks;

private:
  std::string OldDir;
  bool Installed = false;
  std::tuple<TEncrypt *, TMenu *, TMenuPages *, TMainGame *, TEffects *, TCursor *, TCheckSystem *,
             TStringList *, TStringList *>
      Saved;
};

} // namespace menuscene
