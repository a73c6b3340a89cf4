// The frame-rate font on the null back end: its description, a font file
// that cannot be read, and the device reference it holds.
#include "pick_fixture.h"
#include "engine/u_font.h"
#include <unistd.h>
#include <cstdlib>
#include "platform/d3dx/d3dx8core.h"

namespace {

using SimpleFontTest = NullEngineTest;

TEST_F(SimpleFontTest, EngineFontIsVerdanaTwelveAndDraws) {
  ASSERT_NE(E->Font, nullptr);
  EXPECT_EQ(E->Font->FaceName, "Verdana");
  // A negative height asks Windows for a character height of 12 rather than a cell height.
  EXPECT_EQ(E->Font->FontHeight, -12);
  ASSERT_NE(E->Font->Font, nullptr);
  ASSERT_EQ(E->Device->BeginScene(), S_OK);
  int Draws = E->Device->DrawCount;
  E->Font->DrawText(5, 5, "FPS: 60", 0xFFFFFFFFu);
  EXPECT_EQ(E->Device->DrawCount, Draws + 1) << "one draw for the whole line";
  E->Font->DrawText(5, 5, "", 0xFFFFFFFFu);
  EXPECT_EQ(E->Device->DrawCount, Draws + 1) << "nothing to draw";
  E->Device->EndScene();
  // A device reset keeps the font usable.
  ASSERT_EQ(E->ResetDevice(), S_OK);
  ASSERT_EQ(E->Device->BeginScene(), S_OK);
  E->Font->DrawText(5, 5, "1", 0xFFFFFFFFu);
  // Two, not three: the empty string added no draw.
  EXPECT_EQ(E->Device->DrawCount, Draws + 2);
  E->Device->EndScene();
}

TEST_F(SimpleFontTest, MissingFontFileLeavesNoFontAndDrawsNothing) {
  std::string Saved = platform::FontFilePath();
  platform::FontFilePath() = "/nonexistent/font.ttf";
  TSimpleFont F;
  F.Init(E->Device);
  // The path is shared by the whole process, so it is put back straight after Init, before a
  // failing check could leave the test.
  platform::FontFilePath() = Saved;
  EXPECT_EQ(F.Font, nullptr);
  ASSERT_EQ(E->Device->BeginScene(), S_OK);
  int Draws = E->Device->DrawCount;
  F.DrawText(0, 0, "X", 0xFFFFFFFFu);
  EXPECT_EQ(E->Device->DrawCount, Draws);
  E->Device->EndScene();
  // With no font loaded these calls must still be harmless, and Release must also let go of the
  // device.
  F.Invalidate();
  F.Restore();
  F.Release();
  EXPECT_EQ(F.Device, nullptr);
}

TEST_F(SimpleFontTest, GarbageFontFileIsRefused) {
  // mkstemp writes the final name over the X characters, so this has to be a writable array and
  // not a pointer to a literal.
  char Name[] = "/tmp/zk_font_XXXXXX";
  int Fd = mkstemp(Name);
  ASSERT_GE(Fd, 0);
  std::string Junk(5000, '\x7F');
  ASSERT_EQ(write(Fd, Junk.data(), Junk.size()), ssize_t(Junk.size()));
  close(Fd);
  std::string Saved = platform::FontFilePath();
  platform::FontFilePath() = Name;
  HFONT G = CreateFontA(-12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "Verdana");
  ID3DXFont *Font = nullptr;
  EXPECT_TRUE(Failed(D3DXCreateFont(E->Device, G, &Font)));
  EXPECT_EQ(Font, nullptr);
  // The caller still owns the GDI font after the failed creation and has to delete it.
  DeleteObject(G);
  platform::FontFilePath() = Saved;
  unlink(Name);
}

} // namespace
