// Music files as a user brings them: written with libvorbisenc at the
// quality common encoders use by default, scrambled into the data folder
// and played through LoadOggFile; a chained file (links of other formats
// too) and a file cut in the middle.
#include "../../tools/datagen/ogg_encode.h"
#include "engine/u_Encrypt.h"
#include "platform/win/files.h"
#include "sound_support.h"
#include "support/temp_dir.h"
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>

namespace {

constexpr size_t TickFrames = 8820; // 200 ms at 44.1 kHz
constexpr int32_t Base = 0x2A3E5F71;

// A few seconds of a chord that moves, so that every block differs.
std::vector<uint8_t> Encode(double Seconds, uint32_t Rate, int Channels, int Serial) {
  const size_t N = size_t(Seconds * Rate);
  std::vector<std::vector<float>> P(size_t(Channels), std::vector<float>(N, 0.0f));
  for (size_t I = 0; I < N; ++I) {
    const double T = double(I) / Rate;
    for (size_t C = 0; C < P.size(); ++C)
      P[C][I] = float(0.25 * std::sin(2 * 3.14159265358979 * (330 + 110 * double(C)) * T) +
                      0.2 * std::sin(2 * 3.14159265358979 * (440 + 40 * T) * T) * std::min(1.0, T * 10));
  }
  return datagen::EncodeOggVorbis(P, Rate, Serial, 0.3f);
}

// Interleaved 16-bit samples of every link, decoded here on their own,
// with the rate and channels of each link.
struct Link {
  long Rate;
  int Channels;
  std::vector<int16_t> Samples;
};
std::vector<Link> DecodeLinks(const std::vector<uint8_t> &Bytes) {
  struct Src {
    const std::vector<uint8_t> *B;
    size_t Pos;
  } S{&Bytes, 0};
  ov_callbacks Cb{};
  Cb.read_func = [](void *P, size_t Sz, size_t N, void *D) -> size_t {
    auto *Q = static_cast<Src *>(D);
    size_t Got = std::min(Sz * N, Q->B->size() - Q->Pos);
    std::memcpy(P, Q->B->data() + Q->Pos, Got);
    Q->Pos += Got;
    return Got / Sz;
  };
  OggVorbis_File Vf;
  std::vector<Link> Out;
  if (ov_open_callbacks(&S, &Vf, nullptr, 0, Cb) != 0) return Out;
  char Buf[4096];
  long N;
  int Current = -1, Section = 0;
  while ((N = ov_read(&Vf, Buf, sizeof Buf, 0, 2, 1, &Section)) != 0) {
    if (N < 0) continue;
    if (Section != Current || Out.empty()) {
      vorbis_info *I = ov_info(&Vf, -1);
      Out.push_back({I->rate, I->channels, {}});
      Current = Section;
    }
    std::vector<int16_t> &V = Out.back().Samples;
    size_t At = V.size();
    V.resize(At + size_t(N) / 2);
    std::memcpy(V.data() + At, Buf, size_t(N));
  }
  ov_clear(&Vf);
  return Out;
}

class OggFiles : public soundtest::EngineFixture {
protected:
  OggFiles() : EngineFixture(44100) {}
  // Writes the bytes scrambled as MUSIC\0.OGG and loads it into slot 1.
  HRESULT LoadFile(std::vector<uint8_t> Bytes) {
    TEncrypt E;
    E.CodeStream(Bytes, 0, E.SeedFromName("MUSIC\\0.OGG", Base, false));
    if (!platform::CreateDirectories("MUSIC") || !platform::WriteFileAtomic("MUSIC\\0.OGG", Bytes)) return E_FAIL;
    return Engine->LoadOggFile("MUSIC\\0.OGG", Engine->OggCount >= 1 ? 1 : 0, 1, Base, true);
  }
  // Plays slot 1 to its end with the timer every 200 ms; the frames mixed
  // while it was reported playing. Audio.Output keeps what was heard.
  size_t PlayOut() {
    Audio.Output.clear();
    if (Failed(Engine->PlayOgg(1))) return 0;
    size_t Frames = 0;
    while (Engine->IsOggPlaying(1) && Frames < 44100 * 60) {
      Audio.Pump(TickFrames);
      Frames += TickFrames;
      StreamTimerProc(nullptr, WM_TIMER, 1, 0);
    }
    Audio.Pump(TickFrames);
    return Frames;
  }
  static size_t Mismatches(const std::vector<int16_t> &Heard, size_t From, const std::vector<int16_t> &Want) {
    size_t M = 0;
    for (size_t I = 0; I < Want.size(); ++I) M += From + I >= Heard.size() || Heard[From + I] != Want[I];
    return M;
  }
  static size_t Loud(const std::vector<int16_t> &V, size_t From, size_t To) {
    size_t L = 0;
    for (size_t I = From; I < To && I < V.size(); ++I) L += std::abs(V[I]) > 500;
    return L;
  }
  testsupport::TempDir Dir;
};

TEST_F(OggFiles, StereoAt44kPlaysEveryDecodedSample) {
  const std::vector<uint8_t> File = Encode(3.0, 44100, 2, 0x3F2A11);
  const std::vector<Link> Want = DecodeLinks(File);
  ASSERT_EQ(Want.size(), 1u);
  ASSERT_EQ(LoadFile(File), S_OK);
  const size_t Heard = PlayOut();
  EXPECT_GE(Heard, Want[0].Samples.size() / 2);
  EXPECT_EQ(Mismatches(Audio.Output, 0, Want[0].Samples), 0u);
  EXPECT_EQ(Loud(Audio.Output, Want[0].Samples.size(), Audio.Output.size()), 0u) << "silence after the end";
}

TEST_F(OggFiles, MonoAt22kPlaysAtItsOwnSpeed) {
  const std::vector<uint8_t> File = Encode(3.0, 22050, 1, 0x3F2A12);
  const std::vector<Link> Want = DecodeLinks(File);
  ASSERT_EQ(Want.size(), 1u);
  ASSERT_EQ(LoadFile(File), S_OK);
  EXPECT_EQ(Engine->Oggs[0]->BufferChannels, 1);
  EXPECT_EQ(Engine->Oggs[0]->BufferRate, 22050);
  const size_t Heard = PlayOut();
  // Three seconds, mixed at twice the file's rate into both sides.
  EXPECT_GE(Heard, 2 * Want[0].Samples.size());
  EXPECT_LE(Heard, 2 * Want[0].Samples.size() + 2 * TickFrames);
  EXPECT_GT(Loud(Audio.Output, 0, 2 * 2 * 44100), 44100u);
}

// Links of one format play one after another, sample for sample; a link of
// another format is converted to the first one's: a mono 22.05 kHz link
// after a stereo 44.1 kHz one is heard on both sides at its own speed, and
// the other way round.
TEST_F(OggFiles, AChainedFilePlaysEveryLink) {
  struct Case {
    const char *What;
    uint32_t Rate2;
    int Channels2;
  } Cases[] = {{"same format", 44100, 2}, {"mono at half the rate", 22050, 1}};
  for (const Case &C : Cases) {
    SCOPED_TRACE(C.What);
    std::vector<uint8_t> File = Encode(1.5, 44100, 2, 0x3F2A21);
    const std::vector<uint8_t> Second = Encode(1.5, C.Rate2, C.Channels2, 0x3F2A22);
    File.insert(File.end(), Second.begin(), Second.end());
    const std::vector<Link> Want = DecodeLinks(File);
    ASSERT_EQ(Want.size(), 2u);
    ASSERT_EQ(LoadFile(File), S_OK);
    const size_t First = Want[0].Samples.size(), Frames2 = Want[1].Samples.size() / size_t(C.Channels2);
    const size_t Heard = PlayOut();
    EXPECT_EQ(Mismatches(Audio.Output, 0, Want[0].Samples), 0u);
    if (C.Rate2 == 44100) {
      EXPECT_EQ(Mismatches(Audio.Output, First, Want[1].Samples), 0u);
    } else {
      // Twice as many frames, each input frame followed by the mean with the
      // next one, the same on both sides.
      const std::vector<int16_t> &M = Want[1].Samples;
      std::vector<int16_t> Up;
      for (size_t I = 1; I < M.size(); ++I) {
        Up.push_back(M[I - 1]), Up.push_back(M[I - 1]);
        const int16_t Mid = int16_t(M[I - 1] + (int32_t(M[I]) - M[I - 1]) / 2);
        Up.push_back(Mid), Up.push_back(Mid);
      }
      EXPECT_EQ(Mismatches(Audio.Output, First, Up), 0u);
    }
    const size_t Total = First / 2 + Frames2 * 44100 / C.Rate2;
    EXPECT_GE(Heard + 4, Total);
    EXPECT_LE(Heard, Total + 2 * TickFrames);
  }
  // A mono first link makes a mono buffer: the stereo link after it is
  // heard as the mean of its sides.
  std::vector<uint8_t> File = Encode(1.0, 44100, 1, 0x3F2A31);
  const std::vector<uint8_t> Second = Encode(1.0, 44100, 2, 0x3F2A32);
  File.insert(File.end(), Second.begin(), Second.end());
  const std::vector<Link> Want = DecodeLinks(File);
  ASSERT_EQ(Want.size(), 2u);
  ASSERT_EQ(LoadFile(File), S_OK);
  EXPECT_EQ(Engine->Oggs[0]->BufferChannels, 1);
  PlayOut();
  const std::vector<int16_t> &S = Want[1].Samples;
  std::vector<int16_t> Mean;
  for (size_t I = 0; I + 1 < S.size(); I += 2) {
    const int16_t V = int16_t((int32_t(S[I]) + S[I + 1]) / 2);
    Mean.push_back(V), Mean.push_back(V);
  }
  EXPECT_EQ(Mismatches(Audio.Output, Want[0].Samples.size() * 2, Mean), 0u);
}

// A file cut in the middle (a download broken off) plays what is there and
// ends; so does a chained file cut inside its second link, also where the
// cut or a damaged page leaves that link without its headers (its first
// link plays).
TEST_F(OggFiles, AFileCutInTheMiddlePlaysWhatIsThereAndEnds) {
  const std::vector<uint8_t> Whole = Encode(5.0, 44100, 2, 0x3F2A41);
  const std::vector<uint8_t> First = Encode(2.0, 44100, 2, 0x3F2A42);
  const std::vector<uint8_t> Second = Encode(5.0, 44100, 2, 0x3F2A43);
  struct Case {
    const char *What;
    std::vector<uint8_t> Bytes;
    size_t AtLeast, AtMost; // frames heard
  } Cases[] = {
      {"cut in the middle", {Whole.begin(), Whole.begin() + ptrdiff_t(Whole.size() / 2)}, 44100 / 2, 44100 * 3},
      {"chain cut in the middle of its second link", First, 2 * 44100 + 44100 / 2, 5 * 44100},
      {"chain cut inside the headers of its second link", First, 2 * 44100, 2 * 44100 + 2 * TickFrames},
      {"chain with damaged headers in its second link", First, 2 * 44100, 2 * 44100 + 2 * TickFrames},
      {"chain whose second link lost its first page", First, 2 * 44100, 2 * 44100 + 2 * TickFrames},
  };
  // A second link whose header page is damaged (its checksum fails).
  Cases[3].Bytes.insert(Cases[3].Bytes.end(), Second.begin(), Second.end());
  {
    size_t Page2 = 0;
    for (size_t I = First.size() + 4; I + 4 < Cases[3].Bytes.size() && !Page2; ++I)
      if (std::memcmp(&Cases[3].Bytes[I], "OggS", 4) == 0) Page2 = I;
    ASSERT_GT(Page2, 0u);
    Cases[3].Bytes[Page2 + 200] ^= 0x41;
  }
  // A second link whose first page is damaged.
  Cases[4].Bytes.insert(Cases[4].Bytes.end(), Second.begin(), Second.end());
  Cases[4].Bytes[First.size() + 30] ^= 0x41;
  Cases[1].Bytes.insert(Cases[1].Bytes.end(), Second.begin(), Second.begin() + ptrdiff_t(Second.size() / 2));
  Cases[2].Bytes.insert(Cases[2].Bytes.end(), Second.begin(), Second.begin() + ptrdiff_t(Second.size() / 10));
  for (const Case &C : Cases) {
    SCOPED_TRACE(C.What);
    ASSERT_EQ(LoadFile(C.Bytes), S_OK);
    const size_t Heard = PlayOut();
    EXPECT_GE(Heard, C.AtLeast);
    EXPECT_LE(Heard, C.AtMost);
    EXPECT_FALSE(Engine->IsOggPlaying(1));
    EXPECT_GT(Loud(Audio.Output, 0, 2 * 44100), 20000u);
  }
}

} // namespace
