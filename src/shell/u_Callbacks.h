// The shell's procedures in the engine's callback fields: the per-frame
// dispatcher on the game state, the close handler, the device-restored
// handler and the mouse procedures.
#pragma once
#include <cstdint>

void HandleFrame();

// The frame driver that HandleFrame runs in a game state (nullptr for a
// state without one).
using TFrameDriver = void (*)();
TFrameDriver FrameDriverOf(uint8_t State);
void RunFrameStartup();
void RunFrameMenu();
void RunFramePlay();
void RunFrameLikelihood();
void RunFrameSimulation();
void RunFrameExitPictures();
void HandleCloseRequest(bool &CanClose);
// The program's answer to a lost display: it saves what a close saves,
// with no display call, and halts with status 1.
[[noreturn]] void HandleDisplayLost();
void HandleDeviceRestored();
void HandleButtonDown(int32_t Button, uint8_t Shift, uint16_t X, uint16_t Y);
void HandlePointerMove(uint8_t Shift, uint16_t X, uint16_t Y);
void HandleButtonUp(int32_t Button, uint8_t Shift, uint16_t X, uint16_t Y);
void HandleWindowCreated();
void HandleDeviceAttached();
void HandleDeviceSuspended();
void HandleShutDown();
