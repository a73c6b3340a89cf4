/*
 * Carries a D3DX font through the device's life: Invalidate has to run before a device reset and
 * Restore after it, and Release undoes Init.
 */
#include "engine/u_font.h"

void TSimpleFont::Init(IDirect3DDevice8 *D) {
  Device = D;
  if (Device) Device->AddRef();
  Font = nullptr;
  HFONT Gdi = CreateFontA(FontHeight, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, FaceName.c_str());
  if (Failed(D3DXCreateFont(Device, Gdi, &Font))) Font = nullptr;
  // The D3DX font keeps its own copy of the description.
  DeleteObject(Gdi);
}

void TSimpleFont::Invalidate() {
  if (Font) Font->OnLostDevice();
}

void TSimpleFont::Restore() {
  if (Font) Font->OnResetDevice();
}

void TSimpleFont::Release() {
  // The font goes first, while the device it was made on is still referenced.
  if (Font) Font->Release();
  Font = nullptr;
  if (Device) Device->Release();
  Device = nullptr;
}

void TSimpleFont::DrawText(int32_t X, int32_t Y, const std::string &Text, D3DCOLOR Color) {
  if (!Font) return;
  RECT R{X, Y, -1, -1};
  Font->Begin();
  Font->DrawTextA(Text.c_str(), int(Text.size()), &R, 0, Color);
  Font->End();
}
